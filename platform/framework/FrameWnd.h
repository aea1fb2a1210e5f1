// A frame window: the program's main window around its view and control bars. It loads
// its menu, accelerators, icon and title from one resource id, routes commands (active
// view, then itself, then the application), keeps the menu items and bars up to date,
// and shows command prompts in its status bar.
#pragma once

#include "framework/ControlBar.h"
#include "framework/PtrList.h"
#include "framework/Wnd.h"

class CDockBar;
class CDocument;
class CMiniDockFrameWnd;
class CView;
struct CRuntimeClass;

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)

 public:
  static const CRect rectDefault;

  CFrameWnd();
  ~CFrameWnd() override;

  BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
              DWORD dwStyle = WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
              CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr, DWORD dwExStyle = 0,
              CCreateContext* pContext = nullptr);
  // Resource nIDResource gives the menu, the accelerators, the icon and (first part of
  // the string) the title.
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
  CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

  // ---- The active view and document ----
  CView* GetActiveView() const { return m_pViewActive; }
  void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
  virtual CDocument* GetActiveDocument();
  virtual CFrameWnd* GetActiveFrame();
  // Shows the frame (nCmdShow -1: as it was, restoring it when minimized) and brings
  // it to the front.
  virtual void ActivateFrame(int nCmdShow = -1);
  void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);

  // ---- Layout ----
  // Each visible bar takes its strip along its side, the view AFX_IDW_PANE_FIRST the rest.
  virtual void RecalcLayout(BOOL bNotify = TRUE);
  // The layout happens at the next idle time.
  void DelayRecalcLayout(BOOL bNotify = TRUE);
  CControlBar* GetControlBar(UINT nID);
  void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
  void AddControlBar(CControlBar* pBar);
  void RemoveControlBar(CControlBar* pBar);

  // ---- Docking ----
  // A dock bar on each side dwDockStyle names (top, bottom, left, right, in that
  // order) that the frame lacks; bars dock into them.
  void EnableDocking(DWORD dwDockStyle);
  // Docks the bar in the dock bar nDockBarID, or, with 0, in the one of its own side
  // if the bar may dock there, else the first one it may dock to. lpRect (screen
  // coordinates) chooses the row and the place.
  void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
  void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = nullptr);
  // Floats the bar in a floating frame whose top-left corner is at point (screen).
  void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
  // The side (and dock bar) of dwDockStyle whose dock bar rect touches, 0 for none.
  DWORD CanDock(CRect rect, DWORD dwDockStyle, CDockBar** ppDockBar = nullptr);
  virtual CMiniDockFrameWnd* CreateFloatingFrame(DWORD dwStyle);
  // The bars' places, sides, visibility and floating positions in the application's
  // profile, in sections named after lpszProfileName.
  void SaveBarState(LPCTSTR lpszProfileName) const;
  void LoadBarState(LPCTSTR lpszProfileName);
  CRuntimeClass* m_pFloatingFrameClass;

  // ---- Title ----
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
  void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);

  // ---- Status text ----
  // Into pane 0 of the message bar.
  void SetMessageText(LPCTSTR lpszText);
  // The prompt of command (or string) nID.
  void SetMessageText(UINT nID);
  // The status bar (child AFX_IDW_STATUS_BAR), or NULL.
  virtual CWnd* GetMessageBar();
  // String nID up to its first '\n'.
  virtual void GetMessageString(UINT nID, CString& rMessage) const;

  // ---- Accelerators ----
  BOOL LoadAccelTable(LPCTSTR lpszResourceName);
  virtual HACCEL GetDefaultAccelerator();

  BOOL IsFrameWnd() const override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
  void PostNcDestroy() override;
  virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  int OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext);
  LPCTSTR GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource);

  // Menu items without a command handler anywhere on the route are disabled.
  BOOL m_bAutoMenuEnable;
  CString m_strTitle;
  HACCEL m_hAccelTable;
  HMENU m_hMenuDefault;
  UINT m_nIDHelp;
  UINT m_nIDTracking;     // the prompt to show
  UINT m_nIDLastMessage;  // the prompt shown
  CView* m_pViewActive;
  int m_nWindow;  // the frame's number among its document's frames, 0 when alone
  CRect m_rectBorder;
  enum IdleFlags { idleMenu = 1, idleTitle = 2, idleNotify = 4, idleLayout = 8 };
  UINT m_nIdleFlags;
  BOOL m_bInRecalcLayout;
  CPtrList m_listControlBars;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnClose();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  afx_msg BOOL OnNcActivate(BOOL bActive);
  // Sends WM_FLOATSTATUS with these flags to the mini frames that look active with it.
  void NotifyFloatingWindows(DWORD dwFlags);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bSysMenu);
  afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
  afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
  afx_msg void OnDropFiles(HDROP hDropInfo);
  afx_msg BOOL OnQueryEndSession();
  afx_msg void OnEndSession(BOOL bEnding);
  afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
  afx_msg BOOL OnBarCheck(UINT nID);
  // A tooltip's text: the second part of the command's string.
  afx_msg BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
  afx_msg void OnUpdateKeyIndicator(CCmdUI* pCmdUI);

 protected:
  DECLARE_MESSAGE_MAP()
};
