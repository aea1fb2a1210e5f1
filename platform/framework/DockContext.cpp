/*
 * Runs the mouse gesture that moves or sizes a control bar, showing the result as an exclusive-or
 * outline on the desktop while the bar's own window stays put. StartDrag and StartResize work out
 * the starting rectangles and enter Track, a message loop that holds the mouse capture until the
 * gesture ends. Track passes mouse moves to Move or Stretch according to m_bDragging, and the
 * button's release to EndDrag or EndResize, which hand the result to m_pDockSite. InitLoop has to
 * run before the first drawing and CancelLoop before any window moves, because the last outline is
 * erased by drawing it again.
 */
#include "framework/DockContext.h"

#include "framework/Brush.h"
#include "framework/DC.h"
#include "framework/ControlBar.h"
#include "framework/DockBar.h"
#include "framework/FrameWnd.h"
#include "framework/MiniDockFrameWnd.h"
#include "framework/WinThread.h"

namespace {

// The outline's thickness: thin over a side the bar would dock to, thick as a frame.
CSize ThinLine() { return CSize(2 * ::GetSystemMetrics(SM_CXBORDER), 2 * ::GetSystemMetrics(SM_CYBORDER)); }
CSize ThickLine() { return CSize(::GetSystemMetrics(SM_CXFRAME), ::GetSystemMetrics(SM_CYFRAME)); }

// Moves rect so that pt lies in it, the least distance.
void KeepPointIn(CRect& rect, CPoint pt) {
  // The right and bottom edges lie outside a rectangle, hence the extra 1. With left 100, right
  // 200 and pt.x 250, dx is 51 and the rectangle becomes 151 to 251, so 250 is its last column.
  int dx = pt.x < rect.left ? pt.x - rect.left : pt.x >= rect.right ? pt.x - rect.right + 1 : 0;
  int dy = pt.y < rect.top ? pt.y - rect.top : pt.y >= rect.bottom ? pt.y - rect.bottom + 1 : 0;
  rect.OffsetRect(dx, dy);
}

// The floating frame around a bar of that size: the floating dock bar hides the bar's
// outer border lines, and the frame adds its caption and edges.
CRect FrameAround(CPoint ptBar, CSize sizeBar, DWORD dwBarStyle) {
  // Two border widths go from each side: with borders of 1 pixel, a bar 200 wide leaves 196 for
  // the inside of the frame.
  CRect rect(ptBar, CSize(sizeBar.cx - 4 * ::GetSystemMetrics(SM_CXBORDER),
                          sizeBar.cy - 4 * ::GetSystemMetrics(SM_CYBORDER)));
  CMiniFrameWnd::CalcBorders(&rect, CMiniDockFrameWnd::FrameStyleFor(dwBarStyle));
  return rect;
}

bool IsHorizontal(DWORD dwStyle) { return (dwStyle & CBRS_ORIENT_HORZ) != 0; }

}  // namespace

// Id 0 and the position (-1, -1) mean that no place is remembered yet; ToggleDocking tests for
// both.
CDockContext::CDockContext(CControlBar* pBar)
    : m_pBar(pBar),
      m_pDockSite(pBar->m_pDockSite),
      m_dwDockStyle(0),
      m_dwOverDockStyle(0),
      m_dwStyle(0),
      m_bForceFrame(FALSE),
      m_bDragging(FALSE),
      m_nHitTest(HTNOWHERE),
      m_uMRUDockID(0),
      m_rectMRUDockPos(0, 0, 0, 0),
      m_dwMRUFloatStyle(CBRS_ALIGN_TOP),
      m_ptMRUFloatPos(-1, -1),
      m_sizeLast(0, 0),
      m_bDitherLast(FALSE) {}

CDockContext::~CDockContext() = default;

// ---- Dragging ----

void CDockContext::StartDrag(CPoint pt) {
  if (m_pDockSite == nullptr) m_pDockSite = m_pBar->GetDockingFrame();
  if (m_pDockSite == nullptr) return;
  // Set before the first outline and before Track, since both choose between dragging and sizing
  // by this flag.
  m_bDragging = TRUE;
  InitLoop();
  // The style is copied once, so the bar's orientation at the start of the drag decides throughout
  // which shape is tried first.
  m_dwStyle = m_pBar->m_dwStyle;
  m_dwDockStyle = m_pBar->m_dwDockStyle;
  CRect rect;
  m_pBar->GetWindowRect(&rect);
  CSize sizeHorz, sizeVert, sizeFloatHorz, sizeFloatVert;
  // A dynamic bar gives one floating size, used for both frame shapes; a fixed bar keeps its
  // docked size in each orientation when it floats.
  if (m_dwStyle & CBRS_SIZE_DYNAMIC) {
    sizeHorz = m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_HORZDOCK);
    sizeVert = m_pBar->CalcDynamicLayout(0, LM_VERTDOCK);
    sizeFloatHorz = sizeFloatVert = m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH);
  } else {
    sizeHorz = sizeFloatHorz = m_pBar->CalcFixedLayout(FALSE, TRUE);
    sizeVert = sizeFloatVert = m_pBar->CalcFixedLayout(FALSE, FALSE);
  }
  m_rectDragHorz = CRect(rect.TopLeft(), sizeHorz);
  m_rectDragVert = CRect(rect.TopLeft(), sizeVert);
  if (m_pBar->IsFloating()) {
    // The frame that floats now is the outline to start with.
    CRect rectFrame;
    m_pBar->GetParentFrame()->GetWindowRect(&rectFrame);
    m_rectFrameDragHorz = m_rectFrameDragVert = rectFrame;
  } else {
    m_rectFrameDragHorz = FrameAround(rect.TopLeft(), sizeFloatHorz, m_dwStyle);
    m_rectFrameDragVert = FrameAround(rect.TopLeft(), sizeFloatVert, m_dwStyle);
  }
  // The shapes differ in size from the present window, so the cursor may lie outside some of them.
  // A vertical shape from 0 to 30 with the cursor at 300 moves right by 271. Move later shifts the
  // four alike, which keeps the cursor inside.
  for (CRect* pRect : {&m_rectDragHorz, &m_rectDragVert, &m_rectFrameDragHorz, &m_rectFrameDragVert})
    KeepPointIn(*pRect, pt);
  m_ptLast = pt;
  m_dwOverDockStyle = m_bForceFrame ? 0 : CanDock();
  DrawFocusRect();
  Track();
}

// Shapes that are not on show move too, so a change from docked to floating outline appears at the
// right place at once.
void CDockContext::Move(CPoint pt) {
  CPoint ptOffset = pt - m_ptLast;
  for (CRect* pRect : {&m_rectDragHorz, &m_rectDragVert, &m_rectFrameDragHorz, &m_rectFrameDragVert})
    pRect->OffsetRect(ptOffset);
  m_ptLast = pt;
  m_dwOverDockStyle = m_bForceFrame ? 0 : CanDock();
  DrawFocusRect();
}

void CDockContext::OnKey(int nChar, BOOL bDown) {
  // A held key repeats its key-down message; comparing with the stored state drops the repeats.
  if (nChar != VK_CONTROL || m_bForceFrame == bDown) return;
  m_bForceFrame = bDown;
  m_dwOverDockStyle = m_bForceFrame ? 0 : CanDock();
  DrawFocusRect();
}

void CDockContext::EndDrag() {
  // The outline must go while the pixels under it are unchanged, so this precedes docking or
  // floating. It clears m_bDragging but leaves m_dwOverDockStyle for the test below.
  CancelLoop();
  if (m_dwOverDockStyle != 0) {
    CDockBar* pDockBar = GetDockBar(m_dwOverDockStyle);
    if (pDockBar == nullptr) return;
    CRect rect = (m_dwOverDockStyle & CBRS_ORIENT_VERT) ? m_rectDragVert : m_rectDragHorz;
    UINT uID = static_cast<UINT>(pDockBar->GetDlgCtrlID());
    // A dock bar with an id outside this range is not remembered for ToggleDocking. The place is
    // kept in client coordinates, so it still fits after the frame has moved.
    if (uID >= AFX_IDW_DOCKBAR_TOP && uID <= AFX_IDW_DOCKBAR_BOTTOM) {
      m_uMRUDockID = uID;
      m_rectMRUDockPos = rect;
      pDockBar->ScreenToClient(&m_rectMRUDockPos);
    }
    m_pDockSite->DockControlBar(m_pBar, pDockBar, &rect);
    m_pDockSite->RecalcLayout();
    return;
  }
  // A bar of fixed shape that stood upright floats upright.
  BOOL bVert = !(m_dwStyle & CBRS_SIZE_DYNAMIC) && !IsHorizontal(m_dwStyle);
  m_dwMRUFloatStyle = (bVert ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP) | (m_dwDockStyle & CBRS_FLOAT_MULTI);
  // This is the corner of the frame's outline, caption and edges included, not the corner of the
  // bar.
  m_ptMRUFloatPos = (bVert ? m_rectFrameDragVert : m_rectFrameDragHorz).TopLeft();
  m_pDockSite->FloatControlBar(m_pBar, m_ptMRUFloatPos, m_dwMRUFloatStyle);
}

// Tries the sides of the bar's starting orientation first, then the others, so a bar keeps its
// direction where both would fit. For an upright bar, pass 0 gives bHorz FALSE and pass 1 gives
// TRUE.
DWORD CDockContext::CanDock() {
  BOOL bHorzFirst = IsHorizontal(m_dwStyle);
  for (int nPass = 0; nPass < 2; ++nPass) {
    BOOL bHorz = (nPass == 0) == (bHorzFirst != FALSE);
    DWORD dwSides = m_dwDockStyle & (bHorz ? CBRS_ORIENT_HORZ : CBRS_ORIENT_VERT);
    if (dwSides == 0) continue;
    DWORD dwDock = m_pDockSite->CanDock(bHorz ? m_rectDragHorz : m_rectDragVert, dwSides);
    if (dwDock != 0) return dwDock;
  }
  return 0;
}

// Repeats the frame's test with the shape that belongs to the side, this time to get the dock bar
// itself; NULL makes EndDrag leave the bar where it is.
CDockBar* CDockContext::GetDockBar(DWORD dwOverDockStyle) {
  CDockBar* pDockBar = nullptr;
  if (dwOverDockStyle & CBRS_ORIENT_HORZ)
    m_pDockSite->CanDock(m_rectDragHorz, dwOverDockStyle & CBRS_ORIENT_HORZ, &pDockBar);
  if (pDockBar == nullptr && (dwOverDockStyle & CBRS_ORIENT_VERT))
    m_pDockSite->CanDock(m_rectDragVert, dwOverDockStyle & CBRS_ORIENT_VERT, &pDockBar);
  return pDockBar;
}

// ---- Sizing a floating bar ----

void CDockContext::StartResize(int nHitTest, CPoint pt) {
  if (m_pDockSite == nullptr) m_pDockSite = m_pBar->GetDockingFrame();
  if (m_pDockSite == nullptr) return;
  m_bDragging = FALSE;
  m_nHitTest = nHitTest;
  m_dwDockStyle = m_pBar->m_dwDockStyle;
  InitLoop();
  CRect rect, rectFrame;
  m_pBar->GetWindowRect(&rect);
  m_pBar->GetParentFrame()->GetWindowRect(&rectFrame);
  m_rectRequestedSize = m_rectActualSize = rect;
  m_rectActualFrameSize = rectFrame;
  // Holds four edge widths, not a place: a frame from 90 to 310 around a bar from 100 to 300 gives
  // 10 on the left and 10 on the right. Stretch adds them back around each new size.
  m_rectFrameBorders = CRect(rect.left - rectFrame.left, rect.top - rectFrame.top, rectFrame.right - rect.right,
                             rectFrame.bottom - rect.bottom);
  m_ptLast = pt;
  DrawFocusRect();
  Track();
}

void CDockContext::Stretch(CPoint pt) {
  CPoint ptOffset = pt - m_ptLast;
  m_ptLast = pt;
  const int nHit = m_nHitTest;
  const BOOL bLeft = nHit == HTLEFT || nHit == HTTOPLEFT || nHit == HTBOTTOMLEFT;
  const BOOL bRight = nHit == HTRIGHT || nHit == HTTOPRIGHT || nHit == HTBOTTOMRIGHT;
  // A corner leaves both of these false, so its height follows from the width and is applied at
  // the bottom edge.
  const BOOL bTop = nHit == HTTOP;
  const BOOL bBottom = nHit == HTBOTTOM;
  int nLength;
  DWORD dwMode = LM_HORZ;
  // A corner sizes by its side edge; the top and bottom edges ask by height.
  if (bLeft || bRight) {
    // The requested rectangle follows the mouse exactly, apart from the size the bar accepts. If
    // the steps were added to the accepted size, small moves would be lost on a bar that changes
    // size in jumps.
    if (bLeft) m_rectRequestedSize.left += ptOffset.x;
    else m_rectRequestedSize.right += ptOffset.x;
    nLength = m_rectRequestedSize.Width();
  } else {
    if (bTop) m_rectRequestedSize.top += ptOffset.y;
    else if (bBottom) m_rectRequestedSize.bottom += ptOffset.y;
    nLength = m_rectRequestedSize.Height();
    dwMode |= LM_LENGTHY;
  }
  // An edge pulled past the opposite one gives a negative length, which is asked for as 0.
  CSize size = m_pBar->CalcDynamicLayout(nLength > 0 ? nLength : 0, dwMode);
  // The bar grows from the edge held; the opposite one stays.
  CRect rect = m_rectActualSize;
  // With the right edge at 300 and an answer 120 wide, the left edge goes to 180.
  if (bLeft) rect.left = rect.right - size.cx;
  else rect.right = rect.left + size.cx;
  if (bTop) rect.top = rect.bottom - size.cy;
  else rect.bottom = rect.top + size.cy;
  m_rectActualSize = rect;
  m_rectActualFrameSize = CRect(rect.left - m_rectFrameBorders.left, rect.top - m_rectFrameBorders.top,
                                rect.right + m_rectFrameBorders.right, rect.bottom + m_rectFrameBorders.bottom);
  DrawFocusRect();
}

void CDockContext::EndResize() {
  CancelLoop();
  // The width is committed before the bar is floated again, so the new frame meets the bar in its
  // final shape. Width serves here even after a pull by height, because the accepted rectangle
  // holds both.
  m_pBar->CalcDynamicLayout(m_rectActualSize.Width(), LM_HORZ | LM_COMMIT);
  m_pDockSite->FloatControlBar(m_pBar, m_rectActualFrameSize.TopLeft(),
                               CBRS_ALIGN_TOP | (m_dwDockStyle & CBRS_FLOAT_MULTI) | CBRS_SIZE_DYNAMIC);
}

// ---- Double click ----

void CDockContext::ToggleDocking() {
  if (m_pDockSite == nullptr) m_pDockSite = m_pBar->GetDockingFrame();
  if (m_pDockSite == nullptr) return;
  if (m_pBar->IsFloating()) {
    CControlBar* pDockBar = m_uMRUDockID != 0 ? m_pDockSite->GetControlBar(m_uMRUDockID) : nullptr;
    // The double click does nothing unless the remembered id still names a dock bar whose side the
    // bar accepts.
    if (pDockBar == nullptr || !pDockBar->IsDockBar() ||
        (pDockBar->m_dwStyle & m_pBar->m_dwDockStyle & CBRS_ALIGN_ANY) == 0)
      return;
    // Works on a copy, since the conversion to screen coordinates would spoil the remembered
    // client position.
    CRect rect(m_rectMRUDockPos);
    pDockBar->ClientToScreen(&rect);
    m_pDockSite->DockControlBar(m_pBar, static_cast<CDockBar*>(pDockBar), &rect);
    m_pDockSite->RecalcLayout();
    return;
  }
  CPoint ptFloat = m_ptMRUFloatPos;
  if (ptFloat.x < 0 || ptFloat.y < 0) {
    CRect rect;
    m_pBar->GetWindowRect(&rect);
    ptFloat = rect.TopLeft();
  }
  m_pDockSite->FloatControlBar(m_pBar, ptFloat, m_dwMRUFloatStyle);
}

// ---- The loop ----

void CDockContext::InitLoop() {
  m_bForceFrame = ::GetKeyState(VK_CONTROL) < 0;
  // An empty rectangle of no thickness stands for no outline on the screen, so the first drawing
  // has nothing to erase.
  m_rectLast.SetRectEmpty();
  m_sizeLast = CSize(0, 0);
  m_bDitherLast = FALSE;
}

void CDockContext::CancelLoop() {
  // Erasing comes before m_bDragging is cleared, because DrawFocusRect reads that flag. The
  // capture is released just when the bar still holds it, so another window's capture is left
  // alone.
  DrawFocusRect(TRUE);
  if (CWnd::GetCapture() == m_pBar) ::ReleaseCapture();
  m_bDragging = FALSE;
}

BOOL CDockContext::Track() {
  // The caller has already drawn the first outline, so giving up here has to erase it too.
  if (::GetCapture() != nullptr) {
    CancelLoop();
    return FALSE;
  }
  m_pBar->SetCapture();
  // Checked at each turn: a dispatched message may take the capture away, and the gesture then
  // counts as cancelled.
  while (CWnd::GetCapture() == m_pBar) {
    MSG msg;
    if (!::GetMessageA(&msg, nullptr, 0, 0)) {
      // WM_QUIT is posted again so that the outer message loop also sees it and ends.
      AfxPostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    switch (msg.message) {
      case WM_LBUTTONUP:
        if (m_bDragging) EndDrag();
        else EndResize();
        return TRUE;
      case WM_MOUSEMOVE:
        // msg.pt is in screen coordinates, like the rectangles, and needs no conversion.
        if (m_bDragging) Move(msg.pt);
        else Stretch(msg.pt);
        break;
      case WM_KEYUP:
        if (m_bDragging) OnKey(static_cast<int>(msg.wParam), FALSE);
        break;
      case WM_KEYDOWN:
        if (msg.wParam == VK_ESCAPE) {
          CancelLoop();
          return FALSE;
        }
        if (m_bDragging) OnKey(static_cast<int>(msg.wParam), TRUE);
        break;
      case WM_RBUTTONDOWN:
        CancelLoop();
        return FALSE;
      default:
        ::DispatchMessageA(&msg);
        break;
    }
  }
  CancelLoop();
  return FALSE;
}

void CDockContext::DrawFocusRect(BOOL bRemoveRect) {
  CRect rect;
  CSize size;
  BOOL bDither;
  if (!m_bDragging) {
    rect = m_rectActualFrameSize;
    size = ThickLine();
    bDither = TRUE;
  } else if (m_dwOverDockStyle != 0) {
    rect = (m_dwOverDockStyle & CBRS_ORIENT_HORZ) ? m_rectDragHorz : m_rectDragVert;
    size = ThinLine();
    bDither = FALSE;
  } else {
    // The same test as in EndDrag, so the outline shows the shape the drop will give.
    BOOL bVert = !(m_dwStyle & CBRS_SIZE_DYNAMIC) && !IsHorizontal(m_dwStyle);
    rect = bVert ? m_rectFrameDragVert : m_rectFrameDragHorz;
    size = ThickLine();
    bDither = TRUE;
  }
  // No thickness means the last outline is taken away and no new one is drawn.
  if (bRemoveRect) size = CSize(0, 0);
  CBrush* pWhite = CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  CBrush* pDither = CDC::GetHalftoneBrush();
  // The desktop's context is taken for each drawing: letting it go shows the change.
  HDC hDC = ::GetDCEx(nullptr, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
  // Leaves the m_...Last fields alone, since the screen has not changed either.
  if (hDC == nullptr) return;
  CDC dc;
  dc.Attach(hDC);
  // The old outline goes with the brush it was drawn with; exclusive-or cancels just with the same
  // pattern.
  dc.DrawDragRect(&rect, size, &m_rectLast, m_sizeLast, bDither ? pDither : pWhite, m_bDitherLast ? pDither : pWhite);
  // Detached so that the CDC's destructor does not delete a context that has to be released
  // instead.
  dc.Detach();
  ::ReleaseDC(nullptr, hDC);
  m_rectLast = rect;
  m_sizeLast = size;
  m_bDitherLast = bDither;
}
