/*
 * Drives BUTTON windows with queued mouse and key input and with direct messages, then checks
 * their state, notifications and pixels. The fixture gives each test a parent window whose
 * messages are logged, and Commands() turns that log into (id, code) pairs. Input set up through
 * script waits until Pump() runs it, so a state that exists only in mid-gesture is read by a
 * ScriptRun closure queued between two events. Setup steps can log messages too, so a test that
 * counts notifications clears the log just before the part it checks.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Script.h"
#include "TestWindow.h"

namespace {

// The result is in screen coordinates, which the script mouse calls take; for a 100 by 24 button
// it is 50 right and 12 down from its top left.
POINT Center(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class ControlButton : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    parent_ = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
    script::Pump();
  }
  void TearDown() override {
    ReleaseCapture();
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
    // Two seconds is more than Windows' default double-click time of 500 ms, so a click in the
    // next test does not pair with this one's last.
    script::Headless().AdvanceClock(2000);
  }
  // The id travels in the menu argument and comes back as the low word of WM_COMMAND's wParam. The
  // Pump() lets the first paint happen before the test goes on, which the owner-draw test relies
  // on.
  HWND Make(DWORD style, int id, const char* text = "ボタン", int x = 10, int y = 10) {
    HWND b = CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | style, x, y, 100, 24, parent_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    script::Pump();
    return b;
  }
  // The notifications the parent got from buttons, as (id, code).
  std::vector<std::pair<int, int>> Commands() {
    std::vector<std::pair<int, int>> out;
    for (const testwin::Logged& l : testwin::Log())
      if (l.hwnd == parent_ && l.msg == WM_COMMAND) out.emplace_back(LOWORD(l.wParam), HIWORD(l.wParam));
    return out;
  }
  HWND parent_ = nullptr;
};

TEST_F(ControlButton, AClickReleasedOverTheButtonNotifiesTheParent) {
  HWND b = Make(BS_PUSHBUTTON, 5);
  POINT c = Center(b);
  testwin::ClearLog();
  LRESULT pressedState = 0, outsideState = 0;
  script::MouseDown(c.x, c.y);
  // Runs between the press and the release. A plain SendMessageA here would read the state before
  // the queued press had been handled.
  script::Headless().ScriptRun([&] { pressedState = SendMessageA(b, BM_GETSTATE, 0, 0); });
  script::MouseUp(c.x, c.y);
  // Pressed, dragged off and released outside: no click.
  script::MouseDown(c.x, c.y);
  // The button is 100 wide, so 200 right of its centre is 150 past its edge. The captured mouse
  // still brings the move to the button, which lets it drop BST_PUSHED.
  script::MouseMove(c.x + 200, c.y);
  script::Headless().ScriptRun([&] { outsideState = SendMessageA(b, BM_GETSTATE, 0, 0); });
  script::MouseUp(c.x + 200, c.y);
  script::Pump();
  std::vector<std::pair<int, int>> want = {{5, BN_CLICKED}};
  EXPECT_EQ(Commands(), want);
  EXPECT_TRUE(pressedState & BST_PUSHED);
  EXPECT_TRUE(pressedState & BST_FOCUS);
  EXPECT_FALSE(outsideState & BST_PUSHED);
  EXPECT_EQ(GetFocus(), b);
  EXPECT_EQ(GetCapture(), nullptr);
  for (const testwin::Logged& l : testwin::Log()) {
    if (l.msg == WM_COMMAND) {
      EXPECT_EQ(reinterpret_cast<HWND>(l.lParam), b);
    }
  }
}

TEST_F(ControlButton, SpaceClicksTheFocusedButton) {
  HWND b = Make(BS_DEFPUSHBUTTON, 6);
  SetFocus(b);
  testwin::ClearLog();
  LRESULT down = 0;
  script::KeyDown(VK_SPACE, " ");
  script::Headless().ScriptRun([&] { down = SendMessageA(b, BM_GETSTATE, 0, 0); });
  script::KeyUp(VK_SPACE);
  script::Pump();
  std::vector<std::pair<int, int>> want = {{6, BN_CLICKED}};
  EXPECT_EQ(Commands(), want);
  EXPECT_TRUE(down & BST_PUSHED);
  EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
}

TEST_F(ControlButton, AutomaticButtonsMoveToTheirNextStateOnEachClick) {
  struct Case {
    DWORD style;
    // Expected check after the first, second and third click from unchecked: the three-state row
    // goes 0, 1, 2 and back to 0. BS_CHECKBOX stays unchecked since it leaves the change to its
    // parent.
    UINT states[3];
  } cases[] = {
      {BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
      {BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
      {BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED, BST_UNCHECKED}},
      {BS_AUTORADIOBUTTON, {BST_CHECKED, BST_CHECKED, BST_CHECKED}},
  };
  int id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND b = Make(c.style | WS_GROUP, ++id);
    testwin::ClearLog();
    for (UINT want : c.states) {
      SendMessageA(b, BM_CLICK, 0, 0);
      EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), static_cast<LRESULT>(want));
    }
    EXPECT_EQ(Commands().size(), 3u);  // the parent hears every click, automatic or not
    DestroyWindow(b);
  }
}

TEST_F(ControlButton, AnAutomaticRadioButtonUnchecksTheOthersOfItsGroupOnly) {
  HWND a = Make(BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 1, "a", 10, 10);
  HWND b = Make(BS_AUTORADIOBUTTON, 2, "b", 10, 40);
  HWND c = Make(BS_RADIOBUTTON, 3, "c", 10, 70);
  // WS_GROUP on this button ends the group that starts at a, so the group is a, b and c.
  HWND other = Make(BS_AUTORADIOBUTTON | WS_GROUP, 4, "other", 10, 100);
  // BM_SETCHECK leaves the sibling buttons as they are, so a and c are both checked here and the
  // one click on b has to clear both, c included though it is not automatic.
  SendMessageA(a, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(c, BM_SETCHECK, BST_CHECKED, 0);
  SendMessageA(other, BM_SETCHECK, BST_CHECKED, 0);
  POINT p = Center(b);
  script::Click(p.x, p.y);
  script::Pump();
  EXPECT_EQ(SendMessageA(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageA(c, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessageA(other, BM_GETCHECK, 0, 0), BST_CHECKED);
  // The checked radio button is its group's tab stop.
  EXPECT_FALSE(GetWindowLongPtrA(a, GWL_STYLE) & WS_TABSTOP);
  EXPECT_TRUE(GetWindowLongPtrA(b, GWL_STYLE) & WS_TABSTOP);
}

TEST_F(ControlButton, StateAndStyleMessages) {
  HWND b = Make(BS_PUSHBUTTON, 7);
  EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  SendMessageA(b, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  // BM_SETSTYLE replaces the button type alone; the window style bits must survive it.
  EXPECT_TRUE(GetWindowLongPtrA(b, GWL_STYLE) & WS_VISIBLE);
  SendMessageA(b, BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
  SendMessageA(b, BM_SETSTATE, FALSE, 0);
  EXPECT_EQ(SendMessageA(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  // Checks mean nothing to a push button; two-state boxes take "indeterminate" as checked.
  SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessageA(b, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  HWND box = Make(BS_CHECKBOX, 8, "box", 10, 50);
  SendMessageA(box, BM_SETCHECK, BST_INDETERMINATE, 0);
  EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);

  EnableWindow(b, FALSE);
  testwin::ClearLog();
  SendMessageA(b, BM_CLICK, 0, 0);
  POINT p = Center(b);
  script::Click(p.x, p.y);
  script::Pump();
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(SendMessageA(GetDlgItem(parent_, 8), WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
}

TEST_F(ControlButton, OwnerDrawnButtonsAskTheParentToDraw) {
  std::vector<DRAWITEMSTRUCT> draws;
  // Set before Make() because the first WM_DRAWITEM arrives during that call.
  testwin::SetHandler([&](HWND hwnd, UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
    if (hwnd != parent_ || msg != WM_DRAWITEM) return false;
    // Copied because the structure lParam points to lasts only as long as the message.
    draws.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    *result = TRUE;
    return true;
  });
  HWND b = Make(BS_OWNERDRAW, 9);
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.back().CtlType, static_cast<UINT>(ODT_BUTTON));
  EXPECT_EQ(draws.back().CtlID, 9u);
  EXPECT_EQ(draws.back().itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
  EXPECT_EQ(draws.back().hwndItem, b);
  EXPECT_EQ(draws.back().rcItem.right, 100);
  EXPECT_EQ(draws.back().rcItem.bottom, 24);
  draws.clear();
  POINT p = Center(b);
  script::MouseDown(p.x, p.y);
  script::Pump();
  bool selected = false;
  for (const DRAWITEMSTRUCT& d : draws) selected = selected || (d.itemState & ODS_SELECTED);
  EXPECT_TRUE(selected);
  EXPECT_EQ(SendMessageA(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
  script::MouseUp(p.x, p.y);
  script::Pump();
}

TEST_F(ControlButton, ACheckMarkIsDrawnOnTheParentsBackground) {
  HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
  testwin::SetHandler([&](HWND hwnd, UINT msg, WPARAM, LPARAM, LRESULT* result) {
    // Check boxes ask for their background with WM_CTLCOLORSTATIC, not WM_CTLCOLORBTN. The brush
    // returned must live until the last paint, so it is deleted at the end.
    if (hwnd != parent_ || msg != WM_CTLCOLORSTATIC) return false;
    *result = reinterpret_cast<LRESULT>(green);
    return true;
  });
  HWND b = Make(BS_AUTOCHECKBOX, 11, "");
  HDC dc = GetDC(b);
  // The box sits at the left, centred vertically; the rest is the parent's colour.
  EXPECT_EQ(GetPixel(dc, 90, 12), RGB(0, 160, 0));
  std::vector<COLORREF> before;
  // The box is 13 pixels square: (24 - 13) / 2 rounds down to 5, so it takes rows 5 to 17 and
  // columns 0 to 12.
  for (int y = 5; y < 18; ++y)
    for (int x = 0; x < 13; ++x) before.push_back(GetPixel(dc, x, y));
  SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0);
  // i follows the order in which before was filled, so both loops must scan row by row. No Pump()
  // comes in between: BM_SETCHECK has to repaint at once.
  int changed = 0, i = 0;
  for (int y = 5; y < 18; ++y)
    for (int x = 0; x < 13; ++x) changed += GetPixel(dc, x, y) != before[i++];
  EXPECT_GT(changed, 5);
  ReleaseDC(b, dc);
  DeleteObject(green);
}

TEST_F(ControlButton, AGroupBoxLetsTheMouseThroughAndTakesNoFocus) {
  HWND group = CreateWindowExA(0, "BUTTON", "グループ", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10, 10, 200, 150, parent_,
                               reinterpret_cast<HMENU>(12), nullptr, nullptr);
  script::Pump();
  EXPECT_EQ(SendMessageA(group, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  POINT p = Center(group);
  // HTTRANSPARENT makes the system try the window underneath, which is why the click below lands
  // on the parent. WM_NCHITTEST takes screen coordinates.
  EXPECT_EQ(SendMessageA(group, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), HTTRANSPARENT);
  testwin::ClearLog();
  script::Click(p.x, p.y);
  script::Pump();
  EXPECT_EQ(testwin::Count(parent_, WM_LBUTTONDOWN), 1);
  EXPECT_NE(GetFocus(), group);
}

TEST_F(ControlButton, LeftTextPutsTheBoxOnTheRight) {
  HWND b = Make(BS_AUTOCHECKBOX | BS_LEFTTEXT, 13, "");
  HDC dc = GetDC(b);
  auto box = [&] {
    std::vector<COLORREF> px;
    // The box now ends at the right edge: 100 - 13 = 87, so columns 87 to 99, in the same rows as
    // on the left.
    for (int y = 5; y < 18; ++y)
      for (int x = 87; x < 100; ++x) px.push_back(GetPixel(dc, x, y));
    return px;
  };
  std::vector<COLORREF> before = box();
  SendMessageA(b, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_NE(box(), before);
  ReleaseDC(b, dc);
}

}  // namespace
