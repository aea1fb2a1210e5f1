// A view whose window is a standard control (a list box, an edit box): the control
// paints itself, the view adds the document's wiring.
#pragma once

#include "framework/View.h"

class CCtrlView : public CView {
  DECLARE_DYNAMIC(CCtrlView)

 public:
  // The control's window class and its style for the framework's default view style.
  CCtrlView(LPCTSTR lpszClass, DWORD dwStyle);

  CString m_strClass;
  DWORD m_dwDefaultStyle;

  // Never called: the control draws itself.
  void OnDraw(CDC* pDC) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  afx_msg void OnPaint();

 protected:
  DECLARE_MESSAGE_MAP()
};
