/*
 * Plays keys, clicks, drags and wheel turns into list boxes and checks the selection, the scroll
 * position, the notifications sent to the parent and the pixels drawn. Tests build their lists
 * through the fixture, script some input, pump it and then query the control; notifications are
 * read back from the log of messages the parent received. A derived fixture adds a list with a
 * vertical scroll bar and works out where that bar lies on the screen. Because input is queued,
 * checks in the middle of a gesture are queued as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "controls/listboxapi.h"
#include "controls/scrollbarapi.h"

namespace {

LRESULT Send(HWND h, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageA(h, msg, wParam, lParam); }
LPARAM Str(const char* s) { return reinterpret_cast<LPARAM>(s); }

std::string TextOf(HWND lb, int i) {
  // LB_GETTEXT is given no buffer size, so item texts read this way must stay under 64 bytes.
  char buf[64] = {};
  Send(lb, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
  return buf;
}

// Queues a wheel event in raw units, where WHEEL_DELTA is one notch and a negative value scrolls
// towards the end of the list.
void Wheel(POINT at, int delta) {
  backend::Event ev;
  ev.type = backend::EventType::Wheel;
  ev.pt = at;
  ev.wheel = delta;
  script::Headless().Script(ev);
}

}  // namespace

class ListBoxInput : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    parent = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 500, 400);
    script::Pump();
  }
  void TearDown() override {
    ReleaseCapture();
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }
  // A list of `count` items 20 pixels high, 5 whole items in view.
  HWND Make(DWORD style, int count, int id = 3) {
    // The border leaves 100 of the 102 pixels, and LBS_NOINTEGRALHEIGHT stops the list from
    // changing its height. A horizontal scroll bar takes its share from those 100.
    HWND lb = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOINTEGRALHEIGHT | style,
                              10, 10, 200, 102, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                              nullptr);
    Send(lb, LB_SETITEMHEIGHT, 0, MAKELPARAM(20, 0));
    for (int i = 0; i < count; ++i) Send(lb, LB_ADDSTRING, 0, Str(("item " + std::to_string(i)).c_str()));
    script::Pump();
    return lb;
  }
  // Screen point of the middle of item `i` counted from the top of the view.
  static POINT ItemPoint(HWND lb, int row) {
    POINT p{20, row * 20 + 10};
    ClientToScreen(lb, &p);
    return p;
  }
  // WM_COMMAND carries the control's id in the low word and the notification code in the high
  // word. Codes come back in the order they arrived since the log was last cleared.
  std::vector<int> Codes(int id = 3) const {
    std::vector<int> out;
    for (const testwin::Logged& l : testwin::Log())
      if (l.hwnd == parent && l.msg == WM_COMMAND && LOWORD(l.wParam) == id) out.push_back(HIWORD(l.wParam));
    return out;
  }
  // Looks at the list with the default id 3; one made with another id isn't counted.
  int Count(int code) const {
    int n = 0;
    for (int c : Codes())
      if (c == code) ++n;
    return n;
  }
  HWND parent = nullptr;
};

TEST_F(ListBoxInput, ArrowAndPageKeysMoveTheSelectionAndKeepItInView) {
  HWND lb = Make(LBS_NOTIFY | WS_VSCROLL, 30);
  SetFocus(lb);
  script::Pump();
  testwin::ClearLog();
  // A page is the five items in view. From item 1, the first VK_NEXT goes to 4, the last one
  // visible; the second puts 4 at the top and selects 4 + 4 = 8. VK_END selects 29 with 30 - 5 =
  // 25 at the top.
  struct Step {
    UINT vk;
    int sel;
    int top;
  } steps[] = {
      {VK_DOWN, 0, 0},   // nothing selected yet: the first press selects the focus item
      {VK_DOWN, 1, 0},
      {VK_NEXT, 4, 0},  // to the bottom of the page first
      {VK_NEXT, 8, 4},  // then the bottom item becomes the top one
      {VK_UP, 7, 4},
      {VK_PRIOR, 4, 4},  // to the top of the page first
      {VK_PRIOR, 0, 0},
      {VK_END, 29, 25},
      {VK_HOME, 0, 0},
      {VK_UP, 0, 0},
  };
  int changes = 0;
  int last = -1;
  for (const Step& s : steps) {
    script::Key(s.vk);
    script::Pump();
    EXPECT_EQ(Send(lb, LB_GETCURSEL), s.sel) << s.vk;
    EXPECT_EQ(Send(lb, LB_GETTOPINDEX), s.top) << s.vk;
    // The final VK_UP at item 0 changes nothing, so ten keys give nine notifications.
    if (s.sel != last) ++changes;
    last = s.sel;
  }
  // Only real changes are reported.
  EXPECT_EQ(Count(LBN_SELCHANGE), changes);
  EXPECT_EQ(GetScrollPos(lb, SB_VERT), 0);
}

TEST_F(ListBoxInput, FocusChangesAreReported) {
  HWND lb = Make(0, 3);
  HWND other = Make(0, 3, 4);
  testwin::ClearLog();
  SetFocus(lb);
  SetFocus(other);
  std::vector<int> codes = Codes();
  // Neither list has LBS_NOTIFY, so focus codes don't depend on it. The second list's own
  // LBN_SETFOCUS carries id 4 and is left out here.
  ASSERT_EQ(codes.size(), 2u);
  EXPECT_EQ(codes[0], LBN_SETFOCUS);
  EXPECT_EQ(codes[1], LBN_KILLFOCUS);
}

TEST_F(ListBoxInput, TypedCharactersJumpToTheNextItemStartingWithThem) {
  HWND lb = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, 10, 10, 200, 200,
                            parent, reinterpret_cast<HMENU>(3), nullptr, nullptr);
  for (const char* s : {"apple", "Banana", "avocado", "かき", "cherry", "かに", "berry"}) Send(lb, LB_ADDSTRING, 0, Str(s));
  SetFocus(lb);
  // What a key types reaches the backend as UTF-8.
  const char* ka = reinterpret_cast<const char*>(u8"か");
  // The list isn't sorted, so items keep the order they were added in. The search ignores case,
  // starts after the selected item and wraps: "b" finds 1, then 6, then 1 again; "a" finds 2, then
  // 0. Without a match, as for "z", the selection stays.
  struct Step {
    UINT vk;
    const char* text;
    int sel;
  } steps[] = {{'B', "b", 1}, {'B', "b", 6}, {'B', "B", 1}, {'A', "a", 2}, {'A', "a", 0},
               // a double-byte character arrives as two WM_CHARs: lead, then trail
               {'K', ka, 3}, {'K', ka, 5}, {'Z', "z", 5}};
  for (const Step& s : steps) {
    script::Key(s.vk, s.text);
    script::Pump();
    EXPECT_EQ(Send(lb, LB_GETCURSEL), s.sel) << s.text;
  }
}

TEST_F(ListBoxInput, TheParentMayTakeKeysWithWantKeyboardInput) {
  std::vector<WPARAM> asked;
  LRESULT answer = -1;
  testwin::SetHandler([&](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT* r) {
    if (msg != WM_VKEYTOITEM) return false;
    asked.push_back(wParam);
    *r = answer;
    return true;
  });
  HWND lb = Make(LBS_WANTKEYBOARDINPUT, 10);
  Send(lb, LB_SETCURSEL, 2);
  SetFocus(lb);
  script::Key(VK_DOWN);
  script::Pump();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(LOWORD(asked[0]), VK_DOWN);
  EXPECT_EQ(HIWORD(asked[0]), 2);  // the caret
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 3);
  answer = -2;  // handled: the list box does nothing
  script::Key(VK_DOWN);
  script::Pump();
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 3);
  // The answer names the item on which the key's default action is carried out, so VK_DOWN acting
  // on 7 ends on 8.
  answer = 7;  // act on item 7 instead
  script::Key(VK_DOWN);
  script::Pump();
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 8);
  // A parent that does not answer gets the default action.
  testwin::SetHandler(nullptr);
  script::Key(VK_UP);
  script::Pump();
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 7);
}

TEST_F(ListBoxInput, ClicksSelectAndReportOnReleaseDoubleClicksReportToo) {
  HWND lb = Make(LBS_NOTIFY, 10);
  testwin::ClearLog();
  POINT p = ItemPoint(lb, 2);
  script::MouseDown(p.x, p.y);
  // Runs between the press and the release: the selection has already moved, but the parent isn't
  // told until the button comes up.
  script::Headless().ScriptRun([&] {
    EXPECT_EQ(Send(lb, LB_GETCURSEL), 2);
    EXPECT_EQ(Count(LBN_SELCHANGE), 0);
    EXPECT_EQ(GetCapture(), lb);
  });
  script::MouseUp(p.x, p.y);
  script::Pump();
  EXPECT_EQ(GetFocus(), lb);
  EXPECT_EQ(Count(LBN_SELCHANGE), 1);
  EXPECT_EQ(GetCapture(), nullptr);
  // No time has passed since the first click and the point is the same, so this one counts as a
  // double click and adds no second LBN_SELCHANGE.
  script::Click(p.x, p.y);  // the second click of a double click
  script::Pump();
  EXPECT_EQ(Count(LBN_DBLCLK), 1);
  EXPECT_EQ(Count(LBN_SELCHANGE), 1);
  // A click below the last item selects nothing new.
  HWND few = Make(LBS_NOTIFY, 2, 4);
  Send(few, LB_SETCURSEL, 1);
  POINT below = ItemPoint(few, 4);
  script::Click(below.x, below.y);
  script::Pump();
  EXPECT_EQ(Send(few, LB_GETCURSEL), 1);
}

TEST_F(ListBoxInput, DraggingWithTheButtonHeldFollowsThePointerAndScrolls) {
  HWND lb = Make(LBS_NOTIFY | WS_VSCROLL, 20);
  testwin::ClearLog();
  POINT a = ItemPoint(lb, 1), b = ItemPoint(lb, 3);
  script::MouseDown(a.x, a.y);
  script::MouseMove(b.x, b.y);
  script::Headless().ScriptRun([&] { EXPECT_EQ(Send(lb, LB_GETCURSEL), 3); });
  // Below the list: one more item each time the held pointer is felt there.
  RECT wr;
  GetWindowRect(lb, &wr);
  script::MouseMove(b.x, wr.bottom + 10);
  script::Advance(60);
  script::Advance(60);
  script::MouseUp(b.x, wr.bottom + 10);
  script::Pump();
  int sel = static_cast<int>(Send(lb, LB_GETCURSEL));
  // From item 3, the move below the list and the two waits of 60 ms allow three steps, to 6. The
  // selected item stays the last of the five in view, hence a top of sel - 4, and the whole drag
  // is reported once.
  EXPECT_GE(sel, 6);
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), sel - 4);
  EXPECT_EQ(Count(LBN_SELCHANGE), 1);
}

TEST_F(ListBoxInput, TheWheelScrollsThreeLinesANotch) {
  HWND lb = Make(WS_VSCROLL, 40);
  SetFocus(lb);
  POINT p = ItemPoint(lb, 1);
  Wheel(p, -WHEEL_DELTA);
  script::Pump();
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 3);
  Wheel(p, -2 * WHEEL_DELTA);
  script::Pump();
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 9);
  Wheel(p, WHEEL_DELTA / 2);  // half a notch waits for the other half
  script::Pump();
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 9);
  // The list keeps the unused half between messages. Together the two make one notch back, three
  // lines, from 9 to 6.
  Wheel(p, WHEEL_DELTA / 2);
  script::Pump();
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 6);
  EXPECT_EQ(GetScrollPos(lb, SB_VERT), 6);
}

// Adds a list of 30 items with five in view, so its top index runs from 0 to 25. The bar lies
// outside the client area and starts at its right edge, which is why its place is worked out from
// the client rectangle.
class ListBoxScrollBar : public ListBoxInput {
 protected:
  void SetUp() override {
    // The base has to run first, since Make needs the parent window it creates.
    ListBoxInput::SetUp();
    lb = Make(WS_VSCROLL, 30);
    RECT c;
    GetClientRect(lb, &c);
    POINT o{c.right, 0};
    ClientToScreen(lb, &o);
    x = o.x + GetSystemMetrics(SM_CXVSCROLL) / 2;
    top = o.y;
    bottom = o.y + c.bottom;
  }
  HWND lb = nullptr;
  int x = 0, top = 0, bottom = 0;  // the bar, on the screen
};

TEST_F(ListBoxScrollBar, TheArrowsScrollALineAndRepeatWhileHeld) {
  script::Click(x, bottom - 3);
  script::Pump();
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 1);
  // The press scrolls at once, from 1 to 2. Nothing more happens by 100 ms, the first repeat has
  // come by 250 ms, and another 60 ms brings the next, which makes 4.
  script::MouseDown(x, bottom - 3);
  script::Advance(100);  // not yet time to repeat
  script::Advance(150);
  script::Advance(60);
  script::MouseUp(x, bottom - 3);
  script::Pump();
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 4);
  script::Click(x, top + 3);
  script::Pump();
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 3);
}

TEST_F(ListBoxScrollBar, ThePageAreaScrollsAPage) {
  // Twenty pixels from the end must land between arrow and thumb, so this relies on arrows less
  // than 20 pixels high. A page is the five items in view.
  script::Click(x, bottom - 20);
  script::Pump();
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 5);
  script::Click(x, top + 20);
  script::Pump();
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 0);
}

TEST_F(ListBoxScrollBar, DraggingTheThumbScrollsToWhereItIsDropped) {
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(lb, SB_VERT, &si));
  int arrow = GetSystemMetrics(SM_CYVSCROLL);
  int y = top + arrow + 3;  // inside the thumb, at the top of its track
  script::MouseDown(x, y);
  script::MouseMove(x, y + 20);
  script::Headless().ScriptRun([&] { EXPECT_GT(Send(lb, LB_GETTOPINDEX), 0); });
  // The position is held to the last valid top index, 30 - 5 = 25, however far the pointer goes.
  script::MouseMove(x, bottom + 200);  // far past the end
  script::MouseUp(x, bottom + 200);
  script::Pump();
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 25);
  EXPECT_EQ(GetScrollPos(lb, SB_VERT), 25);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ListBoxInput, AHundredThousandItemsScrollToTheEnd) {
  HWND lb = Make(LBS_NOTIFY | WS_VSCROLL, 0);
  char name[32];
  for (int i = 0; i < 100000; ++i) {
    wsprintfA(name, "entry %06d", i);
    ASSERT_EQ(Send(lb, LB_ADDSTRING, 0, Str(name)), i);
  }
  script::Pump();
  SetFocus(lb);
  script::Key(VK_END);
  script::Pump();
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 99999);
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 99995);
  for (int row = 0; row < 5; ++row) {
    wsprintfA(name, "entry %06d", 99995 + row);
    EXPECT_EQ(TextOf(lb, 99995 + row), name);
  }
  EXPECT_EQ(GetScrollPos(lb, SB_VERT), 99995);
  // The selected last row is drawn highlighted, the one above it is not.
  HDC dc = GetDC(lb);
  // x = 150 is to the right of the short text, so the pixel shows the background of the row.
  COLORREF last = GetPixel(dc, 150, 4 * 20 + 10);
  COLORREF above = GetPixel(dc, 150, 3 * 20 + 10);
  ReleaseDC(lb, dc);
  EXPECT_EQ(last, GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(above, GetSysColor(COLOR_WINDOW));

  // The thumb reaches positions beyond what 16 bits of WM_VSCROLL can carry.
  Send(lb, LB_SETTOPINDEX, 0);
  RECT c;
  GetClientRect(lb, &c);
  POINT o{c.right + GetSystemMetrics(SM_CXVSCROLL) / 2, GetSystemMetrics(SM_CYVSCROLL) + 2};
  ClientToScreen(lb, &o);
  // The press is just below the upper arrow, on the thumb. Cut to 16 bits, the final position
  // 99995 would come out as 99995 - 65536 = 34459.
  script::MouseDown(o.x, o.y);
  script::MouseMove(o.x, o.y + 1000);
  script::MouseUp(o.x, o.y + 1000);
  script::Pump();
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), 99995);
}

TEST_F(ListBoxInput, SelectedItemsAreDrawnInTheHighlightColours) {
  HWND lb = Make(0, 3);
  Send(lb, LB_SETCURSEL, 1);
  script::Pump();
  HDC dc = GetDC(lb);
  EXPECT_EQ(GetPixel(dc, 150, 30), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(GetPixel(dc, 150, 10), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(GetPixel(dc, 150, 90), GetSysColor(COLOR_WINDOW));  // below the items
  // Text of the selected item is in the highlight text colour.
  bool text = false;
  for (int y = 20; y < 40 && !text; ++y)
    for (int x = 0; x < 60 && !text; ++x) text = GetPixel(dc, x, y) == GetSysColor(COLOR_HIGHLIGHTTEXT);
  ReleaseDC(lb, dc);
  EXPECT_TRUE(text);
}

TEST_F(ListBoxInput, ExtendedSelectionTakesRangesWithShiftAndSinglesWithControl) {
  HWND lb = Make(LBS_EXTENDEDSEL | LBS_NOTIFY, 10);
  auto selected = [&] {
    int items[10] = {};
    int n = static_cast<int>(Send(lb, LB_GETSELITEMS, 10, reinterpret_cast<LPARAM>(items)));
    // LB_GETSELITEMS gives a negative result on failure, which must not become the end of the
    // range.
    return std::vector<int>(items, items + std::max(n, 0));
  };
  auto click = [&](int row, UINT modifier) {
    POINT p = ItemPoint(lb, row);
    if (modifier) script::KeyDown(modifier);
    script::Click(p.x, p.y);
    if (modifier) script::KeyUp(modifier);
    script::Advance(1000);  // no double clicks
    script::Pump();
  };
  click(1, 0);
  EXPECT_EQ(selected(), (std::vector<int>{1}));
  click(4, VK_SHIFT);
  EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3, 4}));
  // Control takes item 2 out of 1 to 4 and leaves the caret there. VK_DOWN then moves to 3 and
  // selects it alone, making it the fixed end for the two shifted presses that follow, 3 to 5. The
  // log is cleared after this click, so three key presses give three notifications.
  click(2, VK_CONTROL);
  EXPECT_EQ(selected(), (std::vector<int>{1, 3, 4}));
  testwin::ClearLog();
  script::Key(VK_DOWN);
  script::Pump();
  EXPECT_EQ(selected(), (std::vector<int>{3}));
  script::KeyDown(VK_SHIFT);
  script::Key(VK_DOWN);
  script::Key(VK_DOWN);
  script::KeyUp(VK_SHIFT);
  script::Pump();
  EXPECT_EQ(selected(), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(Send(lb, LB_GETCARETINDEX), 5);
  EXPECT_EQ(Count(LBN_SELCHANGE), 3);
}

TEST_F(ListBoxInput, TheParentsBrushPaintsTheBackground) {
  HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
  testwin::SetHandler([&](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT* r) {
    if (msg != WM_CTLCOLORLISTBOX) return false;
    SetTextColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 0));
    *r = reinterpret_cast<LRESULT>(green);
    return true;
  });
  HWND lb = Make(0, 2);
  Send(lb, LB_SETCURSEL, 0);
  // UpdateWindow paints straight away, so the pixels can be read without pumping. Item 0 is
  // selected and keeps the system's highlight colour; the parent's brush shows elsewhere.
  InvalidateRect(lb, nullptr, FALSE);
  UpdateWindow(lb);
  HDC dc = GetDC(lb);
  EXPECT_EQ(GetPixel(dc, 150, 30), RGB(0, 128, 0));  // an item
  EXPECT_EQ(GetPixel(dc, 150, 80), RGB(0, 128, 0));  // below the items
  EXPECT_EQ(GetPixel(dc, 150, 10), GetSysColor(COLOR_HIGHLIGHT));
  bool yellow = false;
  for (int y = 20; y < 40 && !yellow; ++y)
    for (int x = 0; x < 60 && !yellow; ++x) yellow = GetPixel(dc, x, y) == RGB(255, 255, 0);
  ReleaseDC(lb, dc);
  EXPECT_TRUE(yellow);
  // The list goes before the brush, since painting the list asks the handler for it.
  DestroyWindow(lb);
  DeleteObject(green);
}

TEST_F(ListBoxInput, AListInColumnsFillsThemDownwardsAndMovesAcrossByAColumn) {
  HWND lb = Make(LBS_NOTIFY | LBS_MULTICOLUMN | WS_HSCROLL, 23);
  Send(lb, LB_SETCOLUMNWIDTH, 60);
  script::Pump();
  RECT c;
  GetClientRect(lb, &c);
  // Computed, not assumed, because the horizontal bar takes part of the height. With four rows,
  // for instance, item 9 is in column 9 / 4 = 2 at row 9 % 4 = 1, so its corner is at (120, 20).
  int rows = c.bottom / 20;
  ASSERT_GE(rows, 3);
  // Items run down a column, then on in the next one.
  for (int i : {0, rows - 1, rows, 2 * rows + 1}) {
    RECT r{};
    Send(lb, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.left, i / rows * 60) << i;
    EXPECT_EQ(r.top, i % rows * 20) << i;
    EXPECT_EQ(r.right - r.left, 60) << i;
  }
  // A click finds the item by column and row; below a short last column there is none.
  POINT p{2 * 60 + 10, 1 * 20 + 10};
  // The low word is the item; a high word of 0 says that the point is inside the client area.
  EXPECT_EQ(Send(lb, LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y)), MAKELRESULT(2 * rows + 1, 0));
  ClientToScreen(lb, &p);
  script::Click(p.x, p.y);
  script::Pump();
  EXPECT_EQ(Send(lb, LB_GETCURSEL), 2 * rows + 1);
  struct Step {
    UINT vk;
    int sel;
  } steps[] = {{VK_RIGHT, 3 * rows + 1}, {VK_LEFT, 2 * rows + 1}, {VK_DOWN, 2 * rows + 2}, {VK_END, 22},
               {VK_HOME, 0}, {VK_LEFT, 0}};
  for (const Step& s : steps) {
    script::Key(s.vk);
    script::Pump();
    EXPECT_EQ(Send(lb, LB_GETCURSEL), s.sel) << s.vk;
    // The view starts at a column and shows the selection's column whole.
    int top = static_cast<int>(Send(lb, LB_GETTOPINDEX));
    EXPECT_EQ(top % rows, 0) << s.vk;
    RECT r{};
    Send(lb, LB_GETITEMRECT, s.sel, reinterpret_cast<LPARAM>(&r));
    EXPECT_GE(r.left, 0) << s.vk;
    EXPECT_LE(r.right, c.right) << s.vk;
  }
  // The horizontal bar scrolls by columns.
  Send(lb, WM_HSCROLL, SB_LINERIGHT);
  // The bar counts in columns and the top index in items, so one step right is position 1 but
  // index rows.
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), rows);
  EXPECT_EQ(GetScrollPos(lb, SB_HORZ), 1);
  Send(lb, WM_HSCROLL, SB_RIGHT);
  int lastColumn = 22 / rows;
  // With four rows and three whole columns in view, the last column is 22 / 4 = 5. The view then
  // starts at column 5 - 3 + 1 = 3, which is item 12.
  EXPECT_EQ(Send(lb, LB_GETTOPINDEX), (lastColumn - c.right / 60 + 1) * rows);
}
