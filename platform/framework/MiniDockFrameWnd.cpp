/*
 * Joins a popup frame to one dock bar and hands mouse work on the frame to the first bar found in
 * it. Create builds the window, then the dock bar, then runs the first layout; m_bInRecalcLayout
 * holds layouts back until both exist. Caption, dragging, resizing and redocking all go through
 * FirstBar, while closing walks the whole bar array.
 */
#include "framework/MiniDockFrameWnd.h"

#include "framework/DockContext.h"

IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CMiniFrameWnd)
  ON_WM_CLOSE()
  ON_WM_NCLBUTTONDOWN()
  ON_WM_NCLBUTTONDBLCLK()
  ON_WM_MOUSEACTIVATE()
END_MESSAGE_MAP()

CMiniDockFrameWnd::CMiniDockFrameWnd() : m_wndDockBar(TRUE) { m_wndDockBar.m_bAutoDelete = FALSE; }

CMiniDockFrameWnd::~CMiniDockFrameWnd() = default;

// MFS_SYNCACTIVE and MFS_THICKFRAME are the mini frame's own flags; CMiniFrameWnd::CreateEx turns
// the second into WS_THICKFRAME. A bar without CBRS_SIZE_DYNAMIC gets a frame with no sizing
// edges.
DWORD CMiniDockFrameWnd::FrameStyleFor(DWORD dwBarStyle) {
  DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_SYNCACTIVE | FWS_SNAPTOBARS;
  if (dwBarStyle & CBRS_SIZE_DYNAMIC) dwStyle |= MFS_THICKFRAME;
  return dwStyle;
}

BOOL CMiniDockFrameWnd::Create(CWnd* pParent, DWORD dwBarStyle) {
  // The first layout waits for the dock bar.
  m_bInRecalcLayout = TRUE;
  if (!CMiniFrameWnd::CreateEx(0, nullptr, "", FrameStyleFor(dwBarStyle), rectDefault, pParent)) {
    m_bInRecalcLayout = FALSE;
    return FALSE;
  }
  // A style without a vertical orientation bit, even one with no orientation at all, lays the dock
  // bar out as a top bar.
  DWORD dwDockStyle = (dwBarStyle & CBRS_ORIENT_VERT) ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP;
  dwDockStyle |= dwBarStyle & CBRS_FLOAT_MULTI;
  if (!m_wndDockBar.Create(this, WS_CHILD | WS_VISIBLE | dwDockStyle, AFX_IDW_DOCKBAR_FLOAT)) {
    // The flag is cleared on failure too, as RecalcLayout would otherwise return early for good.
    m_bInRecalcLayout = FALSE;
    DestroyWindow();
    return FALSE;
  }
  // The bars stay the owner's: their commands and prompts go there.
  m_wndDockBar.m_hWndOwner = pParent != nullptr ? pParent->m_hWnd : nullptr;
  m_bInRecalcLayout = FALSE;
  RecalcLayout();
  return TRUE;
}

CControlBar* CMiniDockFrameWnd::FirstBar() const {
  // Layout or mouse messages can ask for a bar before the dock bar has its window; they get NULL
  // and fall back to the default behaviour.
  if (m_wndDockBar.m_hWnd == nullptr) return nullptr;
  for (int nPos = 0; nPos < m_wndDockBar.m_arrBars.GetSize(); ++nPos)
    if (CControlBar* pBar = m_wndDockBar.GetDockedControlBar(nPos)) return pBar;
  return nullptr;
}

void CMiniDockFrameWnd::RecalcLayout(BOOL bNotify) {
  if (m_bInRecalcLayout) return;
  CMiniFrameWnd::RecalcLayout(bNotify);
  // The caption is the bar's title.
  if (CControlBar* pBar = FirstBar()) {
    CString strTitle, strNow;
    pBar->GetWindowText(strTitle);
    GetWindowText(strNow);
    // Setting the text just on a difference spares the caption a repaint at each layout.
    if (strTitle != strNow) SetWindowText(strTitle);
  }
}

void CMiniDockFrameWnd::OnClose() {
  // The bars hide; the frame stays for them.
  for (int nPos = 0; nPos < m_wndDockBar.m_arrBars.GetSize(); ++nPos) {
    CControlBar* pBar = m_wndDockBar.GetDockedControlBar(nPos);
    if (pBar != nullptr && pBar->m_pDockSite != nullptr && pBar->IsVisible())
      pBar->m_pDockSite->ShowControlBar(pBar, FALSE, FALSE);
  }
}

void CMiniDockFrameWnd::OnNcLButtonDown(UINT nHitTest, CPoint point) {
  CControlBar* pBar = FirstBar();
  if (pBar != nullptr && pBar->m_pDockContext != nullptr) {
    // Returning without the base class keeps the system's own move loop from starting beside the
    // drag context's.
    if (nHitTest == HTCAPTION) {
      pBar->m_pDockContext->StartDrag(point);
      return;
    }
    // The sizing hit codes are contiguous, HTLEFT (10) to HTBOTTOMRIGHT (17), so HTRIGHT (11)
    // resizes while HTCLOSE (20) falls through to the base class.
    if (nHitTest >= HTSIZEFIRST && nHitTest <= HTSIZELAST && (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC)) {
      pBar->m_pDockContext->StartResize(static_cast<int>(nHitTest), point);
      return;
    }
  }
  CMiniFrameWnd::OnNcLButtonDown(nHitTest, point);
}

void CMiniDockFrameWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint point) {
  CControlBar* pBar = FirstBar();
  if (nHitTest == HTCAPTION && pBar != nullptr && pBar->m_pDockContext != nullptr) {
    pBar->m_pDockContext->ToggleDocking();
    return;
  }
  CMiniFrameWnd::OnNcLButtonDblClk(nHitTest, point);
}

// Using a floating bar leaves the activation with the frame the bar belongs to.
int CMiniDockFrameWnd::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }
