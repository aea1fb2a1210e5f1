// The application object: a single-document program whose settings live in
// "Quillet.ini" beside the executable.
#pragma once

#include "framework/CmdUI.h"
#include "framework/WinApp.h"

class CQuilletApp : public CWinApp {
 public:
  CQuilletApp();

  BOOL InitInstance() override;

  BOOL m_bAboutOpen;  // TRUE while the About box is shown

 protected:
  void OnAppAbout();
  void OnUpdateAppAbout(CCmdUI* pCmdUI);

  DECLARE_MESSAGE_MAP()
};
