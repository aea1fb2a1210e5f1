/*
 * Finds or makes the object that stands for a handle, looking first among permanent objects, then
 * among temporary ones. Temporary objects belong to the map and are freed together by DeleteTemp;
 * permanent ones are merely recorded. A per-thread lock count lets nested callers hold off that
 * cleanup until the outermost unlock.
 */
#include "framework/HandleMap.h"

#include <vector>

#include "framework/Object.h"
#include "framework/ThreadState.h"

CHandleMap::CHandleMap(PFNMAKETEMP pfnMakeTemp, PFNFREETEMP pfnFreeTemp)
    : m_pfnMakeTemp(pfnMakeTemp), m_pfnFreeTemp(pfnFreeTemp) {}

// Permanent objects are left alone, since they belong to whoever attached them.
CHandleMap::~CHandleMap() { DeleteTemp(); }

CObject* CHandleMap::FromHandle(HANDLE h) {
  if (h == nullptr) return nullptr;
  if (CObject* pObject = LookupPermanent(h)) return pObject;
  if (CObject* pObject = LookupTemporary(h)) return pObject;
  CObject* pTemp = m_pfnMakeTemp(h);
  // A failed make is not stored, so the next call for the same handle tries again.
  if (pTemp != nullptr) m_temporaryMap[h] = pTemp;
  return pTemp;
}

CObject* CHandleMap::LookupPermanent(HANDLE h) const {
  auto it = m_permanentMap.find(h);
  return it != m_permanentMap.end() ? it->second : nullptr;
}

CObject* CHandleMap::LookupTemporary(HANDLE h) const {
  auto it = m_temporaryMap.find(h);
  return it != m_temporaryMap.end() ? it->second : nullptr;
}

void CHandleMap::SetPermanent(HANDLE h, CObject* pObject) { m_permanentMap[h] = pObject; }

void CHandleMap::RemoveHandle(HANDLE h) {
  m_permanentMap.erase(h);
  m_temporaryMap.erase(h);
}

void CHandleMap::DeleteTemp() {
  // Freeing an object may touch the map (a window object detaching itself), so the
  // map is emptied first.
  std::vector<CObject*> temps;
  temps.reserve(m_temporaryMap.size());
  for (auto& entry : m_temporaryMap) temps.push_back(entry.second);
  m_temporaryMap.clear();
  for (CObject* pObject : temps) m_pfnFreeTemp(pObject);
}

void AfxLockTempMaps() { ++AfxGetThreadState()->m_nTempMapLock; }

BOOL AfxUnlockTempMaps() {
  AFX_THREAD_STATE* pState = AfxGetThreadState();
  // With two locks held, the first unlock goes from 2 to 1 and returns FALSE; the second reaches 0
  // and frees. An unlock without a lock stops at the zero test, so the count never drops below 0.
  if (pState->m_nTempMapLock == 0 || --pState->m_nTempMapLock != 0) return FALSE;
  for (CHandleMap* pMap :
       {pState->m_pmapHWND, pState->m_pmapHMENU, pState->m_pmapHDC, pState->m_pmapHGDIOBJ})
    if (pMap != nullptr) pMap->DeleteTemp();
  return TRUE;
}
