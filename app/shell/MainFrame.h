// The main frame around the history view: the platform's frame, loaded from the
// resources of id 128 (menu, accelerators, icon, title), with the menu bar in place of
// the frame's own menu and the flat toolbar docked at the top, the status bar, its three information panes and the message pane over pane 0
// that slides the status messages in, the list font and the auto-save timer. Its first
// activation applies the stored options and font; the options sheet applies its values
// through ApplyGeneralOptions and ApplyViewOptions.
#pragma once

#include "framework/Font.h"
#include "framework/FrameWnd.h"
#include "framework/Size.h"
#include "framework/StatusBar.h"
#include "vantle.h"

#include "../statuspane/ScrollPaneWnd.h"
#include "../toolbar/FlatToolBar.h"
#include "../tray/TrayIcon.h"


class CDragListView;
class CGeneralOptionPage;
class CStringList;
class CViewOptionPage;

// The status bar's panes: the messages, then the current item, the count, the total.
extern const UINT g_indicators[4];
// TRUE until the main frame is first activated.
extern BOOL g_bFirstActivation;

class CMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  CMainFrame();

  // The menu bar sees every message first.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void ActivateFrame(int nCmdShow = -1) override;
  // While a work on the list runs apart, the commands that change the history or the
  // document are disabled, from wherever they come, as under a modal dialog.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

  void ApplyGeneralOptions(CGeneralOptionPage* pPage);
  void ApplyViewOptions(CViewOptionPage* pPage);
  // Each information pane as wide as its widest text in the status bar's font.
  void UpdatePaneWidths();

  CStatusBar m_wndStatusBar;
  CFlatToolBar m_wndToolBar;
  CMenuBar m_wndMenuBar;
  CScrollPaneWnd m_wndScrollPane;
  CFrameStateSaver m_stateSaver;
  CFullDragger m_fullDragger;
  CCoolMenuManager m_menuManager;
  CTrayIcon m_trayIcon;
  CFont m_font;
  int m_nFontSize;  // tenths of a point
  UINT m_nAutoSaveTimer;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
  afx_msg void OnViewFont();
  afx_msg void OnEditOptions();
  afx_msg void OnTrayRestore();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDropFiles(HDROP hDropInfo);
  afx_msg void OnClose();
  afx_msg void OnTimer(UINT nIDEvent);
  afx_msg void OnUpdateItemPane(CCmdUI* pCmdUI);
  afx_msg void OnUpdateCountPane(CCmdUI* pCmdUI);
  afx_msg void OnUpdateTotalPane(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  void ApplyStoredSettings();
  void SaveFontSettings();
  void StartAutoSave(UINT nElapse);
  void StopAutoSave();
  // The font on the active view, drawn at once.
  void SetViewFont();
  // The selected text's size, looked up again only when the list or the selection
  // changed.
  void UpdateSizes(CDragListView* pView);

  UINT m_nAutoSaveElapse;  // the period of the running timer
  BOOL m_bAutoSaving;
  const CStringList* m_pSizedList;
  DWORD m_nSizedChanges;
  int m_nSizedSel;  // the selection m_nSelBytes belongs to; -2 when none was looked up
  int m_nSelBytes;
};
