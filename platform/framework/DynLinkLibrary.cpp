/*
 * Keeps the loaded extension modules in a linked list guarded by one lock. A library first fills
 * its state with AfxInitExtensionModule, then builds a CDynLinkLibrary from it, which copies the
 * handles and joins at the head. AfxTermExtensionModule later deletes the entries.
 */
#include "framework/DynLinkLibrary.h"

#include <mutex>

#include "framework/Wnd.h"

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CCmdTarget)

namespace {

struct LibraryChain {
  std::mutex lock;
  CDynLinkLibrary* pHead = nullptr;
};

// Never destroyed: libraries leave the chain from their unload code, which runs after
// the process's static objects are gone.
LibraryChain& Chain() {
  static LibraryChain* pChain = new LibraryChain;
  return *pChain;
}

}  // namespace

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
  // Tested before the handle, so a repeated call answers TRUE even with a null handle.
  if (state.bInitialized) return TRUE;
  if (hModule == nullptr) return FALSE;
  state.bInitialized = TRUE;
  state.hModule = hModule;
  state.hResource = hModule;
  return TRUE;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll) {
  if (!state.bInitialized) return;
  LibraryChain& chain = Chain();
  // Entries are gathered under the lock but deleted after its release: each destructor takes the
  // same mutex, which is not recursive.
  std::vector<CDynLinkLibrary*> doomed;
  {
    std::lock_guard<std::mutex> guard(chain.lock);
    for (CDynLinkLibrary* pDLL = chain.pHead; pDLL != nullptr; pDLL = pDLL->m_pNextDLL)
      if (bAll || pDLL->m_hModule == state.hModule) doomed.push_back(pDLL);
  }
  // Each one unlinks itself.
  for (CDynLinkLibrary* pDLL : doomed) delete pDLL;
  // Message maps of the module may be in the lookup cache.
  AfxResetMsgCache();
}

CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem), m_pNextDLL(nullptr) {
  LibraryChain& chain = Chain();
  std::lock_guard<std::mutex> guard(chain.lock);
  m_pNextDLL = chain.pHead;
  chain.pHead = this;
}

CDynLinkLibrary::~CDynLinkLibrary() {
  LibraryChain& chain = Chain();
  std::lock_guard<std::mutex> guard(chain.lock);
  // Walking the links instead of the entries lets the head be removed like any other entry.
  for (CDynLinkLibrary** ppLink = &chain.pHead; *ppLink != nullptr; ppLink = &(*ppLink)->m_pNextDLL) {
    if (*ppLink == this) {
      *ppLink = m_pNextDLL;
      break;
    }
  }
}

std::vector<HMODULE> AfxGetExtensionModules() {
  LibraryChain& chain = Chain();
  std::lock_guard<std::mutex> guard(chain.lock);
  std::vector<HMODULE> modules;
  // If A, system module S and then C joined, the chain is C S A and the two passes give C A S.
  for (BOOL bSystem : {FALSE, TRUE})
    for (CDynLinkLibrary* pDLL = chain.pHead; pDLL != nullptr; pDLL = pDLL->m_pNextDLL)
      if (pDLL->m_bSystem == bSystem) modules.push_back(pDLL->m_hResource);
  return modules;
}
