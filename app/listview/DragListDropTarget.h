// The drop target of a drag list view: tells the view of each drag that moves over it,
// leaves it and drops on it. Entering counts as the first move over the view, so that
// a drop right after it lands too.
#pragma once

#include "ole/OleDropTarget.h"

class CDragListDropTarget : public COleDropTarget {
 public:
  DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  void OnDragLeave(CWnd* pWnd) override;
  BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
};
