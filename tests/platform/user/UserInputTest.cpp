/*
 * Scripts mouse, key and composed text input and checks which window receives which messages, in
 * what order and with which parameters. A typical test creates windows, pumps until the creation
 * traffic is through, clears the log, scripts its input, pumps again and compares the log with an
 * expected list. Clearing comes after the setup because many checks are exact counts. The focus,
 * activation and capture tests also read results straight after a call, with no pump between,
 * since those messages are sent synchronously. Log, handler, clock, focus and capture outlive a
 * single test, so the fixture cleans up on both sides of each one.
 */
#include <gtest/gtest.h>

#include "Script.h"
#include "TestWindow.h"

using testwin::Logged;

// Cleans up both before and after a test, so a run that stopped at a failed ASSERT leaves nothing
// for the next one to trip over. The capture is let go before the windows are destroyed, and the
// log is reset after that, because destroying windows produces messages of its own.
class UserInput : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
  }
  void TearDown() override {
    ReleaseCapture();
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);  // no double click across tests
  }
  // Picks from the log the entries for one window and the given messages, in the order they were
  // logged. The entries are copied, so the result stays usable after a later ClearLog. A window
  // that received none of them gives an empty vector.
  static std::vector<Logged> Of(HWND w, std::initializer_list<UINT> msgs) {
    std::vector<Logged> out;
    for (const Logged& l : testwin::Log())
      if (l.hwnd == w && std::find(msgs.begin(), msgs.end(), l.msg) != msgs.end()) out.push_back(l);
    return out;
  }
};

TEST_F(UserInput, ClicksReachTheWindowUnderThePointerInClientCoordinates) {
  HWND top = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  HWND child = testwin::Create(WS_CHILD | WS_VISIBLE, 20, 30, 50, 40, top, 5);
  script::Pump();
  // The child's place on the screen depends on the frame and caption of its parent, so it is asked
  // for rather than computed from 100 + 20 and 100 + 30. Clicking 7 right and 9 down of it must
  // then come back as client point (7, 9).
  POINT origin{0, 0};
  ClientToScreen(child, &origin);
  testwin::ClearLog();
  script::Click(origin.x + 7, origin.y + 9);
  script::Pump();
  auto downs = Of(child, {WM_LBUTTONDOWN});
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 7);
  EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 9);
  EXPECT_EQ(downs[0].wParam & MK_LBUTTON, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(Of(child, {WM_LBUTTONUP}).size(), 1u);
  // The hit test and the cursor question come first.
  EXPECT_TRUE(testwin::InOrder(testwin::MessagesOf(child), {WM_NCHITTEST, WM_SETCURSOR, WM_LBUTTONDOWN}));
  // The press landed in the child, yet it is the top-level window that is active, since a child
  // window is never the active one.
  EXPECT_EQ(GetActiveWindow(), top);
}

TEST_F(UserInput, ATransparentChildHandsTheClickToWhatLiesBeneathIt) {
  HWND top = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  // Children made earlier lie above later ones.
  HWND cover = testwin::Create(WS_CHILD | WS_VISIBLE, 10, 10, 200, 100, top, 1);
  HWND beneath = testwin::Create(WS_CHILD | WS_VISIBLE, 20, 20, 50, 50, top, 2);
  HWND inner = testwin::Create(WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, beneath, 3);
  HWND disabled = testwin::Create(WS_CHILD | WS_VISIBLE | WS_DISABLED, 120, 20, 50, 50, top, 4);
  // A handler that returns false leaves the message to the usual processing, and one that returns
  // true has put its answer in *result. Here only cover's hit test is answered, so the other
  // windows keep their normal hit testing.
  testwin::SetHandler([cover](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* result) {
    if (hwnd != cover || msg != WM_NCHITTEST) return false;
    *result = HTTRANSPARENT;
    return true;
  });
  script::Pump();
  // A disabled child does not take the click either: it falls to the parent, top. The last row
  // clicks cover's (150, 90), which is (160, 100) in top. That is below both beneath and disabled,
  // which end at y = 70, so only top is left under it.
  struct Case {
    HWND over;  // the client point (2, 2) of this window is clicked, or of cover's (150, 90)
    HWND clicked;
  } cases[] = {
      {beneath, beneath},  // (2, 2) of beneath lies outside inner
      {inner, inner},
      {disabled, top},
      {nullptr, top},
  };
  for (const Case& c : cases) {
    POINT p = c.over ? POINT{2, 2} : POINT{150, 90};
    ClientToScreen(c.over ? c.over : cover, &p);
    testwin::ClearLog();
    script::Click(p.x, p.y);
    script::Pump();
    EXPECT_EQ(Of(c.clicked, {WM_LBUTTONDOWN}).size(), 1u) << c.clicked;
    EXPECT_TRUE(Of(cover, {WM_LBUTTONDOWN}).empty());
    // Two hit tests mean that cover is asked afresh for each button event, and that looking
    // beneath it does not ask it again.
    EXPECT_EQ(Of(cover, {WM_NCHITTEST}).size(), 2u);  // the press and the release
  }
}

TEST_F(UserInput, CaptureTakesTheMouseEverywhereUntilReleased) {
  HWND a = testwin::Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND b = testwin::Create(WS_POPUP | WS_VISIBLE, 300, 300, 100, 100);
  script::Pump();
  SetCapture(a);
  EXPECT_EQ(GetCapture(), a);
  testwin::ClearLog();
  script::Click(350, 360);
  script::Pump();
  auto downs = Of(a, {WM_LBUTTONDOWN});
  ASSERT_EQ(downs.size(), 1u);
  // Window a is a popup without a frame at the screen's origin, so its client coordinates equal
  // screen coordinates. The point (350, 360) lies outside its 100 by 100 area and inside b, which
  // shows that captured positions are neither clipped nor made relative to the window beneath.
  EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 350);
  EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 360);
  EXPECT_TRUE(Of(b, {WM_LBUTTONDOWN}).empty());
  testwin::ClearLog();
  SetCapture(b);
  // There is no pump before this check: the window losing the capture must be told before
  // SetCapture returns. The same holds for ReleaseCapture below.
  EXPECT_EQ(Of(a, {WM_CAPTURECHANGED}).size(), 1u);
  ReleaseCapture();
  EXPECT_EQ(Of(b, {WM_CAPTURECHANGED}).size(), 1u);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(UserInput, ACaptureTakenOnAPressGetsTheReleaseThatCameWithIt) {
  // Both events arrive from the backend at once, as on X11; the press's handler looks
  // for paint messages first, as a drag loop does before it starts.
  HWND a = testwin::Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  HWND b = testwin::Create(WS_POPUP | WS_VISIBLE, 300, 300, 100, 100);
  script::Pump();
  // Returning false even for the press lets its normal processing go on after the capture is
  // taken.
  testwin::SetHandler([a](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT*) {
    if (hwnd == a && msg == WM_LBUTTONDOWN) {
      MSG m;
      while (PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&m);
      SetCapture(a);
    }
    return false;
  });
  testwin::ClearLog();
  // Both events are injected before anything is pumped, with the press at (50, 50) in a and the
  // release at (350, 350) in b. The peek inside the handler may already fetch the release while
  // nobody holds the capture. If its target were settled at that moment, b would get it; it has to
  // be settled later, when a has the capture.
  for (backend::EventType type : {backend::EventType::ButtonDown, backend::EventType::ButtonUp}) {
    backend::Event ev;
    ev.type = type;
    ev.button = 1;
    ev.pt = type == backend::EventType::ButtonDown ? POINT{50, 50} : POINT{350, 350};
    ev.time = script::Headless().Now();
    script::Headless().Inject(ev);
  }
  script::Pump();
  EXPECT_EQ(Of(a, {WM_LBUTTONUP}).size(), 1u);
  EXPECT_TRUE(Of(b, {WM_LBUTTONUP, WM_MOUSEACTIVATE}).empty());
  ReleaseCapture();
}

TEST_F(UserInput, HitTestingNamesThePartsOfTheFrame) {
  HWND w = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  RECT r;
  GetWindowRect(w, &r);
  // Frame and caption sizes come from the system metrics, so the points below follow the theme
  // instead of fixed pixel values. The right and bottom edges of a window rectangle are exclusive,
  // which is why the last column is r.right - 1: with a right edge of 400 that is 399.
  int frame = GetSystemMetrics(SM_CXFRAME);
  int caption = GetSystemMetrics(SM_CYCAPTION);
  struct Case {
    int x, y;
    LRESULT hit;
  } cases[] = {
      {r.left + 150, r.top + frame + caption / 2, HTCAPTION},
      {r.left + 150, r.top + frame + caption + 20, HTCLIENT},
      {r.left + 1, r.top + 100, HTLEFT},
      {r.right - 1, r.top + 100, HTRIGHT},
      {r.left + 150, r.bottom - 1, HTBOTTOM},
      {r.left + 1, r.top + 1, HTTOPLEFT},
      {r.right - 1, r.bottom - 1, HTBOTTOMRIGHT},
      {r.right - frame - 2 - 4, r.top + frame + 5, HTCLOSE},
      {r.left + frame + 4, r.top + frame + 5, HTSYSMENU},
      {r.left - 5, r.top, HTNOWHERE},
  };
  // WM_NCHITTEST takes screen coordinates, so the points are passed without conversion. Nothing is
  // clicked; the return value alone names the part.
  for (const Case& c : cases)
    EXPECT_EQ(SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit) << c.x << "," << c.y;
}

TEST_F(UserInput, DoubleClicksNeedTheClassStyleTheTimeAndTheDistance) {
  HWND dbl = testwin::Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  // Same kind of window as dbl, but created with the last argument false, and it must get two
  // plain presses where dbl would see a double click.
  HWND plain = testwin::Create(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100, nullptr, 0, 0, false);
  script::Pump();
  testwin::ClearLog();
  script::Click(10, 10);
  script::Advance(100);
  script::Click(11, 10);
  script::Advance(1000);
  script::Click(10, 10);
  script::Advance(600);
  script::Click(10, 10);  // too late for a double click
  script::Click(210, 10);
  script::Click(210, 10);
  script::Pump();
  // Traced for dbl: the first click is a press, the second comes 100 later and one pixel away and
  // turns into a double click, the third comes after 1000 and starts afresh, and the fourth after
  // 600 is still too late. Order matters here, so the messages are compared as a list and not
  // counted.
  std::vector<UINT> d;
  for (const Logged& l : Of(dbl, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK})) d.push_back(l.msg);
  std::vector<UINT> wantD = {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN, WM_LBUTTONDOWN};
  EXPECT_EQ(d, wantD);
  EXPECT_EQ(Of(plain, {WM_LBUTTONDOWN}).size(), 2u);
  EXPECT_TRUE(Of(plain, {WM_LBUTTONDBLCLK}).empty());
}

TEST_F(UserInput, AltMakesSystemKeysWithTheContextBit) {
  HWND w = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
  // Key messages go to the focus window, so the focus has to be set before the keys are scripted.
  SetFocus(w);
  script::Pump();
  testwin::ClearLog();
  script::KeyDown('A', "a");
  script::KeyUp('A');
  script::KeyDown(VK_MENU);
  script::KeyDown('F', "f");
  script::KeyUp('F');
  script::KeyUp(VK_MENU);
  script::Key(VK_F10);
  script::Pump();
  auto keys = Of(w, {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_CHAR, WM_SYSCHAR});
  // The context bit tells whether Alt is down at that moment. It is set on the press of Alt itself
  // and clear on its release, although both are system key messages. F10 is a system key without
  // Alt, so its bit stays clear.
  struct Want {
    UINT msg;
    WPARAM vk;
    bool context;
  } want[] = {
      {WM_KEYDOWN, 'A', false},     {WM_CHAR, 'a', false},         {WM_KEYUP, 'A', false},
      {WM_SYSKEYDOWN, VK_MENU, true}, {WM_SYSKEYDOWN, 'F', true},  {WM_SYSCHAR, 'f', true},
      {WM_SYSKEYUP, 'F', true},     {WM_SYSKEYUP, VK_MENU, false}, {WM_SYSKEYDOWN, VK_F10, false},
      {WM_SYSKEYUP, VK_F10, false},
  };
  // Must be an ASSERT: the loop and the checks after it index into keys.
  ASSERT_EQ(keys.size(), std::size(want));
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(keys[i].msg, want[i].msg) << i;
    EXPECT_EQ(keys[i].wParam, want[i].vk) << i;
    EXPECT_EQ((keys[i].lParam >> 29) & 1, want[i].context ? 1 : 0) << i;
  }
  // Scan code and transition bits.
  EXPECT_EQ((keys[0].lParam >> 16) & 0xFF, 0x1E);
  // Bit 31 is set on a release, keys[2], and clear on a press, keys[0]. The cast to DWORD drops
  // any sign extension of a 64-bit LPARAM, so the shift leaves exactly 0 or 1.
  EXPECT_EQ(static_cast<DWORD>(keys[2].lParam) >> 31, 1u);
  EXPECT_EQ(static_cast<DWORD>(keys[0].lParam) >> 31, 0u);
  EXPECT_FALSE(GetKeyState(VK_MENU) & 0x8000);
}

TEST_F(UserInput, ADoubleByteCharacterArrivesAsTwoCharMessagesLeadFirst) {
  HWND w = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
  SetFocus(w);
  script::Pump();
  testwin::ClearLog();
  // The scripted text is UTF-8, while the window receives the character in code page 932, where あ
  // is the byte pair 82 A0.
  script::Key('A', script::Utf8(u8"あ"));
  script::Pump();
  auto chars = Of(w, {WM_CHAR});
  ASSERT_EQ(chars.size(), 2u);
  EXPECT_EQ(chars[0].wParam, 0x82u);
  EXPECT_EQ(chars[1].wParam, 0xA0u);
}

TEST_F(UserInput, EachKeyTypesItsCharactersOnceThroughTranslateMessage) {
  HWND w = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
  SetFocus(w);
  script::Pump();
  // Holds the modifier down around a complete press and release of the key, so the character is
  // worked out while the modifier is still held.
  auto with = [](UINT modifier, UINT vk) {
    script::KeyDown(modifier);
    script::Key(vk);
    script::KeyUp(modifier);
  };
  using Chars = std::vector<std::pair<UINT, WPARAM>>;
  // Expected characters are listed byte by byte. Ctrl with a letter gives its control code, 'A' &
  // 0x1F = 0x01, whereas Ctrl with a digit gives no character. In code page 932 ア is 83 41, and
  // its second byte equals the letter 'A', so a lost lead byte would look like ordinary typing.
  struct Case {
    const char* name;
    std::function<void()> keys;
    Chars chars;
  } cases[] = {
      {"letters", [] { script::Key('H'); script::Key('I'); }, {{WM_CHAR, 'h'}, {WM_CHAR, 'i'}}},
      {"Shift", [&] { with(VK_SHIFT, '4'); }, {{WM_CHAR, '$'}}},
      {"Alt", [&] { with(VK_MENU, 'F'); }, {{WM_SYSCHAR, 'f'}}},
      {"Return", [] { script::Key(VK_RETURN); }, {{WM_CHAR, '\r'}}},
      {"Ctrl and a letter", [&] { with(VK_CONTROL, 'A'); }, {{WM_CHAR, 0x01}}},
      {"Ctrl and a digit", [&] { with(VK_CONTROL, '1'); }, {}},
      {"Ctrl and Space", [&] { with(VK_CONTROL, VK_SPACE); }, {{WM_CHAR, ' '}}},
      // The layout's answer stands: a kana key types its kana, and a key the layout
      // gives nothing types nothing, whatever a US keyboard would have made of it.
      {"a kana layout", [] { script::Key('A', script::Utf8(u8"ア")); }, {{WM_CHAR, 0x83}, {WM_CHAR, 0x41}}},
      {"a key the layout types nothing with", [] { script::Key('A', ""); }, {}},
      {"an input method's text", [] { script::ComposedText(script::Utf8(u8"日本")); },
       {{WM_CHAR, 0x93}, {WM_CHAR, 0xFA}, {WM_CHAR, 0x96}, {WM_CHAR, 0x7B}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testwin::ClearLog();
    c.keys();
    script::Pump();
    Chars got;
    // Message and character are compared together as one list, so a character typed twice, or sent
    // as WM_CHAR instead of WM_SYSCHAR, fails the case.
    for (const Logged& l : Of(w, {WM_CHAR, WM_SYSCHAR})) got.emplace_back(l.msg, l.wParam);
    EXPECT_EQ(got, c.chars);
  }
}

TEST_F(UserInput, FocusAndActivationMessages) {
  HWND a = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100);
  HWND edit = testwin::Create(WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, a, 1);
  HWND b = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 0, 200, 100);
  // The window created last and visible is the active one, so the SetFocus below has to move the
  // activation from b to a as well as the focus.
  EXPECT_EQ(GetActiveWindow(), b);
  testwin::ClearLog();
  SetFocus(edit);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_TRUE(testwin::InOrder(testwin::MessagesOf(b), {WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}));
  EXPECT_TRUE(testwin::InOrder(testwin::MessagesOf(a), {WM_NCACTIVATE, WM_ACTIVATE}));
  EXPECT_EQ(testwin::Count(edit, WM_SETFOCUS), 1);
  // Activation gave the frame the focus first; it loses it to the child.
  EXPECT_EQ(testwin::Count(a, WM_KILLFOCUS), 1);
  // Hiding a focused child on its way out hands the focus to its parent.
  DestroyWindow(edit);
  EXPECT_EQ(GetFocus(), a);
}

TEST_F(UserInput, ReleasingTheRightButtonAsksForTheContextMenuUpTheParents) {
  HWND top = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  HWND child = testwin::Create(WS_CHILD | WS_VISIBLE, 20, 30, 80, 60, top, 5);
  script::Pump();
  POINT origin{0, 0};
  ClientToScreen(child, &origin);
  // The test's handler captures this variable by reference, so assigning it in the loop changes
  // which window answers without installing a new handler.
  HWND handler = top;
  testwin::SetHandler([&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* result) {
    if (msg != WM_CONTEXTMENU || hwnd != handler) return false;
    *result = 0;
    return true;
  });
  // An unanswered WM_CONTEXTMENU travels from the child to its parent, hence one message at each
  // window when top answers. When the child answers, it stops there and top gets none.
  struct Case {
    const char* name;
    int button;
    HWND handler;
    size_t atChild, atTop;
  } cases[] = {
      {"left button", 1, top, 0, 0},
      {"the parent answers", 3, top, 1, 1},
      {"the child answers", 3, child, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    handler = c.handler;
    testwin::ClearLog();
    script::Click(origin.x + 7, origin.y + 9, c.button);
    script::Pump();
    auto atChild = Of(child, {WM_CONTEXTMENU});
    auto atTop = Of(top, {WM_CONTEXTMENU});
    ASSERT_EQ(atChild.size(), c.atChild);
    ASSERT_EQ(atTop.size(), c.atTop);
    // Both windows' messages are joined because the same checks hold for them: on its way up the
    // message still names the child and the original screen point.
    atChild.insert(atChild.end(), atTop.begin(), atTop.end());
    for (const Logged& l : atChild) {
      // The window clicked, and the point on the screen.
      EXPECT_EQ(reinterpret_cast<HWND>(l.wParam), child);
      EXPECT_EQ(GET_X_LPARAM(l.lParam), origin.x + 7);
      EXPECT_EQ(GET_Y_LPARAM(l.lParam), origin.y + 9);
    }
    if (c.atChild) {
      EXPECT_TRUE(testwin::InOrder(testwin::MessagesOf(child), {WM_RBUTTONUP, WM_CONTEXTMENU}));
    }
    // The next case clicks the same point, so the clock moves on to keep the two clicks from
    // pairing into a double click.
    script::Headless().AdvanceClock(2000);
  }
}

TEST_F(UserInput, TheApplicationKeyAndShiftF10AskForTheContextMenuWithoutAPoint) {
  HWND top = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
  HWND child = testwin::Create(WS_CHILD | WS_VISIBLE, 20, 30, 80, 60, top, 5);
  script::Pump();
  SetFocus(child);
  // Nobody answers the context menu here, so asks is the count expected at the child and at top
  // alike. F10 alone asks for no context menu and instead produces one SC_KEYMENU command at top,
  // which is what keyMenus counts.
  struct Case {
    const char* name;
    std::vector<std::pair<UINT, bool>> keys;  // virtual key, pressed
    size_t asks;
    int keyMenus;
  } cases[] = {
      {"the Application key", {{VK_APPS, true}, {VK_APPS, false}}, 1, 0},
      {"Shift+F10", {{VK_SHIFT, true}, {VK_F10, true}, {VK_F10, false}, {VK_SHIFT, false}}, 1, 0},
      // Shift let go first: the F10 that asked opens no menu bar on its release.
      {"Shift up first", {{VK_SHIFT, true}, {VK_F10, true}, {VK_SHIFT, false}, {VK_F10, false}}, 1, 0},
      {"F10 alone", {{VK_F10, true}, {VK_F10, false}}, 0, 1},
  };
  int keyMenus = 0;
  testwin::SetHandler([&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
    // The low four bits of a WM_SYSCOMMAND wParam are used by the system, so they are masked off
    // before the comparison.
    if (hwnd != top || msg != WM_SYSCOMMAND || (wParam & 0xFFF0) != SC_KEYMENU) return false;
    ++keyMenus;
    *result = 0;
    return true;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testwin::ClearLog();
    keyMenus = 0;
    for (const auto& [vk, down] : c.keys) {
      if (down) script::KeyDown(vk);
      else script::KeyUp(vk);
    }
    script::Pump();
    // Asked of the focus window first, then of its parent, at (-1, -1).
    auto atChild = Of(child, {WM_CONTEXTMENU});
    auto atTop = Of(top, {WM_CONTEXTMENU});
    ASSERT_EQ(atChild.size(), c.asks);
    ASSERT_EQ(atTop.size(), c.asks);
    for (const Logged& l : atChild) {
      EXPECT_EQ(reinterpret_cast<HWND>(l.wParam), child);
      EXPECT_EQ(l.lParam, MAKELPARAM(-1, -1));
    }
    EXPECT_EQ(keyMenus, c.keyMenus);
  }
  // The handler holds this test's locals.
  testwin::SetHandler(nullptr);
}

// When the active window goes away (hidden or destroyed), its owner takes over, as after
// closing a modeless dialog; an owner that is disabled or hidden does not.
TEST_F(UserInput, AnOwnedWindowGoingHandsTheActivationToItsOwner) {
  // In the last two rows nobody may take over, so both the active window and the focus must be
  // null. With an ownerState of 0 the owner is never shown at all.
  struct Case {
    const char* name;
    bool destroy;
    DWORD ownerState;  // style bits the owner has besides being an overlapped window
    bool ownerTakesOver;
  } cases[] = {
      {"hidden", false, WS_VISIBLE, true},
      {"destroyed", true, WS_VISIBLE, true},
      {"owner disabled", true, WS_VISIBLE | WS_DISABLED, false},
      {"owner hidden", false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND owner = testwin::Create(WS_OVERLAPPEDWINDOW | c.ownerState, 0, 0, 300, 200);
    HWND owned = testwin::Create(WS_POPUP | WS_CAPTION | WS_VISIBLE, 50, 50, 100, 80, owner);
    ASSERT_EQ(GetWindow(owned, GW_OWNER), owner);
    // Activates the owned window explicitly, so that each case starts from the same state whatever
    // creating the two windows did.
    SetActiveWindow(owned);
    ASSERT_EQ(GetActiveWindow(), owned);
    if (c.destroy)
      DestroyWindow(owned);
    else
      ShowWindow(owned, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), c.ownerTakesOver ? owner : nullptr);
    EXPECT_EQ(GetFocus(), c.ownerTakesOver ? owner : nullptr);
    // Windows left from one case could take the activation in the next, where null is expected, so
    // they are destroyed here and not only in TearDown.
    testwin::DestroyAll();
  }
}
