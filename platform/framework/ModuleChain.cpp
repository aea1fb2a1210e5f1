#include "framework/ModuleChain.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "base/Module.h"
#include "base/winbase.h"
#include "framework/RuntimeClass.h"

namespace {

std::atomic<HINSTANCE> g_hResource{nullptr};

// One module's classes, newest first, linked through CRuntimeClass::m_pNextClass.
struct ClassList {
  HMODULE hModule;
  CRuntimeClass* pFirstClass;
  ClassList* pNext;
};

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

ClassList* ListOfModule(ClassChain& chain, HMODULE hModule) {
  ClassList** ppLink = &chain.pFirst;
  for (; *ppLink != nullptr; ppLink = &(*ppLink)->pNext)
    if ((*ppLink)->hModule == hModule) return *ppLink;
  *ppLink = new ClassList{hModule, nullptr, nullptr};
  return *ppLink;
}

}  // namespace

HINSTANCE AfxGetResourceHandle() {
  HINSTANCE h = g_hResource.load();
  return h != nullptr ? h : GetModuleHandleA(nullptr);
}

void AfxSetResourceHandle(HINSTANCE hInstResource) { g_hResource.store(hInstResource); }

HINSTANCE AfxFindResourceHandle(LPCTSTR, LPCTSTR) { return AfxGetResourceHandle(); }

void AfxClassInit(CRuntimeClass* pNewClass, const void* pInModule) {
  HMODULE hModule = base::ModuleFromAddress(pInModule);
  ClassChain& chain = Chain();
  std::lock_guard<std::mutex> guard(chain.lock);
  ClassList* pList = ListOfModule(chain, hModule);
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
      if (*ppClass != pOldClass) continue;
      *ppClass = pOldClass->m_pNextClass;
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
  ClassChain& chain = Chain();
  std::lock_guard<std::mutex> guard(chain.lock);
  for (ClassList* pList = chain.pFirst; pList != nullptr; pList = pList->pNext)
    for (CRuntimeClass* pClass = pList->pFirstClass; pClass != nullptr;
         pClass = pClass->m_pNextClass)
      if (std::strcmp(pClass->m_lpszClassName, lpszClassName) == 0) return pClass;
  return nullptr;
}
