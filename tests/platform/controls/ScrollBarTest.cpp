/*
 * Checks the scroll bars of windows and of SCROLLBAR controls: the rules for range, page and
 * position, the frame changes when a bar comes or goes, and the messages that input produces.
 * Tests either call the API and compare its answers, or script mouse and key steps, pump them with
 * script::Pump and read the testwin log. Scrolls filters that log by window, message and sender,
 * keeping the order. The tracking and control fixtures pump and clear the log after creating their
 * windows, so a test finds only what its own input caused. Setup and teardown reset the shared
 * script and window state between tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "controls/scrollbarapi.h"

namespace {

// Fills in cbSize, without which the calls fail, and leaves nTrackPos at 0. With just a mask it
// serves as an empty query for GetScrollInfo.
SCROLLINFO Info(UINT mask, int min = 0, int max = 0, UINT page = 0, int pos = 0) {
  return SCROLLINFO{sizeof(SCROLLINFO), mask, min, max, page, pos, 0};
}

SIZE ClientSize(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  return SIZE{r.right, r.bottom};
}

bool HasStyle(HWND h, DWORD bits) { return (GetWindowLongA(h, GWL_STYLE) & bits) == bits; }

}  // namespace

class ScrollBars : public ::testing::Test {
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
    script::Headless().AdvanceClock(2000);
  }
  // Scroll codes (and positions) the window received, in order.
  static std::vector<WPARAM> Scrolls(HWND to, UINT msg = WM_VSCROLL, LPARAM from = 0) {
    // The parameter from is the lParam to match: 0 for a window's own bar, the control's handle
    // for a SCROLLBAR control. The whole wParam is kept, because its low word is the code and its
    // high word the thumb position.
    std::vector<WPARAM> out;
    for (const testwin::Logged& l : testwin::Log())
      if (l.hwnd == to && l.msg == msg && l.lParam == from) out.push_back(l.wParam);
    return out;
  }
  static int CountCode(const std::vector<WPARAM>& v, int code) {
    int n = 0;
    for (WPARAM w : v)
      if (LOWORD(w) == code) ++n;
    return n;
  }
};

TEST_F(ScrollBars, ThePositionStaysWhereTheLastPageStillFits) {
  HWND w = testwin::Create(WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 100, 200);
  // The highest position is max - page + 1, or max when page is 0. For 0..99 with page 10, a
  // request for 95 becomes 90; for -50..50 with page 11, 100 becomes 40. A position below min is
  // raised to it, so 5 in 10..20 becomes 10.
  struct Case {
    int min, max;
    UINT page;
    int pos;
    UINT wantPage;
    int wantPos;
  } cases[] = {
      {0, 99, 10, 95, 10, 90}, {0, 99, 0, 150, 0, 99}, {0, 99, 1, 99, 1, 99}, {10, 20, 3, 5, 3, 10},
      {-50, 50, 11, 100, 11, 40}, {0, 9, 20, 5, 10, 0},  // a page larger than the range is cut to it
  };
  for (const Case& c : cases) {
    SCROLLINFO si = Info(SIF_ALL, c.min, c.max, c.page, c.pos);
    EXPECT_EQ(SetScrollInfo(w, SB_VERT, &si, TRUE), c.wantPos) << c.max << "/" << c.page << "/" << c.pos;
    SCROLLINFO got = Info(SIF_ALL);
    ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &got));
    EXPECT_EQ(got.nMin, c.min);
    EXPECT_EQ(got.nMax, c.max);
    EXPECT_EQ(got.nPage, c.wantPage);
    EXPECT_EQ(got.nPos, c.wantPos);
    EXPECT_EQ(got.nTrackPos, c.wantPos);  // not tracking: the position itself
  }
  // A narrower range pulls the position in with it.
  SCROLLINFO si = Info(SIF_ALL, 0, 100, 0, 80);
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  EXPECT_TRUE(SetScrollRange(w, SB_VERT, 0, 50, TRUE));
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 50);
  // SetScrollPos returns the previous position, 50, while SetScrollInfo above returns the one
  // after clamping.
  EXPECT_EQ(SetScrollPos(w, SB_VERT, 20, TRUE), 50);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 20);
  int lo = -1, hi = -1;
  EXPECT_TRUE(GetScrollRange(w, SB_VERT, &lo, &hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 50);
}

TEST_F(ScrollBars, BadArgumentsFailAndStandardBarsStartAtAHundred) {
  HWND bars = testwin::Create(WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 100, 200);
  HWND none = testwin::Create(WS_POPUP | WS_VISIBLE, 200, 0, 100, 200);
  SCROLLINFO si = Info(SIF_ALL);
  ASSERT_TRUE(GetScrollInfo(bars, SB_VERT, &si));
  EXPECT_EQ(si.nMin, 0);
  EXPECT_EQ(si.nMax, 100);
  EXPECT_EQ(si.nPos, 0);
  EXPECT_FALSE(GetScrollInfo(none, SB_VERT, &si));
  int lo = 7, hi = 7;
  EXPECT_TRUE(GetScrollRange(none, SB_VERT, &lo, &hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
  EXPECT_FALSE(GetScrollRange(none, SB_VERT, nullptr, &hi));

  SCROLLINFO bad = Info(SIF_ALL, 0, 10);
  bad.cbSize = 12;
  EXPECT_EQ(SetScrollInfo(bars, SB_VERT, &bad, TRUE), 0);
  EXPECT_FALSE(GetScrollInfo(bars, SB_VERT, &bad));
  SCROLLINFO nothing = Info(0);
  EXPECT_FALSE(GetScrollInfo(bars, SB_VERT, &nothing));
  EXPECT_FALSE(GetScrollInfo(bars, 7, &si));
  EXPECT_FALSE(GetScrollInfo(bars, SB_CTL, &si));  // not a scroll-bar control
  EXPECT_FALSE(GetScrollInfo(reinterpret_cast<HWND>(0x7777), SB_VERT, &si));
  EXPECT_EQ(SetScrollPos(reinterpret_cast<HWND>(0x7777), SB_VERT, 3, TRUE), 0);
  // The span from the lowest to the highest int is 2^32 - 1, more than an int can hold, so the
  // range is refused.
  EXPECT_FALSE(SetScrollRange(bars, SB_VERT, -2147483647 - 1, 2147483647, TRUE));
  EXPECT_FALSE(ShowScrollBar(reinterpret_cast<HWND>(0x7777), SB_VERT, TRUE));
  EXPECT_FALSE(EnableScrollBar(bars, 9, ESB_DISABLE_BOTH));
}

TEST_F(ScrollBars, AnUnneededBarGoesAwayUnlessDisabledInstead) {
  HWND w = testwin::Create(WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 100, 200);
  int cx = GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(ClientSize(w).cx, 100 - cx);
  // A single position leaves nothing to scroll, so the bar loses its style and its width goes back
  // to the client area.
  SetScrollRange(w, SB_VERT, 0, 0, TRUE);
  EXPECT_FALSE(HasStyle(w, WS_VSCROLL));
  EXPECT_EQ(ClientSize(w).cx, 100);
  SetScrollRange(w, SB_VERT, 0, 50, TRUE);
  EXPECT_TRUE(HasStyle(w, WS_VSCROLL));
  EXPECT_EQ(ClientSize(w).cx, 100 - cx);
  SCROLLINFO covered = Info(SIF_RANGE | SIF_PAGE, 0, 9, 10);
  SetScrollInfo(w, SB_VERT, &covered, TRUE);
  EXPECT_FALSE(HasStyle(w, WS_VSCROLL));
  // The page of 10 is still stored, but 51 positions exceed it, so the bar comes back.
  SetScrollRange(w, SB_VERT, 0, 50, TRUE);
  covered.fMask |= SIF_DISABLENOSCROLL;
  SetScrollInfo(w, SB_VERT, &covered, TRUE);
  EXPECT_TRUE(HasStyle(w, WS_VSCROLL));
  EXPECT_FALSE(EnableScrollBar(w, SB_VERT, ESB_DISABLE_BOTH));  // already disabled
  // A hundred positions against a page of 10 need scrolling again. That lifts the disabled state,
  // so the EnableScrollBar call below reports a change.
  SCROLLINFO needed = Info(SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 99, 10);
  SetScrollInfo(w, SB_VERT, &needed, TRUE);
  EXPECT_TRUE(EnableScrollBar(w, SB_VERT, ESB_DISABLE_BOTH));  // it had been enabled again
}

TEST_F(ScrollBars, ShowScrollBarRecalculatesTheFrame) {
  HWND w = testwin::Create(WS_POPUP | WS_VISIBLE, 0, 0, 120, 100);
  // Creating a window sends WM_NCCALCSIZE too; with the log cleared here, the count below can only
  // come from ShowScrollBar.
  testwin::ClearLog();
  EXPECT_TRUE(ShowScrollBar(w, SB_BOTH, TRUE));
  EXPECT_TRUE(HasStyle(w, WS_VSCROLL | WS_HSCROLL));
  EXPECT_EQ(ClientSize(w).cx, 120 - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(ClientSize(w).cy, 100 - GetSystemMetrics(SM_CYHSCROLL));
  EXPECT_GE(testwin::Count(w, WM_NCCALCSIZE), 1);
  EXPECT_TRUE(ShowScrollBar(w, SB_HORZ, FALSE));
  EXPECT_TRUE(HasStyle(w, WS_VSCROLL));
  EXPECT_FALSE(HasStyle(w, WS_HSCROLL));
  EXPECT_EQ(ClientSize(w).cy, 100);
  // A bar shown this way has the standard range.
  SCROLLINFO si = Info(SIF_RANGE);
  ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &si));
  EXPECT_EQ(si.nMax, 100);
}

TEST_F(ScrollBars, EnableScrollBarAnswersWhetherAnythingChanged) {
  HWND w = testwin::Create(WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0, 120, 100);
  // The answer is TRUE when the arrow flags differ from before, so repeating a call gives FALSE.
  // With SB_BOTH one changed bar is enough: the vertical one already has ESB_DISABLE_UP by then.
  EXPECT_TRUE(EnableScrollBar(w, SB_VERT, ESB_DISABLE_UP));
  EXPECT_FALSE(EnableScrollBar(w, SB_VERT, ESB_DISABLE_UP));
  EXPECT_TRUE(EnableScrollBar(w, SB_BOTH, ESB_DISABLE_UP));  // the horizontal one changes
  EXPECT_TRUE(EnableScrollBar(w, SB_BOTH, ESB_ENABLE_BOTH));
  EXPECT_FALSE(EnableScrollBar(w, SB_BOTH, ESB_ENABLE_BOTH));
}

class ScrollBarTracking : public ScrollBars {
 protected:
  // The base SetUp resets the window state, so it must run before the window is made. The window
  // spans 100..200 across and 100..300 down on the screen. Range 0..99 with page 10 gives
  // positions 0..90.
  void SetUp() override {
    ScrollBars::SetUp();
    w = testwin::Create(WS_POPUP | WS_VISIBLE | WS_VSCROLL, 100, 100, 100, 200);
    SCROLLINFO si = Info(SIF_ALL, 0, 99, 10, 0);
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    script::Pump();
    x = 100 + 100 - GetSystemMetrics(SM_CXVSCROLL) / 2;
    arrow = GetSystemMetrics(SM_CYVSCROLL);
    testwin::ClearLog();
  }
  // The handler a program would have: follow every code with the position.
  void Follow() {
    // Returning false leaves a message to its usual handling; true means *r is the answer.
    // SetScrollPos clamps, so the steps need no bounds of their own: at 0, SB_LINEUP asks for -1
    // and the position stays 0.
    testwin::SetHandler([this](HWND h, UINT msg, WPARAM wParam, LPARAM, LRESULT* r) {
      if (h != w || msg != WM_VSCROLL) return false;
      int pos = GetScrollPos(w, SB_VERT);
      switch (LOWORD(wParam)) {
        case SB_LINEDOWN: pos += 1; break;
        case SB_LINEUP: pos -= 1; break;
        case SB_PAGEDOWN: pos += 10; break;
        case SB_PAGEUP: pos -= 10; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: pos = HIWORD(wParam); break;
      }
      SetScrollPos(w, SB_VERT, pos, TRUE);
      *r = 0;
      return true;
    });
  }
  HWND w = nullptr;
  int x = 0, arrow = 0;
};

TEST_F(ScrollBarTracking, AnArrowSendsALineAtOnceThenRepeatsWhileHeldOverIt) {
  script::MouseDown(x, 300 - 3);
  // The lambda runs as a step of the script while the button is still down, so it sees the first
  // line message and the capture before a repeat arrives.
  script::Headless().ScriptRun([&] {
    std::vector<WPARAM> s = Scrolls(w);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(LOWORD(s[0]), SB_LINEDOWN);
    EXPECT_EQ(GetCapture(), w);
  });
  script::Advance(150);  // the first repeat waits longer
  script::Advance(100);
  script::Advance(60);
  script::MouseMove(x - 40, 300 - 3);  // off the arrow: no more repeats
  script::Advance(60);
  script::Advance(60);
  script::MouseUp(x - 40, 300 - 3);
  script::Pump();
  std::vector<WPARAM> s = Scrolls(w);
  // One line comes from the press and two from the 310 ms held over the arrow. The 120 ms spent
  // beside it add none.
  EXPECT_EQ(CountCode(s, SB_LINEDOWN), 3);
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(LOWORD(s.back()), SB_ENDSCROLL);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ScrollBarTracking, ThePageAreaRepeatsUntilTheThumbReachesThePointer) {
  Follow();
  int y = 300 - arrow - 2;
  script::MouseDown(x, y);
  // The pointer is two pixels above the down arrow, so the thumb gets there only at its last
  // position. Follow moves 10 per page, so nine pages lead from 0 to 90, and the remaining waits
  // must add nothing.
  for (int i = 0; i < 20; ++i) script::Advance(250);
  script::MouseUp(x, y);
  script::Pump();
  std::vector<WPARAM> s = Scrolls(w);
  EXPECT_EQ(CountCode(s, SB_PAGEDOWN), 9);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), 90);
  EXPECT_EQ(LOWORD(s.back()), SB_ENDSCROLL);
}

TEST_F(ScrollBarTracking, DraggingTheThumbTracksThenDropsThePosition) {
  Follow();
  int y = 100 + arrow + 4;  // the thumb, at position 0
  SCROLLINFO during = Info(SIF_TRACKPOS | SIF_POS);
  script::MouseDown(x, y);
  script::MouseMove(x, y + 40);
  script::MouseMove(x, y + 80);
  script::Headless().ScriptRun([&] { GetScrollInfo(w, SB_VERT, &during); });
  // This move leaves the pointer where it was, so no SB_THUMBTRACK follows: three moves, two
  // tracked positions.
  script::MouseMove(x, y + 80);
  script::MouseUp(x, y + 80);
  script::Pump();
  std::vector<WPARAM> s = Scrolls(w);
  ASSERT_GE(s.size(), 4u);
  std::vector<int> tracked;
  for (WPARAM v : s)
    if (LOWORD(v) == SB_THUMBTRACK) tracked.push_back(HIWORD(v));
  ASSERT_EQ(tracked.size(), 2u);
  // With 75 added to round to the nearest, 40 pixels give (40 * 90 + 75) / 151 = 24 and 80 give
  // 7275 / 151 = 48. The 151 depends on the window height, the arrow size and the page, so
  // changing one of them changes the expected value.
  EXPECT_LT(tracked[0], tracked[1]);
  // The thumb's track of 151 free pixels spans positions 0..90.
  EXPECT_EQ(tracked[1], (80 * 90 + 75) / 151);
  EXPECT_EQ(during.nTrackPos, tracked[1]);
  EXPECT_EQ(LOWORD(s[s.size() - 2]), SB_THUMBPOSITION);
  EXPECT_EQ(HIWORD(s[s.size() - 2]), tracked[1]);
  EXPECT_EQ(LOWORD(s.back()), SB_ENDSCROLL);
  EXPECT_EQ(GetScrollPos(w, SB_VERT), tracked[1]);
}

TEST_F(ScrollBarTracking, ADisabledArrowIgnoresPresses) {
  // Only the down arrow is switched off. The up arrow still sends SB_LINEUP although the position
  // is already 0; the bar reports the press regardless.
  EnableScrollBar(w, SB_VERT, ESB_DISABLE_DOWN);
  script::Click(x, 300 - 3);
  script::Click(x, 100 + 3);
  script::Pump();
  std::vector<WPARAM> s = Scrolls(w);
  ASSERT_EQ(CountCode(s, SB_LINEUP), 1);
  EXPECT_EQ(CountCode(s, SB_LINEDOWN), 0);
}

TEST_F(ScrollBarTracking, TheThumbIsDrawnWhereThePositionIs) {
  // GetWindowDC counts from the window's top left corner, frame included, so these are not the
  // screen coordinates used for the mouse.
  auto pixel = [&](int wx, int wy) {
    HDC dc = GetWindowDC(w);
    COLORREF c = GetPixel(dc, wx, wy);
    ReleaseDC(w, dc);
    return c;
  };
  int bx = 100 - GetSystemMetrics(SM_CXVSCROLL) / 2;
  auto checker = [&](int wy) { return pixel(bx, wy) != pixel(bx + 1, wy); };
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  // Position 0: the thumb right below the arrow, the page area below it halftoned.
  EXPECT_EQ(pixel(bx, arrow + 8), face);
  EXPECT_EQ(pixel(bx + 1, arrow + 8), face);
  EXPECT_TRUE(checker(150));
  SetScrollPos(w, SB_VERT, 90, TRUE);
  script::Pump();
  EXPECT_TRUE(checker(arrow + 8));
  EXPECT_EQ(pixel(bx, 200 - arrow - 8), face);
  EXPECT_EQ(pixel(bx + 1, 200 - arrow - 8), face);
}

TEST_F(ScrollBars, AHorizontalBarScrollsItsWindowSideways) {
  HWND w = testwin::Create(WS_POPUP | WS_VISIBLE | WS_HSCROLL, 100, 100, 200, 100);
  SetScrollRange(w, SB_HORZ, 0, 50, TRUE);
  script::Pump();
  testwin::ClearLog();
  int y = 200 - GetSystemMetrics(SM_CYHSCROLL) / 2;
  script::Click(300 - 3, y);
  script::Pump();
  std::vector<WPARAM> s = Scrolls(w, WM_HSCROLL);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(LOWORD(s[0]), SB_LINERIGHT);
  EXPECT_EQ(LOWORD(s[1]), SB_ENDSCROLL);
  EXPECT_TRUE(Scrolls(w, WM_VSCROLL).empty());
}

class ScrollBarControl : public ScrollBars {
 protected:
  void SetUp() override {
    ScrollBars::SetUp();
    parent = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300);
    bar = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_HORZ, 10, 10, 200, 17, parent,
                          reinterpret_cast<HMENU>(5), nullptr, nullptr);
    script::Pump();
    testwin::ClearLog();
  }
  LPARAM From() const { return reinterpret_cast<LPARAM>(bar); }
  HWND parent = nullptr, bar = nullptr;
};

TEST_F(ScrollBarControl, ItsMessagesAndTheFunctionsShareOneState) {
  SCROLLINFO si = Info(SIF_ALL);
  ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &si));
  EXPECT_EQ(si.nMin, 0);
  EXPECT_EQ(si.nMax, 0);  // a control starts empty
  // SBM_SETRANGE and SBM_SETPOS return the previous position. 55 lies past the range 0..40, so 40
  // is stored, and both the message and the function read it back.
  EXPECT_EQ(SendMessageA(bar, SBM_SETRANGE, 0, 40), 0);
  EXPECT_EQ(SendMessageA(bar, SBM_SETPOS, 25, TRUE), 0);
  EXPECT_EQ(SendMessageA(bar, SBM_SETPOS, 55, TRUE), 25);
  EXPECT_EQ(SendMessageA(bar, SBM_GETPOS, 0, 0), 40);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 40);
  int lo = -1, hi = -1;
  SendMessageA(bar, SBM_GETRANGE, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 40);
  // The mask has just SIF_PAGE, so the zero min and max are ignored and 0..40 stays. The last
  // position becomes 40 - 11 + 1 = 30, which pulls 40 down.
  SCROLLINFO page = Info(SIF_PAGE, 0, 0, 11);
  EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &page, TRUE), 30);
  EXPECT_EQ(SendMessageA(bar, SBM_GETPOS, 0, 0), 30);
  // A control keeps its place when there is nothing to scroll.
  SetScrollRange(bar, SB_CTL, 0, 0, TRUE);
  EXPECT_TRUE(IsWindowVisible(bar));
  EXPECT_FALSE(HasStyle(parent, WS_HSCROLL));
  EXPECT_TRUE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_BOTH));
  EXPECT_FALSE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_BOTH));
}

TEST_F(ScrollBarControl, PressesAndKeysReachTheParentWithTheControl) {
  SetScrollRange(bar, SB_CTL, 0, 10, TRUE);
  // In the parent's client coordinates the bar runs from 10 to 210, so 195 falls in the arrow at
  // its right end.
  POINT right{195, 15};
  ClientToScreen(parent, &right);
  script::Click(right.x, right.y);
  script::Pump();
  std::vector<WPARAM> s = Scrolls(parent, WM_HSCROLL, From());
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(LOWORD(s[0]), SB_LINERIGHT);
  EXPECT_EQ(LOWORD(s[1]), SB_ENDSCROLL);
  EXPECT_EQ(GetFocus(), bar);
  testwin::ClearLog();
  // Each accepted key yields its code and an SB_ENDSCROLL, so two keys give four entries. The
  // click above gave the bar the focus these keys need.
  script::Key(VK_RIGHT);
  script::Key(VK_END);
  script::Key(VK_UP);  // not a key of a horizontal bar
  script::Pump();
  s = Scrolls(parent, WM_HSCROLL, From());
  ASSERT_EQ(s.size(), 4u);
  EXPECT_EQ(LOWORD(s[0]), SB_LINERIGHT);
  EXPECT_EQ(LOWORD(s[1]), SB_ENDSCROLL);
  EXPECT_EQ(LOWORD(s[2]), SB_BOTTOM);
  EXPECT_EQ(LOWORD(s[3]), SB_ENDSCROLL);
}

TEST_F(ScrollBarControl, AlignedBarsTakeTheStandardWidthAtTheirEdge) {
  // The requested box runs from 10 to 110 across and from 50 to 170 down. SBS_RIGHTALIGN keeps the
  // right edge and the height but replaces the width of 100 with the system's.
  HWND v = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT | SBS_RIGHTALIGN, 10, 50, 100, 120,
                           parent, nullptr, nullptr, nullptr);
  RECT r;
  GetWindowRect(v, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  int cx = GetSystemMetrics(SM_CXVSCROLL);
  EXPECT_EQ(r.left, 110 - cx);
  EXPECT_EQ(r.right, 110);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.bottom, 170);
}

TEST_F(ScrollBarControl, ASizeGripSizesTheParent) {
  RECT before;
  GetWindowRect(parent, &before);
  RECT c;
  GetClientRect(parent, &c);
  int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  // The box passed in is the whole client area; the alignment style puts the grip in its bottom
  // right corner, and the press below aims at the grip's middle.
  CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN, 0, 0, c.right,
                  c.bottom, parent, nullptr, nullptr, nullptr);
  POINT grip{c.right - cx / 2, c.bottom - cy / 2};
  ClientToScreen(parent, &grip);
  script::MouseDown(grip.x, grip.y);
  script::MouseMove(grip.x + 30, grip.y + 20);
  script::MouseUp(grip.x + 30, grip.y + 20);
  script::Pump();
  RECT after;
  GetWindowRect(parent, &after);
  EXPECT_EQ(after.right - after.left, before.right - before.left + 30);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + 20);
}
