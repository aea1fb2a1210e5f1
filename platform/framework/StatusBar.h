// The frame's status bar: panes on the status bar control, each showing a command's
// indicator text or, for pane 0 (ID_SEPARATOR), the frame's messages. Pane states and
// texts come from the update handlers at idle time.
#pragma once

#include <vector>

#include "framework/ControlBar.h"
#include "framework/StatusBarCtrl.h"

// Pane styles
#define SBPS_NORMAL 0x0000
#define SBPS_NOBORDERS 0x0100
#define SBPS_POPOUT 0x0200
#define SBPS_OWNERDRAW 0x1000
#define SBPS_DISABLED 0x04000000
#define SBPS_STRETCH 0x08000000

class CStatusBar : public CControlBar {
  DECLARE_DYNAMIC(CStatusBar)

 public:
  CStatusBar();
  ~CStatusBar() override;

  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
              UINT nID = AFX_IDW_STATUS_BAR);
  // One pane per id: its text is the string of that id, its width the text's; an
  // ID_SEPARATOR pane gets a quarter of the screen, and the first one stretches.
  BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

  // -1 when no pane has the id.
  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  void GetItemRect(int nIndex, LPRECT lpRect) const;
  CString GetPaneText(int nIndex) const;
  void GetPaneText(int nIndex, CString& rString) const;
  // With bUpdate FALSE the text shows at the next repaint.
  BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);
  void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
  void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
  UINT GetPaneStyle(int nIndex) const;
  void SetPaneStyle(int nIndex, UINT nStyle);
  // The bar's window as the control it is.
  CStatusBarCtrl& GetStatusBarCtrl() const;

  // Inside the bar's borders, less the size grip's room at the right end when the
  // grip shows.
  void CalcInsideRect(CRect& rect, BOOL bHorz) const override;
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  // Lays the panes out in the bar's width (bUpdateRects) and gives the control the
  // texts not shown yet (bUpdateText).
  void UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText);

  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg UINT OnNcHitTest(CPoint point);
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetMinHeight(WPARAM wParam, LPARAM lParam);

 protected:
  struct Pane {
    UINT nID;
    int cxText;
    UINT nStyle;
    BOOL bUpdate;  // the text is not in the control yet
    CString strText;
  };
  std::vector<Pane> m_panes;
  int m_nMinHeight;
  // Wraps the same window without joining the handle map, for GetStatusBarCtrl.
  mutable CStatusBarCtrl m_wndControl;

  DECLARE_MESSAGE_MAP()
};
