// The device context of a window's client area (of the screen for NULL), from GetDC.
#pragma once

#include "framework/DC.h"

class CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)

 public:
  // Throws CResourceException when the window gives no DC.
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;

 protected:
  HWND m_hWnd;
};
