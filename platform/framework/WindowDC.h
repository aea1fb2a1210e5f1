// The device context of a whole window with its frame (of the screen for NULL).
#pragma once

#include "framework/DC.h"

class CWindowDC : public CDC {
  DECLARE_DYNAMIC(CWindowDC)

 public:
  // Throws CResourceException when the window gives no DC.
  explicit CWindowDC(CWnd* pWnd);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd;
};
