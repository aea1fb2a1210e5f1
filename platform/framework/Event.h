// An event object: signalled by SetEvent; a wait on an automatic-reset event takes the
// signal away again, one on a manual-reset event leaves it for ResetEvent.
#pragma once

#include "framework/SyncObject.h"

class CEvent : public CSyncObject {
  DECLARE_DYNAMIC(CEvent)

 public:
  // Throws CResourceException when the event cannot be made.
  explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE, LPCTSTR lpszName = nullptr,
                  LPSECURITY_ATTRIBUTES lpsaAttribute = nullptr);

  BOOL SetEvent();
  // Releases the threads waiting now, then leaves the event not signalled.
  BOOL PulseEvent();
  BOOL ResetEvent();
  BOOL Unlock() override;
};
