/*
 * Reads the view's string list and not its list box, whose entries may be shortened for display.
 */
#include "TextCopy.h"

#include "../listview/DragListView.h"

void CopyTexts(const CDragListView* pView, CStringList& texts) {
  const CStringList* pList = pView->GetList();
  if (pList == nullptr) return;
  for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) texts.AddTail(pList->GetNext(pos));
}

int TotalLength(const CStringList& texts) {
  int nTotal = 0;
  // GetLength counts bytes, so a double-byte character adds 2.
  for (POSITION pos = texts.GetHeadPosition(); pos != nullptr;) nTotal += texts.GetNext(pos).GetLength();
  return nTotal;
}
