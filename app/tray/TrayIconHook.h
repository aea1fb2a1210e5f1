// The tray icon's hook on a window: the icon's callback message on the notify window,
// and the shell's "TaskbarCreated", go to the icon before the window sees them.
#pragma once

#include "vantle.h"

class CTrayIcon;

// The shell's message to every top-level window when a notification area appears.
extern const UINT WM_TASKBARCREATED;

class CTrayIconHook : public CSubclassWnd {
 public:
  explicit CTrayIconHook(CTrayIcon* pTrayIcon);

  CTrayIcon* m_pTrayIcon;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
};
