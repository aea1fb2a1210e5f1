/*
 * Once the base class has created the window, installs its dragger and switches it on.
 */
#include "ChildFrame.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

BEGIN_MESSAGE_MAP(CChildFrame, CMDIChildWnd)
  ON_WM_CREATE()
END_MESSAGE_MAP()

int CChildFrame::OnCreate(LPCREATESTRUCT lpcs) {
  if (CMDIChildWnd::OnCreate(lpcs) == -1) return -1;
  m_dragger.Install(this, CSize(8, 8));
  m_dragger.On();
  return 0;
}
