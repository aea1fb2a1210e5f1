// A critical section: a lock of the process that one thread holds at a time, any
// number of times over (each Lock needs its Unlock).
#pragma once

#include "framework/SyncObject.h"

class CCriticalSection : public CSyncObject {
  DECLARE_DYNAMIC(CCriticalSection)

 public:
  CCriticalSection();
  ~CCriticalSection() override;

  operator CRITICAL_SECTION*() { return &m_sect; }

  // Waits as long as it takes; a critical section knows no time limit.
  BOOL Lock();
  BOOL Lock(DWORD dwTimeout) override;
  BOOL Unlock() override;

  CRITICAL_SECTION m_sect;
};
