// The program started as it starts, for the benchmarks of its own classes: the document
// template, File New and the main frame, its settings in a folder of its own that goes
// with it.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "framework/SingleDocTemplate.h"

#include "history/QuilletDoc.h"
#include "listview/QuilletView.h"
#include "res/resource.h"
#include "shell/MainFrame.h"
#include "shell/QuilletApp.h"

struct QuilletProgram {
  explicit QuilletProgram(const char* name) {
    std::string templ = std::string("/tmp/") + name + "XXXXXX";
    if (mkdtemp(templ.data()) != nullptr) dir = templ;
    ini = dir + "/Quillet.ini";
    std::free(const_cast<char*>(app.m_pszProfileName));
    app.m_pszProfileName = ::strdup(ini.c_str());
    app.AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CQuilletDoc), RUNTIME_CLASS(CMainFrame),
                                              RUNTIME_CLASS(CQuilletView)));
    app.OnFileNew();
    pFrame = static_cast<CMainFrame*>(app.m_pMainWnd);
    pView = static_cast<CQuilletView*>(pFrame->GetActiveView());
  }
  ~QuilletProgram() {
    pFrame->DestroyWindow();
    unlink(ini.c_str());
    rmdir(dir.c_str());
  }
  QuilletProgram(const QuilletProgram&) = delete;
  QuilletProgram& operator=(const QuilletProgram&) = delete;

  std::string dir = "/tmp";
  std::string ini;
  CQuilletApp app;
  CMainFrame* pFrame = nullptr;
  CQuilletView* pView = nullptr;
};
