// A frame's menu as a dockable control bar: flat titles in a row (or a column when
// docked at a side) in place of the menu bar the system draws. Every message of the
// program passes TranslateFrameMessage first, so that the menu key (Alt or F10), the
// arrows, Esc and access keys work as on a menu bar. The popups it opens belong to the
// frame, so the frame's owner-drawn menus draw them. Once the bar shows a menu, the
// frame's own menu goes.
#pragma once

#include "VantleExport.h"
#include "framework/ControlBar.h"
#include "framework/PtrArray.h"
#include "hooks/SubclassWnd.h"
#include "menubar/MenuBarElement.h"

class CMenuBar;

// The full style's bits beyond the control-bar style.
#define MENUBAR_GRIPPER 0x00400000L       // a gripper, and room for it, while docked
#define MENUBAR_RAISEDBORDER 0x01000000L  // raised borders instead of the bars' etched ones

// The control id the frame gives its menu bar.
#define IDW_MENUBAR 0xE804

// The bar's hook on its owner frame: activation, settings, menu selection and the
// question which menu is on show.
class VANTLE_API CMenuBarFrameHook : public CSubclassWnd {
 public:
  explicit CMenuBarFrameHook(CMenuBar* pMenuBar) : m_pMenuBar(pMenuBar) {}
  ~CMenuBarFrameHook() override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  CMenuBar* m_pMenuBar;
};

// The bar's hook on an MDI frame's client: the menus the frame asks the client to set
// go to the bar instead, so the frame never gets a menu again.
class VANTLE_API CMenuBarClientHook : public CSubclassWnd {
 public:
  explicit CMenuBarClientHook(CMenuBar* pMenuBar) : m_pMenuBar(pMenuBar) {}
  ~CMenuBarClientHook() override;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

  CMenuBar* m_pMenuBar;
};

class VANTLE_API CMenuBar : public CControlBar {
 public:
  CMenuBar();
  ~CMenuBar() override;

  // pParentWnd must be a frame. The low 16 bits of dwStyle are the control-bar style,
  // the high 16 the window style; all of it is kept as the full style.
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwStyle, CRect rcBorders, UINT nID);
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
  // Shows the menu resource (low 16 bits of the id) of the application; the bar keeps the
  // menu while it lives.
  BOOL LoadMenuBar(UINT nIDResource);
  // Shows another menu, which stays the caller's; the previous one comes back to the
  // caller, who owns it from then on.
  HMENU LoadMenu(HMENU hMenu, HMENU hWindowMenu);
  // TRUE: the message is consumed and must not be dispatched.
  BOOL TranslateFrameMessage(MSG* pMsg);
  // Docking for the bar, and the frame's dock bars that give it a row of its own.
  void EnableDockingEx(DWORD dwDockStyle);

  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
  CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;

  // Sent to the owner frame: the answer is the menu on show.
  static const UINT WM_GETMENU;

  enum TrackingState {
    tsNone = 0,      // at rest
    tsSelected = 1,  // keyboard mode: a title is selected
    tsPopup = 2,     // a title's popup is open, or its command is being sent
    tsHot = 3,       // the mouse hovers over a title
  };

 protected:
  int GetItemCount() const { return static_cast<int>(m_elements.GetSize()); }
  BOOL IsValidIndex(int i) const { return 0 <= i && i < GetItemCount(); }
  CMenuBarElement* Element(int i) const { return static_cast<CMenuBarElement*>(m_elements[i]); }

  BOOL InitItems();
  void DeleteItems();
  // Paints the bar again and lays out its frames.
  void RefreshBar();
  void UpdateBar(TrackingState state = tsNone, int nIndex = -1);
  void TrackPopup(int nIndex);
  int HitTestOnTrack(CPoint pt) const;
  int GetNextOrPrevButton(int nIndex, BOOL bPrev) const;
  BOOL MapAccessKey(char ch, int& nIndex) const;
  BOOL OnMenuInput(MSG& msg);
  static LRESULT CALLBACK MenuInputFilter(int code, WPARAM wParam, LPARAM lParam);
  void OnMenuSelect(HMENU hMenu, UINT nItem);
  // The popup the tracked element opens: a title's, or the maximized child's system menu.
  HMENU TrackedPopup();
  void OnInitMenuPopup(HMENU hMenu);
  void OnUninitMenuPopup(HMENU hMenu);
  void OnFrameNcActivate(BOOL bActive);
  LRESULT OnSettingChange(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetMenuNull(WPARAM wParam, LPARAM lParam);

  // An MDI frame's active child, and whether it is maximized (left as it is without
  // an MDI client).
  HWND GetActiveChildWnd(BOOL& bMaximized);
  void CheckActiveChildWndMaximized();
  void OnSetMenu(HMENU hMenu, HMENU hWindowMenu);
  // The window menu is about to open: its list of children is made anew.
  void OnInitMenuPopup();

  // Layout.
  void _CalcInsideRect(CRect& rect, BOOL bHorz) const;
  int GetClipBoxLength(BOOL bHorz);
  void CalcItemLayout(int nCount, BOOL bVert);
  CSize CalcSize(int nCount) const;
  CSize CalcVertDockSize(int nCount) const;
  int WrapMenuBar(int nCount, int nWidth);
  void SizeMenuBar(int nLength, BOOL bVert);
  CSize CalcLayout(DWORD dwMode, int nLength);
  void Layout();
  void EraseNonClientEx();
  void DrawRaisedBorders(CDC* pDC, CRect& rect);
  void _DrawGripper(CDC* pDC, const CRect& rect);

  void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
  void DoPaint(CDC* pDC) override;

  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnDestroy();
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnTimer(UINT nIDEvent);
  afx_msg void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
  afx_msg void OnNcPaint();
  afx_msg UINT OnNcHitTest(CPoint point);
  DECLARE_MESSAGE_MAP()

  TrackingState m_state;
  int m_nTracked;  // the highlighted or open element; -1 for none
  BOOL m_bReopen;  // after the popup closes, open the one of m_nTracked
  BOOL m_bSkipAltUp;
  CPtrArray m_elements;  // CMenuBarElement*, owned
  HMENU m_hMenu;         // on show
  // The menu LoadMenuBar loaded, the bar's own until LoadMenu hands it to its caller.
  HMENU m_hOwnMenu;
  CPoint m_ptLastMouse;  // bar client coordinates, while a popup is open
  BOOL m_bRightMoves;    // Right in the open popup moves to the next title
  BOOL m_bLeftMoves;     // Left in the open popup moves to the previous title
  int m_nOpenPopups;     // the title's popup and its open cascades
  BOOL m_bKeepSelected;  // the popup closed by Esc: keyboard mode stays on its title
  UINT m_nHoverTimer;
  CMenuBarFrameHook m_frameHook;
  BOOL m_bFrameActive;
  HMENU m_hWindowMenu;  // the popup that receives an MDI frame's window list
  // An MDI frame's child icon and caption buttons take these; none otherwise.
  BOOL m_bMDI;
  HWND m_hMDIClient;
  CMenuBarClientHook m_clientHook;
  CChildButtonsElement* m_pChildButtons;  // also the last of m_elements
  CChildIconElement* m_pChildIcon;        // also the first of m_elements
  BOOL m_bChildMaximized;
  HWND m_hLastActiveChild;
  DWORD m_dwFullStyle;

  friend class CMenuBarFrameHook;
  friend class CMenuBarClientHook;
};

// The bar whose popup is open, and the message filter that watches it.
extern VANTLE_API CMenuBar* g_pTrackingBar;
extern VANTLE_API HHOOK g_hMsgFilterHook;
