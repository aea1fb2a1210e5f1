// The small frame a floating control bar sits in: a tool window owned by the frame the
// bar belongs to, captioned with the bar's window text, holding one dock bar. Its
// caption drags the bar (and docks it again when dropped on a side), a double click
// on it docks the bar back, its edges size a bar of dynamic size, and closing it
// hides the bar.
#pragma once

#include "framework/DockBar.h"
#include "framework/MiniFrameWnd.h"

class CMiniDockFrameWnd : public CMiniFrameWnd {
  DECLARE_DYNCREATE(CMiniDockFrameWnd)

 public:
  CMiniDockFrameWnd();
  ~CMiniDockFrameWnd() override;

  // pParent: the frame the bars belong to; dwBarStyle: the floating bar's alignment
  // and whether it sizes dynamically.
  virtual BOOL Create(CWnd* pParent, DWORD dwBarStyle);
  // The styles of the frame around a bar of that style.
  static DWORD FrameStyleFor(DWORD dwBarStyle);

  void RecalcLayout(BOOL bNotify = TRUE) override;

  CDockBar m_wndDockBar;

 protected:
  CControlBar* FirstBar() const;

  afx_msg void OnClose();
  afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
  afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
  afx_msg int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
  DECLARE_MESSAGE_MAP()
};
