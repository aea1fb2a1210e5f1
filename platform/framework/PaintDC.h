// The device context of a window's WM_PAINT, between BeginPaint and EndPaint.
#pragma once

#include "framework/DC.h"
#include "user/winuser.h"

class CPaintDC : public CDC {
  DECLARE_DYNAMIC(CPaintDC)

 public:
  // Throws CResourceException when the window gives no DC.
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps;

 protected:
  HWND m_hWnd;
};
