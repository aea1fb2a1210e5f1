// The sample's MDI frame: the platform's menu bar for now, the toolbar and status bar,
// owner-drawn menus with the toolbar's images.
#pragma once

#include "framework/MDIFrameWnd.h"
#include "framework/StatusBar.h"
#include "framework/ToolBar.h"
#include "vantle.h"

class CMainFrame : public CMDIFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  CToolBar m_wndToolBar;
  CStatusBar m_wndStatusBar;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnFileNewMemo();
  DECLARE_MESSAGE_MAP()

  CCoolMenuManager m_menuManager;
};
