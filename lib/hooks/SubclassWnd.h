// Window-procedure hooks: any number of CSubclassWnd objects can be attached to one
// window. Every message that reaches the window passes through its hooks, newest
// first, and last through the window's own procedure. The chains of all windows live
// in one hook map of the library, shared by the hooks of the library and the program.
#pragma once

#include "VantleExport.h"
#include "framework/Object.h"
#include "user/winuser.h"

class CWnd;

class VANTLE_API CSubclassWnd : public CObject {
  DECLARE_DYNAMIC(CSubclassWnd)

 public:
  CSubclassWnd();
  // Detaches first when still attached.
  ~CSubclassWnd() override;

  // A window attaches this hook as the newest of that window's chain; NULL detaches it
  // (nothing happens when it is detached). Always TRUE. A hook attached elsewhere is
  // detached from there first.
  BOOL HookWindow(HWND hWnd);
  BOOL HookWindow(CWnd* pWnd);
  BOOL IsHooked() const { return m_hWnd != nullptr; }

  // A window's chain, read only: its newest hook (NULL when it has none), and from a
  // hook the next older one (NULL after the oldest).
  static CSubclassWnd* GetFirstHook(HWND hWnd);
  CSubclassWnd* GetNextHook() const { return m_hWnd != nullptr ? m_pNext : nullptr; }

  // The hooked window; NULL while detached.
  HWND m_hWnd;

 protected:
  // Gets the window's messages. This version passes the message on: to the next older
  // hook's WindowProc, or to the window's own procedure after the oldest.
  virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
  // Passes on the message being dispatched (the thread's current-message record)
  // through this class's WindowProc, not the override.
  LRESULT Default();

  // The window's procedure from before the chain began; the same in every hook of a
  // chain. NULL while detached.
  WNDPROC m_pOldWndProc;
  // The next older hook of the same window; kept as it was when the hook detaches.
  CSubclassWnd* m_pNext;

  friend VANTLE_API LRESULT CALLBACK HookWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
};

// The window procedure of every hooked window.
VANTLE_API LRESULT CALLBACK HookWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
