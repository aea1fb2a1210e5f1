// Shell_NotifyIcon over the headless notification area: the record, the calls' rules,
// what the desktop is given, the callback messages of input on an icon, and
// "TaskbarCreated" when a notification area starts again.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "shell/shellapi.h"

namespace {

// Lies in the range private to a window class, so system messages in the log cannot be mistaken
// for it.
const UINT kCallback = WM_USER + 7;
using Call = backend::HeadlessBackend::TrayCall;
using backend::EventType;

// Gives each test an empty notification area and two top-level windows, of which only hwnd_ owns
// icons. The backend is shared between tests, so SetUp clears what earlier ones left instead of
// relying on their TearDown.
class ShellNotifyIcon : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    // A notification area that starts again forgets the icons earlier tests left.
    script::Headless().SetTrayPresent(true);
    script::Headless().RestartTray();
    // Delivers the restart's news before the windows exist, so it cannot be counted among the
    // messages they get later.
    script::Pump();
    script::Headless().ClearTrayCalls();
    hwnd_ = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200, 100);
    other_ = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 10, 200, 100);
    script::Pump();
    // Drops the messages that creating the windows caused.
    testwin::ClearLog();
  }
  void TearDown() override {
    testwin::SetHandler(nullptr);
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().SetTrayPresent(false);
    script::Headless().ClearTrayCalls();
  }

  NOTIFYICONDATA Data(UINT id, UINT flags, HICON icon = nullptr, const char* tip = "") {
    NOTIFYICONDATA nid;
    std::memset(&nid, 0, sizeof nid);
    nid.cbSize = sizeof nid;
    nid.hWnd = hwnd_;
    nid.uID = id;
    nid.uFlags = flags;
    // Filled in even when the flags lack NIF_MESSAGE, so a test can show that the flag decides and
    // not the field.
    nid.uCallbackMessage = kCallback;
    nid.hIcon = icon;
    // szTip holds 64 bytes, so a tip may have at most 63 before its zero; nothing here checks
    // that.
    std::strcpy(nid.szTip, tip);
    return nid;
  }
  BOOL Notify(DWORD message, UINT id, UINT flags = NIF_MESSAGE | NIF_TIP, const char* tip = "tip") {
    NOTIFYICONDATA nid = Data(id, flags, nullptr, tip);
    return Shell_NotifyIcon(message, &nid);
  }
  // The callback messages the window got, as (id, mouse message).
  std::vector<std::pair<WPARAM, LPARAM>> Callbacks() {
    std::vector<std::pair<WPARAM, LPARAM>> out;
    for (const testwin::Logged& l : testwin::Log())
      if (l.hwnd == hwnd_ && l.msg == kCallback) out.emplace_back(l.wParam, l.lParam);
    return out;
  }

  HWND hwnd_ = nullptr;
  HWND other_ = nullptr;
};

TEST_F(ShellNotifyIcon, TheRecordIsTheFirstVersionWithItsSizeChecked) {
  // Holds only if szTip is the last member and no padding follows it.
  EXPECT_EQ(sizeof(NOTIFYICONDATA), offsetof(NOTIFYICONDATA, szTip) + 64);
  NOTIFYICONDATA nid = Data(1, NIF_TIP, nullptr, "x");
  // The size has to match exactly: zero, one byte short and four bytes over are all refused.
  for (DWORD size : {0u, static_cast<DWORD>(sizeof nid - 1), static_cast<DWORD>(sizeof nid + 4)}) {
    nid.cbSize = size;
    EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &nid)) << size;
  }
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, nullptr));
  // With the size right again, the next refusal can only be due to the message, as 3 lies just
  // past NIM_ADD, NIM_MODIFY and NIM_DELETE (0 to 2).
  nid.cbSize = sizeof nid;
  EXPECT_FALSE(Shell_NotifyIcon(3, &nid));
  EXPECT_TRUE(script::Headless().TrayCalls().empty());
}

TEST_F(ShellNotifyIcon, EachCallNeedsTheIconToBeThereOrNot) {
  struct Step {
    DWORD message;
    UINT id;
    BOOL result;
  } steps[] = {
      {NIM_MODIFY, 1, FALSE}, {NIM_DELETE, 1, FALSE}, {NIM_ADD, 1, TRUE},
      {NIM_ADD, 1, FALSE},    {NIM_ADD, 2, TRUE},     {NIM_MODIFY, 1, TRUE},
      {NIM_DELETE, 1, TRUE},  {NIM_DELETE, 1, FALSE}, {NIM_MODIFY, 1, FALSE},
      {NIM_ADD, 1, TRUE},
  };
  // The steps build on one another, so their order is part of the test. Five of the ten succeed,
  // which matches the five calls expected of the desktop below.
  for (const Step& s : steps) EXPECT_EQ(Notify(s.message, s.id), s.result) << s.message << " of " << s.id;
  auto icons = script::Headless().TrayIcons();
  ASSERT_EQ(icons.size(), 2u);
  // Icon 1 was deleted and added again after icon 2, so it now comes last.
  EXPECT_EQ(icons[0].id, 2u);
  EXPECT_EQ(icons[1].id, 1u);
  // Refused calls never reach the desktop.
  EXPECT_EQ(script::Headless().TrayCalls(),
            (std::vector<Call>{{true, hwnd_, 1, "tip"}, {true, hwnd_, 2, "tip"}, {true, hwnd_, 1, "tip"},
                               {false, hwnd_, 1, ""}, {true, hwnd_, 1, "tip"}}));

  NOTIFYICONDATA gone = Data(5, NIF_TIP, nullptr, "x");
  // No window has this handle, so the record is refused although the rest of it is valid.
  gone.hWnd = reinterpret_cast<HWND>(0x7777);
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &gone));
}

TEST_F(ShellNotifyIcon, WithoutANotificationAreaNothingIsKept) {
  script::Headless().SetTrayPresent(false);
  EXPECT_FALSE(Notify(NIM_ADD, 1));
  EXPECT_FALSE(Notify(NIM_MODIFY, 1));
  script::Headless().SetTrayPresent(true);
  script::Pump();
  // Had the refused add above left an entry behind, this one would fail as a duplicate. The same
  // reasoning applies to the last add of this test.
  EXPECT_TRUE(Notify(NIM_ADD, 1));
  // An area that went away took the icon along: changing it fails and forgets it.
  script::Headless().SetTrayPresent(false);
  EXPECT_FALSE(Notify(NIM_MODIFY, 1));
  script::Headless().SetTrayPresent(true);
  script::Pump();
  EXPECT_TRUE(Notify(NIM_ADD, 1));
}

TEST_F(ShellNotifyIcon, TheDesktopGetsTheTipInUtf8AndThePictureWithItsMask) {
  // Left half transparent, right half red.
  BYTE andBits[8 * 2];
  std::vector<BYTE> xorBits(8 * 8 * 4, 0);
  for (int y = 0; y < 8; ++y) {
    // A set bit is transparent: 0xF0 is 11110000, which covers x 0 to 3 and leaves 4 to 7 opaque.
    andBits[2 * y] = 0xF0;
    andBits[2 * y + 1] = 0;
    // Pixels are stored blue, green, red, alpha, so offset 2 is red; for pixel (6, 6) that is byte
    // (6 * 8 + 6) * 4 + 2 = 218. Alpha stays 0 throughout, which leaves the mask to decide what is
    // opaque.
    for (int x = 0; x < 8; ++x) xorBits[(y * 8 + x) * 4 + 2] = 0xFF;
  }
  HICON icon = CreateIcon(nullptr, 8, 8, 1, 32, andBits, xorBits.data());
  ASSERT_NE(icon, nullptr);
  NOTIFYICONDATA nid = Data(3, NIF_ICON | NIF_TIP | NIF_MESSAGE, icon, "履歴 Quillet");
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &nid));
  auto icons = script::Headless().TrayIcons();
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].tip, script::Utf8(u8"履歴 Quillet"));
  ASSERT_EQ(icons[0].images.size(), 1u);
  const gfx::Surface& image = icons[0].images[0];
  EXPECT_EQ(image.Width(), 8);
  // This pixel is red in the colour bits as well, so 0 shows that the mask was applied.
  EXPECT_EQ(image.At(1, 1), 0u);
  EXPECT_EQ(image.At(6, 6), 0xFFFF0000u);

  // A change without NIF_TIP keeps the tip; NIF_ICON with no icon leaves an empty place.
  nid.uFlags = NIF_ICON;
  nid.hIcon = nullptr;
  // Changes the field without its flag, so a tip taken over regardless would show.
  std::strcpy(nid.szTip, "ignored");
  ASSERT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &nid));
  icons = script::Headless().TrayIcons();
  EXPECT_EQ(icons[0].tip, script::Utf8(u8"履歴 Quillet"));
  EXPECT_TRUE(icons[0].images.empty());
  DestroyIcon(icon);
}

TEST_F(ShellNotifyIcon, InputOnAnIconComesBackAsItsCallbackMessage) {
  ASSERT_TRUE(Notify(NIM_ADD, 4));
  ASSERT_TRUE(Notify(NIM_ADD, 5));
  // Icon 6 carries a callback number but not NIF_MESSAGE, so input on it must stay silent.
  NOTIFYICONDATA silent = Data(6, NIF_TIP, nullptr, "no callback");
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &silent));
  POINT at{1000, 760};
  struct Case {
    const char* name;
    std::function<void()> input;
    std::vector<std::pair<WPARAM, LPARAM>> want;
  } cases[] = {
      {"left click", [&] { script::TrayClick(hwnd_, 4, 1, at); }, {{4, WM_LBUTTONDOWN}, {4, WM_LBUTTONUP}}},
      {"right click", [&] { script::TrayClick(hwnd_, 4, 3, at); }, {{4, WM_RBUTTONDOWN}, {4, WM_RBUTTONUP}}},
      {"middle click", [&] { script::TrayClick(hwnd_, 4, 2, at); }, {{4, WM_MBUTTONDOWN}, {4, WM_MBUTTONUP}}},
      {"move", [&] { script::TrayInput(EventType::TrayMouseMove, hwnd_, 5, 0, at); }, {{5, WM_MOUSEMOVE}}},
      {"double click",
       [&] {
         // The second press pairs with the first into a double click and uses it up, so the third
         // counts as a plain press again.
         script::TrayClick(hwnd_, 4, 1, at);
         script::TrayClick(hwnd_, 4, 1, at);
         script::TrayClick(hwnd_, 4, 1, at);
       },
       {{4, WM_LBUTTONDOWN}, {4, WM_LBUTTONUP}, {4, WM_LBUTTONDBLCLK}, {4, WM_LBUTTONUP},
        {4, WM_LBUTTONDOWN}, {4, WM_LBUTTONUP}}},
      {"two clicks too slow",
       [&] {
         script::TrayClick(hwnd_, 4, 1, at);
         // One millisecond past the limit is enough to keep the two presses apart.
         script::Advance(GetDoubleClickTime() + 1);
         script::TrayClick(hwnd_, 4, 1, at);
       },
       {{4, WM_LBUTTONDOWN}, {4, WM_LBUTTONUP}, {4, WM_LBUTTONDOWN}, {4, WM_LBUTTONUP}}},
      {"two clicks far apart",
       [&] {
         script::TrayClick(hwnd_, 4, 1, at);
         // Comes at once, but 20 pixels to the side, too far to pair.
         script::TrayClick(hwnd_, 4, 1, POINT{at.x + 20, at.y});
       },
       {{4, WM_LBUTTONDOWN}, {4, WM_LBUTTONUP}, {4, WM_LBUTTONDOWN}, {4, WM_LBUTTONUP}}},
      {"clicks on two icons",
       [&] {
         // Time and place would allow a pair, but the presses belong to different icons.
         script::TrayClick(hwnd_, 4, 1, at);
         script::TrayClick(hwnd_, 5, 1, at);
       },
       {{4, WM_LBUTTONDOWN}, {4, WM_LBUTTONUP}, {5, WM_LBUTTONDOWN}, {5, WM_LBUTTONUP}}},
      {"an icon without a callback, and one not there",
       [&] {
         script::TrayClick(hwnd_, 6, 1, at);
         script::TrayClick(hwnd_, 9, 1, at);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Keeps the cases apart. The double click case ends on a plain press, which the first click of
    // the next case would otherwise turn into WM_LBUTTONDBLCLK.
    script::Advance(GetDoubleClickTime() + 1);
    script::Pump();
    testwin::ClearLog();
    c.input();
    script::Pump();
    EXPECT_EQ(Callbacks(), c.want);
  }
  POINT pos{};
  GetCursorPos(&pos);
  // Input on an icon also moves the cursor, so a window answering the callback can ask where the
  // pointer is.
  EXPECT_EQ(pos.x, at.x);
}

TEST_F(ShellNotifyIcon, ANotificationAreaStartingAgainTellsEveryTopLevelWindow) {
  // Registering the same name gives the same number, so this is the message the area sends.
  UINT taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
  ASSERT_TRUE(Notify(NIM_ADD, 1));
  script::Headless().RestartTray();
  script::Pump();
  EXPECT_EQ(testwin::Count(hwnd_, taskbarCreated), 1);
  // This window never added an icon; the news goes to it all the same.
  EXPECT_EQ(testwin::Count(other_, taskbarCreated), 1);
  EXPECT_TRUE(script::Headless().TrayIcons().empty());
  // The new area knows none of the old icons: they are added again.
  EXPECT_FALSE(Notify(NIM_MODIFY, 1));
  EXPECT_TRUE(Notify(NIM_ADD, 1));
  EXPECT_EQ(script::Headless().TrayIcons().size(), 1u);
}

TEST_F(ShellNotifyIcon, TheIconOfAWindowThatWentGoesAtTheNextInput) {
  ASSERT_TRUE(Notify(NIM_ADD, 1));
  HWND gone = hwnd_;
  DestroyWindow(gone);
  // Cleared after the window is destroyed, so the single removal expected below must come from the
  // input that follows.
  script::Headless().ClearTrayCalls();
  script::TrayInput(EventType::TrayMouseMove, gone, 1, 0, POINT{5, 5});
  script::Pump();
  EXPECT_TRUE(script::Headless().TrayIcons().empty());
  EXPECT_EQ(script::Headless().TrayCalls(), (std::vector<Call>{{false, gone, 1, ""}}));
}

TEST_F(ShellNotifyIcon, TheTipShowsOnceThePointerRestsOnTheIcon) {
  ASSERT_TRUE(Notify(NIM_ADD, 1, NIF_MESSAGE | NIF_TIP, "Quillet 履歴"));
  // Notify still puts its default text in szTip, but without NIF_TIP the icon counts as having no
  // tip.
  ASSERT_TRUE(Notify(NIM_ADD, 2, NIF_MESSAGE));
  auto tip = [] {
    HWND w = FindWindowA("NotifyIconTip", nullptr);
    // A hidden tip window counts as none, so the test does not care whether it is destroyed or
    // kept for later.
    return w && IsWindowVisible(w) ? w : nullptr;
  };
  auto move = [&](UINT id, POINT at) {
    script::TrayInput(EventType::TrayMouseMove, hwnd_, id, 0, at);
    script::Pump();
  };
  auto wait = [](DWORD ms) {
    // Moves the scripted clock, then pumps so that timers now due can fire; no real time needs to
    // pass.
    script::Advance(ms);
    script::Pump();
  };
  // The pointer has to rest for as long as the double-click time before the tip appears.
  DWORD delay = GetDoubleClickTime();
  move(1, POINT{500, 600});
  wait(delay - 10);
  // Moving again starts the wait again.
  move(1, POINT{502, 600});
  // With a delay of 500, 980 ms have now passed since the first move but only 490 since the
  // second, so no tip yet; the next 10 complete the wait.
  wait(delay - 10);
  EXPECT_EQ(tip(), nullptr);
  wait(10);
  HWND shown = tip();
  ASSERT_NE(shown, nullptr);
  char text[64] = "";
  GetWindowTextA(shown, text, sizeof text);
  EXPECT_STREQ(text, "Quillet 履歴");
  RECT r;
  GetWindowRect(shown, &r);
  // The left edge follows the latest pointer position, 502, not the 500 where the pointer first
  // came in.
  EXPECT_EQ(r.left, 502);
  EXPECT_GT(r.top, 600);

  struct Case {
    const char* name;
    std::function<void()> end;
  } ends[] = {
      {"the pointer leaves", [&] { script::TrayInput(EventType::TrayMouseLeave, hwnd_, 1, 0, POINT{0, 0}); }},
      {"a press", [&] { script::TrayInput(EventType::TrayButtonDown, hwnd_, 1, 1, POINT{502, 600}); }},
      {"the time is up", [&] { script::Advance(10 * delay); }},
  };
  // Each round brings the tip up again first, so its absence at the end is due to that round's own
  // cause.
  for (const Case& c : ends) {
    SCOPED_TRACE(c.name);
    // At the screen's bottom the tip goes above the pointer.
    move(1, POINT{502, 760});
    wait(delay);
    ASSERT_NE(tip(), nullptr);
    GetWindowRect(tip(), &r);
    EXPECT_LT(r.bottom, 760);
    c.end();
    script::Pump();
    EXPECT_EQ(tip(), nullptr);
  }
  // An icon without a tip shows none.
  move(2, POINT{502, 600});
  wait(delay);
  EXPECT_EQ(tip(), nullptr);
}

}  // namespace
