// The dragging side of drag and drop: decides when a drag starts, goes on, drops or is
// cancelled, and shows what a drop would do with the cursor.
#pragma once

#include "framework/CmdTarget.h"
#include "framework/Rect.h"
#include "ole/oleapi.h"

class CWnd;

class COleDropSource : public CCmdTarget {
  DECLARE_DYNAMIC(COleDropSource)

 public:
  COleDropSource();

  // DRAGDROP_S_CANCEL for Esc or the other mouse button, DRAGDROP_S_DROP when the
  // dragging button is let go, S_OK to go on.
  virtual SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState);
  // Sets the cursor for the effect: no entry for DROPEFFECT_NONE, the arrow with a page
  // for a move, with a plus for a copy, with a bent arrow for a link. An override may
  // answer DRAGDROP_S_USEDEFAULTCURSORS to have the loop set those.
  virtual SCODE GiveFeedback(DROPEFFECT dropEffect);
  // Waits, with the mouse captured by pWnd, while the pointer stays inside
  // m_rectStartDrag and the drag delay has not passed; FALSE when the button is let go
  // or Esc pressed before.
  virtual BOOL OnBeginDrag(CWnd* pWnd);

  CRect m_rectStartDrag;  // screen coordinates; empty when the drag starts at once
  BOOL m_bDragStarted;
  DWORD m_dwButtonCancel;
  DWORD m_dwButtonDrop;
};
