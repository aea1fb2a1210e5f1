// The menu bar's sizes for the docking framework: titles wrapped into rows for a width,
// or one column of vertical text when docked at a side; its borders and gripper; and the
// dock bars it gives its frame.
#include <algorithm>

#include "framework/DockContext.h"
#include "framework/FrameWnd.h"
#include "framework/ResourceException.h"
#include "framework/WindowDC.h"
#include "menubar/MenuBar.h"
#include "menubar/MenuDockBar.h"

namespace {

const int kGripperRoom = 7;
const int kGripperInset = 2;
const int kGripperThickness = 3;
const int kNoLimit = 0x7fff;
const int kSideBarHeight = 10000;
// The width bisection halves the range each pass; this many passes cover any width.
const int kMaxBisections = 32;

// The frame's dock bars, in the order they are made.
const struct {
  UINT nID;
  DWORD dwStyle;
} kDockBars[] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT},
};

}  // namespace

void CMenuBar::_CalcInsideRect(CRect& rect, BOOL bHorz) const {
  if (m_dwStyle & CBRS_BORDER_LEFT) rect.left += g_cxBorder2;
  if (m_dwStyle & CBRS_BORDER_TOP) rect.top += g_cyBorder2;
  if (m_dwStyle & CBRS_BORDER_RIGHT) rect.right -= g_cxBorder2;
  if (m_dwStyle & CBRS_BORDER_BOTTOM) rect.bottom -= g_cyBorder2;
  const BOOL bGripper = !IsFloating() && (m_dwFullStyle & MENUBAR_GRIPPER);
  // The borders turn with the bar.
  if (bHorz) {
    rect.left += m_cxLeftBorder;
    rect.top += m_cyTopBorder;
    rect.right -= m_cxRightBorder;
    rect.bottom -= m_cyBottomBorder;
    if (bGripper) rect.left += kGripperRoom;
  } else {
    rect.left += m_cyTopBorder;
    rect.top += m_cxLeftBorder;
    rect.right -= m_cyBottomBorder;
    rect.bottom -= m_cxRightBorder;
    if (bGripper) rect.top += kGripperRoom;
  }
}

int CMenuBar::GetClipBoxLength(BOOL bHorz) {
  const int nGripper = (m_dwFullStyle & MENUBAR_GRIPPER) ? kGripperRoom : 0;
  if (!(m_dwStyle & CBRS_SIZE_DYNAMIC)) {
    CRect rect;
    GetClientRect(&rect);
    return bHorz ? rect.Width() : rect.Height();
  }
  CRect rect(0, 0, 0, 0);
  if (bHorz) {
    if (CFrameWnd* pFrame = GetTopLevelFrame()) pFrame->GetWindowRect(&rect);
    return rect.Width() - (m_cxLeftBorder + m_cxRightBorder + 2 * ::GetSystemMetrics(SM_CXFRAME) + nGripper);
  }
  if (CWnd* pParent = GetParent()) pParent->GetWindowRect(&rect);
  return rect.Height() - 2 * g_cyBorder2 - m_cxLeftBorder - m_cxRightBorder - nGripper;
}

void CMenuBar::CalcItemLayout(int nCount, BOOL bVert) {
  int x = 0, y = 0;
  for (int i = 0; i < nCount; ++i) {
    CMenuBarElement* pElement = Element(i);
    if (bVert) {
      pElement->Place(0, y, FALSE);
      y += pElement->rect.Height();
    } else {
      pElement->Place(x, y, TRUE);
      if (pElement->state & MES_WRAP) {
        x = 0;
        y += pElement->rect.Height();
      } else {
        x += pElement->rect.Width();
      }
    }
  }
}

CSize CMenuBar::CalcSize(int nCount) const {
  int x = 0, y = 0, cx = 0, cy = 0;
  for (int i = 0; i < nCount; ++i) {
    const CMenuBarElement* pElement = Element(i);
    const CSize s = pElement->GetSize();
    cx = std::max(cx, x + static_cast<int>(s.cx));
    cy = std::max(cy, y + static_cast<int>(s.cy));
    x += s.cx;
    if (pElement->state & MES_WRAP) {
      x = 0;
      y += s.cy;
    }
  }
  return CSize(cx, cy);
}

CSize CMenuBar::CalcVertDockSize(int nCount) const {
  int cy = 0;
  for (int i = 0; i < nCount; ++i) cy += Element(i)->rect.Height();
  return CSize(g_cyMenuBar, cy);
}

int CMenuBar::WrapMenuBar(int nCount, int nWidth) {
  int nBreaks = 0, x = 0;
  // The last element's break stays as it is.
  for (int i = 0; i < nCount - 1; ++i) {
    CMenuBarElement* pElement = Element(i);
    const int cx = pElement->GetSize().cx;
    if (x + cx <= nWidth && x + cx + Element(i + 1)->GetSize().cx <= nWidth) {
      pElement->ModifyState(MES_WRAP, 0);
      x += cx;
    } else if (pElement->style & MEF_WRAPPABLE) {
      pElement->ModifyState(0, MES_WRAP);
      ++nBreaks;
      x = 0;
    }
  }
  return nBreaks + 1;
}

void CMenuBar::SizeMenuBar(int nLength, BOOL bVert) {
  const int nCount = GetItemCount();
  auto wrapAt = [this, nCount](int nWidth) {
    WrapMenuBar(nCount, nWidth);
    return CalcSize(nCount);
  };
  if (!bVert && !IsFloating()) {
    wrapAt(nLength);
    return;
  }
  CSize sizeMin = wrapAt(0);
  CSize sizeMax = wrapAt(kNoLimit);
  for (int nPass = 0; sizeMin.cx < sizeMax.cx && nPass < kMaxBisections; ++nPass) {
    const CSize sizeMid = wrapAt((sizeMin.cx + sizeMax.cx) / 2);
    if (sizeMid.cx == sizeMax.cx) return;
    if (!bVert) {
      // A floating bar asked for a width.
      if (nLength < sizeMax.cx) {
        sizeMax = sizeMid;
      } else if (sizeMid == sizeMin) {
        wrapAt(sizeMax.cx);
        return;
      } else {
        sizeMin = sizeMid;
      }
    } else if (nLength < sizeMid.cy) {
      // Asked for a height: too tall, so wider.
      if (sizeMid == sizeMin) {
        wrapAt(sizeMax.cx);
        return;
      }
      sizeMin = sizeMid;
    } else if (nLength > sizeMid.cy) {
      sizeMax = sizeMid;
    } else {
      return;
    }
  }
}

CSize CMenuBar::CalcLayout(DWORD dwMode, int nLength) {
  CFrameWnd* pParentFrame = GetParentFrame();
  // A floating menu bar cannot be closed.
  if (IsFloating() && pParentFrame != nullptr)
    ::EnableMenuItem(::GetSystemMenu(pParentFrame->m_hWnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  const int nCount = GetItemCount();
  CSize size(0, 0);
  if (nCount > 0) {
    const BOOL bVert = !(dwMode & LM_HORZ);
    const BOOL bDynamic = (m_dwStyle & CBRS_SIZE_DYNAMIC) != 0;
    const BOOL bDragging = m_pDockContext != nullptr && m_pDockContext->m_bDragging;
    auto rows = [&] {
      CalcItemLayout(nCount, FALSE);
      size = CalcSize(nCount);
    };
    auto column = [&] {
      CalcItemLayout(nCount, TRUE);
      size = CalcVertDockSize(nCount);
    };
    if (m_dwStyle & CBRS_SIZE_FIXED) {
      SizeMenuBar(kNoLimit, FALSE);
      bVert ? column() : rows();
    } else if (bDynamic && (dwMode & LM_MRUWIDTH)) {
      SizeMenuBar(static_cast<int>(m_nMRUWidth), FALSE);
      rows();
    } else if (bDynamic && (dwMode & LM_HORZDOCK)) {
      const BOOL bAlong = !IsFloating() && !(m_dwStyle & CBRS_ORIENT_VERT);
      SizeMenuBar(bAlong ? GetClipBoxLength(TRUE) : kNoLimit, FALSE);
      rows();
      // Dragged along the top or bottom, the outline spans the frame.
      if (bAlong && bDragging) size.cx = GetClipBoxLength(TRUE);
    } else if (bDynamic && (dwMode & LM_VERTDOCK)) {
      column();
      if (!IsFloating() && !(m_dwStyle & CBRS_ORIENT_HORZ) && bDragging) size.cy = GetClipBoxLength(FALSE);
    } else if (bDynamic && nLength != -1) {
      CRect rect;
      rect.SetRectEmpty();
      _CalcInsideRect(rect, (dwMode & LM_HORZ) != 0);
      const BOOL bLengthY = (dwMode & LM_LENGTHY) != 0;
      SizeMenuBar(nLength + (bLengthY ? rect.bottom - rect.top : rect.right - rect.left), bLengthY);
      rows();
    } else if (bDynamic && IsFloating()) {
      SizeMenuBar(static_cast<int>(m_nMRUWidth), FALSE);
      rows();
    } else if (bDynamic) {
      SizeMenuBar(GetClipBoxLength(TRUE), FALSE);
      if (bVert) {
        Invalidate();
        column();
        size.cy = kSideBarHeight;
      } else {
        rows();
        size.cx = GetClipBoxLength(TRUE);
      }
    } else {
      Invalidate(TRUE);
      SizeMenuBar(kNoLimit, FALSE);
      bVert ? column() : rows();
    }
  }
  if ((dwMode & LM_COMMIT) && (m_dwStyle & CBRS_FLOATING) && (m_dwStyle & CBRS_SIZE_DYNAMIC))
    m_nMRUWidth = static_cast<UINT>(size.cx);
  CRect rect;
  rect.SetRectEmpty();
  _CalcInsideRect(rect, (dwMode & LM_HORZ) != 0);
  size.cx += rect.left - rect.right;
  size.cy += rect.top - rect.bottom;
  const CSize sizeBase = CControlBar::CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
  return CSize(std::max(size.cx, sizeBase.cx), std::max(size.cy, sizeBase.cy));
}

CSize CMenuBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  return CalcLayout((bStretch ? LM_STRETCH : 0) | (bHorz ? LM_HORZ : 0), -1);
}

CSize CMenuBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
  if (nLength == -1 && !(dwMode & (LM_MRUWIDTH | LM_COMMIT)) && (dwMode & (LM_HORZDOCK | LM_VERTDOCK)))
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZDOCK) != 0);
  return CalcLayout(dwMode, nLength);
}

// ---- The non-client area ----

void CMenuBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp) {
  CRect rect;
  rect.SetRectEmpty();
  _CalcInsideRect(rect, (m_dwStyle & CBRS_ORIENT_HORZ) != 0);
  lpncsp->rgrc[0].left += rect.left;
  lpncsp->rgrc[0].top += rect.top;
  lpncsp->rgrc[0].right += rect.right;
  lpncsp->rgrc[0].bottom += rect.bottom;
}

void CMenuBar::OnNcPaint() { EraseNonClientEx(); }

void CMenuBar::EraseNonClientEx() {
  CWindowDC dc(this);
  CRect rectWindow = ClipToNonClient(&dc);
  if (m_dwFullStyle & MENUBAR_RAISEDBORDER)
    DrawRaisedBorders(&dc, rectWindow);
  else
    DrawBorders(&dc, rectWindow);
  dc.IntersectClipRect(rectWindow);
  // The background fills the gripper's room before the gripper is drawn on it.
  SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.m_hDC));
  _DrawGripper(&dc, rectWindow);
}

void CMenuBar::DrawRaisedBorders(CDC* pDC, CRect& rect) {
  const DWORD dwStyle = m_dwStyle;
  if (!(dwStyle & CBRS_BORDER_ANY)) return;
  const BOOL b3d = (dwStyle & CBRS_BORDER_3D) != 0;
  CRect rect1 = rect;
  if (b3d) {
    rect1.right -= 1;
    rect1.bottom -= 1;
  }
  const int y1 = rect.top + ((dwStyle & CBRS_BORDER_TOP) ? g_cyBorder2 : 0);
  const int y2 = rect.bottom - ((dwStyle & CBRS_BORDER_BOTTOM) ? g_cyBorder2 : 0);
  const COLORREF clrFace = ::GetSysColor(COLOR_BTNFACE);
  const COLORREF clrHilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
  // A negative width or height extends to the left or upward.
  auto fill = [pDC](int x, int y, int cx, int cy, COLORREF clr) {
    if (cx < 0) {
      x += cx;
      cx = -cx;
    }
    if (cy < 0) {
      y += cy;
      cy = -cy;
    }
    pDC->FillSolidRect(x, y, cx, cy, clr);
  };
  if (dwStyle & CBRS_BORDER_LEFT) fill(0, y1, 1, y2 - y1, clrFace);
  if (dwStyle & CBRS_BORDER_TOP) fill(0, 0, rect.right, 1, clrFace);
  if (dwStyle & CBRS_BORDER_RIGHT) fill(rect1.right, y1, -1, y2 - y1, clrShadow);
  if (dwStyle & CBRS_BORDER_BOTTOM) fill(0, rect1.bottom, rect.right, -1, clrShadow);
  if (b3d) {
    if (dwStyle & CBRS_BORDER_LEFT) fill(1, y1, 1, y2 - y1, clrHilite);
    if (dwStyle & CBRS_BORDER_TOP) fill(0, 1, rect.right, 1, clrHilite);
    if (dwStyle & CBRS_BORDER_RIGHT) fill(rect.right, y1, -1, y2 - y1, clrFace);
    if (dwStyle & CBRS_BORDER_BOTTOM) fill(0, rect.bottom, rect.right, -1, clrFace);
  }
  if (dwStyle & CBRS_BORDER_LEFT) rect.left += g_cxBorder2;
  if (dwStyle & CBRS_BORDER_TOP) rect.top += g_cyBorder2;
  if (dwStyle & CBRS_BORDER_RIGHT) rect.right -= g_cxBorder2;
  if (dwStyle & CBRS_BORDER_BOTTOM) rect.bottom -= g_cyBorder2;
}

void CMenuBar::_DrawGripper(CDC* pDC, const CRect& rect) {
  if (IsFloating() || !(m_dwFullStyle & MENUBAR_GRIPPER)) return;
  const COLORREF clrHilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
  const int cyTop = m_cyTopBorder, cyBottom = m_cyBottomBorder;
  if (m_dwStyle & CBRS_ORIENT_HORZ)
    pDC->Draw3dRect(rect.left + kGripperInset, rect.top + cyTop, kGripperThickness,
                    rect.bottom - cyBottom - rect.top - cyTop, clrHilite, clrShadow);
  else
    pDC->Draw3dRect(rect.left + cyTop, rect.top + kGripperInset, rect.right - cyBottom - rect.left - cyTop,
                    kGripperThickness, clrHilite, clrShadow);
}

// ---- Docking ----

void CMenuBar::EnableDockingEx(DWORD dwDockStyle) {
  EnableDocking(dwDockStyle);
  CFrameWnd* pFrame = GetParentFrame();
  if (pFrame == nullptr) return;
  for (const auto& dock : kDockBars) {
    if ((dwDockStyle & dock.dwStyle & CBRS_ALIGN_ANY) == 0 || pFrame->GetControlBar(dock.nID) != nullptr) continue;
    // A dock bar that fails to be made has gone with its window.
    CMenuDockBar* pDockBar = new CMenuDockBar;
    if (!pDockBar->Create(pFrame, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | dock.dwStyle, dock.nID))
      AfxThrowResourceException();
  }
}
