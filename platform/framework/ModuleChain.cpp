#include "framework/ModuleChain.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "base/Module.h"
#include "base/winbase.h"
#include "framework/DynLinkLibrary.h"
#include "framework/RuntimeClass.h"

namespace {

// Null means not set, and AfxGetResourceHandle then answers with the program's module. Setting
// null therefore restores the default.
std::atomic<HINSTANCE> g_hResource{nullptr};

// One module's classes, newest first, linked through CRuntimeClass::m_pNextClass.
struct ClassList {
  HMODULE hModule;
  CRuntimeClass* pFirstClass;
  ClassList* pNext;
};

// The lock covers the module lists and also the m_pNextClass links inside the class records.
struct ClassChain {
  std::mutex lock;
  ClassList* pFirst = nullptr;
};

// Function-local so that classes registering during static initialisation of any
// module find it constructed.
ClassChain& Chain() {
  static ClassChain chain;
  return chain;
}

// The caller must hold chain.lock. The walk keeps the address of the link, not the node, so a
// module not found is appended through the same pointer, even when the chain is empty.
ClassList* ListOfModule(ClassChain& chain, HMODULE hModule) {
  ClassList** ppLink = &chain.pFirst;
  for (; *ppLink != nullptr; ppLink = &(*ppLink)->pNext)
    if ((*ppLink)->hModule == hModule) return *ppLink;
  *ppLink = new ClassList{hModule, nullptr, nullptr};
  return *ppLink;
}

// The modules searched, in order: the program's (its classes, or its resource module
// for resources), the extension modules, the platform's own.
std::vector<HMODULE> SearchOrder(HMODULE hProgramModule) {
  std::vector<HMODULE> modules{hProgramModule};
  for (HMODULE hModule : AfxGetExtensionModules()) modules.push_back(hModule);
  // Looking an address up is slow, and the platform's module never changes.
  static const HMODULE hPlatform = base::ModuleFromAddress(reinterpret_cast<const void*>(&SearchOrder));
  modules.push_back(hPlatform);
  return modules;
}

}  // namespace

HINSTANCE AfxGetResourceHandle() {
  HINSTANCE h = g_hResource.load();
  return h != nullptr ? h : GetModuleHandleA(nullptr);
}

void AfxSetResourceHandle(HINSTANCE hInstResource) { g_hResource.store(hInstResource); }

HINSTANCE AfxFindResourceHandle(LPCTSTR lpszName, LPCTSTR lpszType) {
  for (HMODULE hModule : SearchOrder(AfxGetResourceHandle()))
    if (::FindResourceA(hModule, lpszName, lpszType) != nullptr) return hModule;
  // Nothing found: the caller still gets a usable module handle, so a result from here does not
  // prove that the resource exists.
  return AfxGetResourceHandle();
}

void AfxClassInit(CRuntimeClass* pNewClass, const void* pInModule) {
  HMODULE hModule = base::ModuleFromAddress(pInModule);
  ClassChain& chain = Chain();
  std::lock_guard<std::mutex> guard(chain.lock);
  ClassList* pList = ListOfModule(chain, hModule);
  // Pushed at the front: registering A and then B gives B, A. A record has a single link, so it
  // must not be in a list already.
  pNewClass->m_pNextClass = pList->pFirstClass;
  pList->pFirstClass = pNewClass;
}

void AfxClassTerm(CRuntimeClass* pOldClass) {
  ClassChain& chain = Chain();
  std::lock_guard<std::mutex> guard(chain.lock);
  for (ClassList** ppList = &chain.pFirst; *ppList != nullptr; ppList = &(*ppList)->pNext) {
    ClassList* pList = *ppList;
    for (CRuntimeClass** ppClass = &pList->pFirstClass; *ppClass != nullptr;
         ppClass = &(*ppClass)->m_pNextClass) {
      // ppClass points at the link leading to the class, so the first class and a later one are
      // unlinked the same way.
      if (*ppClass != pOldClass) continue;
      *ppClass = pOldClass->m_pNextClass;
      // Cleared so that the record can be registered again without a stale link.
      pOldClass->m_pNextClass = nullptr;
      // The module's last class leaving means the module is going: drop its list.
      if (pList->pFirstClass == nullptr) {
        *ppList = pList->pNext;
        delete pList;
      }
      return;
    }
  }
}

HMODULE AfxModuleOfClass(const CRuntimeClass* pClass) {
  ClassChain& chain = Chain();
  std::lock_guard<std::mutex> guard(chain.lock);
  for (ClassList* pList = chain.pFirst; pList != nullptr; pList = pList->pNext)
    for (CRuntimeClass* p = pList->pFirstClass; p != nullptr; p = p->m_pNextClass)
      if (p == pClass) return pList->hModule;
  return nullptr;
}

CRuntimeClass* AfxFindRuntimeClass(LPCSTR lpszClassName) {
  if (lpszClassName == nullptr) return nullptr;
  // Built before the lock is taken, so the extension modules are not queried while the chain is
  // locked.
  std::vector<HMODULE> modules = SearchOrder(::GetModuleHandleA(nullptr));
  ClassChain& chain = Chain();
  std::lock_guard<std::mutex> guard(chain.lock);
  // Compares names exactly, case included. Within a module the class registered last is found
  // first.
  auto findIn = [lpszClassName](const ClassList* pList) -> CRuntimeClass* {
    for (CRuntimeClass* pClass = pList->pFirstClass; pClass != nullptr; pClass = pClass->m_pNextClass)
      if (std::strcmp(pClass->m_lpszClassName, lpszClassName) == 0) return pClass;
    return nullptr;
  };
  for (HMODULE hModule : modules)
    for (ClassList* pList = chain.pFirst; pList != nullptr; pList = pList->pNext)
      if (pList->hModule == hModule)
        if (CRuntimeClass* pClass = findIn(pList)) return pClass;
  // Classes of modules outside the chain (registered from no module's memory) come last.
  for (ClassList* pList = chain.pFirst; pList != nullptr; pList = pList->pNext)
    if (std::find(modules.begin(), modules.end(), pList->hModule) == modules.end())
      if (CRuntimeClass* pClass = findIn(pList)) return pClass;
  return nullptr;
}
