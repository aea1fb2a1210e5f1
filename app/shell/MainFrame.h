// The main frame around the history view: the platform's frame, loaded from the
// resources of id 128 (menu, accelerators, icon, title).
#pragma once

#include "framework/FrameWnd.h"

class CMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  CMainFrame();
};
