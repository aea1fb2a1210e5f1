// The application object: a single-document program whose settings live in
// "Quillet.ini" beside the executable.
#pragma once

#include "framework/WinApp.h"

class CQuilletApp : public CWinApp {
 public:
  CQuilletApp();

  BOOL InitInstance() override;

  BOOL m_bAboutOpen;  // TRUE while the About box is shown

 protected:
  DECLARE_MESSAGE_MAP()
};
