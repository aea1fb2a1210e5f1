#include "menubar/MenuDockBar.h"

#include <algorithm>

#include "framework/DockContext.h"
#include "menubar/MenuBar.h"

CMenuDockBar::~CMenuDockBar() = default;

CSize CMenuDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  CSize sizeFixed = CControlBar::CalcFixedLayout(bStretch, bHorz);
  CSize sizeMax;
  if (!m_rectLayout.IsRectEmpty()) {
    sizeMax = m_rectLayout.Size();
  } else {
    CRect rectFrame;
    GetParent()->GetClientRect(&rectFrame);
    sizeMax = rectFrame.Size();
  }
  AFX_SIZEPARENTPARAMS layout{};
  layout.hDWP = m_bLayoutQuery ? nullptr : ::BeginDeferWindowPos(static_cast<int>(m_arrBars.GetSize()));
  // Along the dock bar: x for a horizontal one, y for a vertical one.
  auto start = [bHorz](const CRect& r) { return bHorz ? r.left : r.top; };
  auto moveTo = [bHorz](CRect& r, int n) {
    if (bHorz)
      r.OffsetRect(n - r.left, 0);
    else
      r.OffsetRect(0, n - r.top);
  };
  const int nBorder = bHorz ? g_cxBorder2 : g_cyBorder2;
  const int nMax = bHorz ? sizeMax.cx : sizeMax.cy;
  CPoint pt(-g_cxBorder2, -g_cyBorder2);
  int nWidth = 0;  // the thickness of the row
  BOOL bWrapped = FALSE;
  BOOL bMenuRow = FALSE;
  auto endRow = [&] {
    if (bHorz) {
      pt.y += nWidth - g_cyBorder2;
      sizeFixed.cx = std::max(sizeFixed.cx, pt.x);
      sizeFixed.cy = std::max(sizeFixed.cy, pt.y);
      pt.x = -g_cxBorder2;
    } else {
      pt.x += nWidth - g_cxBorder2;
      sizeFixed.cx = std::max(sizeFixed.cx, pt.x);
      sizeFixed.cy = std::max(sizeFixed.cy, pt.y);
      pt.y = -g_cyBorder2;
    }
    nWidth = 0;
  };
  for (int nPos = 0; nPos < m_arrBars.GetSize(); ++nPos) {
    CControlBar* pBar = GetDockedControlBar(nPos);
    void* pEntry = m_arrBars[nPos];
    if (pBar != nullptr && pBar->IsVisible()) {
      CControlBar* pNext = nPos + 1 < m_arrBars.GetSize() ? GetDockedControlBar(nPos + 1) : nullptr;
      const BOOL bMenuBar = pBar->GetDlgCtrlID() == IDW_MENUBAR;
      // The row ends after the menu bar, and after the bar in front of it.
      if (bMenuBar || (pNext != nullptr && pNext->GetDlgCtrlID() == IDW_MENUBAR)) bMenuRow = TRUE;
      DWORD dwMode;
      if ((pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) && (pBar->m_dwStyle & CBRS_FLOATING))
        dwMode = LM_HORZ | LM_MRUWIDTH;
      else if (pBar->m_dwStyle & CBRS_ORIENT_HORZ)
        dwMode = LM_HORZ | LM_HORZDOCK;
      else
        dwMode = LM_VERTDOCK;
      const CSize size = pBar->CalcDynamicLayout(-1, dwMode);
      CRect rect(pt, size);
      CRect rectBar;
      pBar->GetWindowRect(&rectBar);
      ScreenToClient(&rectBar);
      const int nLength = bHorz ? rect.Width() : rect.Height();
      const int nRun = bHorz ? pt.x : pt.y;
      // A bar keeps a place further on that the user gave it; one that runs past the
      // end moves back, but not before the running position.
      if (start(rectBar) > start(rect) && !m_bFloating) moveTo(rect, start(rectBar));
      if (start(rect) + nLength > nMax && !m_bFloating) moveTo(rect, std::max(nMax - (nLength - nBorder), nRun));
      if (bMenuBar) {
        // Its row starts at the left end, also after a hidden bar in front of it.
        if (nWidth != 0) endRow();
        rect.OffsetRect(bHorz ? 0 : pt.x - rect.left, bHorz ? pt.y - rect.top : 0);
        moveTo(rect, -nBorder);
      } else if (bWrapped) {
        bWrapped = FALSE;
        moveTo(rect, -nBorder);
      } else if (start(rect) >= nMax - nBorder && nPos > 0 && m_arrBars[nPos - 1] != nullptr) {
        // It would lie past the end: a new row starts with it.
        m_arrBars.InsertAt(nPos, static_cast<void*>(nullptr));
        pBar = nullptr;
        pEntry = nullptr;
        bWrapped = TRUE;
      }
      if (!bWrapped) {
        if (rect != rectBar) {
          if (!m_bLayoutQuery && !(pBar->m_dwStyle & CBRS_FLOATING) && pBar->m_pDockContext != nullptr)
            pBar->m_pDockContext->m_rectMRUDockPos = rect;
          AfxRepositionWindow(&layout, pBar->m_hWnd, &rect);
        }
        if (bHorz) {
          pt.x = rect.left + size.cx - g_cxBorder2;
          nWidth = std::max(nWidth, static_cast<int>(size.cy));
        } else {
          pt.y = rect.top + size.cy - g_cyBorder2;
          nWidth = std::max(nWidth, static_cast<int>(size.cx));
        }
      }
    }
    if (pBar != nullptr && !bWrapped) pBar->RecalcDelayShow(&layout);
    if (bMenuRow || (pBar == nullptr && pEntry == nullptr && nWidth != 0)) {
      bMenuRow = FALSE;
      endRow();
    }
  }
  if (layout.hDWP != nullptr) ::EndDeferWindowPos(layout.hDWP);
  // The dock bar's own borders, across it; along it only when it does not stretch.
  CRect rect;
  rect.SetRectEmpty();
  CControlBar::CalcInsideRect(rect, bHorz);
  if (sizeFixed.cx != 0 && !(bStretch && bHorz)) sizeFixed.cx += rect.left - rect.right;
  if (sizeFixed.cy != 0 && !(bStretch && !bHorz)) sizeFixed.cy += rect.top - rect.bottom;
  return sizeFixed;
}
