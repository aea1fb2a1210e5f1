// A list box whose items the user drags to a new place: the drag-list notifications
// its parent receives come back to it, and it draws the insertion line itself.
#pragma once

#include "framework/ListBox.h"

class CDragListBox : public CListBox {
  DECLARE_DYNAMIC(CDragListBox)

 public:
  CDragListBox();

  // The item under a screen point, -1 for none; with bAutoScroll the list scrolls when
  // the point lies above or below it.
  int ItemFromPt(CPoint pt, BOOL bAutoScroll = TRUE) const;

  // A press on an item: TRUE starts the drag.
  virtual BOOL BeginDrag(CPoint pt);
  virtual void CancelDrag(CPoint pt);
  // The pointer moved during the drag: the cursor to show (DL_MOVECURSOR,
  // DL_STOPCURSOR...).
  virtual UINT Dragging(CPoint pt);
  // Released: by default the item moves to the place shown.
  virtual void Dropped(int nSrcIndex, CPoint pt);
  // The insertion line above item nItem; -1 takes it away.
  virtual void DrawInsert(int nItem);

  void PreSubclassWindow() override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 protected:
  int m_nLast;  // the item the insertion line is drawn at, -1 for none

 private:
  void DrawSingle(int nIndex);
};
