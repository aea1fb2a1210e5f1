/*
 * Implements the behaviour control bars share: taking room at a frame's edge, borders, delayed
 * showing and hiding, prompts under the pointer, and docking. A layout pass sends WM_SIZEPARENT
 * with one shared parameter block; a visible, aligned bar takes its strip and leaves the smaller
 * rectangle to the next. DelayShow only records a wish in m_nStateFlags, which the next layout or
 * idle update carries out. The bar whose prompt is showing is kept in the thread state, so that
 * pointer is dropped when the bar goes. OnCreate registers the bar with a parent frame and
 * OnDestroy undoes that.
 */
#include "framework/ControlBar.h"

#include <algorithm>

#include "framework/DC.h"
#include "framework/DockBar.h"
#include "framework/DockContext.h"
#include "framework/FrameWnd.h"
#include "framework/PaintDC.h"
#include "framework/ThreadState.h"
#include "framework/WindowDC.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_WM_TIMER()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_WINDOWPOSCHANGING()
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

namespace {

// The two pixels of a bar's border: a shadow line, and inside it a light one.
int BorderWidth() { return 2 * ::GetSystemMetrics(SM_CXBORDER); }
int BorderHeight() { return 2 * ::GetSystemMetrics(SM_CYBORDER); }

}  // namespace

CControlBar::CControlBar()
    : m_bAutoDelete(FALSE),
      m_cxLeftBorder(6),
      m_cxRightBorder(6),
      m_cyTopBorder(1),
      m_cyBottomBorder(1),
      m_cxDefaultGap(2),
      m_nMRUWidth(32767),
      m_nCount(0),
      m_nStateFlags(0),
      m_dwStyle(0),
      m_dwDockStyle(0),
      m_pDockSite(nullptr),
      m_pDockBar(nullptr),
      m_pDockContext(nullptr) {}

CControlBar::~CControlBar() {
  // The bar's own handlers see its window go, not those of a plain window.
  DestroyWindow();
  delete m_pDockContext;
  if (m_pDockSite != nullptr) m_pDockSite->RemoveControlBar(this);
  AFX_THREAD_STATE* pState = AfxGetThreadState();
  if (pState->m_pLastStatus == this) {
    pState->m_pLastStatus = nullptr;
    pState->m_nLastStatus = -1;
  }
}

void CControlBar::SetBarStyle(DWORD dwStyle) {
  if (m_dwStyle == dwStyle) return;
  DWORD dwOldStyle = m_dwStyle;
  m_dwStyle = dwStyle;
  OnBarStyleChange(dwOldStyle, dwStyle);
}

void CControlBar::OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle) {
  // The XOR keeps only the bits that changed, so a new alignment alone causes no repaint here.
  if (((dwOldStyle ^ dwNewStyle) & (CBRS_BORDER_ANY | CBRS_BORDER_3D)) && m_hWnd != nullptr) Invalidate();
}

void CControlBar::EnableDocking(DWORD dwDockStyle) {
  m_dwDockStyle = dwDockStyle & (CBRS_ALIGN_ANY | CBRS_FLOAT_MULTI);
  if (m_pDockContext == nullptr) m_pDockContext = new CDockContext(this);
  // Commands and notifications keep reaching the frame when the bar moves into a
  // dock bar or a floating frame.
  if (m_hWndOwner == nullptr && m_hWnd != nullptr) m_hWndOwner = ::GetParent(m_hWnd);
}

void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) {
  m_cxLeftBorder = cxLeft;
  m_cyTopBorder = cyTop;
  m_cxRightBorder = cxRight;
  m_cyBottomBorder = cyBottom;
}

void CControlBar::SetBorders(LPCRECT lpRect) { SetBorders(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }

CFrameWnd* CControlBar::GetDockingFrame() const {
  return m_pDockSite != nullptr ? m_pDockSite : GetParentFrame();
}

// ---- Layout ----

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  // 32767 means as much as there is: OnSizeParent cuts it to the room left, so a stretched
  // horizontal bar in an 800 pixel wide area gets 800. The other dimension is 0 here, and a bar
  // that must take room has to override this.
  return CSize(bStretch && bHorz ? 32767 : 0, bStretch && !bHorz ? 32767 : 0);
}

CSize CControlBar::CalcDynamicLayout(int nLength, DWORD nMode) {
  // A plain docked query (length -1, no LM_MRUWIDTH or LM_COMMIT) takes its direction from
  // LM_HORZDOCK; other queries take it from LM_HORZ. nLength has no further effect here.
  if (nLength == -1 && !(nMode & (LM_MRUWIDTH | LM_COMMIT)) && (nMode & (LM_HORZDOCK | LM_VERTDOCK)))
    return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZDOCK) != 0);
  return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZ) != 0);
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const {
  // With the default margins and one-pixel system borders, a bar with only CBRS_BORDER_TOP turns
  // (0,0,100,30) into (6,3,94,29) when horizontal and (1,8,99,24) when vertical. The border room
  // stays with its side in both cases.
  if (m_dwStyle & CBRS_BORDER_LEFT) rect.left += BorderWidth();
  if (m_dwStyle & CBRS_BORDER_TOP) rect.top += BorderHeight();
  if (m_dwStyle & CBRS_BORDER_RIGHT) rect.right -= BorderWidth();
  if (m_dwStyle & CBRS_BORDER_BOTTOM) rect.bottom -= BorderHeight();
  // The margins run along the bar: a vertical bar turns them.
  if (bHorz) {
    rect.left += m_cxLeftBorder;
    rect.top += m_cyTopBorder;
    rect.right -= m_cxRightBorder;
    rect.bottom -= m_cyBottomBorder;
  } else {
    rect.left += m_cyTopBorder;
    rect.top += m_cxLeftBorder;
    rect.right -= m_cyBottomBorder;
    rect.bottom -= m_cxRightBorder;
  }
}

void CControlBar::DelayShow(BOOL bShow) {
  // Dropping both flags first makes the last request win and keeps them from being set together; a
  // request that matches the present state just cancels what was pending.
  m_nStateFlags &= ~(delayHide | delayShow);
  BOOL bVisible = (GetStyle() & WS_VISIBLE) != 0;
  if (bShow && !bVisible)
    m_nStateFlags |= delayShow;
  else if (!bShow && bVisible)
    m_nStateFlags |= delayHide;
}

BOOL CControlBar::IsVisible() const {
  if (m_nStateFlags & delayHide) return FALSE;
  return (m_nStateFlags & delayShow) || (GetStyle() & WS_VISIBLE);
}

DWORD CControlBar::RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout) {
  DWORD dwStyle = (m_dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) | (GetStyle() & WS_VISIBLE);
  if (m_nStateFlags & (delayHide | delayShow)) {
    UINT swpFlags = 0;
    if ((m_nStateFlags & delayHide) && (dwStyle & WS_VISIBLE))
      swpFlags = SWP_HIDEWINDOW;
    else if ((m_nStateFlags & delayShow) && !(dwStyle & WS_VISIBLE))
      swpFlags = SWP_SHOWWINDOW;
    if (swpFlags != 0) {
      // The layout counts the bar as it is about to be.
      dwStyle ^= WS_VISIBLE;
      // Without hDWP the caller only measures: the style returned already counts the change, but
      // the flags stay set for the pass that moves windows.
      if (lpLayout->hDWP != nullptr) {
        m_nStateFlags &= ~(delayShow | delayHide);
        // DeferWindowPos may return a different handle, which the bars after this one must use.
        lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, m_hWnd, nullptr, 0, 0, 0, 0,
                                          swpFlags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER |
                                              SWP_NOACTIVATE);
      }
    } else {
      m_nStateFlags &= ~(delayShow | delayHide);
    }
  }
  return dwStyle;
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
  AFX_SIZEPARENTPARAMS* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  DWORD dwStyle = RecalcDelayShow(lpLayout);
  // Checked after RecalcDelayShow, so that a bar being hidden has its hide queued before it gives
  // up its room.
  if (!(dwStyle & WS_VISIBLE) || (dwStyle & CBRS_ALIGN_ANY) == 0) return 0;
  CRect rect(lpLayout->rect);
  CSize sizeAvail = rect.Size();
  DWORD dwMode = lpLayout->bStretch ? LM_STRETCH : 0;
  if ((m_dwStyle & CBRS_SIZE_DYNAMIC) && (m_dwStyle & CBRS_FLOATING))
    dwMode |= LM_HORZ | LM_MRUWIDTH;
  else if (dwStyle & CBRS_ORIENT_HORZ)
    dwMode |= LM_HORZ | LM_HORZDOCK;
  else
    dwMode |= LM_VERTDOCK;
  CSize size = CalcDynamicLayout(-1, dwMode);
  size.cx = std::min(size.cx, sizeAvail.cx);
  size.cy = std::min(size.cy, sizeAvail.cy);
  // Thickness adds up over the bars, while the total length is the largest one. In an area
  // (0,0,800,600), a stretched top bar 30 high gets (0,0,800,30) and moves the area's top to 30; a
  // bottom bar would get (0,570,800,600) and move its bottom to 570.
  if (dwStyle & CBRS_ORIENT_HORZ) {
    lpLayout->sizeTotal.cy += size.cy;
    lpLayout->sizeTotal.cx = std::max(lpLayout->sizeTotal.cx, size.cx);
    if (dwStyle & CBRS_ALIGN_TOP) {
      lpLayout->rect.top += size.cy;
    } else {
      rect.top = rect.bottom - size.cy;
      lpLayout->rect.bottom -= size.cy;
    }
  } else {
    lpLayout->sizeTotal.cx += size.cx;
    lpLayout->sizeTotal.cy = std::max(lpLayout->sizeTotal.cy, size.cy);
    if (dwStyle & CBRS_ALIGN_LEFT) {
      lpLayout->rect.left += size.cx;
    } else {
      rect.left = rect.right - size.cx;
      lpLayout->rect.right -= size.cx;
    }
  }
  rect.right = rect.left + size.cx;
  rect.bottom = rect.top + size.cy;
  if (lpLayout->hDWP != nullptr) AfxRepositionWindow(lpLayout, m_hWnd, &rect);
  return 0;
}

// ---- Painting ----

void CControlBar::DoPaint(CDC* pDC) {
  CRect rect;
  GetClientRect(&rect);
  DrawBorders(pDC, rect);
}

void CControlBar::DrawBorders(CDC* pDC, CRect& rect) {
  const DWORD dwStyle = m_dwStyle;
  if (!(dwStyle & CBRS_BORDER_ANY)) return;
  const COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
  const COLORREF clrHilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  const BOOL b3d = (dwStyle & CBRS_BORDER_3D) != 0;
  const int cx = rect.Width();
  const int cy = rect.Height();
  // Side lines run between the top and bottom borders; each border is an etched line,
  // shadow over highlight, so the highlight lies inside on the left and top and
  // outside on the right and bottom.
  int yTop = (dwStyle & CBRS_BORDER_TOP) ? BorderHeight() : 0;
  int yBottom = (dwStyle & CBRS_BORDER_BOTTOM) ? cy - BorderHeight() : cy;
  int x0 = rect.left;
  int y0 = rect.top;
  if (dwStyle & CBRS_BORDER_TOP) {
    pDC->FillSolidRect(x0, y0, cx, 1, clrShadow);
    if (b3d) pDC->FillSolidRect(x0, y0 + 1, cx, 1, clrHilite);
  }
  if (dwStyle & CBRS_BORDER_BOTTOM) {
    // The etched pair fills the last two rows, a flat line only the last: with cy 30 the shadow is
    // at row 28 and the highlight at 29, or a flat shadow at 29.
    pDC->FillSolidRect(x0, y0 + cy - (b3d ? 2 : 1), cx, 1, clrShadow);
    if (b3d) pDC->FillSolidRect(x0, y0 + cy - 1, cx, 1, clrHilite);
  }
  if (dwStyle & CBRS_BORDER_LEFT) {
    pDC->FillSolidRect(x0, y0 + yTop, 1, yBottom - yTop, clrShadow);
    if (b3d) pDC->FillSolidRect(x0 + 1, y0 + yTop, 1, yBottom - yTop, clrHilite);
  }
  if (dwStyle & CBRS_BORDER_RIGHT) {
    pDC->FillSolidRect(x0 + cx - (b3d ? 2 : 1), y0 + yTop, 1, yBottom - yTop, clrShadow);
    if (b3d) pDC->FillSolidRect(x0 + cx - 1, y0 + yTop, 1, yBottom - yTop, clrHilite);
  }
  // A flat border is one line in a room of two; the erase leaves the room out, so the
  // inner line gets the face here, or it keeps whatever the screen held there before.
  if (!b3d) {
    const COLORREF clrFace = ::GetSysColor(COLOR_BTNFACE);
    if (dwStyle & CBRS_BORDER_TOP) pDC->FillSolidRect(x0, y0 + 1, cx, BorderHeight() - 1, clrFace);
    if (dwStyle & CBRS_BORDER_BOTTOM) pDC->FillSolidRect(x0, y0 + cy - BorderHeight(), cx, BorderHeight() - 1, clrFace);
    if (dwStyle & CBRS_BORDER_LEFT) pDC->FillSolidRect(x0 + 1, y0 + yTop, BorderWidth() - 1, yBottom - yTop, clrFace);
    if (dwStyle & CBRS_BORDER_RIGHT)
      pDC->FillSolidRect(x0 + cx - BorderWidth(), y0 + yTop, BorderWidth() - 1, yBottom - yTop, clrFace);
  }
  // Reduced last, as the caller gets the inside area back through rect; EraseNonClient clips its
  // erase to it.
  if (dwStyle & CBRS_BORDER_LEFT) rect.left += BorderWidth();
  if (dwStyle & CBRS_BORDER_TOP) rect.top += BorderHeight();
  if (dwStyle & CBRS_BORDER_RIGHT) rect.right -= BorderWidth();
  if (dwStyle & CBRS_BORDER_BOTTOM) rect.bottom -= BorderHeight();
}

CRect CControlBar::ClipToNonClient(CDC* pDC) {
  CRect rectClient;
  GetClientRect(rectClient);
  CRect rectWindow;
  GetWindowRect(rectWindow);
  ScreenToClient(rectWindow);
  // A window DC has its origin at the window's corner. With a 3 pixel frame, rectWindow starts at
  // (-3,-3) in client coordinates, so the client area moves by +3 to match. rectWindow itself is
  // shifted only after this, since that makes its corner (0,0).
  rectClient.OffsetRect(-rectWindow.left, -rectWindow.top);
  pDC->ExcludeClipRect(rectClient);
  rectWindow.OffsetRect(-rectWindow.left, -rectWindow.top);
  return rectWindow;
}

void CControlBar::EraseNonClient() {
  CWindowDC dc(this);
  CRect rectWindow = ClipToNonClient(&dc);
  DrawBorders(&dc, rectWindow);
  // Keeps the erase below off the borders just drawn; the client area is already clipped out.
  dc.IntersectClipRect(rectWindow);
  SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC));
}

void CControlBar::OnPaint() {
  // Made even for a hidden bar: painting through it validates the update region, without which
  // WM_PAINT would keep coming.
  CPaintDC dc(this);
  if (IsVisible()) DoPaint(&dc);
}

void CControlBar::OnWindowPosChanging(WINDOWPOS* lpWndPos) {
  CWnd::OnWindowPosChanging(lpWndPos);
  // The borders on the far sides move with the size.
  if (!(lpWndPos->flags & SWP_NOSIZE) && (m_dwStyle & CBRS_BORDER_ANY)) Invalidate();
}

// ---- Command updates ----

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  BOOL bVisible = (GetStyle() & WS_VISIBLE) != 0;
  UINT swpFlags = 0;
  // Carries out a request that no layout has picked up. The flags are dropped in any case, so a
  // stale one cannot act later.
  if ((m_nStateFlags & delayHide) && bVisible)
    swpFlags = SWP_HIDEWINDOW;
  else if ((m_nStateFlags & delayShow) && !bVisible)
    swpFlags = SWP_SHOWWINDOW;
  m_nStateFlags &= ~(delayShow | delayHide);
  if (swpFlags != 0)
    SetWindowPos(nullptr, 0, 0, 0, 0, swpFlags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The style is read again because SetWindowPos may have just shown or hidden the bar, which
  // leaves bVisible out of date.
  if (GetStyle() & WS_VISIBLE) {
    CWnd* pOwner = GetOwner();
    CFrameWnd* pTarget = pOwner != nullptr && pOwner->IsFrameWnd() ? static_cast<CFrameWnd*>(pOwner)
                                                                  : GetParentFrame();
    if (pTarget != nullptr) OnUpdateCmdUI(pTarget, static_cast<BOOL>(wParam));
  }
  return 0;
}

// ---- Fly-by prompts ----

void CControlBar::ResetTimer(UINT nEvent, UINT nTime) {
  // The two timers exclude each other, so both are stopped before one starts.
  KillTimer(ID_TIMER_WAIT);
  KillTimer(ID_TIMER_CHECK);
  SetTimer(nEvent, nTime);
}

BOOL CControlBar::SetStatusText(int nHit) {
  CWnd* pOwner = GetOwner();
  AFX_THREAD_STATE* pState = AfxGetThreadState();
  if (nHit == -1) {
    pState->m_pLastStatus = nullptr;
    pState->m_nLastStatus = -1;
    KillTimer(ID_TIMER_WAIT);
    KillTimer(ID_TIMER_CHECK);
    if (!(m_nStateFlags & statusSet)) return FALSE;
    m_nStateFlags &= ~statusSet;
    if (pOwner != nullptr) pOwner->SendMessage(WM_POPMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    return TRUE;
  }
  // An unchanged hit sends nothing again, and the check timer simply keeps running. If another bar
  // has taken over the thread state, the text is sent anew.
  if ((m_nStateFlags & statusSet) && pState->m_pLastStatus == this && pState->m_nLastStatus == nHit)
    return FALSE;
  pState->m_pLastStatus = this;
  pState->m_nLastStatus = nHit;
  if (pOwner != nullptr) pOwner->SendMessage(WM_SETMESSAGESTRING, static_cast<WPARAM>(nHit));
  m_nStateFlags |= statusSet;
  // Watch for the pointer leaving the bar.
  ResetTimer(ID_TIMER_CHECK, 200);
  return TRUE;
}

BOOL CControlBar::PreTranslateMessage(MSG* pMsg) {
  if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
  if (!(m_dwStyle & CBRS_FLYBY) || pMsg->message != WM_MOUSEMOVE) return FALSE;
  if (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)) return FALSE;
  // lParam is relative to the window that got the message, perhaps a child, so the point is mapped
  // to the bar for the hit test. The macros keep the sign, which matters for negative coordinates.
  POINT point{GET_X_LPARAM(pMsg->lParam), GET_Y_LPARAM(pMsg->lParam)};
  ::MapWindowPoints(pMsg->hwnd, m_hWnd, &point, 1);
  int nHit = OnToolHitTest(CPoint(point), nullptr);
  if (nHit < 0) {
    if (m_nStateFlags & statusSet) SetStatusText(-1);
  } else if (m_nStateFlags & statusSet) {
    // A prompt is showing: the next one replaces it at once.
    SetStatusText(nHit);
  } else {
    // The first prompt waits until the pointer rests.
    ResetTimer(ID_TIMER_WAIT, 300);
  }
  return FALSE;
}

void CControlBar::OnTimer(UINT nIDEvent) {
  if (nIDEvent != ID_TIMER_WAIT && nIDEvent != ID_TIMER_CHECK) {
    CWnd::OnTimer(nIDEvent);
    return;
  }
  // Nothing changes while a button is being pressed.
  if (::GetKeyState(VK_LBUTTON) < 0) return;
  POINT ptScreen;
  ::GetCursorPos(&ptScreen);
  HWND hWndUnder = ::WindowFromPoint(ptScreen);
  CPoint point(ptScreen);
  ScreenToClient(&point);
  int nHit = -1;
  // Another window covering the bar counts as a miss even when the point lies inside the bar's
  // rectangle.
  if (hWndUnder == m_hWnd || ::IsChild(m_hWnd, hWndUnder)) nHit = OnToolHitTest(point, nullptr);
  if (nIDEvent == ID_TIMER_WAIT) {
    // A window timer repeats until killed, and this one is wanted once. SetStatusText then starts
    // the check timer, which removes the prompt when the pointer has gone.
    KillTimer(ID_TIMER_WAIT);
    if (nHit >= 0) SetStatusText(nHit);
  } else if (nHit < 0) {
    SetStatusText(-1);
  }
}

// ---- Window ----

LRESULT CControlBar::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
  switch (nMsg) {
    case WM_NOTIFY:
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM: {
      // What the bar does not handle itself belongs to its owner (the frame).
      LRESULT lResult = 0;
      // The bar's own message map goes first; the owner sees only what it leaves, and without an
      // owner the answer is 0.
      if (OnWndMsg(nMsg, wParam, lParam, &lResult)) return lResult;
      CWnd* pOwner = GetOwner();
      return pOwner != nullptr ? pOwner->SendMessage(nMsg, wParam, lParam) : 0;
    }
  }
  return CWnd::WindowProc(nMsg, wParam, lParam);
}

int CControlBar::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  CWnd* pParent = GetParent();
  // Only a direct frame parent becomes the dock site here; with another parent and no site set,
  // GetDockingFrame falls back to GetParentFrame.
  if (pParent != nullptr && pParent->IsFrameWnd()) {
    m_pDockSite = static_cast<CFrameWnd*>(pParent);
    m_pDockSite->AddControlBar(this);
  }
  return 0;
}

void CControlBar::OnLButtonDown(UINT nFlags, CPoint point) {
  // A hit of -1 is bar background rather than a tool, and only there does a press start a drag or
  // a double click toggle docking. m_pDockContext is null until EnableDocking, so a bar without it
  // gets the plain window handling.
  if (m_pDockContext != nullptr && OnToolHitTest(point, nullptr) == -1) {
    ClientToScreen(&point);
    m_pDockContext->StartDrag(point);
    return;
  }
  CWnd::OnLButtonDown(nFlags, point);
}

void CControlBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
  if (m_pDockContext != nullptr && OnToolHitTest(point, nullptr) == -1) {
    m_pDockContext->ToggleDocking();
    return;
  }
  CWnd::OnLButtonDblClk(nFlags, point);
}

void CControlBar::OnDestroy() {
  if (m_pDockBar != nullptr) {
    // The dock bar and the frame forget the bar while its window still exists, and the nulls keep
    // the destructor from unregistering it again.
    m_pDockBar->RemoveControlBar(this);
    m_pDockBar = nullptr;
  }
  if (m_pDockSite != nullptr) {
    m_pDockSite->RemoveControlBar(this);
    m_pDockSite = nullptr;
  }
  AFX_THREAD_STATE* pState = AfxGetThreadState();
  if (pState->m_pLastStatus == this) {
    pState->m_pLastStatus = nullptr;
    pState->m_nLastStatus = -1;
  }
  CWnd::OnDestroy();
}

void CControlBar::PostNcDestroy() {
  // Must stay the last statement, as no member may be touched after it; m_bAutoDelete is only for
  // bars made with new.
  if (m_bAutoDelete) delete this;
}
