// Maps from window-system handles to the framework objects that wrap them. A permanent
// entry is an object that attached itself; a handle without one gets a temporary object,
// deleted when the thread next goes idle.
#pragma once

#include <unordered_map>

#include "base/wintypes.h"

class CObject;

class CHandleMap {
 public:
  // Makes the temporary object for a handle; frees one after taking its handle away.
  typedef CObject* (*PFNMAKETEMP)(HANDLE h);
  typedef void (*PFNFREETEMP)(CObject* pObject);

  CHandleMap(PFNMAKETEMP pfnMakeTemp, PFNFREETEMP pfnFreeTemp);
  ~CHandleMap();
  CHandleMap(const CHandleMap&) = delete;
  CHandleMap& operator=(const CHandleMap&) = delete;

  // The permanent object, else the temporary one, made now if needed; NULL for NULL.
  CObject* FromHandle(HANDLE h);
  CObject* LookupPermanent(HANDLE h) const;
  CObject* LookupTemporary(HANDLE h) const;
  void SetPermanent(HANDLE h, CObject* pObject);
  void RemoveHandle(HANDLE h);
  void DeleteTemp();

 private:
  std::unordered_map<HANDLE, CObject*> m_permanentMap;
  std::unordered_map<HANDLE, CObject*> m_temporaryMap;
  PFNMAKETEMP m_pfnMakeTemp;
  PFNFREETEMP m_pfnFreeTemp;
};

// The maps of the calling thread; with bCreate FALSE, NULL when not made yet.
CHandleMap* AfxMapHWND(BOOL bCreate = FALSE);
CHandleMap* AfxMapHMENU(BOOL bCreate = FALSE);
CHandleMap* AfxMapHDC(BOOL bCreate = FALSE);
CHandleMap* AfxMapHGDIOBJ(BOOL bCreate = FALSE);

// Temporary objects survive while the maps are locked; the last unlock frees them.
void AfxLockTempMaps();
BOOL AfxUnlockTempMaps();
