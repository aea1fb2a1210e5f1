/*
 * Replaces the system's dragging of a window by its caption with a message loop of its own. A
 * caption press reaches StartDrag, which prepares the screen in InitLoop and stays in Track until
 * the button is released or the drag is given up; pointer moves shift m_rect and snap it to the
 * edges. The window or just an outline follows m_rect, depending on m_bValid. CancelLoop gives
 * back the DC, the lock and the capture, and its callers Cancel and EndDrag the parent's style and
 * the cursor.
 */
#include "dragger/FullDragger.h"

#include <cstdlib>

#include "framework/MDIChildWnd.h"
#include "framework/WinThread.h"
#include "framework/Wnd.h"
#include "win32.h"

CFullDragger::CFullDragger()
    : m_bDragging(FALSE),
      m_ptLast(0, 0),
      m_rectLast(0, 0, 0, 0),
      m_sizeLast(0, 0),
      m_rect(0, 0, 0, 0),
      m_pDC(nullptr),
      m_dwMDIStyle(0),
      m_bValid(FALSE),
      m_sizeSnap(0, 0),
      m_hWndDC(nullptr),
      m_bLocked(FALSE) {}

CFullDragger::~CFullDragger() = default;

void CFullDragger::Install(CWnd* pWnd, const CSize& sizeSnap) {
  // A distance of 0 turns snapping off on its axis, because Snap compares strictly.
  m_sizeSnap = sizeSnap;
  HookWindow(pWnd);
}

void CFullDragger::Uninstall() { HookWindow(static_cast<HWND>(nullptr)); }

LRESULT CFullDragger::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The whole drag runs inside this call. Returning 0 keeps the press from the system, which would
  // start its own move loop.
  if (msg == WM_NCLBUTTONDOWN &&
      OnNcLButtonDown(static_cast<UINT>(wParam), CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))))
    return 0;
  return CSubclassWnd::WindowProc(msg, wParam, lParam);
}

BOOL CFullDragger::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  if (nHitTest != HTCAPTION) return FALSE;
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  ::GetWindowPlacement(m_hWnd, &wp);
  if (wp.showCmd == SW_SHOWMAXIMIZED) return FALSE;
  StartDrag(point);
  return TRUE;
}

CWnd* CFullDragger::GetMDIParent() {
  // Null for anything but an MDI child; the drag then works in screen coordinates.
  CWnd* pWnd = m_hWnd ? CWnd::FromHandlePermanent(m_hWnd) : nullptr;
  if (!pWnd || !pWnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) return nullptr;
  return CWnd::FromHandle(::GetParent(m_hWnd));
}

void CFullDragger::StartDrag(CPoint point) {
  CWnd* pWnd = CWnd::FromHandle(m_hWnd);
  pWnd->ActivateTopParent();
  m_bDragging = TRUE;
  CWnd* pMDI = GetMDIParent();
  // Saved before InitLoop strips WS_CLIPCHILDREN, so the end of the drag can bring it back.
  if (pMDI) m_dwMDIStyle = pMDI->GetStyle();
  InitLoop();
  ::GetWindowRect(m_hWnd, &m_rect);
  m_ptLast = point;
  if (pMDI) {
    // MoveWindow places a child relative to its parent, so m_rect is kept in the parent's client
    // coordinates; ClipCursor below needs screen coordinates.
    pMDI->ScreenToClient(&m_rect);
    CRect clip;
    pMDI->GetClientRect(&clip);
    pMDI->ClientToScreen(&clip);
    ::ClipCursor(&clip);
  }
  Move(point);
  Track();
}

void CFullDragger::InitLoop() {
  // What waits to be painted is painted now, before the desktop is locked.
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) {
    if (!::GetMessageA(&msg, nullptr, WM_PAINT, WM_PAINT)) return;
    ::DispatchMessageA(&msg);
  }
  m_rectLast.SetRectEmpty();
  m_sizeLast = CSize(0, 0);
  // With m_bValid the window itself moves, so neither lock nor DC is needed.
  if (m_bValid) return;

  CWnd* pMDI = GetMDIParent();
  // With this style the outline drawn on the parent would be cut off wherever a child lies.
  if (pMDI) pMDI->ModifyStyle(WS_CLIPCHILDREN, 0);
  HWND desktop = ::GetDesktopWindow();
  m_bLocked = ::LockWindowUpdate(desktop);
  m_hWndDC = pMDI ? pMDI->m_hWnd : desktop;
  // The lock blocks drawing through ordinary DCs; DCX_LOCKWINDOWUPDATE lets this one through.
  DWORD flags = DCX_CACHE | (pMDI ? 0 : DCX_WINDOW) | (m_bLocked ? DCX_LOCKWINDOWUPDATE : 0);
  HDC hdc = ::GetDCEx(m_hWndDC, nullptr, flags);
  if (!hdc) return;
  m_pDC = new CDC;
  m_pDC->Attach(hdc);
}

BOOL CFullDragger::Track() {
  // Someone else's capture: no drag, and nothing of its set-up stays.
  if (::GetCapture() != nullptr) {
    Cancel();
    return FALSE;
  }
  ::SetCapture(m_hWnd);
  MSG msg;
  // A dispatched message may destroy the window or take the capture away; either ends the loop,
  // and the drag is cancelled below.
  while (m_hWnd && ::GetCapture() == m_hWnd) {
    if (!::GetMessageA(&msg, nullptr, 0, 0)) {
      // GetMessage has removed WM_QUIT from the queue, so it is posted again for the outer loop.
      AfxPostQuitMessage(static_cast<int>(msg.wParam));
      Cancel();
      return FALSE;
    }
    switch (msg.message) {
      case WM_KEYDOWN:
        if (msg.wParam == VK_ESCAPE) {
          Cancel();
          return FALSE;
        }
        break;
      case WM_RBUTTONDOWN:
        Cancel();
        return FALSE;
      case WM_MOUSEMOVE:
        if (m_bDragging) Move(CPoint(msg.pt));
        break;
      case WM_LBUTTONUP:
        if (m_bDragging) EndDrag();
        return TRUE;
      default:
        ::DispatchMessageA(&msg);
        break;
    }
  }
  Cancel();
  return FALSE;
}

void CFullDragger::Cancel() {
  CancelLoop();
  CWnd* pMDI = GetMDIParent();
  if (pMDI) {
    ::SetWindowLongPtrA(pMDI->m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(m_dwMDIStyle));
    ::ClipCursor(nullptr);
  }
}

BOOL CFullDragger::Move(CPoint point) {
  if (point == m_ptLast) return FALSE;
  m_rect.OffsetRect(point - m_ptLast);
  m_ptLast = point;
  Snap();
  if (m_bValid)
    ::MoveWindow(m_hWnd, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), TRUE);
  else
    DrawFocusRect(FALSE);
  return TRUE;
}

void CFullDragger::Snap() {
  if (!IsSnap()) return;
  CRect bounds(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
  if (CWnd* pMDI = GetMDIParent()) pMDI->GetClientRect(&bounds);
  const int w = bounds.right, h = bounds.bottom;
  int left = m_rect.left, top = m_rect.top;
  // Strictly nearer than the distance; the left and top edges win.
  if (std::abs(m_rect.left) < m_sizeSnap.cx) left = 0;
  else if (std::abs(m_rect.right - w) < m_sizeSnap.cx) left = w - m_rect.Width();
  if (std::abs(m_rect.top) < m_sizeSnap.cy) top = 0;
  else if (std::abs(m_rect.bottom - h) < m_sizeSnap.cy) top = h - m_rect.Height();
  // With a distance of 10, a left edge at 7 goes to 0 and m_ptLast moves back by 7. If the pointer
  // then goes 5 further right, the edge comes to 12 and the window is free again.
  CPoint correction(left - m_rect.left, top - m_rect.top);
  m_rect.OffsetRect(correction);
  // The next move starts from where the window would be without the snap.
  m_ptLast += correction;
}

void CFullDragger::DrawFocusRect(BOOL bRemove) {
  if (!m_pDC) return;
  CSize size(0, 0);
  if (!bRemove) {
    CWnd* pWnd = CWnd::FromHandle(m_hWnd);
    size = pWnd->IsFrameWnd() ? CSize(::GetSystemMetrics(SM_CXFRAME), ::GetSystemMetrics(SM_CYFRAME))
                              : CSize(::GetSystemMetrics(SM_CXBORDER), ::GetSystemMetrics(SM_CYBORDER));
  }
  // The previous outline is erased and the new one drawn in one call. On removal the new thickness
  // is 0, so only the erasing is left.
  m_pDC->DrawDragRect(&m_rect, size, &m_rectLast, m_sizeLast);
  m_rectLast = m_rect;
  m_sizeLast = size;
}

void CFullDragger::CancelLoop() {
  if (m_pDC) {
    // The outline must be erased while the DC exists and the lock holds, before windows can
    // repaint under it.
    DrawFocusRect(TRUE);
    ::ReleaseDC(m_hWndDC, m_pDC->Detach());
    delete m_pDC;
    m_pDC = nullptr;
    m_hWndDC = nullptr;
  }
  // Only the lock this drag took; another window's stays.
  if (m_bLocked) {
    ::LockWindowUpdate(nullptr);
    m_bLocked = FALSE;
  }
  if (m_hWnd && ::GetCapture() == m_hWnd) ::ReleaseCapture();
}

void CFullDragger::EndDrag() {
  // Lifts the lock first, so that the window can paint itself at its new place.
  CancelLoop();
  m_bDragging = FALSE;
  if (m_hWnd) ::MoveWindow(m_hWnd, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), TRUE);
  CWnd* pMDI = GetMDIParent();
  if (pMDI) {
    pMDI->ModifyStyle(0, m_dwMDIStyle);
    ::ClipCursor(nullptr);
  }
}
