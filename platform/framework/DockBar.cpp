/*
 * Holds control bars in rows along one side of a frame or inside a floating frame, and works out
 * where each bar goes. Its state is one flat list, m_arrBars, where null ends a row, a value below
 * 0x10000 is the id of a bar that left to float, and other entries are bars. Docking puts the bar
 * into the list first, then AttachControlBar moves the window, drops the old entry and updates the
 * bar's style. OnSizeParent starts a layout, in which CalcFixedLayout walks the list, positions
 * the bars and returns the space they take.
 */
#include "framework/DockBar.h"

#include <algorithm>

#include "framework/DockContext.h"
#include "framework/FrameWnd.h"

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
  ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
  ON_WM_NCCALCSIZE()
  ON_WM_NCPAINT()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Bars overlap by the two pixels of their border lines.
int BorderX2() { return 2 * ::GetSystemMetrics(SM_CXBORDER); }
int BorderY2() { return 2 * ::GetSystemMetrics(SM_CYBORDER); }

// Ids and pointers can share the list because Windows maps no memory in the first 64 KB of a
// process, so no bar's address is below 0x10000.
bool IsPlaceHolder(void* pEntry) { return pEntry != nullptr && reinterpret_cast<UINT_PTR>(pEntry) < 0x10000; }

// The id is cut to 16 bits to stay within the place holder range. It must not be 0, which would
// read as the end of a row.
void* PlaceHolderOf(CControlBar* pBar) {
  return reinterpret_cast<void*>(static_cast<UINT_PTR>(static_cast<WORD>(pBar->GetDlgCtrlID())));
}

}  // namespace

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating), m_bLayoutQuery(FALSE), m_rectLayout(0, 0, 0, 0) {
  // Frames make their dock bars with new and leave them to go with their windows.
  m_bAutoDelete = TRUE;
  // The leading null stays at position 0, so bars begin at 1, a found position of 0 or less means
  // "not there", and the code that removes entries can look at nPos - 1.
  m_arrBars.Add(nullptr);
  SetBorders(0, 0, 0, 0);
}

CDockBar::~CDockBar() { ReleaseBars(); }

// Clears the back pointers only; the list keeps its entries. A bar that meanwhile belongs to
// another dock bar is left alone.
void CDockBar::ReleaseBars() {
  for (int nPos = 0; nPos < m_arrBars.GetSize(); ++nPos)
    if (CControlBar* pBar = GetDockedControlBar(nPos))
      if (pBar->m_pDockBar == this) pBar->m_pDockBar = nullptr;
}

// After FALSE the caller must not use the object again.
BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  if (pParentWnd == nullptr || !AfxDeferRegisterClass(AFX_WNDCONTROLBAR_REG)) {
    // As when its window fails: the object goes.
    PostNcDestroy();
    return FALSE;
  }
  // The bar style is kept here and taken out of the window style, where the same bits mean other
  // things: CBRS_GRIPPER has the value of WS_DLGFRAME. It must be set before the window is made,
  // since OnNcCalcSize reads it during creation.
  m_dwStyle = dwStyle & CBRS_ALL;
  dwStyle &= ~CBRS_ALL;
  dwStyle |= WS_CLIPCHILDREN;
  return CWnd::Create(_afxWndControlBar, nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

// ---- The row list ----

CControlBar* CDockBar::GetDockedControlBar(int nPos) const {
  void* pEntry = m_arrBars[nPos];
  return pEntry == nullptr || IsPlaceHolder(pEntry) ? nullptr : static_cast<CControlBar*>(pEntry);
}

int CDockBar::GetDockedCount() const {
  int nCount = 0;
  for (int nPos = 0; nPos < m_arrBars.GetSize(); ++nPos)
    if (GetDockedControlBar(nPos) != nullptr) ++nCount;
  return nCount;
}

int CDockBar::GetDockedVisibleCount() const {
  int nCount = 0;
  for (int nPos = 0; nPos < m_arrBars.GetSize(); ++nPos)
    if (CControlBar* pBar = GetDockedControlBar(nPos))
      if (pBar->IsVisible()) ++nCount;
  return nCount;
}

// nPosExclude hides one position from the search. While a bar moves within its dock bar it is
// listed twice, and this finds the old entry rather than the new one.
int CDockBar::FindBar(CControlBar* pBar, int nPosExclude) const {
  for (int nPos = 0; nPos < m_arrBars.GetSize(); ++nPos)
    if (nPos != nPosExclude && m_arrBars[nPos] == pBar) return nPos;
  return -1;
}

int CDockBar::FindPlaceHolder(UINT nID) const {
  void* pEntry = reinterpret_cast<void*>(static_cast<UINT_PTR>(static_cast<WORD>(nID)));
  for (int nPos = 0; nPos < m_arrBars.GetSize(); ++nPos)
    if (m_arrBars[nPos] == pEntry) return nPos;
  return -1;
}

// When the place holder was alone in its row, two row ends now meet and one goes too: [null, id,
// null] becomes [null, null], then [null].
void CDockBar::RemovePlaceHolder(CControlBar* pBar) {
  int nPos = FindPlaceHolder(static_cast<UINT>(pBar->GetDlgCtrlID()));
  if (nPos < 0) return;
  m_arrBars.RemoveAt(nPos);
  if (nPos < m_arrBars.GetSize() && m_arrBars[nPos - 1] == nullptr && m_arrBars[nPos] == nullptr)
    m_arrBars.RemoveAt(nPos);
}

BOOL CDockBar::RemoveControlBar(CControlBar* pBar, int nPosExclude, int nAddPlaceHolder) {
  int nPos = FindBar(pBar, nPosExclude);
  if (nPos <= 0) return FALSE;
  if (nAddPlaceHolder) {
    // An older place holder of the same bar goes first, so the bar keeps one place. That can shift
    // the list, hence the second search.
    RemovePlaceHolder(pBar);
    nPos = FindBar(pBar, nPosExclude);
    m_arrBars[nPos] = PlaceHolderOf(pBar);
    return TRUE;
  }
  m_arrBars.RemoveAt(nPos);
  // A row left empty goes with its end.
  if (nPos < m_arrBars.GetSize() && m_arrBars[nPos - 1] == nullptr && m_arrBars[nPos] == nullptr)
    m_arrBars.RemoveAt(nPos);
  return TRUE;
}

// Puts the bar into the list by where it was dropped, in client coordinates: ptMid picks the row,
// the rectangle's left or top edge the place in it. Returns the bar's position. The bar's old
// entry, if it has one here, stays for AttachControlBar to remove.
int CDockBar::Insert(CControlBar* pBarIns, CRect rect, CPoint ptMid) {
  const BOOL bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
  const int nCross = bHorz ? ptMid.y : ptMid.x;
  const int nAlong = bHorz ? rect.left : rect.top;
  int nRowStart = 1;
  while (nRowStart <= m_arrBars.GetSize()) {
    int nRowEnd = nRowStart;
    while (nRowEnd < m_arrBars.GetSize() && m_arrBars[nRowEnd] != nullptr) ++nRowEnd;
    if (nRowEnd >= m_arrBars.GetSize()) break;
    // The row's extent across the dock bar, and where the bar goes along it.
    int nLow = 0, nHigh = 0, nInsert = nRowStart;
    bool bAny = false;
    // Hidden bars, place holders and the bar being moved do not count, so a row of nothing else is
    // passed over. With bars starting at 0 and 100, one dropped at 60 goes between them; at
    // exactly 100 it goes before the second.
    for (int nPos = nRowStart; nPos < nRowEnd; ++nPos) {
      CControlBar* pBar = GetDockedControlBar(nPos);
      if (pBar == nullptr || pBar == pBarIns || !pBar->IsVisible()) continue;
      CRect rectBar;
      pBar->GetWindowRect(&rectBar);
      ScreenToClient(&rectBar);
      int nLo = bHorz ? rectBar.top : rectBar.left, nHi = bHorz ? rectBar.bottom : rectBar.right;
      nLow = bAny ? std::min(nLow, nLo) : nLo;
      nHigh = bAny ? std::max(nHigh, nHi) : nHi;
      bAny = true;
      if ((bHorz ? rectBar.left : rectBar.top) < nAlong) nInsert = nPos + 1;
    }
    if (bAny && nCross < nLow) {
      // Above this row: a row of its own in front of it.
      m_arrBars.InsertAt(nRowStart, static_cast<void*>(nullptr));
      m_arrBars.InsertAt(nRowStart, pBarIns);
      return nRowStart;
    }
    // Rows overlap by their borders, and the earlier one wins there: with rows at -2 to 24 and 22
    // to 48, a middle at 23 joins the first.
    if (bAny && nCross < nHigh) {
      m_arrBars.InsertAt(nInsert, pBarIns);
      return nInsert;
    }
    nRowStart = nRowEnd + 1;
  }
  m_arrBars.Add(pBarIns);
  m_arrBars.Add(nullptr);
  return m_arrBars.GetSize() - 2;
}

// lpRect is in screen coordinates. Without it the bar returns to its place holder, or gets a new
// last row when it has none.
void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect) {
  CRect rectBar;
  pBar->GetWindowRect(&rectBar);
  if (pBar->m_pDockBar == this && (lpRect == nullptr || rectBar == *lpRect)) return;
  CPoint ptPos(-BorderX2(), -BorderY2());
  int nPos;
  if (lpRect != nullptr) {
    CRect rect(*lpRect);
    ScreenToClient(&rect);
    nPos = Insert(pBar, rect, rect.CenterPoint());
    ptPos = rect.TopLeft();
  } else {
    nPos = FindPlaceHolder(static_cast<UINT>(pBar->GetDlgCtrlID()));
    if (nPos > 0) {
      m_arrBars[nPos] = pBar;
    } else {
      m_arrBars.Add(pBar);
      m_arrBars.Add(nullptr);
      nPos = m_arrBars.GetSize() - 2;
    }
  }
  AttachControlBar(pBar, ptPos, nPos);
}

void CDockBar::AttachControlBar(CControlBar* pBar, CPoint ptPos, int nPos) {
  CDockBar* pOldDockBar = pBar->m_pDockBar;
  // The new parent comes first, because ptPos is in this dock bar's client coordinates.
  if (pBar->GetParent() != this) pBar->SetParent(this);
  // The layout keeps a place the bar was dropped at.
  pBar->SetWindowPos(nullptr, ptPos.x, ptPos.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  // The bar is already listed at nPos, so only its former entry is removed.
  if (pOldDockBar == this) {
    RemoveControlBar(pBar, nPos);
  } else if (pOldDockBar != nullptr) {
    // A bar that floats keeps its place in the dock bar it came from.
    pOldDockBar->RemoveControlBar(pBar, -1, m_bFloating && !pOldDockBar->m_bFloating);
  }
  pBar->m_pDockBar = this;
  RemovePlaceHolder(pBar);
  DWORD dwStyle = pBar->GetBarStyle() & ~(CBRS_ALIGN_ANY | CBRS_FLOATING);
  dwStyle |= m_dwStyle & CBRS_ALIGN_ANY;
  if (m_bFloating) dwStyle |= CBRS_FLOATING;
  pBar->SetBarStyle(dwStyle);
  if (!m_bFloating && pBar->m_pDockContext != nullptr)
    pBar->m_pDockContext->m_uMRUDockID = static_cast<UINT>(GetDlgCtrlID());
  // This comes last: it may destroy the floating frame that holds the old dock bar, which must not
  // be touched afterwards.
  if (pOldDockBar != nullptr && pOldDockBar != this) pOldDockBar->OnBarLeft();
  if (!m_bFloating && m_pDockSite != nullptr) m_pDockSite->DelayRecalcLayout();
}

void CDockBar::OnBarLeft() {
  if (!m_bFloating) {
    if (m_pDockSite != nullptr) m_pDockSite->DelayRecalcLayout();
    return;
  }
  CWnd* pFrame = GetParent();
  if (pFrame == nullptr) return;
  // Place holders do not count, but hidden bars do: they keep the floating frame alive, though out
  // of sight.
  if (GetDockedCount() == 0)
    pFrame->DestroyWindow();
  else if (GetDockedVisibleCount() == 0)
    pFrame->ShowWindow(SW_HIDE);
}

// ---- Layout ----

LRESULT CDockBar::OnSizeParent(WPARAM wParam, LPARAM lParam) {
  AFX_SIZEPARENTPARAMS* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  // A layout without a deferred-position handle only asks for the size. These two members hand
  // that fact and the space left in the frame to CalcFixedLayout; they are reset below so that a
  // later direct call measures the parent's client area instead.
  m_bLayoutQuery = lpLayout->hDWP == nullptr;
  m_rectLayout = lpLayout->rect;
  LRESULT lResult = CControlBar::OnSizeParent(wParam, lParam);
  m_bLayoutQuery = FALSE;
  m_rectLayout.SetRectEmpty();
  return lResult;
}

// More than a measurement: outside a query it also moves the bars, and even in a query it may
// split a row by inserting a row end into m_arrBars.
CSize CDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
  const int cxBorder2 = BorderX2(), cyBorder2 = BorderY2();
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
  layout.hDWP = m_bLayoutQuery ? nullptr : ::BeginDeferWindowPos(m_arrBars.GetSize());
  // Starting a border's width outside the client area hides the first bar's outer border lines.
  CPoint pt(-cxBorder2, -cyBorder2);
  int nWidth = 0;  // the thickness of the row
  BOOL bWrapped = FALSE;
  for (int nPos = 0; nPos < m_arrBars.GetSize(); ++nPos) {
    CControlBar* pBar = GetDockedControlBar(nPos);
    void* pEntry = m_arrBars[nPos];
    if (pBar != nullptr && pBar->IsVisible()) {
      DWORD dwMode;
      if ((pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) && (pBar->m_dwStyle & CBRS_FLOATING))
        dwMode = LM_HORZ | LM_MRUWIDTH;
      else if (pBar->m_dwStyle & CBRS_ORIENT_HORZ)
        dwMode = LM_HORZ | LM_HORZDOCK;
      else
        dwMode = LM_VERTDOCK;
      CSize size = pBar->CalcDynamicLayout(-1, dwMode);
      CRect rect(pt, size);
      CRect rectBar;
      pBar->GetWindowRect(&rectBar);
      ScreenToClient(&rectBar);
      // Along the dock bar: x for a horizontal one, y for a vertical one.
      auto start = [bHorz](const CRect& r) { return bHorz ? r.left : r.top; };
      auto length = [bHorz](const CRect& r) { return bHorz ? r.Width() : r.Height(); };
      auto moveTo = [bHorz](CRect& r, int n) {
        if (bHorz) r.OffsetRect(n - r.left, 0);
        else r.OffsetRect(0, n - r.top);
      };
      const int nBorder = bHorz ? cxBorder2 : cyBorder2;
      // For example, with nMax 400 and nBorder 2, a bar 150 long at 300 would end at 450, so it
      // moves back to 252, or to nRun if the bars ahead already reach further.
      const int nMax = bHorz ? sizeMax.cx : sizeMax.cy;
      const int nRun = bHorz ? pt.x : pt.y;
      // A bar keeps a place further on that the user gave it; one that runs past the
      // end moves back, but not before the bars ahead of it.
      if (start(rectBar) > start(rect) && !m_bFloating) moveTo(rect, start(rectBar));
      if (start(rect) + length(rect) > nMax && !m_bFloating)
        moveTo(rect, std::max(nMax - (length(rect) - nBorder), nRun));
      // Second visit to a bar that has just been wrapped. It starts the new row without the test
      // for the end, so it cannot wrap again.
      if (bWrapped) {
        bWrapped = FALSE;
        moveTo(rect, -nBorder);
      } else if (start(rect) >= nMax - nBorder && nPos > 0 && m_arrBars[nPos - 1] != nullptr) {
        // It would lie past the end: a new row starts with it.
        m_arrBars.InsertAt(nPos, static_cast<void*>(nullptr));
        // Clearing both makes this pass act as the inserted row end, which closes the row below;
        // the loop then meets the same bar again one position on.
        pBar = nullptr;
        pEntry = nullptr;
        bWrapped = TRUE;
      }
      if (!bWrapped) {
        if (rect != rectBar) {
          // The place is remembered only when the bar is really moved, not during a query or while
          // it floats.
          if (!m_bLayoutQuery && !(pBar->m_dwStyle & CBRS_FLOATING) && pBar->m_pDockContext != nullptr)
            pBar->m_pDockContext->m_rectMRUDockPos = rect;
          AfxRepositionWindow(&layout, pBar->m_hWnd, &rect);
        }
        if (bHorz) {
          // The next bar overlaps this one's border: a bar at -2 that is 102 wide ends at 100, and
          // the next starts at 98.
          pt.x = rect.left + size.cx - cxBorder2;
          nWidth = std::max(nWidth, static_cast<int>(size.cy));
        } else {
          pt.y = rect.top + size.cy - cyBorder2;
          nWidth = std::max(nWidth, static_cast<int>(size.cx));
        }
      }
    }
    // Bars that are not visible come here too, so a pending show or hide joins the same batch of
    // moves.
    if (pBar != nullptr && !bWrapped) pBar->RecalcDelayShow(&layout);
    // A row with nothing visible has nWidth 0 and takes no space. Otherwise the next row starts a
    // border's width inside this one: a first row 28 thick moves pt from -2 to 24.
    if (pBar == nullptr && pEntry == nullptr && nWidth != 0) {
      // The end of a row.
      if (bHorz) {
        pt.y += nWidth - cyBorder2;
        sizeFixed.cx = std::max(sizeFixed.cx, pt.x);
        sizeFixed.cy = std::max(sizeFixed.cy, pt.y);
        pt.x = -cxBorder2;
      } else {
        pt.x += nWidth - cxBorder2;
        sizeFixed.cx = std::max(sizeFixed.cx, pt.x);
        sizeFixed.cy = std::max(sizeFixed.cy, pt.y);
        pt.y = -cyBorder2;
      }
      nWidth = 0;
    }
  }
  if (layout.hDWP != nullptr) ::EndDeferWindowPos(layout.hDWP);
  // The dock bar's own borders, across it; along it only when it does not stretch.
  CRect rect;
  rect.SetRectEmpty();
  // An empty rectangle comes back as the insets themselves, right and bottom negative, so left -
  // right is the sum of both sides. A size of 0 gets no borders, which lets a dock bar without
  // visible bars vanish.
  CalcInsideRect(rect, bHorz);
  if (sizeFixed.cx != 0 && !(bStretch && bHorz)) sizeFixed.cx += rect.left - rect.right;
  if (sizeFixed.cy != 0 && !(bStretch && !bHorz)) sizeFixed.cy += rect.top - rect.bottom;
  return sizeFixed;
}

// ---- Window ----

// The borders lie in the non-client area; the class brush paints the rest.
void CDockBar::DoPaint(CDC*) {}

// Reserves the borders outside the client area, using the same insets as CalcFixedLayout. Right
// and bottom are negative, so adding them shrinks the rectangle.
void CDockBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp) {
  CRect rect;
  rect.SetRectEmpty();
  CalcInsideRect(rect, (m_dwStyle & CBRS_ORIENT_HORZ) != 0);
  lpncsp->rgrc[0].left += rect.left;
  lpncsp->rgrc[0].top += rect.top;
  lpncsp->rgrc[0].right += rect.right;
  lpncsp->rgrc[0].bottom += rect.bottom;
}

// Paints the strip OnNcCalcSize set aside; DoPaint is empty, so the borders are not drawn again
// inside the client area.
void CDockBar::OnNcPaint() { EraseNonClient(); }

void CDockBar::OnDestroy() {
  // The bars go with the dock bar's window; none of them holds on to it.
  ReleaseBars();
  CControlBar::OnDestroy();
}
