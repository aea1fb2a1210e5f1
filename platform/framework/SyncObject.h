// The base of the framework's synchronisation objects: a kernel object (or, for a
// critical section, a lock of the process) that a thread waits for and releases.
#pragma once

#include "base/winbase.h"
#include "framework/Object.h"

class CSyncObject : public CObject {
  DECLARE_DYNAMIC(CSyncObject)

 public:
  explicit CSyncObject(LPCTSTR pstrName);
  // Closes the object's handle.
  ~CSyncObject() override;
  CSyncObject(const CSyncObject&) = delete;
  CSyncObject& operator=(const CSyncObject&) = delete;

  operator HANDLE() const { return m_hObject; }

  // Waits for the object: TRUE once the thread has it, FALSE when the time ran out or
  // the wait failed.
  virtual BOOL Lock(DWORD dwTimeout = INFINITE);
  virtual BOOL Unlock() = 0;
  virtual BOOL Unlock(LONG lCount, LPLONG lpPrevCount = nullptr);

  HANDLE m_hObject;
};
