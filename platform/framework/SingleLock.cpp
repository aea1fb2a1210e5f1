/*
 * Ties one hold on a CSyncObject to a scope, with m_bAcquired telling whether the destructor has
 * something to release.
 */
#include "framework/SingleLock.h"

#include "framework/SyncObject.h"

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock)
    : m_pObject(pObject), m_hObject(pObject != nullptr ? pObject->m_hObject : nullptr), m_bAcquired(FALSE) {
  if (bInitialLock) Lock();
}

CSingleLock::~CSingleLock() { Unlock(); }

BOOL CSingleLock::Lock(DWORD dwTimeout) {
  // A repeated call while held does not lock again, so one Unlock suffices.
  if (m_pObject == nullptr || m_bAcquired) return m_bAcquired;
  m_bAcquired = m_pObject->Lock(dwTimeout);
  return m_bAcquired;
}

BOOL CSingleLock::Unlock() {
  if (m_pObject != nullptr && m_bAcquired) m_bAcquired = !m_pObject->Unlock();
  return !m_bAcquired;
}
