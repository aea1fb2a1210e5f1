// The application object: a single-document program whose settings live in
// "Quillet.ini" beside the executable, and the journal of its history beside them.
#pragma once

#include "framework/CmdUI.h"
#include "framework/WinApp.h"

#include "../history/HistoryJournal.h"

class CCommandLineInfo;

class CQuilletApp : public CWinApp {
 public:
  CQuilletApp();

  // Opens the journal beside the settings, unless one is open already.
  BOOL InitInstance() override;
  // A normal end: the journal goes, also when the user chose not to save.
  int ExitInstance() override;

  // The first document: what the command line asks for, or, when the journal holds a
  // history that a program which did not close left unsaved, that history brought back
  // and then the file the command line names opened as any other open.
  BOOL StartHistory(CCommandLineInfo& cmdInfo);

  BOOL m_bAboutOpen;  // TRUE while the About box is shown
  CHistoryJournal m_journal;

 protected:
  void OnAppAbout();
  void OnUpdateAppAbout(CCmdUI* pCmdUI);

  DECLARE_MESSAGE_MAP()
};
