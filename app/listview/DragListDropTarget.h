// The drop target of a drag list view: tells the view of each drag that enters it,
// moves over it, leaves it and drops on it, as a view's drop target does.
#pragma once

#include "ole/OleDropTarget.h"

class CDragListDropTarget : public COleDropTarget {
 public:
  DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
  void OnDragLeave(CWnd* pWnd) override;
  BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
};
