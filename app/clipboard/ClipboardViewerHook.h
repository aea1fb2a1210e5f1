// Puts a window into the clipboard-viewer chain and keeps the chain whole: each change
// notice is handed to the window's object (through a member operation) and then passed
// on to the next viewer; windows leaving the chain are tracked. Attached exactly while
// the window is in the chain.
#pragma once

#include "vantle.h"

class CWnd;

class CClipboardViewerHook : public CSubclassWnd {
 public:
  // An operation of the hooked window's class, called on the window's object.
  typedef void (CWnd::*PFN_NOTIFY)();

  CClipboardViewerHook();

  // The notice sent while joining is skipped: what is on the clipboard at that moment
  // is not a change.
  void JoinChain(CWnd* pView, PFN_NOTIFY pfnNotify);
  // The window before this one is linked to the one after it.
  void LeaveChain();

  PFN_NOTIFY m_pfnNotify;
  // The next viewer as the system reported it; NULL for the last viewer.
  HWND m_hWndNext;
  // Skip the next notice that comes while m_hWndNext is NULL.
  BOOL m_bFirst;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void Notify();
};
