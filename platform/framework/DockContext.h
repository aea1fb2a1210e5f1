// How a control bar moves between the sides of its frame and floating: dragging it
// with an outline on the desktop, resizing it while it floats, and toggling it by a
// double click. Each bar that docking is enabled for has one.
#pragma once

#include "framework/Point.h"
#include "framework/Rect.h"

class CControlBar;
class CDockBar;
class CFrameWnd;

class CDockContext {
 public:
  explicit CDockContext(CControlBar* pBar);
  virtual ~CDockContext();
  CDockContext(const CDockContext&) = delete;
  CDockContext& operator=(const CDockContext&) = delete;

  // Drags the bar from the screen point pt until the button goes up. The outline is
  // thin where the bar would dock and thick where it would float; Ctrl keeps it
  // floating, Esc or the right button cancel and leave the bar where it was.
  virtual void StartDrag(CPoint pt);
  // Sizes a floating bar by the edge nHitTest of its frame (HTLEFT ... HTBOTTOMRIGHT),
  // asking the bar for the size it takes at each length.
  virtual void StartResize(int nHitTest, CPoint pt);
  // Docks a floating bar where it was docked last, or floats a docked one where it
  // floated last (where it is, the first time).
  virtual void ToggleDocking();

  CControlBar* m_pBar;
  CFrameWnd* m_pDockSite;
  DWORD m_dwDockStyle;      // the sides the bar may dock to
  DWORD m_dwOverDockStyle;  // the side under the outline now, 0 when it would float
  DWORD m_dwStyle;          // the bar's style when the drag began
  BOOL m_bForceFrame;       // Ctrl is down: the bar floats wherever it is dropped
  BOOL m_bDragging;         // set while the bar is dragged (not sized)
  int m_nHitTest;

  // The outline in each of its shapes, in screen coordinates: docked along a
  // horizontal or a vertical side, and as a floating frame.
  CRect m_rectDragHorz;
  CRect m_rectDragVert;
  CRect m_rectFrameDragHorz;
  CRect m_rectFrameDragVert;
  CPoint m_ptLast;

  // While sizing: the bar's window asked for, the one it takes, and its frame's.
  CRect m_rectRequestedSize;
  CRect m_rectActualSize;
  CRect m_rectActualFrameSize;
  CRect m_rectFrameBorders;

  // Where the bar was docked last (the dock bar's id and the place in its client
  // coordinates) and where it floated last.
  UINT m_uMRUDockID;
  CRect m_rectMRUDockPos;
  DWORD m_dwMRUFloatStyle;
  CPoint m_ptMRUFloatPos;

 protected:
  BOOL Track();
  void InitLoop();
  void CancelLoop();
  void Move(CPoint pt);
  void EndDrag();
  void Stretch(CPoint pt);
  void EndResize();
  void OnKey(int nChar, BOOL bDown);
  void DrawFocusRect(BOOL bRemoveRect = FALSE);
  DWORD CanDock();
  CDockBar* GetDockBar(DWORD dwOverDockStyle);

  // The outline drawn last, to be taken away by exclusive-or.
  CRect m_rectLast;
  CSize m_sizeLast;
  BOOL m_bDitherLast;
};
