// A document window of the sample: dragged by its caption with its contents shown,
// snapping to the edges of the MDI client.
#pragma once

#include "framework/MDIChildWnd.h"
#include "vantle.h"

class CChildFrame : public CMDIChildWnd {
  DECLARE_DYNCREATE(CChildFrame)

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  DECLARE_MESSAGE_MAP()

  CFullDragger m_dragger;
};
