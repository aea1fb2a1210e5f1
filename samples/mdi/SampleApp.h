// The MDI sample's application: texts and memos, three texts open at the start. At idle
// time it reports on stdout, one line each time something changed, the active child
// (its title in UTF-8, "-" for none), whether it is maximized or minimized, how many
// children there are, and where to click: the active child's maximize button while it
// is restored, the bar's minimize, restore and close buttons while it is maximized:
//   active <title> maximized <0|1> iconic <0|1> children <n> [maxbutton <x> <y>]
//     [buttons <x> <y> <x> <y> <x> <y>]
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

 private:
  void Report();
  CString m_strLast;
};
