// The main toolbar with flat buttons: flat at rest, raised under the mouse, sunken when
// pressed or checked, disabled images embossed, separators as etched lines. It paints
// every button and tracks the mouse itself; the toolbar control keeps the buttons and
// their rectangles. Docked, it has a gripper at its start and lays its buttons out in
// rows for the side, the floating width or the length it is given.
#pragma once

#include "framework/ImageList.h"
#include "framework/ToolBar.h"

class CDC;

// A bit of the painted copy of a button's state, never of the control's: the button
// is the hot one.
#define BUTTON_HOT 0x80

// The common controls' version once a toolbar asked for it; -1 before.
extern int g_nCommonControlsVersion;

class CFlatToolBar : public CToolBar {
 public:
  CFlatToolBar();
  ~CFlatToolBar() override;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
  BOOL LoadToolBar(LPCTSTR lpszResourceName);
  BOOL LoadToolBar(UINT nIDResource) { return LoadToolBar(MAKEINTRESOURCE(nIDResource)); }

  // The button in its current state, with clearBits and setBits applied for this
  // painting only.
  void PaintButton(CDC* pDC, int nIndex, BYTE clearBits, BYTE setBits);
  // The image's shape in the shadow colour over a highlight copy one pixel down and
  // right; bColor makes the mask from a colour bitmap instead of a monochrome one.
  void PaintEmbossedImage(CDC* pDC, CImageList& images, int nImage, int x, int y, BOOL bColor);
  // The enabled button under a client point, separators excluded; -1 for none.
  int ButtonFromPoint(CPoint point) const;
  // Press, drag and release of a button; TRUE when the message was the press's.
  BOOL TrackPress(UINT nMsg, CPoint point);
  void SendButtonCommand(int nIndex);
  void StartHoverTimer();
  void StopHoverTimer();

  // Major version x 65536 + minor version of the common controls, asked once per
  // process; 4.00 when the library does not tell.
  static int QueryCommonControlsVersion();
  // Takes the borders, the margins and, docked, the gripper off the rectangle.
  void InsetBarRect(CRect& rect, BOOL bHorz) const;

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
  CSize LayoutButtons(DWORD dwMode, int nLength);
  CSize MeasureButtons(const TBBUTTON* pData, int nCount) const;
  void ApplyDelayedLayout();
  void ReadButton(int nIndex, TBBUTTON* pButton) const;
  void WriteButton(int nIndex, TBBUTTON* pButton);
  void PaintNonClient();
  void PaintGripper(CDC* pDC, const CRect& rect);

  BOOL m_bInside;
  int m_nPressed;
  UINT m_nTrackTimer;
  CImageList m_images;
  int m_nHot;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnPaint();
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT nIDEvent);
  afx_msg void OnDestroy();
  afx_msg UINT OnNcHitTest(CPoint point);
  afx_msg void OnNcPaint();
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  DECLARE_MESSAGE_MAP()
};
