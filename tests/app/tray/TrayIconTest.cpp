// The tray icon on the headless notification area: when it adds, changes and removes
// its icon, the tip it shows, its coming back after the area starts again, and what a
// click on it does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "AppTest.h"
#include "PopupSpy.h"
#include "TestWindow.h"
#include "framework/ModuleChain.h"
#include "res/resource.h"
#include "tray/TrayIcon.h"

namespace {

using Call = backend::HeadlessBackend::TrayCall;
using backend::EventType;

class TrayIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    script::Headless().SetTrayPresent(true);
    script::Headless().RestartTray();
    std::free(const_cast<char*>(app_.m_pszAppName));
    app_.m_pszAppName = ::strdup("Quillet");
    hwnd_ = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200);
    script::Pump();
    script::Headless().ClearTrayCalls();
    testwin::ClearLog();
  }
  void TearDown() override {
    spy_.HookWindow(static_cast<HWND>(nullptr));
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().SetTrayPresent(false);
    script::Headless().ClearTrayCalls();
    script::Headless().ClearScript();
  }

  std::vector<Call> Calls() { return script::Headless().TrayCalls(); }
  std::vector<UINT> Commands() {
    std::vector<UINT> ids;
    for (const testwin::Logged& l : testwin::Log())
      if (l.hwnd == hwnd_ && l.msg == WM_COMMAND) ids.push_back(LOWORD(l.wParam));
    return ids;
  }

  apptest::TestApp app_;
  HWND hwnd_ = nullptr;
  apptest::PopupSpy spy_;
};

TEST_F(TrayIconTest, ConstructionAndCreateSetTheRecordButShowNothing) {
  CTrayIcon tray(IDR_TRAYMENU);
  EXPECT_EQ(tray.m_nid.cbSize, sizeof(NOTIFYICONDATA));
  EXPECT_EQ(tray.m_nid.uID, static_cast<UINT>(IDR_TRAYMENU));
  EXPECT_EQ(tray.m_nid.hWnd, nullptr);
  EXPECT_EQ(tray.m_nid.hIcon, nullptr);
  // No string has the menu's id.
  EXPECT_STREQ(tray.m_nid.szTip, "");
  tray.Create(CWnd::FromHandle(hwnd_), WM_USER);
  EXPECT_EQ(tray.m_nid.hWnd, hwnd_);
  EXPECT_EQ(tray.m_nid.uCallbackMessage, static_cast<UINT>(WM_USER));
  EXPECT_TRUE(Calls().empty());

  // Loaded by the id it was made with, the tip is the long string 128 cut to 63 bytes.
  CTrayIcon titled(IDR_MAINFRAME);
  EXPECT_EQ(std::strlen(titled.m_nid.szTip), 63u);
  EXPECT_EQ(std::string(titled.m_nid.szTip).rfind("Quillet\n", 0), 0u);
}

TEST_F(TrayIconTest, TheFirstIconIsAddedTheNextChangedAndNoIconRemovesIt) {
  CTrayIcon tray(IDR_TRAYMENU);
  tray.Create(CWnd::FromHandle(hwnd_), WM_USER);
  EXPECT_TRUE(tray.SetIcon(0U));
  EXPECT_TRUE(Calls().empty());

  // A second add of the same icon would fail: both succeed only as add, then change.
  EXPECT_TRUE(tray.SetIcon(IDR_MAINFRAME));
  EXPECT_NE(tray.m_nid.hIcon, nullptr);
  EXPECT_TRUE(tray.SetIcon(IDR_MAINFRAME));
  EXPECT_EQ(script::Headless().TrayIcons().size(), 1u);
  // The tip is the application's name, not the string 128 loaded first.
  EXPECT_STREQ(tray.m_nid.szTip, "Quillet");
  EXPECT_EQ(tray.m_nid.uFlags, static_cast<UINT>(NIF_ICON | NIF_TIP | NIF_MESSAGE));

  EXPECT_TRUE(tray.SetIcon(0U));
  EXPECT_EQ(tray.m_nid.hIcon, nullptr);
  EXPECT_TRUE(script::Headless().TrayIcons().empty());
  EXPECT_EQ(Calls(), (std::vector<Call>{{true, hwnd_, IDR_TRAYMENU, "Quillet"},
                                        {true, hwnd_, IDR_TRAYMENU, "Quillet"},
                                        {false, hwnd_, IDR_TRAYMENU, ""}}));
}

TEST_F(TrayIconTest, AFailedCallLeavesNoIconAndTheNextOneAddsAgain) {
  CTrayIcon tray(IDR_TRAYMENU);
  tray.Create(CWnd::FromHandle(hwnd_), WM_USER);
  script::Headless().SetTrayPresent(false);
  EXPECT_FALSE(tray.SetIcon(IDR_MAINFRAME));
  EXPECT_EQ(tray.m_nid.hIcon, nullptr);
  // With no icon shown there is nothing to remove.
  script::Headless().ClearTrayCalls();
  EXPECT_TRUE(tray.SetIcon(0U));
  EXPECT_TRUE(Calls().empty());
  script::Headless().SetTrayPresent(true);
  script::Pump();
  EXPECT_TRUE(tray.SetIcon(IDR_MAINFRAME));
  EXPECT_EQ(script::Headless().TrayIcons().size(), 1u);
}

TEST_F(TrayIconTest, TheTipKeepsAtMost63BytesAndNoHalfCharacter) {
  CTrayIcon tray(IDR_TRAYMENU);
  tray.Create(CWnd::FromHandle(hwnd_), WM_USER);
  HICON icon = LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
  std::string kana;
  for (int i = 0; i < 40; ++i) kana += "あ";
  struct Case {
    std::string tip;
    size_t kept;
  } cases[] = {
      {std::string(70, 'x'), 63},
      {kana, 62},
      {"a" + kana, 63},
      {"ab" + kana, 62},
      {"短い", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tip);
    ASSERT_TRUE(tray.SetIcon(icon, c.tip.c_str()));
    EXPECT_EQ(std::string(tray.m_nid.szTip), c.tip.substr(0, c.kept));
  }
  // No tip given keeps the one there.
  ASSERT_TRUE(tray.SetIcon(icon, nullptr));
  EXPECT_STREQ(tray.m_nid.szTip, "短い");
  EXPECT_EQ(script::Headless().TrayIcons().at(0).tip, script::Utf8(u8"短い"));
}

TEST_F(TrayIconTest, ANotificationAreaStartingAgainGetsTheShownIconBackWithItsTip) {
  HWND child = testwin::Create(WS_CHILD | WS_VISIBLE, 5, 5, 50, 20, hwnd_, 7);
  struct Case {
    const char* name;
    HWND notify;
  } cases[] = {{"the top-level window", hwnd_}, {"a child, heard through its top-level parent", child}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CTrayIcon tray(IDR_TRAYMENU);
    tray.Create(CWnd::FromHandle(c.notify), WM_USER);
    script::Headless().RestartTray();
    script::Pump();
    EXPECT_TRUE(script::Headless().TrayIcons().empty());

    HICON icon = LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_MAINFRAME));
    ASSERT_TRUE(tray.SetIcon(icon, "履歴"));
    script::Headless().RestartTray();
    script::Pump();
    auto icons = script::Headless().TrayIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].hwnd, c.notify);
    EXPECT_EQ(icons[0].tip, script::Utf8(u8"履歴"));
    EXPECT_EQ(tray.m_nid.hIcon, icon);
    // Shown again, it is changed next, not added.
    EXPECT_TRUE(tray.SetIcon(icon, "next"));
  }
}

TEST_F(TrayIconTest, ARightReleaseOpensTheMenuAndADoubleClickRunsItsFirstCommand) {
  CTrayIcon tray(IDR_TRAYMENU);
  tray.Create(CWnd::FromHandle(hwnd_), WM_USER);
  spy_.HookWindow(hwnd_);
  ASSERT_TRUE(tray.SetIcon(IDR_MAINFRAME));
  POINT at{500, 300};

  // The tip that the resting pointer brought goes with the press.
  script::TrayInput(EventType::TrayMouseMove, hwnd_, IDR_TRAYMENU, 0, at);
  script::Advance(GetDoubleClickTime());
  script::Pump();
  HWND tip = FindWindowA("NotifyIconTip", nullptr);
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(IsWindowVisible(tip));
  RECT menuRect{};
  script::TrayClick(hwnd_, IDR_TRAYMENU, 3, at);
  script::Headless().ScriptRun([&] { EXPECT_FALSE(IsWindowVisible(tip)); });
  script::Headless().ScriptRun([&] { GetWindowRect(FindWindowA("#32768", nullptr), &menuRect); });
  script::Key(VK_ESCAPE);
  script::Pump();
  ASSERT_EQ(spy_.popups.size(), 1u);
  EXPECT_EQ(spy_.Ids(0), (std::vector<UINT>{ID_TRAY_RESTORE, ID_EDIT_STOP_MONITOR, 0, ID_APP_ABOUT, ID_APP_EXIT}));
  EXPECT_EQ(spy_.firstIsDefault, (std::vector<bool>{true}));
  EXPECT_EQ(menuRect.left, at.x);
  EXPECT_EQ(menuRect.top, at.y);
  EXPECT_EQ(GetForegroundWindow(), hwnd_);
  EXPECT_TRUE(Commands().empty());

  // A single click, a middle click and a left release alone do nothing.
  script::Advance(GetDoubleClickTime() + 1);
  script::TrayClick(hwnd_, IDR_TRAYMENU, 1, at);
  script::TrayClick(hwnd_, IDR_TRAYMENU, 2, at);
  script::Pump();
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(spy_.popups.size(), 1u);

  script::Advance(GetDoubleClickTime() + 1);
  script::TrayClick(hwnd_, IDR_TRAYMENU, 1, at);
  script::TrayClick(hwnd_, IDR_TRAYMENU, 1, at);
  script::Pump();
  EXPECT_EQ(Commands(), (std::vector<UINT>{ID_TRAY_RESTORE}));
  EXPECT_EQ(spy_.popups.size(), 1u);

  // What the hook hands over is answered: TRUE only for the two messages of this icon.
  struct Case {
    WPARAM id;
    LPARAM event;
    LRESULT handled;
  } cases[] = {
      {IDR_TRAYMENU, WM_LBUTTONDBLCLK, TRUE}, {IDR_TRAYMENU + 1, WM_LBUTTONDBLCLK, FALSE},
      {IDR_TRAYMENU, WM_LBUTTONDOWN, FALSE},  {IDR_TRAYMENU, WM_LBUTTONUP, FALSE},
      {IDR_TRAYMENU, WM_MOUSEMOVE, FALSE},    {IDR_TRAYMENU, WM_RBUTTONDOWN, FALSE},
  };
  for (const Case& c : cases) EXPECT_EQ(tray.HandleNotification(c.id, c.event), c.handled) << c.event;

  // An icon whose id names no menu handles nothing.
  CTrayIcon nomenu(IDR_MAINFRAME + 50);
  nomenu.Create(CWnd::FromHandle(hwnd_), WM_USER + 1);
  EXPECT_EQ(nomenu.HandleNotification(IDR_MAINFRAME + 50, WM_LBUTTONDBLCLK), FALSE);
}

TEST_F(TrayIconTest, DestroyingTheObjectRemovesAShownIcon) {
  {
    CTrayIcon tray(IDR_TRAYMENU);
    tray.Create(CWnd::FromHandle(hwnd_), WM_USER);
    ASSERT_TRUE(tray.SetIcon(IDR_MAINFRAME));
  }
  EXPECT_TRUE(script::Headless().TrayIcons().empty());
  // The hooks went with it: the window's messages no longer reach it.
  script::TrayClick(hwnd_, IDR_TRAYMENU, 1, POINT{5, 5});
  script::Pump();
  EXPECT_TRUE(Commands().empty());
}

}  // namespace
