#include "MainFrame.h"

#include "SampleApp.h"
#include "framework/MultiDocTemplate.h"
#include "resource.h"

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND(ID_FILE_NEW_MEMO, OnFileNewMemo)
END_MESSAGE_MAP()

namespace {
const UINT g_indicators[] = {ID_SEPARATOR};
const UINT g_toolbars[] = {IDR_MAINFRAME};
}  // namespace

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs) {
  if (CMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
  // The place of the dockable menu bar: once the frame has one it is created here,
  // before the toolbar, and the frame's own menu bar goes. Until then the platform's
  // menu bar shows the menus, with a maximized child's icon and buttons.
  if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, AFX_IDW_TOOLBAR) ||
      !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
    return -1;
  m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
  m_wndToolBar.SetWindowText("標準");
  if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP, AFX_IDW_STATUS_BAR) ||
      !m_wndStatusBar.SetIndicators(g_indicators, 1))
    return -1;
  m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_wndToolBar);
  m_menuManager.Install(this);
  if (!m_menuManager.LoadToolbars(g_toolbars, 1)) return -1;
  return 0;
}

void CMainFrame::OnFileNewMemo() { static_cast<CSampleApp*>(AfxGetApp())->m_pMemoTemplate->OpenDocumentFile(nullptr); }
