// What a handler's exception tells the user: the framework catches it at the window
// procedure and reports it in a message box, with the exception's own text when it has
// one, else the text for what was going on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/FileException.h"
#include "framework/FrameworkIds.h"
#include "framework/MemoryException.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"

namespace {

class ReportingApp : public CWinApp {
 public:
  ReportingApp() : CWinApp("Reporting") {}
  int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT) override {
    prompts.emplace_back(lpszPrompt);
    types.push_back(nType);
    return IDOK;
  }
  std::vector<std::string> prompts;
  std::vector<UINT> types;
};

class ThrowingWnd : public CWnd {
 public:
  std::function<void()> raise;

 protected:
  afx_msg void OnFail() { raise(); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ThrowingWnd, CWnd)
  ON_COMMAND(100, OnFail)
END_MESSAGE_MAP()

TEST(FrameworkExceptionReport, AHandlersExceptionIsShownInAMessageBox) {
  ReportingApp app;
  ThrowingWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "w", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
  CString fileText;
  {
    CFileException probe(CFileException::fileNotFound, -1, "/tmp/none.qlt");
    char szText[512];
    ASSERT_TRUE(probe.GetErrorMessage(szText, sizeof szText));
    fileText = szText;
  }
  struct Case {
    const char* name;
    std::function<void()> raise;
    std::string prompt;
    UINT type;
  } cases[] = {
      {"out of memory", [] { AfxThrowMemoryException(); }, "メモリが不足しています。",
       MB_ICONEXCLAMATION | MB_SYSTEMMODAL},
      {"a file error says which file",
       [] { AfxThrowFileException(CFileException::fileNotFound, -1, "/tmp/none.qlt"); },
       static_cast<LPCTSTR>(fileText), MB_ICONSTOP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.prompts.clear();
    app.types.clear();
    wnd.raise = c.raise;
    wnd.SendMessage(WM_COMMAND, 100, 0);
    ASSERT_EQ(app.prompts.size(), 1u);
    EXPECT_EQ(app.prompts[0], c.prompt);
    EXPECT_EQ(app.types[0], c.type);
  }
  wnd.DestroyWindow();
}

}  // namespace
