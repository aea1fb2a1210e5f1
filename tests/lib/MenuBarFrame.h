// What the menu bar tests share: a menu resource like the program's (ﾌｧｲﾙ, 編集 with
// a cascade, 表示, a top-level command 実行, ﾍﾙﾌﾟ), a frame that builds its bars the way
// the program's frame does and hands every message to the menu bar first, the bar with
// its inner state in reach, and a pump that lets windows translate messages first.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/FrameWnd.h"
#include "framework/ToolBar.h"
#include "vantle.h"

namespace menubartest {

const UINT kMenu = 7301;
const UINT kToolBar = 7302;
// Title positions in the menu.
enum { kFile, kEdit, kView, kRun, kHelp, kTitles };
const UINT ID_NEW = 100, ID_EXIT = 101, ID_DELETE = 200, ID_COPY = 201, ID_ASCENDING = 210,
           ID_DESCENDING = 211, ID_TOOLBAR = 300, ID_RUN = 400, ID_ABOUT = 500;

void AddResources();

class Bar : public CMenuBar {
 public:
  using CMenuBar::DrawRaisedBorders;
  using CMenuBar::Element;
  using CMenuBar::GetClipBoxLength;
  using CMenuBar::GetItemCount;
  using CMenuBar::m_bLeftMoves;
  using CMenuBar::m_bRightMoves;
  using CMenuBar::m_dwFullStyle;
  using CMenuBar::m_hMenu;
  using CMenuBar::m_nHoverTimer;
  using CMenuBar::m_nTracked;
  using CMenuBar::m_state;
  using CMenuBar::TrackingState;
};

class Frame : public CFrameWnd {
 public:
  Bar m_wndMenuBar;
  CToolBar m_wndToolBar;
  std::vector<UINT> ran;        // commands that ran, in order
  LPARAM lastCommandParam = 0;  // lParam of the last WM_COMMAND
  HMENU hOwnMenu = nullptr;  // the frame's menu before the bar took its place
  // The menus whose popups opened (WM_INITMENUPOPUP), in order.
  std::vector<HMENU> opened;

  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The popup of a title.
  HMENU Popup(int nTitle) const { return GetSubMenu(m_wndMenuBar.m_hMenu, nTitle); }
  // A title's rectangle in screen coordinates, and its middle.
  CRect TitleRect(int nTitle);
  CPoint TitlePoint(int nTitle) { return TitleRect(nTitle).CenterPoint(); }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpcs);
  afx_msg void OnAnyCommand(UINT nID);
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  DECLARE_MESSAGE_MAP()
};

// A visible frame with the frame's own menu set, the menu bar and a toolbar docked at
// the top; it deletes itself with its window.
Frame* NewFrame(int x = 0, int y = 0, int cx = 600, int cy = 400);
// Dispatches all queued and scripted input, each message offered for translation first.
void Pump();
// Runs f when the script gets there, inside whatever loop waits then.
void Then(std::function<void()> f);
// The popup menu window on show; NULL for none.
HWND PopupWindow();

std::string S(const RECT& r);

}  // namespace menubartest
