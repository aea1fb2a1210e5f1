// The MDI sample's application: texts and memos, three texts open at the start. At idle
// time it reports on stdout, one line each time something changed, the active child
// (its title in UTF-8, "-" for none), whether it is maximized or minimized, how many
// children there are, where to click — the active child's maximize button while it is
// restored, the menu bar's minimize, restore and close buttons and the child's icon
// while it is maximized — and whether the frame has a menu of its own:
//   active <title> maximized <0|1> iconic <0|1> children <n> [maxbutton <x> <y>]
//     [buttons <x> <y> <x> <y> <x> <y> icon <x> <y>] window <x> <y> framemenu <0|1>
// (window: the middle of the menu bar's window title, -1 -1 for none). Each popup that
// opens is reported with its items, " *" after a checked one and "-" for a separator:
//   popup <sys|menu> <item> | <item> | ...
// and the end of each menu loop as "closed".
#pragma once

#include "framework/WinApp.h"

class CMultiDocTemplate;

class CSampleApp : public CWinApp {
 public:
  CSampleApp();
  BOOL InitInstance() override;
  BOOL OnIdle(LONG lCount) override;

  CMultiDocTemplate* m_pTextTemplate = nullptr;
  CMultiDocTemplate* m_pMemoTemplate = nullptr;

  void ReportPopup(HMENU hMenu, BOOL bSysMenu);
  void ReportPopupsClosed();

 private:
  void Report();
  CString m_strLast;
};
