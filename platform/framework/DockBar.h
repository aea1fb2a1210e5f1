// A dock bar: the strip along one side of a frame (or the inside of a floating frame)
// that holds docked control bars in rows and places them at each layout of the frame.
// It deletes itself with its window.
#pragma once

#include "framework/ControlBar.h"
#include "framework/PtrArray.h"

class CDockBar : public CControlBar {
  DECLARE_DYNAMIC(CDockBar)

 public:
  explicit CDockBar(BOOL bFloating = FALSE);
  ~CDockBar() override;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

  // The bars by rows. Each entry is a docked bar, the control id of a bar that floats
  // and keeps its place here (a placeholder, a value below 0x10000), or NULL, which
  // ends a row; the array starts with a NULL.
  CPtrArray m_arrBars;
  BOOL m_bFloating;      // the dock bar of a floating frame
  BOOL m_bLayoutQuery;   // the frame only measures: no window moves
  CRect m_rectLayout;    // the room the frame's layout gives, empty outside a layout

  // The bar of entry nPos; NULL for a row's end or a placeholder.
  CControlBar* GetDockedControlBar(int nPos) const;
  int GetDockedCount() const;
  int GetDockedVisibleCount() const;
  // Docks the bar at lpRect (screen coordinates): into the row under the rectangle's
  // middle, after the bars left of it, or in a new row where it falls between rows.
  // Without a rectangle the bar takes its placeholder's place, else a row of its own
  // at the end.
  void DockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr);
  // Takes the bar's entry out (other than the one at nPosExclude): with
  // nAddPlaceHolder the entry stays as the bar's placeholder, else an emptied row goes
  // too. FALSE when the bar has no entry.
  BOOL RemoveControlBar(CControlBar* pBar, int nPosExclude = -1, int nAddPlaceHolder = 0);
  void RemovePlaceHolder(CControlBar* pBar);
  // Makes the bar this dock bar's, at ptPos (client coordinates) and with this side's
  // alignment, out of the dock bar that held it; its entry, at nPos, is the caller's.
  void AttachControlBar(CControlBar* pBar, CPoint ptPos, int nPos);
  int FindBar(CControlBar* pBar, int nPosExclude = -1) const;

  // Places the bars row by row (unless only measuring) and answers the dock bar's size.
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}
  BOOL IsDockBar() const override { return TRUE; }
  void DoPaint(CDC* pDC) override;

 protected:
  int Insert(CControlBar* pBar, CRect rect, CPoint ptMid);
  int FindPlaceHolder(UINT nID) const;
  // A floating frame that holds no bar goes away; one with hidden bars only is hidden.
  void OnBarLeft();
  void ReleaseBars();

  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg void OnNcPaint();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()
};
