/*
 * Turns a held mouse button into a drag, and judges when that drag drops or is cancelled.
 * OnBeginDrag settles which button drops and which cancels, then runs its own message loop until
 * the pointer leaves the start rectangle, the delay passes or the wait is given up.
 * QueryContinueDrag reads those settings and m_bDragStarted, and the wait itself relies on it.
 */
#include "ole/OleDropSource.h"

#include "framework/Wnd.h"
#include "ole/DragLoop.h"
#include "user/UserInternal.h"

IMPLEMENT_DYNAMIC(COleDropSource, CCmdTarget)

COleDropSource::COleDropSource()
    : m_bDragStarted(FALSE), m_dwButtonCancel(MK_RBUTTON), m_dwButtonDrop(MK_LBUTTON) {}

SCODE COleDropSource::QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) {
  if (bEscapePressed || (dwKeyState & m_dwButtonCancel)) return DRAGDROP_S_CANCEL;
  // A release before the drag has started is a mere click, so it cancels instead of dropping.
  if (!(dwKeyState & m_dwButtonDrop)) return m_bDragStarted ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
  return S_OK;
}

SCODE COleDropSource::GiveFeedback(DROPEFFECT dropEffect) {
  SetCursor(ole::DragCursor(dropEffect));
  return S_OK;
}

BOOL COleDropSource::OnBeginDrag(CWnd* pWnd) {
  // A drag with the right button drops on its release and is cancelled by the left.
  DWORD keys = ole::DragKeyState();
  if (!(keys & MK_LBUTTON) && (keys & MK_RBUTTON)) {
    m_dwButtonDrop = MK_RBUTTON;
    m_dwButtonCancel = MK_LBUTTON;
  } else {
    m_dwButtonDrop = MK_LBUTTON;
    m_dwButtonCancel = MK_RBUTTON;
  }
  if (m_bDragStarted) return TRUE;
  if (!(keys & m_dwButtonDrop)) return FALSE;

  HWND capture = pWnd ? pWnd->GetSafeHwnd() : ole::DragCaptureWindow();
  SetCapture(capture);
  // With no window the id passed in is ignored; the returned one identifies this timer's WM_TIMER
  // below.
  UINT_PTR delay = SetTimer(nullptr, 0, DD_DEFDRAGDELAY, nullptr);
  MSG m;
  for (;;) {
    if (!user::GetMessageFiltered(&m, nullptr, 0, 0, "the drag start loop")) {
      // WM_QUIT was consumed here, so it is posted again for the outer message loop.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
      if (!m_rectStartDrag.PtInRect(m.pt)) m_bDragStarted = TRUE;
    } else if (m.message == WM_TIMER && !m.hwnd && m.wParam == delay) {
      m_bDragStarted = TRUE;
    } else if ((m.message >= WM_LBUTTONDOWN && m.message <= WM_MBUTTONDBLCLK) ||
               (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST)) {
      // Buttons and keys are read from the key state below; Esc ends the wait.
      if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) break;
    } else {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    if (m_bDragStarted || GetCapture() != capture) break;
    if (QueryContinueDrag(FALSE, ole::DragKeyState()) != S_OK) break;
  }
  KillTimer(nullptr, delay);
  // A started drag keeps the capture; a failed wait gives it up unless another window has taken
  // it.
  if (!m_bDragStarted && GetCapture() == capture) ReleaseCapture();
  return m_bDragStarted;
}
