#include "MainFrame.h"

#include "controls/listboxapi.h"
#include "framework/ClientDC.h"
#include "framework/CmdUI.h"
#include "framework/Document.h"
#include "framework/FontDialog.h"
#include "framework/PropertySheet.h"
#include "framework/WinApp.h"
#include "shell/shellapi.h"
#include "user/metricsapi.h"

#include "../commands/CmdDragListView.h"
#include "../res/resource.h"
#include "GeneralOptionPage.h"
#include "ProfileSettings.h"
#include "ViewOptionPage.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

const UINT g_indicators[4] = {ID_SEPARATOR, ID_INDICATOR_ITEM, ID_INDICATOR_COUNT, ID_INDICATOR_TOTAL};
BOOL g_bFirstActivation = TRUE;

namespace {

const UINT kAutoSaveTimer = 1;
// In milliseconds, as SetTimer wants it: an interval of 5 minutes gives a period of 300000.
const UINT kMinute = 60000;
// Far beyond any list font; it keeps a damaged setting from overflowing in tenths.
const int kMaxFontPoints = 999;

// A byte count in megabytes above 1048576, in kilobytes above 1024, else in bytes.
CString SizeText(double s) {
  CString text;
  // Both comparisons are strict: 1024 is still shown in bytes and 1048576 as 1024.00 kilobytes,
  // while 1536 gives 1.50 kilobytes.
  if (s > 1048576)
    text.Format("%6.2fMﾊﾞｲﾄ", s / 1048576);
  else if (s > 1024)
    text.Format("%6.2fKﾊﾞｲﾄ", s / 1024);
  else
    text.Format("%6.0f ﾊﾞｲﾄ", s);
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
  ON_WM_CREATE()
  ON_COMMAND(ID_VIEW_FONT, OnViewFont)
  ON_WM_SETTINGCHANGE()
  ON_COMMAND(ID_EDIT_OPTIONS, OnEditOptions)
  ON_COMMAND(ID_TRAY_RESTORE, OnTrayRestore)
  ON_WM_SIZE()
  ON_WM_DROPFILES()
  ON_WM_CLOSE()
  ON_WM_TIMER()
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_ITEM, OnUpdateItemPane)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_COUNT, OnUpdateCountPane)
  ON_UPDATE_COMMAND_UI(ID_INDICATOR_TOTAL, OnUpdateTotalPane)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
    : m_trayIcon(IDR_TRAYMENU),
      m_nFontSize(0),
      m_nAutoSaveTimer(0),
      m_nAutoSaveElapse(0),
      m_bAutoSaving(FALSE),
      m_pSizedList(nullptr),
      m_nSizedChanges(0),
      m_nSizedSel(-2),
      m_nSelBytes(0) {}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  if (!m_wndMenuBar.CreateEx(this, WS_CHILD | WS_VISIBLE | MENUBAR_GRIPPER | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM |
                                       CBRS_SIZE_DYNAMIC,
                             CRect(0, 0, 0, 0), IDW_MENUBAR) ||
      !m_wndMenuBar.LoadMenuBar(IDR_MAINFRAME))
    return -1;
  if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, AFX_IDW_TOOLBAR) ||
      !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
    return -1;
  m_wndToolBar.SetBarStyle(m_wndToolBar.GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
  if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP, AFX_IDW_STATUS_BAR) ||
      !m_wndStatusBar.SetIndicators(g_indicators, sizeof g_indicators / sizeof g_indicators[0]))
    return -1;
  UpdatePaneWidths();
  // The menu bar's dock bars first: every bar of the frame docks into them.
  m_wndMenuBar.EnableDockingEx(CBRS_ALIGN_ANY);
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_wndMenuBar);
  m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&m_wndToolBar);
  static const UINT toolbars[] = {IDR_MAINFRAME, IDR_MENUIMAGES};
  m_menuManager.Install(this);
  if (!m_menuManager.LoadToolbars(toolbars, sizeof toolbars / sizeof toolbars[0])) return -1;
  m_wndMenuBar.SetWindowText("ﾒﾆｭｰ ﾊﾞｰ");
  m_wndToolBar.SetWindowText("ｽﾀﾝﾀﾞｰﾄﾞ");
  // Without the pane the bar shows its messages itself.
  m_wndScrollPane.Create(&m_wndStatusBar, SPW_VERTICAL | SPW_MENUWIDE, 10, 1);
  m_stateSaver.Install(this);
  // Outline dragging without snapping until the first activation applies the options.
  m_fullDragger.Install(this, CSize(0, 0));
  m_trayIcon.Create(this, WM_USER);
  return 0;
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
  if (m_wndMenuBar.TranslateFrameMessage(pMsg)) return TRUE;
  return CFrameWnd::PreTranslateMessage(pMsg);
}

void CMainFrame::UpdatePaneWidths() {
  // In the order of g_indicators, since the index picks both the pane and its sample. A pane added
  // there needs a sample here.
  static const LPCTSTR samples[] = {"", "99999番目 99999Mﾊﾞｲﾄ", "99999個", "合計999.99Mﾊﾞｲﾄ"};
  CClientDC dc(&m_wndStatusBar);
  // A null answer means the control draws in the system font, which a fresh device context already
  // has selected.
  HGDIOBJ hFont = reinterpret_cast<HGDIOBJ>(m_wndStatusBar.SendMessage(WM_GETFONT));
  HGDIOBJ hOldFont = hFont != nullptr ? dc.SelectObject(hFont) : nullptr;
  for (int i = 0; i < static_cast<int>(sizeof samples / sizeof samples[0]); ++i) {
    UINT nID = 0, nStyle = 0;
    int cxWidth = 0;
    m_wndStatusBar.GetPaneInfo(i, nID, nStyle, cxWidth);
    // The message pane takes whatever width the others leave, so its sample is empty and its own
    // width comes out as 0.
    if (i == 0) nStyle = SBPS_STRETCH | SBPS_NOBORDERS;
    CRect rect(0, 0, 0, 0);
    dc.DrawText(samples[i], -1, &rect, DT_CALCRECT | DT_SINGLELINE);
    m_wndStatusBar.SetPaneInfo(i, nID, nStyle, rect.Width());
  }
  // The font belongs to the status bar and must not stay selected when the device context goes.
  if (hOldFont != nullptr) dc.SelectObject(hOldFont);
}

void CMainFrame::OnSettingChange(UINT uFlags, LPCTSTR lpszSection) {
  CFrameWnd::OnSettingChange(uFlags, lpszSection);
  // The fonts may have changed along with the settings, so the panes are measured again.
  UpdatePaneWidths();
}

// ---- Activation and options ----

void CMainFrame::ActivateFrame(int nCmdShow) {
  WINDOWPLACEMENT wp;
  if (m_stateSaver.LoadFrameState(wp, nCmdShow)) SetWindowPlacement(&wp);
  if (g_bFirstActivation) {
    g_bFirstActivation = FALSE;
    ApplyStoredSettings();
  }
  CFrameWnd::ActivateFrame(nCmdShow);
}

void CMainFrame::ApplyStoredSettings() {
  // The pages serve only as carriers of the stored values, which their constructors read; no sheet
  // is shown.
  CGeneralOptionPage general;
  CViewOptionPage view;
  ApplyGeneralOptions(&general);
  ApplyViewOptions(&view);
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return;
  CString strFace = pApp->GetProfileString("Format", "FontFace", "system");
  // A key left without a name counts as missing.
  if (strFace.IsEmpty()) strFace = "system";
  // The settings hold whole points and the member tenths: a stored 9 becomes 90. With 0 the system
  // picks its default height.
  m_nFontSize = GetRangedProfileInt("Format", "FontSize", 0, 0, kMaxFontPoints) * 10;
  m_font.CreatePointFont(m_nFontSize, strFace);
  SetViewFont();
}

void CMainFrame::ApplyGeneralOptions(CGeneralOptionPage* pPage) {
  // Auto-save belongs to the frame and is set even when there is no list view; the undo limit and
  // the width need one.
  if (pPage->m_bAutoSave)
    StartAutoSave(pPage->m_nAutoSavePerSec * kMinute);
  else
    StopAutoSave();
  CCmdDragListView* pView = DYNAMIC_DOWNCAST(CCmdDragListView, GetActiveView());
  if (pView == nullptr) return;
  // Kilobytes become bytes: 64 gives 65536.
  pView->m_history.SetLimit(pPage->m_nUndoBufSize * 1024);
  // The extent is in pixels: 2 screen widths on a screen 1920 wide give 3840.
  pView->GetListBox().SetHorizontalExtent(::GetSystemMetrics(SM_CXSCREEN) * static_cast<int>(pPage->m_nHScrollSize));
}

void CMainFrame::ApplyViewOptions(CViewOptionPage* pPage) {
  m_fullDragger.m_bValid = pPage->m_bFullDrag;
  m_fullDragger.m_sizeSnap = pPage->m_bSnap ? CSize(pPage->m_nSnapSize, pPage->m_nSnapSize) : CSize(0, 0);
  SetWindowPos(pPage->m_bTopMost ? &wndTopMost : &wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CMainFrame::OnEditOptions() {
  CPropertySheet sheet("ｵﾌﾟｼｮﾝ", this);
  CGeneralOptionPage general;
  CViewOptionPage view;
  sheet.AddPage(&general);
  sheet.AddPage(&view);
  // Cancel takes back nothing that the Apply button has already put into force.
  if (sheet.DoModal() != IDOK) return;
  // A page never shown was not applied by the sheet: it still holds what it read.
  general.WriteSettings();
  view.WriteSettings();
  // With auto-save on, this starts its period afresh from the moment the sheet closes.
  ApplyGeneralOptions(&general);
  ApplyViewOptions(&view);
}

// ---- The list font ----

void CMainFrame::SetViewFont() {
  // The view receives just the handle; m_font goes on owning the font.
  if (CView* pView = GetActiveView())
    pView->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.m_hObject), TRUE);
}

void CMainFrame::OnViewFont() {
  LOGFONT lf{};
  m_font.GetObject(sizeof lf, &lf);
  CFontDialog dlg(&lf, CF_SCREENFONTS | CF_NOVERTFONTS, nullptr, this);
  if (dlg.DoModal() != IDOK) return;
  m_font.DeleteObject();
  // GetSize answers in tenths of a point, the unit of both m_nFontSize and CreatePointFont.
  m_nFontSize = dlg.GetSize();
  m_font.CreatePointFont(m_nFontSize, dlg.GetFaceName());
  SetViewFont();
  CDragListView* pView = DYNAMIC_DOWNCAST(CDragListView, GetActiveView());
  if (pView == nullptr) return;
  // An item added and taken away again makes the list box lay its items out with the
  // new font's height.
  pView->SendMessage(WM_SETREDRAW, FALSE);
  pView->AddString("Dammy");
  // Relies on the added text being the last one: with 3 texts before it the count is 4 and index 3
  // is deleted.
  pView->DeleteString(pView->GetCount() - 1);
  pView->SendMessage(WM_SETREDRAW, TRUE);
}

void CMainFrame::SaveFontSettings() {
  LOGFONT lf{};
  // Without a font there is nothing to store, and the settings keep their earlier values.
  if (m_font.m_hObject == nullptr || !m_font.GetObject(sizeof lf, &lf)) return;
  CWinApp* pApp = AfxGetApp();
  if (pApp == nullptr) return;
  pApp->WriteProfileString("Format", "FontFace", lf.lfFaceName);
  // Back to whole points: 90 is stored as 9.
  pApp->WriteProfileInt("Format", "FontSize", m_nFontSize / 10);
}

// ---- Window ----

void CMainFrame::OnTrayRestore() {
  ShowWindow(SW_RESTORE);
  SetForegroundWindow();
  m_trayIcon.SetIcon(0U);
}

// A minimized window goes into the notification area only once its icon is there: a
// hidden window without one could not be brought back, so without a notification area
// it stays minimized where the desktop shows it.
void CMainFrame::OnSize(UINT nType, int cx, int cy) {
  CFrameWnd::OnSize(nType, cx, cy);
  if (nType == SIZE_MINIMIZED && m_trayIcon.SetIcon(IDR_MAINFRAME)) ShowWindow(SW_HIDE);
}

void CMainFrame::OnDropFiles(HDROP hDropInfo) {
  // No other history comes in while a work on this one runs apart.
  CDragListView* pView = DYNAMIC_DOWNCAST(CDragListView, GetActiveView());
  if (pView != nullptr && pView->IsBusy()) {
    ::DragFinish(hDropInfo);
    return;
  }
  if (::DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0) == 1) {
    CFrameWnd::OnDropFiles(hDropInfo);
    return;
  }
  AfxMessageBox("ﾌｧｲﾙは1個だけにして下さい");
  ::DragFinish(hDropInfo);
}

BOOL CMainFrame::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  bool bChangesHistory = (nID >= ID_FILE_NEW && nID <= ID_EDIT_REDO && nID != ID_EDIT_FIND) ||
                         nID == ID_EDIT_SORT_ASCENDING || nID == ID_EDIT_SORT_DESCENDING || nID == ID_EDIT_OPTIONS;
  CDragListView* pView = bChangesHistory ? DYNAMIC_DOWNCAST(CDragListView, GetActiveView()) : nullptr;
  if (pView != nullptr && pView->IsBusy() && pHandlerInfo == nullptr) {
    if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
      static_cast<CCmdUI*>(pExtra)->Enable(FALSE);
      return TRUE;
    }
    if (nCode == CN_COMMAND) return TRUE;
  }
  return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMainFrame::OnClose() {
  // A work on the list running apart ends first; the close comes again then.
  CDragListView* pBusyView = DYNAMIC_DOWNCAST(CDragListView, GetActiveView());
  if (pBusyView != nullptr && pBusyView->IsBusy()) {
    pBusyView->PostWhenDone(m_hWnd, WM_CLOSE);
    return;
  }
  SaveFontSettings();
  // No auto-save may run while the close asks about the changes.
  UINT nElapse = m_nAutoSaveTimer != 0 ? m_nAutoSaveElapse : 0;
  StopAutoSave();
  HWND hWnd = m_hWnd;
  CFrameWnd::OnClose();
  // The user kept the window open at that question: auto-save goes on as before.
  if (nElapse != 0 && ::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == this) StartAutoSave(nElapse);
}

// ---- Auto-save ----

void CMainFrame::StartAutoSave(UINT nElapse) {
  // The old timer goes first, so that one timer at most runs and the new period counts from now.
  if (m_nAutoSaveTimer != 0) KillTimer(m_nAutoSaveTimer);
  // SetTimer returns 0 when it fails, which the other methods read as auto-save being off.
  m_nAutoSaveTimer = static_cast<UINT>(SetTimer(kAutoSaveTimer, nElapse));
  m_nAutoSaveElapse = nElapse;
}

void CMainFrame::StopAutoSave() {
  if (m_nAutoSaveTimer == 0) return;
  KillTimer(m_nAutoSaveTimer);
  m_nAutoSaveTimer = 0;
}

void CMainFrame::OnTimer(UINT nIDEvent) {
  // A tick while the Save As dialog of the last one is still open, or while a work on
  // the list runs apart, waits for the next.
  CDragListView* pView = DYNAMIC_DOWNCAST(CDragListView, GetActiveView());
  if (!m_bAutoSaving && (pView == nullptr || !pView->IsBusy())) {
    m_bAutoSaving = TRUE;
    if (CDocument* pDoc = GetActiveDocument()) pDoc->DoFileSave();
    m_bAutoSaving = FALSE;
    SetMessageText("自動保存しました");
  }
  CFrameWnd::OnTimer(nIDEvent);
}

// ---- Information panes ----

void CMainFrame::UpdateSizes(CDragListView* pView) {
  const CStringList* pList = pView->GetList();
  int nSel = pView->GetListBox().GetCurSel();
  // The list, its change count and the selection together identify the measured text; if all three
  // are the same, the stored length still holds.
  if (pList == m_pSizedList && pView->GetChangeCount() == m_nSizedChanges && nSel == m_nSizedSel) return;
  m_pSizedList = pList;
  m_nSizedChanges = pView->GetChangeCount();
  m_nSizedSel = nSel;
  CString text;
  // -1 stands for no selected text, which keeps it apart from an empty text of length 0.
  m_nSelBytes = nSel != LB_ERR && pView->GetText(nSel, text) ? text.GetLength() : -1;
}

void CMainFrame::OnUpdateItemPane(CCmdUI* pCmdUI) {
  int nPosition = 0;
  double s = 0;
  if (CDragListView* pView = DYNAMIC_DOWNCAST(CDragListView, GetActiveView())) {
    UpdateSizes(pView);
    if (m_nSelBytes >= 0) {
      // List-box indexes start at 0 and the pane counts from 1: index 0 is shown as item 1.
      nPosition = m_nSizedSel + 1;
      s = m_nSelBytes;
    }
  }
  CString pane;
  pane.Format("%5d番目 ", nPosition);
  // A pane that is not enabled does not show its text.
  pCmdUI->Enable(TRUE);
  pCmdUI->SetText(pane + SizeText(s));
}

void CMainFrame::OnUpdateCountPane(CCmdUI* pCmdUI) {
  CDragListView* pView = DYNAMIC_DOWNCAST(CDragListView, GetActiveView());
  CString pane;
  pane.Format("%5d個", pView != nullptr ? pView->GetCount() : 0);
  pCmdUI->Enable(TRUE);
  pCmdUI->SetText(pane);
}

void CMainFrame::OnUpdateTotalPane(CCmdUI* pCmdUI) {
  // Stays 0 when the active view is not a list view.
  double s = 0;
  if (CDragListView* pView = DYNAMIC_DOWNCAST(CDragListView, GetActiveView())) {
    s = static_cast<double>(pView->GetTotalLength());
  }
  pCmdUI->Enable(TRUE);
  pCmdUI->SetText("合計" + SizeText(s));
}
