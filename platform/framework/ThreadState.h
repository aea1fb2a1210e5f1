// The framework's state for each thread: the message being handled, the window object
// being created, and the maps from handles to objects.
#pragma once

#include "base/wintypes.h"

class CWnd;
class CWinThread;
class CHandleMap;
class CControlBar;

struct AFX_THREAD_STATE {
  AFX_THREAD_STATE();
  ~AFX_THREAD_STATE();
  AFX_THREAD_STATE(const AFX_THREAD_STATE&) = delete;
  AFX_THREAD_STATE& operator=(const AFX_THREAD_STATE&) = delete;

  // The message being handled: window, message, wParam, lParam, time, point.
  // CWnd::Default passes it on; every dispatch saves and restores it.
  MSG m_lastSentMsg;
  // The message the thread's loop retrieved last.
  MSG m_msgCur;

  // Window creation: the object the next window created on this thread attaches to,
  // and the hook that attaches it.
  CWnd* m_pWndInit;
  HHOOK m_hHookOldCbtFilter;

  // Control notifications from this window are ignored while it is set.
  HWND m_hLockoutNotifyWindow;
  CWinThread* m_pCurrentWinThread;
  // The popup menu of a running TrackPopupMenu, whose items update as their own.
  HMENU m_hTrackingMenu;

  // The control bar whose fly-by prompt the status bar shows, and its hit.
  CControlBar* m_pLastStatus;
  int m_nLastStatus;

  // Handle maps, made on first use.
  CHandleMap* m_pmapHWND;
  CHandleMap* m_pmapHMENU;
  CHandleMap* m_pmapHDC;
  CHandleMap* m_pmapHGDIOBJ;
  int m_nTempMapLock;

  // AfxRegisterWndClass returns its generated names here.
  char m_szTempClassName[96];
};

AFX_THREAD_STATE* AfxGetThreadState();
