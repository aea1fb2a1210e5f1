/*
 * Checks how messages reach a thread and its windows: sent, posted and quit messages, timers,
 * painting and update regions, and the broadcasts after a colour or setting change. Tests make
 * windows through testwin, feed input by API calls or through the headless backend, then pull
 * messages themselves or let script::Pump do it. The handler, the message log and the backend are
 * shared state, so the fixture resets before and after a test. Time moves by AdvanceClock, so the
 * timer tests do not sleep.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "Script.h"
#include "TestWindow.h"

class UserMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    // The queue belongs to the thread, and all tests run on the same one. A message left by one
    // test would be the first thing the next one reads.
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
  }
  void TearDown() override {
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
  }
};

TEST_F(UserMessages, SendMessageFromAnotherThreadRunsOnTheOwnerAndReturnsItsResult) {
  HWND w = testwin::Create(WS_POPUP, 0, 0, 10, 10);
  DWORD owner = GetCurrentThreadId();
  // Zero is no valid thread id, so a handler that never ran fails the last check.
  std::atomic<DWORD> ranOn{0};
  testwin::SetHandler([&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT* r) {
    // What is stored in *r must come back as the sender's return value: 21 * 2 = 42.
    if (m == WM_USER + 1) {
      ranOn = GetCurrentThreadId();
      *r = static_cast<LRESULT>(wp * 2);
      return true;
    }
    return false;
  });
  std::atomic<LRESULT> result{0};
  // SendMessageA blocks until the owner has answered, so the result is stored before WM_USER + 2
  // is posted. When the loop sees that message, the value is complete.
  std::thread sender([&] {
    result = SendMessageA(w, WM_USER + 1, 21, 0);
    PostMessageA(w, WM_USER + 2, 0, 0);
  });
  MSG m;
  // The sent message is handled inside GetMessage; the posted one ends the loop.
  while (GetMessageA(&m, nullptr, 0, 0)) {
    DispatchMessageA(&m);
    if (m.message == WM_USER + 2) break;
  }
  // Joining before the loop would deadlock: the sender waits for this thread to pump.
  sender.join();
  EXPECT_EQ(result.load(), 42);
  EXPECT_EQ(ranOn.load(), owner);
}

TEST_F(UserMessages, PeekMessageHonoursRangesAndNoRemove) {
  HWND w = testwin::Create(WS_POPUP, 0, 0, 10, 10);
  PostMessageA(w, WM_USER + 5, 1, 0);
  PostMessageA(w, WM_USER + 1, 2, 0);
  MSG m;
  // The filter must skip the older WM_USER + 5, which lies outside the range, and find the message
  // posted after it.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER, WM_USER + 2, PM_NOREMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));
  // PM_NOREMOVE left the message queued, so it is found again. Now it is taken out, and the same
  // range is empty on the next call.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER, WM_USER + 2, PM_REMOVE));
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_USER, WM_USER + 2, PM_REMOVE));
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 5));
  EXPECT_EQ(m.wParam, 1u);
  PostQuitMessage(3);
  // On WM_QUIT GetMessageA returns 0 but still fills the record, with the exit code in wParam.
  EXPECT_FALSE(GetMessageA(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 3u);
}

TEST_F(UserMessages, TimersFollowTheClockAndComeOnlyWhenNothingElseWaits) {
  backend::HeadlessBackend& h = script::Headless();
  HWND w = testwin::Create(WS_POPUP, 0, 0, 10, 10);
  ASSERT_EQ(SetTimer(w, 7, 100, nullptr), 7u);
  MSG m;
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  // At 99 of 100 ms the timer is not yet due; one more millisecond makes it so.
  h.AdvanceClock(99);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  h.AdvanceClock(1);
  // The timer is already due when this is posted, yet the posted message must come out first.
  PostMessageA(w, WM_USER, 0, 0);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(m.hwnd, w);
  EXPECT_EQ(m.wParam, 7u);
  // Missed periods do not pile up: one message, then the next period.
  h.AdvanceClock(350);
  // The clock went from 100 to 450, past the periods ending at 200, 300 and 400, but only one
  // message may wait.
  ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_TRUE(KillTimer(w, 7));
  h.AdvanceClock(1000);
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_FALSE(KillTimer(w, 7));
}

// A timer procedure is a plain function and cannot capture a local, so the count lives here and
// the test must zero it first.
static int g_timerProcCalls;
static void CALLBACK TimerProc(HWND, UINT msg, UINT_PTR, DWORD) {
  if (msg == WM_TIMER) ++g_timerProcCalls;
}

TEST_F(UserMessages, ThreadTimerWithAProcedureIsCalledByDispatch) {
  g_timerProcCalls = 0;
  // Without a window the passed id is not used; the returned one is needed for KillTimer.
  UINT_PTR id = SetTimer(nullptr, 0, 50, TimerProc);
  ASSERT_NE(id, 0u);
  script::Headless().AdvanceClock(50);
  MSG m;
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, nullptr);
  // The message has no window, so dispatch must call the procedure that SetTimer was given.
  DispatchMessageA(&m);
  EXPECT_EQ(g_timerProcCalls, 1);
  KillTimer(nullptr, id);
}

TEST_F(UserMessages, AWaitOnAnEmptyScriptFailsNamingTheLoop) {
  // GetMessage would otherwise wait for input that never comes. After the grace the backend
  // throws, naming the call that waited.
  script::Headless().SetIdleGrace(10);
  MSG m;
  try {
    GetMessageA(&m, nullptr, 0, 0);
    FAIL() << "GetMessage returned without input";
  } catch (const backend::ScriptExhausted& e) {
    EXPECT_EQ(e.Waiter(), "GetMessage");
  }
  // The fixture does not put the grace back, so the test does.
  script::Headless().SetIdleGrace(1000);
}

TEST_F(UserMessages, PaintComesAfterPostedMessagesAndOnlyWhenInvalid) {
  HWND w = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
  // Showing the window makes it invalid. Pumping first uses up that paint, so the next check
  // starts from a valid window.
  script::Pump();
  MSG m;
  EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  RECT part{10, 10, 20, 20};
  InvalidateRect(w, &part, TRUE);
  PostMessageA(w, WM_USER, 0, 0);
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
  RECT painted{};
  testwin::SetHandler([&](HWND h, UINT msg, WPARAM, LPARAM, LRESULT* r) {
    if (msg != WM_PAINT) return false;
    PAINTSTRUCT ps;
    // BeginPaint validates the update area. Without it WM_PAINT would keep coming and the last
    // check would fail.
    BeginPaint(h, &ps);
    painted = ps.rcPaint;
    EndPaint(h, &ps);
    *r = 0;
    return true;
  });
  ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
  DispatchMessageA(&m);
  EXPECT_TRUE(EqualRect(&painted, &part));
  EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(UserMessages, RegionsInvalidateAndReportTheUpdateArea) {
  HWND w = testwin::Create(WS_POPUP | WS_VISIBLE, 0, 0, 200, 100);
  script::Pump();
  HRGN a = CreateRectRgn(10, 10, 20, 20);
  HRGN b = CreateRectRgn(50, 5, 60, 15);
  // The two squares do not touch, so the union needs two rectangles and is reported as
  // COMPLEXREGION.
  CombineRgn(a, a, b, RGN_OR);
  ASSERT_TRUE(InvalidateRgn(w, a, FALSE));
  HRGN u = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetUpdateRgn(w, u, FALSE), COMPLEXREGION);
  EXPECT_TRUE(EqualRgn(u, a));
  // Taking b out leaves the single square at 10,10, hence SIMPLEREGION.
  ValidateRgn(w, b);
  EXPECT_EQ(GetUpdateRgn(w, u, FALSE), SIMPLEREGION);
  RECT box;
  GetRgnBox(u, &box);
  RECT want{10, 10, 20, 20};
  EXPECT_TRUE(EqualRect(&box, &want));
  EXPECT_FALSE(InvalidateRgn(w, reinterpret_cast<HRGN>(0x4242), FALSE));
  DeleteObject(a);
  DeleteObject(b);
  DeleteObject(u);
}

TEST_F(UserMessages, ColourAndSettingChangesReachEveryTopLevelWindow) {
  HWND a = testwin::Create(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
  HWND b = testwin::Create(WS_POPUP, 0, 0, 100, 100);
  int index = COLOR_BTNFACE;
  COLORREF old = GetSysColor(index);
  COLORREF now = RGB(1, 2, 3);
  // Each of the two calls broadcasts once, which gives the count of 2; the second also restores
  // the colour.
  ASSERT_TRUE(SetSysColors(1, &index, &now));
  SetSysColors(1, &index, &old);
  EXPECT_EQ(testwin::Count(a, WM_SYSCOLORCHANGE), 2);
  EXPECT_EQ(testwin::Count(b, WM_SYSCOLORCHANGE), 2);
  SystemParametersInfoA(SPI_SETDRAGFULLWINDOWS, TRUE, nullptr, SPIF_SENDCHANGE);
  EXPECT_EQ(testwin::Count(a, WM_SETTINGCHANGE), 1);
  EXPECT_EQ(testwin::Count(b, WM_SETTINGCHANGE), 1);
  backend::Event ev;
  ev.type = backend::EventType::SettingChange;
  // A change coming from the desktop must send both messages, raising the counts to 2 and 3.
  script::Headless().Inject(ev);
  script::Pump();
  EXPECT_EQ(testwin::Count(a, WM_SETTINGCHANGE), 2);
  EXPECT_EQ(testwin::Count(b, WM_SYSCOLORCHANGE), 3);
}

TEST_F(UserMessages, TheDesktopsFontSizeBecomesTheNonClientFontsHeight) {
  HWND a = testwin::Create(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
  NONCLIENTMETRICSA before{};
  before.cbSize = sizeof before;
  ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof before, &before, 0));
  // Sizes are points turned into pixels at 96 dpi: 12 * 96 / 72 = 16 and 7.5 * 96 / 72 = 10. They
  // are negative because lfHeight then means character height. A missing size, a pixel size or a
  // zero size changes nothing.
  struct Case {
    const char* description;  // UTF-8, as the desktop names it
    LONG height;              // 0: the fonts stay
  } cases[] = {
      {"Noto Sans CJK JP 12", -16},
      {"Sans Bold 7.5", -10},
      {"IPAGothic 9", -12},
      {"Sans", 0},
      {"Sans 12px", 0},
      {"Sans 0", 0},
      {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    // Starts each case from the original fonts, or a case that changes nothing would see the
    // height of the case before.
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, sizeof before, &before, 0));
    testwin::ClearLog();
    backend::Event ev;
    ev.type = backend::EventType::SettingChange;
    ev.text = c.description;
    script::Headless().Inject(ev);
    script::Pump();
    NONCLIENTMETRICSA now{};
    now.cbSize = sizeof now;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof now, &now, 0));
    // One height stands for all five fonts, which holds only while they start out equal.
    const LONG want = c.height != 0 ? c.height : before.lfMenuFont.lfHeight;
    for (const LOGFONTA* lf : {&now.lfCaptionFont, &now.lfSmCaptionFont, &now.lfMenuFont, &now.lfStatusFont,
                               &now.lfMessageFont})
      EXPECT_EQ(lf->lfHeight, want);
    // The faces stay the Japanese system's.
    EXPECT_STREQ(now.lfMenuFont.lfFaceName, before.lfMenuFont.lfFaceName);
    EXPECT_EQ(testwin::Count(a, WM_SETTINGCHANGE), 1);
    const std::vector<testwin::Logged>& log = testwin::Log();
    auto change = std::find_if(log.begin(), log.end(), [&](const testwin::Logged& l) {
      return l.hwnd == a && l.msg == WM_SETTINGCHANGE;
    });
    ASSERT_NE(change, log.end());
    // wParam tells whether the fonts were set, which the height alone cannot show when the new
    // size equals the old one.
    EXPECT_EQ(change->wParam, c.height != 0 ? static_cast<WPARAM>(SPI_SETNONCLIENTMETRICS) : 0u);
  }
  // The fonts outlive the test and the fixture leaves them alone.
  ASSERT_TRUE(SystemParametersInfoA(SPI_SETNONCLIENTMETRICS, sizeof before, &before, 0));
}
