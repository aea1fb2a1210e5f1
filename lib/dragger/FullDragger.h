// Moving a window by its caption with a drag loop of our own: the window follows the
// mouse with its contents shown (full-window mode) or an outline does and the window
// moves once at the end; near the screen's edges, or an MDI client's for an MDI child,
// it snaps to them.
#pragma once

#include "VantleExport.h"
#include "framework/DC.h"
#include "framework/Point.h"
#include "framework/Rect.h"
#include "framework/Size.h"
#include "hooks/SubclassWnd.h"

class VANTLE_API CFullDragger : public CSubclassWnd {
 public:
  CFullDragger();
  ~CFullDragger() override;

  // Sets the snap distance and attaches (a null window detaches).
  void Install(CWnd* pWnd, const CSize& sizeSnap);
  void Uninstall();

  void On() { m_bValid = TRUE; }
  void Off() { m_bValid = FALSE; }
  void Validate(BOOL bValid) { m_bValid = bValid; }
  BOOL IsValid() const { return m_bValid; }
  void SetSnapSize(const CSize& size) { m_sizeSnap = size; }
  CSize GetSnapSize() { return m_sizeSnap; }
  void NoSnap() { m_sizeSnap = CSize(0, 0); }
  BOOL IsSnap() { return m_sizeSnap.cx != 0 || m_sizeSnap.cy != 0; }

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // Runs a whole drag from this screen point.
  virtual void StartDrag(CPoint point);

  BOOL OnNcLButtonDown(UINT nHitTest, CPoint point);
  void InitLoop();
  void CancelLoop();
  BOOL Track();
  BOOL Move(CPoint point);
  void Snap();
  void DrawFocusRect(BOOL bRemove);
  void EndDrag();
  CWnd* GetMDIParent();

  BOOL m_bDragging;
  CPoint m_ptLast;    // the drag's last cursor position, shifted by each snap
  CRect m_rectLast;   // the outline last drawn
  CSize m_sizeLast;   // its border thickness
  CRect m_rect;       // where the window goes: screen, or the MDI client's client area
  CDC* m_pDC;         // the outline's context; null when none is held
  DWORD m_dwMDIStyle;

 public:
  // Full-window mode and the snap distance: the program's options write them directly.
  BOOL m_bValid;
  CSize m_sizeSnap;

 private:
  // Ends a drag that did not finish with the button's release.
  void Cancel();
  HWND m_hWndDC;    // the window m_pDC belongs to
  BOOL m_bLocked;   // the desktop's drawing is locked by this drag
};
