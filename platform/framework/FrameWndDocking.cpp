// The frame's docking: its dock bars, docking and floating its control bars.
#include "framework/DockBar.h"
#include "framework/FrameWnd.h"
#include "framework/MiniDockFrameWnd.h"
#include "framework/ResourceException.h"

namespace {

// The dock bars in the order they are made and searched.
const struct {
  UINT nID;
  DWORD dwStyle;
} kDockBars[] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT},
};

}  // namespace

void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
  m_pFloatingFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
  for (const auto& dock : kDockBars) {
    if ((dwDockStyle & dock.dwStyle & CBRS_ALIGN_ANY) == 0 || GetControlBar(dock.nID) != nullptr) continue;
    // A dock bar that fails to be made has gone with its window.
    CDockBar* pDockBar = new CDockBar;
    if (!pDockBar->Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | dock.dwStyle, dock.nID))
      AfxThrowResourceException();
  }
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) {
  CControlBar* pDockBar = nDockBarID != 0 ? GetControlBar(nDockBarID) : nullptr;
  if (nDockBarID != 0 && (pDockBar == nullptr || !pDockBar->IsDockBar())) return;
  DockControlBar(pBar, static_cast<CDockBar*>(pDockBar), lpRect);
}

void CFrameWnd::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect) {
  if (pBar == nullptr) return;
  if (pDockBar == nullptr) {
    // The bar's own side first, then the sides in their order.
    const DWORD dwOwnSide = pBar->m_dwStyle & CBRS_ALIGN_ANY;
    for (int nPass = 0; nPass < 2 && pDockBar == nullptr; ++nPass) {
      for (const auto& dock : kDockBars) {
        DWORD dwSide = dock.dwStyle & CBRS_ALIGN_ANY;
        if ((dwSide & pBar->m_dwDockStyle) == 0 || (nPass == 0 && dwSide != dwOwnSide)) continue;
        CControlBar* pFound = GetControlBar(dock.nID);
        if (pFound != nullptr && pFound->IsDockBar()) {
          pDockBar = static_cast<CDockBar*>(pFound);
          break;
        }
      }
    }
    if (pDockBar == nullptr) return;
  }
  pDockBar->DockControlBar(pBar, lpRect);
}

CMiniDockFrameWnd* CFrameWnd::CreateFloatingFrame(DWORD dwStyle) {
  CRuntimeClass* pClass = m_pFloatingFrameClass != nullptr ? m_pFloatingFrameClass : RUNTIME_CLASS(CMiniDockFrameWnd);
  CObject* pObject = pClass->CreateObject();
  if (pObject == nullptr) return nullptr;
  CMiniDockFrameWnd* pFrame = static_cast<CMiniDockFrameWnd*>(pObject);
  // As with every frame, one that fails may be gone with its window.
  return pFrame->Create(this, dwStyle) ? pFrame : nullptr;
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle) {
  if (pBar == nullptr) return;
  // A frame that holds this bar alone moves; otherwise the bar gets a frame of its own.
  CMiniDockFrameWnd* pDockFrame = nullptr;
  CDockBar* pOldDockBar = pBar->m_pDockBar;
  if (pOldDockBar != nullptr && pOldDockBar->m_bFloating && pOldDockBar->GetDockedCount() == 1 &&
      (dwStyle & pOldDockBar->m_dwStyle & CBRS_ALIGN_ANY) != 0)
    pDockFrame = static_cast<CMiniDockFrameWnd*>(pOldDockBar->GetParent());
  UINT nPosFlags = SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
  if (pDockFrame != nullptr) {
    pDockFrame->SetWindowPos(nullptr, point.x, point.y, 0, 0, nPosFlags);
    pDockFrame->RecalcLayout(TRUE);
    pDockFrame->UpdateWindow();
    return;
  }
  pDockFrame = CreateFloatingFrame(dwStyle | (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC));
  if (pDockFrame == nullptr) AfxThrowResourceException();
  pDockFrame->SetWindowPos(nullptr, point.x, point.y, 0, 0, nPosFlags);
  pDockFrame->m_wndDockBar.DockControlBar(pBar);
  pDockFrame->RecalcLayout(TRUE);
  if (pBar->GetStyle() & WS_VISIBLE) {
    pDockFrame->ShowWindow(SW_SHOWNA);
    pDockFrame->UpdateWindow();
  }
  if (pOldDockBar != nullptr && !pOldDockBar->m_bFloating) RecalcLayout();
}

DWORD CFrameWnd::CanDock(CRect rect, DWORD dwDockStyle, CDockBar** ppDockBar) {
  for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;) {
    CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
    if (!pBar->IsDockBar() || (pBar->m_dwStyle & dwDockStyle & CBRS_ALIGN_ANY) == 0) continue;
    CDockBar* pDockBar = static_cast<CDockBar*>(pBar);
    if (pDockBar->m_bFloating) continue;
    // An empty dock bar is a line along its side: the outline has to reach it.
    CRect rectBar;
    pDockBar->GetWindowRect(&rectBar);
    if (rectBar.Width() == 0) ++rectBar.right;
    if (rectBar.Height() == 0) ++rectBar.bottom;
    if (rectBar.IntersectRect(rectBar, rect)) {
      if (ppDockBar != nullptr) *ppDockBar = pDockBar;
      return pDockBar->m_dwStyle & dwDockStyle;
    }
  }
  return 0;
}
