// The application's message boxes belong to the window the user is working in: the
// main window, or the dialog open over it.
#include <gtest/gtest.h>

#include "Script.h"
#include "TestWindow.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"

namespace {

// Puts up a message box twice, first over the main window alone and then with a captioned popup
// active over it, and checks which window owns the box. The scripted callback looks up the owner
// while the box is on screen, then presses Return so that the modal call can come back.
TEST(FrameworkMessageBox, TheBoxIsOwnedByTheWindowOpenOverTheMainWindow) {
  CWinApp app("Boxes");
  CWnd main;
  ASSERT_TRUE(main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            CRect(0, 0, 400, 300), nullptr, 0));
  app.m_pMainWnd = &main;
  for (bool dialogOpen : {false, true}) {
    SCOPED_TRACE(dialogOpen ? "a window open over the main window" : "the main window alone");
    HWND over = nullptr;
    if (dialogOpen) {
      over = testwin::Create(WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 200, 100, main.m_hWnd);
      SetActiveWindow(over);
    }
    HWND owner = nullptr;
    BOOL overEnabled = TRUE;
    script::Headless().ScriptRun([&] {
      owner = GetWindow(GetActiveWindow(), GW_OWNER);
      overEnabled = over != nullptr && IsWindowEnabled(over);
      script::Key(VK_RETURN);
    });
    EXPECT_EQ(AfxMessageBox("?", MB_OK), IDOK);
    EXPECT_EQ(owner, dialogOpen ? over : main.m_hWnd);
    if (dialogOpen) {
      EXPECT_FALSE(overEnabled);
      // The owner is disabled only while the box is up, so it must take input again afterwards.
      EXPECT_TRUE(IsWindowEnabled(over));
      DestroyWindow(over);
    }
  }
  // app is destroyed after main, so it must not keep this pointer.
  app.m_pMainWnd = nullptr;
  main.DestroyWindow();
  script::Headless().ClearScript();
  testwin::Reset();
}

}  // namespace
