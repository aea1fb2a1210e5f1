/*
 * Builds the sample's frame window and passes its menu events to the application object. OnCreate
 * makes the menu bar, toolbar and status bar, docks the first two, then installs the menu manager
 * and the dragger; a step that fails returns -1, which stops the window's creation. Afterwards
 * messages are offered to the menu bar before the base class, and popups are reported as they open
 * and close.
 */
#include "MainFrame.h"

#include "SampleApp.h"
#include "framework/Menu.h"
#include "framework/MultiDocTemplate.h"
#include "resource.h"

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
  ON_WM_CREATE()
  ON_WM_INITMENUPOPUP()
  ON_WM_EXITMENULOOP()
  ON_COMMAND(ID_FILE_NEW_MEMO, OnFileNewMemo)
END_MESSAGE_MAP()

namespace {
// A single pane, the separator, which holds the message text; the 1 passed to SetIndicators is
// this array's length.
const UINT g_indicators[] = {ID_SEPARATOR};
const UINT g_toolbars[] = {IDR_MAINFRAME};
}  // namespace

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs) {
  if (CMDIFrameWnd::OnCreate(lpcs) == -1) return -1;
  // The menu bar before the other bars; the frame's own menu goes, and the bar shows
  // the menus of the document types and a maximized child's icon and buttons.
  if (!m_wndMenuBar.CreateEx(this, WS_CHILD | WS_VISIBLE | MENUBAR_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM |
                                       CBRS_SIZE_DYNAMIC,
                             CRect(0, 0, 0, 0), IDW_MENUBAR) ||
      !m_wndMenuBar.LoadMenuBar(IDR_MAINFRAME))
    return -1;
  if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, AFX_IDW_TOOLBAR) ||
      !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
    return -1;
  m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
  m_wndToolBar.SetWindowText("標準");
  if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP, AFX_IDW_STATUS_BAR) ||
      !m_wndStatusBar.SetIndicators(g_indicators, 1))
    return -1;
  // The menu bar's dock bars first: every bar of the frame docks into them.
  m_wndMenuBar.EnableDockingEx(CBRS_ALIGN_ANY);
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_wndMenuBar);
  m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_wndToolBar);
  m_menuManager.Install(this);
  // The second argument is the number of entries in g_toolbars and must change with it.
  if (!m_menuManager.LoadToolbars(g_toolbars, 1)) return -1;
  m_wndMenuBar.SetWindowText("メニュー バー");
  m_dragger.Install(this, CSize(8, 8));
  m_dragger.On();
  return 0;
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
  // The menu bar looks first, so a message it takes never reaches the base class's own key
  // handling.
  if (m_wndMenuBar.TranslateFrameMessage(pMsg)) return TRUE;
  return CMDIFrameWnd::PreTranslateMessage(pMsg);
}

void CMainFrame::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
  CMDIFrameWnd::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
  // After the base handler, so the report shows the items as that handler left them. The cast
  // relies on the program's one application object being a CSampleApp.
  static_cast<CSampleApp*>(AfxGetApp())->ReportPopup(pPopupMenu->m_hMenu, bSysMenu);
}

void CMainFrame::OnExitMenuLoop(BOOL bIsTrackPopupMenu) {
  CMDIFrameWnd::OnExitMenuLoop(bIsTrackPopupMenu);
  static_cast<CSampleApp*>(AfxGetApp())->ReportPopupsClosed();
}

// A null path asks the memo template for a new, empty document.
void CMainFrame::OnFileNewMemo() { static_cast<CSampleApp*>(AfxGetApp())->m_pMemoTemplate->OpenDocumentFile(nullptr); }
