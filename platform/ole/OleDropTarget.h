// The receiving side of drag and drop: a window registered with a drop target is told
// when a drag enters it, moves over it, leaves it and drops on it.
#pragma once

#include "framework/CmdTarget.h"
#include "framework/Point.h"
#include "ole/oleapi.h"

class CWnd;
class COleDataObject;

class COleDropTarget : public CCmdTarget {
  DECLARE_DYNAMIC(COleDropTarget)

 public:
  COleDropTarget();
  ~COleDropTarget() override;

  // Makes the window a drop target; FALSE when it already is one or this target has a
  // window.
  BOOL Register(CWnd* pWnd);
  // Ends the registration; the window's destruction ends it too, found when a drag
  // next passes.
  virtual void Revoke();

  // Points are in the window's client coordinates; the key state holds MK_ bits and
  // MK_ALT. The answers are intersected with the effects the source allows. Each
  // answers DROPEFFECT_NONE by default: the window takes nothing.
  virtual DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                 CPoint point);
  virtual DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState,
                                CPoint point);
  // Asked first when the data is dropped; answering -1 (the default) leaves the drop to
  // OnDrop.
  virtual DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault,
                              DROPEFFECT dropList, CPoint point);
  // The drop performs dropEffect; FALSE when it did not take place.
  virtual BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect,
                      CPoint point);
  virtual void OnDragLeave(CWnd* pWnd);
  // Asked before OnDragEnter and OnDragOver: an answer with DROPEFFECT_SCROLL (the
  // window scrolled) stands instead of theirs.
  virtual DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point);

  HWND m_hWnd;  // the registered window, NULL when none
};
