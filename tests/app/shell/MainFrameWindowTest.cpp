// The main frame's window: files dropped on it, minimizing and restoring, the list font
// and what closing writes.
#include <string>
#include <vector>

#include "FrameTest.h"
#include "PopupSpy.h"
#include "controls/CommonDialogIds.h"
#include "controls/listboxapi.h"
#include "history/QuilletDoc.h"
#include "listview/QuilletView.h"
#include "res/resource.h"
#include "shell/DroppedFiles.h"

namespace {

using frametest::FrameTest;
using frametest::Inside;
using frametest::TextOf;

// A history file of one text.
std::string HistoryFile(const std::string& text) {
  return std::string("\x14") + "Quillet version 1.00" + "\x01" + '\0' + static_cast<char>(text.size()) + text;
}

std::vector<std::string> Texts(CQuilletView* view) {
  std::vector<std::string> texts;
  for (int i = 0; i < view->GetCount(); ++i) {
    CString text;
    view->GetText(i, text);
    texts.emplace_back(text);
  }
  return texts;
}

class MainFrameWindow : public FrameTest {};

TEST_F(MainFrameWindow, OnlyASingleDroppedFileIsOpened) {
  std::string one = dir_.File("one.qlt"), two = dir_.File("two.qlt");
  apptest::WriteFile(one, HistoryFile("first"));
  apptest::WriteFile(two, HistoryFile("second"));
  struct Case {
    std::vector<std::string> files;
    bool refused;
  } cases[] = {
      {{one, two}, true},
      {{two, one, two}, true},
      {{}, true},
      {{two}, false},
  };
  Start(nullptr);
  Fill({"kept"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files.size());
    std::vector<std::string> prompts;
    if (c.refused)
      Inside([&](HWND box) {
        prompts.push_back(apptest::MessageBoxPrompt(box));
        script::Key(VK_RETURN);
      });
    // Dropped on the list: the frame is the window that takes files.
    ASSERT_TRUE(shell::DeliverDroppedFiles(View()->m_hWnd, c.files, POINT{5, 5}));
    script::Pump();
    if (c.refused) {
      EXPECT_EQ(prompts, (std::vector<std::string>{"ﾌｧｲﾙは1個だけにして下さい"}));
      EXPECT_EQ(std::string(Doc()->GetPathName()), "");
      EXPECT_EQ(Texts(View()), (std::vector<std::string>{"kept"}));
    } else {
      EXPECT_EQ(std::string(Doc()->GetPathName()), two);
      EXPECT_EQ(Texts(View()), (std::vector<std::string>{"second"}));
    }
  }
}

TEST_F(MainFrameWindow, AMinimizedWindowStaysWithinReachAndTheRestoreCommandBringsItBack) {
  Start(nullptr);
  HWND frame = Frame()->m_hWnd;
  for (int show : {SW_SHOWNORMAL, SW_MAXIMIZE}) {
    SCOPED_TRACE(show);
    Frame()->ShowWindow(show);
    Frame()->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    script::Pump();
    EXPECT_TRUE(IsIconic(frame));
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_TRUE(script::Headless().Native(frame)->visible);
    EXPECT_TRUE(script::Headless().TrayIcons().empty());

    Frame()->SendMessage(WM_COMMAND, ID_TRAY_RESTORE);
    script::Pump();
    EXPECT_FALSE(IsIconic(frame));
    EXPECT_TRUE(IsWindowVisible(frame));
    EXPECT_EQ(GetForegroundWindow(), frame);
  }
}

using TrayItem = apptest::PopupItem;

class MainFrameTray : public FrameTest {
 protected:
  void TearDown() override {
    spy_.HookWindow(static_cast<HWND>(nullptr));
    FrameTest::TearDown();
    script::Headless().SetTrayPresent(false);
    script::Headless().ClearTrayCalls();
  }
  void StartWithTray() {
    script::Headless().SetTrayPresent(true);
    Start(nullptr);
    script::Pump();
    frame_ = Frame()->m_hWnd;
    spy_.HookWindow(frame_);
  }
  void RightClickIcon() { script::TrayClick(frame_, IDR_TRAYMENU, 3, at_); }
  void DoubleClickIcon() {
    script::Advance(GetDoubleClickTime() + 1);
    script::TrayClick(frame_, IDR_TRAYMENU, 1, at_);
    script::TrayClick(frame_, IDR_TRAYMENU, 1, at_);
  }
  void Minimize() {
    Frame()->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
    script::Pump();
  }
  bool Hidden() { return !IsWindowVisible(frame_) && !script::Headless().Native(frame_)->visible; }

  HWND frame_ = nullptr;
  POINT at_{900, 700};
  apptest::PopupSpy spy_;
};

TEST_F(MainFrameTray, AMinimizedWindowLivesInTheNotificationAreaUntilItsIconBringsItBack) {
  StartWithTray();
  RECT before;
  GetWindowRect(frame_, &before);
  EXPECT_TRUE(script::Headless().TrayIcons().empty());
  Minimize();
  EXPECT_TRUE(Hidden());
  auto icons = script::Headless().TrayIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].hwnd, frame_);
  EXPECT_EQ(icons[0].id, static_cast<UINT>(IDR_TRAYMENU));
  EXPECT_EQ(icons[0].tip, "Quillet");
  // Every size of icon 128, for the desktop to choose from.
  std::vector<int> sizes;
  for (const gfx::Surface& image : icons[0].images) sizes.push_back(image.Width() * 1000 + image.Height());
  EXPECT_EQ(sizes, (std::vector<int>{16016, 32032}));

  // The notification area starts again: the icon is back with its tip.
  script::Headless().RestartTray();
  script::Pump();
  icons = script::Headless().TrayIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].tip, "Quillet");
  EXPECT_TRUE(Hidden());

  DoubleClickIcon();
  script::Pump();
  EXPECT_FALSE(IsIconic(frame_));
  EXPECT_TRUE(IsWindowVisible(frame_));
  EXPECT_EQ(GetForegroundWindow(), frame_);
  RECT after;
  GetWindowRect(frame_, &after);
  EXPECT_TRUE(EqualRect(&before, &after));
  EXPECT_TRUE(script::Headless().TrayIcons().empty());

  // The menu's first item restores the window as well.
  Minimize();
  ASSERT_TRUE(Hidden());
  RightClickIcon();
  script::Key('R', "r");
  script::Pump();
  EXPECT_FALSE(IsIconic(frame_));
  EXPECT_TRUE(IsWindowVisible(frame_));
  EXPECT_TRUE(script::Headless().TrayIcons().empty());
  EXPECT_EQ(spy_.firstIsDefault, (std::vector<bool>{true}));
}

TEST_F(MainFrameTray, TheMenuShowsTheMonitoringStateAndNoSecondAboutBox) {
  StartWithTray();
  Minimize();
  const std::vector<TrayItem> monitoring = {{ID_TRAY_RESTORE, false, false},
                                            {ID_EDIT_STOP_MONITOR, false, false},
                                            {0, false, false},
                                            {ID_APP_ABOUT, false, false},
                                            {ID_APP_EXIT, false, false}};
  RightClickIcon();
  script::Key(VK_ESCAPE);
  script::Pump();
  // The menu's monitoring item stops the monitoring; its check mark says so next time.
  RightClickIcon();
  script::Key('C', "c");
  script::Pump();
  RightClickIcon();
  script::Key(VK_ESCAPE);
  script::Pump();
  ASSERT_EQ(spy_.popups.size(), 3u);
  EXPECT_EQ(spy_.popups[0], monitoring);
  EXPECT_EQ(spy_.popups[1], monitoring);
  std::vector<TrayItem> stopped = monitoring;
  stopped[1].checked = true;
  EXPECT_EQ(spy_.popups[2], stopped);
  EXPECT_TRUE(Hidden());

  // While the About box is up, its item is disabled.
  std::string caption;
  Inside([&](HWND box) { caption = TextOf(box); });
  RightClickIcon();
  script::Key(VK_ESCAPE);
  script::Key(VK_ESCAPE);
  Frame()->PostMessage(WM_COMMAND, ID_APP_ABOUT);
  script::Pump();
  EXPECT_NE(caption, "");
  ASSERT_EQ(spy_.popups.size(), 4u);
  std::vector<TrayItem> aboutOpen = stopped;
  aboutOpen[3].grayed = true;
  EXPECT_EQ(spy_.popups[3], aboutOpen);
}

TEST_F(MainFrameWindow, WithoutAWindowManagerTheMinimizedFrameIsACaptionBarThatADoubleClickRestores) {
  Start(nullptr);
  HWND frame = Frame()->m_hWnd;
  RECT normal;
  GetWindowRect(frame, &normal);
  Frame()->SendMessage(WM_SYSCOMMAND, SC_MINIMIZE);
  script::Pump();
  RECT bar;
  GetWindowRect(frame, &bar);
  SIZE screen = script::Headless().ScreenSize();
  EXPECT_EQ(bar.left, 0);
  EXPECT_EQ(bar.bottom, screen.cy);
  EXPECT_EQ(bar.right - bar.left, GetSystemMetrics(SM_CXMINIMIZED));
  EXPECT_TRUE(script::Headless().Native(frame)->visible);
  // The two clicks come from the display at once, as on X11, through the frame's own
  // dragging of its caption.
  POINT caption{bar.left + 70, (bar.top + bar.bottom) / 2};
  ASSERT_EQ(SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(caption.x, caption.y)), HTCAPTION);
  for (int i = 0; i < 4; ++i) {
    backend::Event ev;
    ev.type = i % 2 == 0 ? backend::EventType::ButtonDown : backend::EventType::ButtonUp;
    ev.button = 1;
    ev.pt = caption;
    ev.time = script::Headless().Now() + static_cast<DWORD>(40 * i);
    script::Headless().Inject(ev);
  }
  script::Pump();
  EXPECT_FALSE(IsIconic(frame));
  RECT back;
  GetWindowRect(frame, &back);
  EXPECT_EQ(back.left, normal.left);
  EXPECT_EQ(back.bottom, normal.bottom);
}

TEST_F(MainFrameWindow, TheFontCommandSetsTheListFontAndClosingWritesItInWholePoints) {
  Start(nullptr);
  EXPECT_EQ(Frame()->m_nFontSize, 0);
  Fill({"one", "two"});
  HFONT before = reinterpret_cast<HFONT>(View()->SendMessage(WM_GETFONT));
  EXPECT_EQ(before, static_cast<HFONT>(Frame()->m_font.m_hObject));
  int itemHeight = static_cast<int>(View()->SendMessage(LB_GETITEMHEIGHT, 0));

  // Cancelled: nothing changes.
  std::string face;
  Inside([&](HWND d) {
    face = TextOf(GetDlgItem(d, edt1));
    frametest::ClickOn(GetDlgItem(d, IDCANCEL));
  });
  Frame()->SendMessage(WM_COMMAND, ID_VIEW_FONT);
  script::Pump();
  EXPECT_EQ(face, "system");
  EXPECT_EQ(reinterpret_cast<HFONT>(View()->SendMessage(WM_GETFONT)), before);
  EXPECT_FALSE(Doc()->IsModified());

  Inside([&](HWND d) {
    frametest::Retype(GetDlgItem(d, edt1), script::Utf8(u8"ＭＳ ゴシック"));
    frametest::Retype(GetDlgItem(d, edt3), "10.5");
    script::Key(VK_RETURN);
  });
  Frame()->SendMessage(WM_COMMAND, ID_VIEW_FONT);
  script::Pump();
  EXPECT_EQ(Frame()->m_nFontSize, 105);
  LOGFONT lf{};
  ASSERT_TRUE(Frame()->m_font.GetObject(sizeof lf, &lf));
  EXPECT_STREQ(lf.lfFaceName, "ＭＳ ゴシック");
  EXPECT_EQ(reinterpret_cast<HFONT>(View()->SendMessage(WM_GETFONT)), static_cast<HFONT>(Frame()->m_font.m_hObject));
  // The list lays its items out for the new font, its texts as they were; a change of
  // the list marks the history modified.
  EXPECT_NE(static_cast<int>(View()->SendMessage(LB_GETITEMHEIGHT, 0)), itemHeight);
  EXPECT_EQ(Texts(View()), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(View()->SendMessage(LB_GETCOUNT), 2);
  EXPECT_TRUE(Doc()->IsModified());
  EXPECT_EQ(Ini().find("Font"), std::string::npos);

  Inside([](HWND box) { frametest::ClickOn(GetDlgItem(box, IDNO)); });
  Frame()->SendMessage(WM_CLOSE);
  Quit();
  ASSERT_EQ(app_->m_pMainWnd, nullptr);
  EXPECT_NE(Ini().find("[Format]\nFontFace=ＭＳ ゴシック\nFontSize=10\n"), std::string::npos) << Ini();

  Restart();
  EXPECT_EQ(Frame()->m_nFontSize, 100);
  ASSERT_TRUE(Frame()->m_font.GetObject(sizeof lf, &lf));
  EXPECT_STREQ(lf.lfFaceName, "ＭＳ ゴシック");
  EXPECT_EQ(reinterpret_cast<HFONT>(View()->SendMessage(WM_GETFONT)), static_cast<HFONT>(Frame()->m_font.m_hObject));
}

}  // namespace

namespace {

class MainFramePlacement : public frametest::FrameTest {};

TEST_F(MainFramePlacement, TheFirstActivationOpensTheFrameAsItWasClosed) {
  struct Case {
    const char* ini;
    bool zoomed, iconic;
    RECT normal;
  } cases[] = {
      {"[General]\nAppWindow=200,150\nAppWindowSize=640,480\n", false, false, {200, 150, 840, 630}},
      {"[General]\nAppWindow=20,30\nAppWindowSize=640,480\nMaximizeApp=1\n", true, false, {20, 30, 660, 510}},
      {"[General]\nAppWindow=20,30\nAppWindowSize=640,480\nMinimizeApp=1\n", false, true, {20, 30, 660, 510}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    Start(c.ini);
    EXPECT_EQ(Frame()->IsZoomed() != FALSE, c.zoomed);
    EXPECT_EQ(Frame()->IsIconic() != FALSE, c.iconic);
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    Frame()->GetWindowPlacement(&wp);
    EXPECT_EQ(CRect(wp.rcNormalPosition), CRect(c.normal));
    // Closed again, it writes what it opened with.
    Frame()->SendMessage(WM_CLOSE);
    script::Pump();
    std::string ini = Ini();
    EXPECT_NE(ini.find("AppWindowSize=640,480\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find(c.zoomed ? "MaximizeApp=1\n" : "MaximizeApp=0\n"), std::string::npos) << ini;
    Quit();
    g_bFirstActivation = TRUE;
    app_ = std::make_unique<frametest::TestApp>(IniPath());
  }
}

}  // namespace

namespace {

class MainFrameBars : public frametest::FrameTest {};

TEST_F(MainFrameBars, ABarHiddenWhenTheFrameClosedIsHiddenAtTheNextStart) {
  Start("[General]\nAppWindow=20,30\nAppWindowSize=640,480\n");
  ASSERT_TRUE(Frame()->m_wndToolBar.IsWindowVisible());
  Frame()->ShowControlBar(&Frame()->m_wndToolBar, FALSE, FALSE);
  Frame()->SendMessage(WM_CLOSE);
  script::Pump();
  Quit();
  g_bFirstActivation = TRUE;
  app_ = std::make_unique<frametest::TestApp>(IniPath());
  Start(nullptr);
  EXPECT_FALSE(Frame()->m_wndToolBar.IsWindowVisible());
}

}  // namespace
