// A control bar: a strip along a side of its frame (toolbar, status bar) that lays
// itself out when the frame asks, draws its borders, and updates its buttons or panes
// from the commands' update handlers at idle time. A bar that docking is enabled for
// sits in one of its frame's dock bars, or floats, and is dragged by its empty parts.
#pragma once

#include "framework/Wnd.h"

class CDockBar;
class CDockContext;
class CFrameWnd;

// Bar styles (m_dwStyle)
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_FLOATING 0x0001L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_ORIENT_ANY (CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT)
#define CBRS_ALL 0x0040FFFFL
#define CBRS_NOALIGN 0x00000000L
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

// CalcDynamicLayout modes
#define LM_STRETCH 0x01
#define LM_HORZ 0x02
#define LM_MRUWIDTH 0x04
#define LM_HORZDOCK 0x08
#define LM_VERTDOCK 0x10
#define LM_LENGTHY 0x20
#define LM_COMMIT 0x40

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)

 protected:
  CControlBar();

 public:
  ~CControlBar() override;

  int GetCount() const { return m_nCount; }
  DWORD GetBarStyle() const { return m_dwStyle; }
  // Redraws the borders when they change.
  void SetBarStyle(DWORD dwStyle);
  // The sides the bar may dock to (CBRS_ALIGN_ flags, and CBRS_FLOAT_MULTI); the bar
  // gets its docking context and its parent becomes its owner.
  void EnableDocking(DWORD dwDockStyle);
  // The margins between the bar's borders and its contents.
  void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
  void SetBorders(LPCRECT lpRect);
  CFrameWnd* GetDockingFrame() const;
  BOOL IsFloating() const { return (m_dwStyle & CBRS_FLOATING) != 0; }

  // The size the bar wants: 32767 in the stretched direction (when bStretch), else 0.
  virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
  // By default CalcFixedLayout: with LM_HORZDOCK deciding the orientation when only a
  // docked size is asked for (nLength -1, neither LM_MRUWIDTH nor LM_COMMIT), else LM_HORZ.
  virtual CSize CalcDynamicLayout(int nLength, DWORD nMode);
  // Asks the update handlers of pTarget's route for the state of the bar's items.
  virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
  // Shows or hides the bar at the frame's next layout.
  virtual void DelayShow(BOOL bShow);
  virtual BOOL IsVisible() const;
  virtual DWORD RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout);
  virtual BOOL IsDockBar() const { return FALSE; }
  virtual void OnBarStyleChange(DWORD dwOldStyle, DWORD dwNewStyle);

  // The client area less the bar's borders and margins.
  virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;
  // Paints the bar: its borders by default.
  virtual void DoPaint(CDC* pDC);
  // Draws the borders the bar style asks for and takes them off rect.
  void DrawBorders(CDC* pDC, CRect& rect);
  // Paints the non-client area: the borders, and the background inside them.
  // Leaves the client area out of a window DC's clipping; the window's rectangle in the
  // DC's coordinates.
  CRect ClipToNonClient(CDC* pDC);
  void EraseNonClient();

  // The command prompt of the tool under the pointer (nHit, a command id) in the
  // owner's status bar; -1 restores the idle text.
  BOOL SetStatusText(int nHit);
  void ResetTimer(UINT nEvent, UINT nTime);

  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Notifications and owner-drawn items the bar does not handle go on to its owner.
  LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
  void PostNcDestroy() override;

  BOOL m_bAutoDelete;
  int m_cxLeftBorder;
  int m_cxRightBorder;
  int m_cyTopBorder;
  int m_cyBottomBorder;
  int m_cxDefaultGap;
  UINT m_nMRUWidth;
  int m_nCount;
  enum StateFlags { delayHide = 1, delayShow = 2, tempHide = 4, statusSet = 8 };
  UINT m_nStateFlags;
  DWORD m_dwStyle;
  DWORD m_dwDockStyle;
  CFrameWnd* m_pDockSite;    // the frame the bar belongs to, also while it floats
  CDockBar* m_pDockBar;      // the dock bar holding it, null while not docked anywhere
  CDockContext* m_pDockContext;  // made by EnableDocking

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnPaint();
  afx_msg void OnTimer(UINT nIDEvent);
  // A press or double click off the bar's tools drags it, or docks or floats it.
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  afx_msg void OnWindowPosChanging(WINDOWPOS* lpWndPos);
  afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

 protected:
  DECLARE_MESSAGE_MAP()
};

// Timers of the fly-by prompts.
#define ID_TIMER_WAIT 0xE000
#define ID_TIMER_CHECK 0xE001
