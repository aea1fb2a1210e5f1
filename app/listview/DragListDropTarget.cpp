/*
 * Forwards OLE drag calls to the target window when that is a drag list view; for other windows it
 * refuses the drag and does nothing on leave or drop. It keeps no state: the insert mark and the
 * dragged item's index belong to the view.
 */
#include "DragListDropTarget.h"

#include "DragListView.h"

namespace {

CDragListView* ViewOf(CWnd* pWnd) {
  // The class test must come before the cast; null covers both no window and another class.
  return pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CDragListView)) ? static_cast<CDragListView*>(pWnd)
                                                                         : nullptr;
}

}  // namespace

DROPEFFECT CDragListDropTarget::OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                            CPoint point) {
  return OnDragOver(pWnd, pDataObject, dwKeyState, point);
}

DROPEFFECT CDragListDropTarget::OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                           CPoint point) {
  CDragListView* pView = ViewOf(pWnd);
  return pView != nullptr ? pView->OnDragOver(pDataObject, dwKeyState, point) : DROPEFFECT_NONE;
}

void CDragListDropTarget::OnDragLeave(CWnd* pWnd) {
  if (CDragListView* pView = ViewOf(pWnd)) pView->OnDragLeave();
}

BOOL CDragListDropTarget::OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) {
  CDragListView* pView = ViewOf(pWnd);
  // The view's OnDrop answers FALSE even after it has taken the text, so FALSE is no sign of an
  // unchanged list.
  return pView != nullptr && pView->OnDrop(pDataObject, dropEffect, point);
}
