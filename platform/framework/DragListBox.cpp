/*
 * Lets the user drag an item to another position in the list. The common controls library watches
 * the mouse and reports each stage; OnChildNotify turns the reports into BeginDrag, Dragging, and
 * then Dropped or CancelDrag. These share m_nLast, which must match the line now on screen,
 * because the line is drawn and erased by the same inversion.
 */
#include "framework/DragListBox.h"

#include "controls/listboxapi.h"
#include "framework/DC.h"

IMPLEMENT_DYNAMIC(CDragListBox, CListBox)

CDragListBox::CDragListBox() : m_nLast(-1) {}

void CDragListBox::PreSubclassWindow() {
  CListBox::PreSubclassWindow();
  ::MakeDragList(m_hWnd);
}

int CDragListBox::ItemFromPt(CPoint pt, BOOL bAutoScroll) const {
  return ::LBItemFromPt(m_hWnd, pt, bAutoScroll);
}

BOOL CDragListBox::BeginDrag(CPoint pt) {
  // No line is on screen yet; an old index here would make DrawInsert invert a stale place.
  m_nLast = -1;
  DrawInsert(ItemFromPt(pt));
  return TRUE;
}

void CDragListBox::CancelDrag(CPoint) { DrawInsert(-1); }

UINT CDragListBox::Dragging(CPoint pt) {
  // The line follows the pointer first; only then may the list scroll under it.
  int nIndex = ItemFromPt(pt, FALSE);
  DrawInsert(nIndex);
  ItemFromPt(pt);
  return nIndex == LB_ERR ? DL_STOPCURSOR : DL_MOVECURSOR;
}

void CDragListBox::Dropped(int nSrcIndex, CPoint pt) {
  DrawInsert(-1);
  int nDestIndex = ItemFromPt(pt);
  if (nSrcIndex == -1 || nDestIndex == -1) return;
  // Dropped on itself or just below itself: nothing moves.
  if (nDestIndex == nSrcIndex || nDestIndex == nSrcIndex + 1) return;
  CString strText;
  GetText(nSrcIndex, strText);
  // Fetched before the deletion, which discards the item's data.
  DWORD_PTR dwData = GetItemData(nSrcIndex);
  DeleteString(static_cast<UINT>(nSrcIndex));
  // Deleting the source moves later items up by one. Dragging B from 1 to 4 in A B C D E leaves A
  // C D E, so the index becomes 3 and the result is A C D B E.
  if (nSrcIndex < nDestIndex) --nDestIndex;
  nDestIndex = InsertString(nDestIndex, strText);
  SetItemData(nDestIndex, dwData);
  SetCurSel(nDestIndex);
}

void CDragListBox::DrawInsert(int nIndex) {
  // Inverting the same place again would erase the line.
  if (m_nLast == nIndex) return;
  // The line is inverted: drawing it again at the old place removes it.
  DrawSingle(m_nLast);
  DrawSingle(nIndex);
  m_nLast = nIndex;
}

void CDragListBox::DrawSingle(int nIndex) {
  if (nIndex == -1) return;
  CRect rectClient;
  GetClientRect(&rectClient);
  CRect rect;
  if (GetItemRect(nIndex, &rect) == LB_ERR) return;
  // Two pixels on either side of the item's top edge.
  rect.bottom = rect.top + 2;
  rect.top -= 2;
  CDC* pDC = GetDC();
  if (pDC == nullptr) return;
  CRgn rgn;
  // An item whose top is 0 gives a strip from -2 to 2; the clip keeps drawing inside the client
  // area.
  rgn.CreateRectRgnIndirect(&rectClient);
  pDC->SelectClipRgn(&rgn);
  CBrush* pBrushOld = pDC->SelectObject(CDC::GetHalftoneBrush());
  pDC->PatBlt(rect.left, rect.top, rect.Width(), rect.Height(), PATINVERT);
  pDC->SelectObject(pBrushOld);
  ReleaseDC(pDC);
}

BOOL CDragListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // The zero test keeps an unset message number from matching message 0.
  if (message != m_nMsgDragList || m_nMsgDragList == 0)
    return CListBox::OnChildNotify(message, wParam, lParam, pResult);
  const DRAGLISTINFO* pInfo = reinterpret_cast<const DRAGLISTINFO*>(lParam);
  if (pInfo == nullptr) return FALSE;
  LRESULT lResult = 0;
  switch (pInfo->uNotification) {
    case DL_BEGINDRAG:
      lResult = BeginDrag(pInfo->ptCursor);
      break;
    case DL_CANCELDRAG:
      CancelDrag(pInfo->ptCursor);
      break;
    case DL_DRAGGING:
      lResult = static_cast<LRESULT>(Dragging(pInfo->ptCursor));
      break;
    case DL_DROPPED:
      // The source is taken from the current selection, since the press that began the drag
      // selected the item.
      Dropped(GetCurSel(), pInfo->ptCursor);
      break;
  }
  if (pResult != nullptr) *pResult = lResult;
  return TRUE;
}
