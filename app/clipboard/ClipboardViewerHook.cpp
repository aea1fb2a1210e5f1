#include "ClipboardViewerHook.h"

#include "framework/Wnd.h"
#include "user/clipboardapi.h"

CClipboardViewerHook::CClipboardViewerHook() : m_pfnNotify(nullptr), m_hWndNext(nullptr), m_bFirst(TRUE) {}

void CClipboardViewerHook::JoinChain(CWnd* pView, PFN_NOTIFY pfnNotify) {
  if (pView == nullptr || pView->m_hWnd == nullptr) return;
  m_pfnNotify = pfnNotify;
  HookWindow(pView);
  // SetClipboardViewer sends the first notice before it answers, while m_hWndNext
  // is still NULL.
  m_hWndNext = ::SetClipboardViewer(pView->m_hWnd);
}

void CClipboardViewerHook::LeaveChain() {
  HWND hWnd = m_hWnd;
  HWND hWndNext = m_hWndNext;
  m_hWndNext = nullptr;
  m_bFirst = TRUE;
  m_pfnNotify = nullptr;
  if (hWnd != nullptr) ::ChangeClipboardChain(hWnd, hWndNext);
  HookWindow(static_cast<HWND>(nullptr));
}

void CClipboardViewerHook::Notify() {
  if (m_pfnNotify == nullptr) return;
  // Only the window's own object has the operation; a temporary one would not.
  if (CWnd* pWnd = CWnd::FromHandlePermanent(m_hWnd)) (pWnd->*m_pfnNotify)();
}

LRESULT CClipboardViewerHook::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_DESTROY:
      ::ChangeClipboardChain(m_hWnd, m_hWndNext);
      break;
    case WM_DRAWCLIPBOARD:
      if (m_hWndNext != nullptr) {
        Notify();
        // Posted after the capture, so that a slow viewer further on does not hold
        // this one up.
        ::PostMessageA(m_hWndNext, WM_DRAWCLIPBOARD, 0, 0);
      } else if (m_bFirst) {
        m_bFirst = FALSE;
      } else {
        Notify();
      }
      break;
    case WM_CHANGECBCHAIN:
      if (reinterpret_cast<HWND>(wParam) == m_hWndNext)
        m_hWndNext = reinterpret_cast<HWND>(lParam);
      else if (m_hWndNext != nullptr)
        ::SendMessageA(m_hWndNext, WM_CHANGECBCHAIN, wParam, lParam);
      break;
  }
  return CSubclassWnd::WindowProc(msg, wParam, lParam);
}
