// A frame's placement kept in section "General": written when the frame gets WM_CLOSE
// and handed back once, with the show command the stored state asks for.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "Script.h"
#include "TestWindow.h"
#include "framework/FrameWnd.h"
#include "framework/WinApp.h"
#include "vantle.h"

namespace {

class FrameStateSaver : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/framestateXXXXXX";
    dir_ = mkdtemp(tmpl);
    ini_ = dir_ + "/Quillet.ini";
    std::free(const_cast<char*>(app_.m_pszProfileName));
    app_.m_pszProfileName = ::strdup(ini_.c_str());
  }
  void TearDown() override {
    if (frame_ && frame_->GetSafeHwnd()) frame_->DestroyWindow();
    unlink(ini_.c_str());
    rmdir(dir_.c_str());
    script::Headless().ClearScript();
    testwin::Reset();
  }
  // A frame with a saver on it, as the program's frame has.
  void NewFrame() {
    frame_ = new CFrameWnd;  // deletes itself with its window
    ASSERT_TRUE(frame_->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(30, 40, 330, 240)));
    saver_.m_bFirstLoad = TRUE;
    saver_.Install(frame_);
  }
  void DestroyFrame() {
    frame_->DestroyWindow();
    frame_ = nullptr;
  }
  void WriteIni(const std::string& general) { std::ofstream(ini_) << "[General]\n" << general; }
  std::string Ini() const {
    std::ifstream in(ini_);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Asks the saver as the program's first activation does, with SW_SHOWNORMAL.
  BOOL Load(WINDOWPLACEMENT& wp, int& show) {
    std::memset(&wp, 0x5A, sizeof wp);
    show = SW_SHOWNORMAL;
    return saver_.LoadFrameState(wp, show);
  }

  CWinApp app_{"States"};
  std::string dir_, ini_;
  CFrameWnd* frame_ = nullptr;
  CFrameStateSaver saver_;
};

TEST_F(FrameStateSaver, WritesItsKeysInOrderBeforeTheFrameSeesTheClose) {
  NewFrame();
  frame_->ShowWindow(SW_SHOWNORMAL);
  frame_->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  frame_->ShowWindow(SW_MAXIMIZE);
  frame_->ShowWindow(SW_MINIMIZE);
  frame_->SendMessage(WM_CLOSE);
  // The frame's bar layout follows, in sections named after the profile.
  EXPECT_EQ(Ini(),
            "[General]\nAppWindow=30,40\nAppWindowSize=300,200\nMaximizeApp=1\nMinimizeApp=1\nHideApp=0\n"
            "TopMostApp=1\n[" + ini_ + "-Summary]\nBars=0\nScreenCX=" + std::to_string(GetSystemMetrics(SM_CXSCREEN)) +
                "\nScreenCY=" + std::to_string(GetSystemMetrics(SM_CYSCREEN)) + "\n");
  frame_ = nullptr;  // gone with its window
}

TEST_F(FrameStateSaver, NothingStoredLeavesTheArgumentsAlone) {
  for (const char* ini : {"", "AppWindow=0,0\nAppWindowSize=10,10\nMaximizeApp=1\nTopMostApp=1\n"}) {
    SCOPED_TRACE(ini);
    WriteIni(ini);
    NewFrame();
    WINDOWPLACEMENT wp, untouched;
    int show;
    EXPECT_FALSE(Load(wp, show));
    std::memset(&untouched, 0x5A, sizeof untouched);
    EXPECT_EQ(std::memcmp(&wp, &untouched, sizeof wp), 0);
    EXPECT_EQ(show, SW_SHOWNORMAL);
    EXPECT_FALSE(frame_->GetExStyle() & WS_EX_TOPMOST);
    DestroyFrame();
  }
}

TEST_F(FrameStateSaver, StoredStatesGiveTheirShowCommandsAndPlacements) {
  struct Case {
    const char* ini;
    BOOL stored;
    int show;
    UINT flags;
    RECT normal;
  } cases[] = {
      {"AppWindow=200,150\nAppWindowSize=640,480\n", TRUE, SW_SHOWNORMAL, 0, {200, 150, 840, 630}},
      {"AppWindow=200,150\n", TRUE, SW_SHOWNORMAL, 0, {200, 150, 700, 550}},  // the default size
      {"AppWindow=0, 0\n", TRUE, SW_SHOWNORMAL, 0, {0, 0, 500, 400}},  // not the text "0,0"
      {"AppWindow=abc\nAppWindowSize=x,y\n", TRUE, SW_SHOWNORMAL, 0, {0, 0, 500, 400}},  // unreadable: defaults
      // Off the screen altogether: back onto it, keeping the size.
      {"AppWindow=3000,-900\nAppWindowSize=640,480\n", TRUE, SW_SHOWNORMAL, 0, {384, 0, 1024, 480}},
      {"AppWindow=-700,300\nAppWindowSize=640,480\n", TRUE, SW_SHOWNORMAL, 0, {0, 288, 640, 768}},
      {"AppWindow=-600,300\nAppWindowSize=640,480\n", TRUE, SW_SHOWNORMAL, 0, {-600, 300, 40, 780}},  // partly on
      {"AppWindow=5,6\nMaximizeApp=1\n", TRUE, SW_SHOWMAXIMIZED, 0, {5, 6, 505, 406}},
      {"AppWindow=5,6\nMaximizeApp=1\nMinimizeApp=1\n", TRUE, SW_SHOWMINIMIZED, WPF_RESTORETOMAXIMIZED,
       {5, 6, 505, 406}},
      {"AppWindow=5,6\nMinimizeApp=1\n", TRUE, SW_SHOWMINIMIZED, 0, {5, 6, 505, 406}},
      {"AppWindow=5,6\nHideApp=1\nMaximizeApp=1\n", TRUE, SW_HIDE, WPF_RESTORETOMAXIMIZED, {5, 6, 505, 406}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    WriteIni(c.ini);
    NewFrame();
    WINDOWPLACEMENT wp;
    int show;
    ASSERT_EQ(Load(wp, show), c.stored);
    EXPECT_EQ(show, c.show);
    EXPECT_EQ(wp.length, sizeof(WINDOWPLACEMENT));
    EXPECT_EQ(wp.showCmd, static_cast<UINT>(c.show));
    EXPECT_EQ(wp.flags, c.flags);
    EXPECT_EQ(wp.ptMinPosition.x, 0);
    EXPECT_EQ(wp.ptMaxPosition.x, -GetSystemMetrics(SM_CXBORDER));
    EXPECT_EQ(wp.ptMaxPosition.y, -GetSystemMetrics(SM_CYBORDER));
    EXPECT_EQ(CRect(wp.rcNormalPosition), CRect(c.normal));
    // A second call does nothing.
    WINDOWPLACEMENT again;
    int showAgain;
    EXPECT_FALSE(Load(again, showAgain));
    EXPECT_EQ(showAgain, SW_SHOWNORMAL);
    DestroyFrame();
  }
}

TEST_F(FrameStateSaver, AHiddenFrameIsShownMinimizedFirstAndAPendingMaximizeTakesTheShow) {
  WriteIni("AppWindow=5,6\nHideApp=1\nTopMostApp=1\n");
  NewFrame();
  WINDOWPLACEMENT wp;
  int show;
  ASSERT_TRUE(Load(wp, show));
  EXPECT_EQ(show, SW_HIDE);
  EXPECT_TRUE(frame_->IsIconic());
  EXPECT_TRUE(frame_->GetExStyle() & WS_EX_TOPMOST);
  frame_->SetWindowPlacement(&wp);
  frame_->ShowWindow(show);
  EXPECT_FALSE(frame_->IsWindowVisible());
  DestroyFrame();

  // Maximized as well: the first showing, the minimized one, maximizes it on the way,
  // so restoring the hidden frame later brings it back maximized.
  WriteIni("AppWindow=5,6\nHideApp=1\nMaximizeApp=1\n");
  NewFrame();
  ASSERT_TRUE(Load(wp, show));
  EXPECT_EQ(show, SW_HIDE);
  EXPECT_TRUE(frame_->IsIconic());
  EXPECT_FALSE(saver_.m_bMaximizeOnShow);
  frame_->SetWindowPlacement(&wp);
  frame_->ShowWindow(show);
  EXPECT_FALSE(frame_->IsWindowVisible());
  frame_->ShowWindow(SW_RESTORE);
  EXPECT_TRUE(frame_->IsZoomed());
}

}  // namespace
