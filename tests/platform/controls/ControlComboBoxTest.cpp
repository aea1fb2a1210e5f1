/*
 * Drives COMBOBOX controls through messages, keys and the mouse, and checks their items,
 * selection, layout, drawing and the order of their notifications. Queued input runs in Pump() or
 * in a dialog's own loop. The place of a list item is known only once the list is down, so
 * ScriptRun closures measure it and queue the next events from inside, sometimes several levels
 * deep. Make() clears the log at its end, and Codes() then gives one combo box's notifications in
 * order. Many expected indexes follow from the order of kFruit. Pixel checks go through Pixels,
 * which reads the surface of the top-level window.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "controls/CommonDialogTemplate.h"

namespace {

LRESULT Send(HWND h, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessageA(h, msg, wParam, lParam); }
LPARAM Str(const char* s) { return reinterpret_cast<LPARAM>(s); }

std::string TextOf(HWND hwnd) {
  char text[256] = "";
  GetWindowTextA(hwnd, text, sizeof text);
  return text;
}

// CB_GETLBTEXT takes no buffer size, so an item must fit in 256 bytes with its end mark.
std::string ItemOf(HWND combo, int index) {
  char text[256] = "";
  Send(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
  return text;
}

// cbSize must be set before the call or GetComboBoxInfo fails. The item and button rectangles are
// in the combo box's client coordinates; OnCombo() turns them into screen points.
COMBOBOXINFO InfoOf(HWND combo) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  EXPECT_TRUE(GetComboBoxInfo(combo, &info));
  return info;
}

POINT Center(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// The screen point of a part of the combo box given in its client coordinates.
POINT OnCombo(HWND combo, const RECT& part) {
  POINT p = Center(part);
  ClientToScreen(combo, &p);
  return p;
}

POINT ButtonOf(HWND combo) { return OnCombo(combo, InfoOf(combo).rcButton); }

// The screen point of item `index` of the dropped list.
POINT ListItem(HWND combo, int index) {
  // The rectangle depends on how far the list is scrolled, so call this after the list has dropped
  // or scrolled, not before.
  HWND list = InfoOf(combo).hwndList;
  RECT r{};
  EXPECT_NE(Send(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)), LB_ERR);
  POINT p = Center(r);
  ClientToScreen(list, &p);
  return p;
}

// One key per character, each typing what it says.
void Type(const std::string& utf8) {
  // Splits the text by byte, so it suits ASCII; a double-byte character has to go whole in one
  // script::Key call. The key code is 'A' throughout, and the text passed with it decides what is
  // typed.
  for (char ch : utf8) script::Key('A', std::string(1, ch));
}

void AltKey(UINT vk) {
  script::KeyDown(VK_MENU);
  script::Key(vk);
  script::KeyUp(VK_MENU);
}

INT_PTR CALLBACK EndsOnCommand(HWND d, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    // The id given to EndDialog becomes the return value of DialogBoxIndirectParamA, which tells
    // the test which button ended the dialog.
    EndDialog(d, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

// The tests use these by index, 0 to 5. Two items begin with b, which the check of repeated
// letters needs, and the last two are double-byte.
const char* const kFruit[] = {"apple", "banana", "blueberry", "cherry", "りんご", "ぶどう"};

class ControlComboBox : public ::testing::Test {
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
    script::Headless().AdvanceClock(2000);
  }
  // For the drop-down kinds, height is the room for field and list together, not just what shows.
  // The log is cleared last, after the filling and the pump, so a test starts with no
  // notifications.
  HWND Make(DWORD style, bool fill = true, int height = 150, int id = 7) {
    HWND c = CreateWindowExA(0, "ComboBox", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, 10, 150, height,
                             parent_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (fill)
      for (const char* f : kFruit) Send(c, CB_ADDSTRING, 0, Str(f));
    script::Pump();
    testwin::ClearLog();
    return c;
  }
  // The combo box notifications the parent heard, in order.
  std::vector<int> Codes(int id = 7) {
    std::vector<int> out;
    for (const testwin::Logged& l : testwin::Log())
      if (l.hwnd == parent_ && l.msg == WM_COMMAND && LOWORD(l.wParam) == id) out.push_back(HIWORD(l.wParam));
    return out;
  }
  HWND parent_ = nullptr;
};

}  // namespace

TEST_F(ControlComboBox, MessagesKeepTheItemsAndTheSelection) {
  for (DWORD kind : {CBS_DROPDOWNLIST, CBS_DROPDOWN, CBS_SIMPLE}) {
    SCOPED_TRACE(kind);
    HWND c = Make(kind, false);
    EXPECT_EQ(Send(c, CB_ADDSTRING, 0, Str("りんご")), 0);
    EXPECT_EQ(Send(c, CB_ADDSTRING, 0, Str("banana")), 1);
    EXPECT_EQ(Send(c, CB_INSERTSTRING, 0, Str("first")), 0);
    // An index of -1 appends: the list is first, りんご, banana, so the new item gets 3.
    EXPECT_EQ(Send(c, CB_INSERTSTRING, static_cast<WPARAM>(-1), Str("last")), 3);
    EXPECT_EQ(Send(c, CB_INSERTSTRING, 9, Str("x")), CB_ERR);
    EXPECT_EQ(Send(c, CB_GETCOUNT), 4);
    EXPECT_EQ(ItemOf(c, 1), "りんご");
    // The length is in bytes, two for each of the three characters.
    EXPECT_EQ(Send(c, CB_GETLBTEXTLEN, 1), 6);
    EXPECT_EQ(Send(c, CB_GETLBTEXTLEN, 4), CB_ERR);
    // Matches the start of an item and ignores case; the exact form below needs the whole text but
    // ignores case as well. Passing -1 starts the search at the first item.
    EXPECT_EQ(Send(c, CB_FINDSTRING, static_cast<WPARAM>(-1), Str("BAN")), 2);
    EXPECT_EQ(Send(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), Str("BAN")), CB_ERR);
    EXPECT_EQ(Send(c, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), Str("Banana")), 2);
    EXPECT_EQ(Send(c, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(Send(c, CB_SETCURSEL, 2), 2);
    EXPECT_EQ(Send(c, CB_GETCURSEL), 2);
    EXPECT_EQ(TextOf(c), "banana");
    EXPECT_EQ(Send(c, WM_GETTEXTLENGTH), 6);
    EXPECT_EQ(Send(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), Str("la")), 3);
    EXPECT_EQ(TextOf(c), "last");
    EXPECT_EQ(Send(c, CB_SELECTSTRING, static_cast<WPARAM>(-1), Str("zzz")), CB_ERR);
    EXPECT_EQ(Send(c, CB_GETCURSEL), 3);
    EXPECT_NE(Send(c, CB_SETITEMDATA, 1, 0xBEEF), CB_ERR);
    EXPECT_EQ(Send(c, CB_GETITEMDATA, 1), 0xBEEF);
    // Deleting an item before the selection keeps the selected item.
    EXPECT_EQ(Send(c, CB_DELETESTRING, 0), 3);
    EXPECT_EQ(Send(c, CB_GETCURSEL), 2);
    // The data belongs to the item, not to the index: りんご moved from 1 to 0 and took it along.
    EXPECT_EQ(Send(c, CB_GETITEMDATA, 0), 0xBEEF);
    // An index outside the list clears the selection.
    EXPECT_EQ(Send(c, CB_SETCURSEL, 7), CB_ERR);
    EXPECT_EQ(Send(c, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(TextOf(c), "");
    // What WM_SETTEXT does depends on whether there is an edit.
    if (kind == CBS_DROPDOWNLIST) {
      // Without an edit, WM_SETTEXT selects the item whose whole text matches, ignoring case; a
      // mere start such as "ban" is an error.
      EXPECT_EQ(Send(c, WM_SETTEXT, 0, Str("BANANA")), TRUE);
      EXPECT_EQ(Send(c, CB_GETCURSEL), 1);
      EXPECT_EQ(Send(c, WM_SETTEXT, 0, Str("ban")), CB_ERR);
      EXPECT_EQ(Send(c, CB_GETEDITSEL), CB_ERR);
      EXPECT_EQ(Send(c, CB_SETEDITSEL, 0, MAKELPARAM(0, 2)), CB_ERR);
    } else {
      EXPECT_EQ(Send(c, WM_SETTEXT, 0, Str("typed")), TRUE);
      EXPECT_EQ(TextOf(c), "typed");
      EXPECT_EQ(Send(c, CB_SETEDITSEL, 0, MAKELPARAM(1, 3)), TRUE);
      DWORD start = 0, end = 0;
      EXPECT_EQ(Send(c, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end)),
                MAKELRESULT(1, 3));
      EXPECT_EQ(start, 1u);
      EXPECT_EQ(end, 3u);
    }
    EXPECT_EQ(Send(c, CB_RESETCONTENT), CB_OKAY);
    EXPECT_EQ(Send(c, CB_GETCOUNT), 0);
    EXPECT_EQ(TextOf(c), "");
    // Messages never notify.
    EXPECT_EQ(Codes(), std::vector<int>{});
    DestroyWindow(c);
  }
}

TEST_F(ControlComboBox, SortedCombosKeepTheirItemsInOrder) {
  HWND c = Make(CBS_DROPDOWNLIST | CBS_SORT, false);
  for (const char* s : {"pear", "Apple", "fig"}) Send(c, CB_ADDSTRING, 0, Str(s));
  EXPECT_EQ(ItemOf(c, 0), "Apple");
  EXPECT_EQ(ItemOf(c, 1), "fig");
  EXPECT_EQ(ItemOf(c, 2), "pear");
}

TEST_F(ControlComboBox, TheWindowIsTheFieldAndTheRestOfTheHeightIsTheLists) {
  HWND c = Make(CBS_DROPDOWNLIST, true, 150);
  RECT wr;
  GetWindowRect(c, &wr);
  int item = static_cast<int>(Send(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)));
  EXPECT_EQ(wr.bottom - wr.top, item + 6);  // the field's item, a pixel around it and the sunken edge
  RECT dropped{};
  // This rectangle spans field and list together, so it starts at the field's top and has the full
  // 150 given at creation.
  EXPECT_TRUE(Send(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped)));
  EXPECT_EQ(dropped.top, wr.top);
  EXPECT_EQ(dropped.bottom - dropped.top, 150);
  // Sizing the window again sets the list's room, not the field.
  SetWindowPos(c, nullptr, 0, 0, 150, 80, SWP_NOMOVE | SWP_NOZORDER);
  GetWindowRect(c, &wr);
  EXPECT_EQ(wr.bottom - wr.top, item + 6);
  Send(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  EXPECT_EQ(dropped.bottom - dropped.top, 80);
  EXPECT_EQ(Send(c, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 24), CB_OKAY);
  GetWindowRect(c, &wr);
  // 24 for the item, 1 above and below it, and 2 for the sunken edge at top and bottom: 24 + 2 + 4
  // = 30.
  EXPECT_EQ(wr.bottom - wr.top, 30);
  // A simple combo box keeps all its height, its list below the edit.
  HWND simple = Make(CBS_SIMPLE, true, 120, 8);
  GetWindowRect(simple, &wr);
  EXPECT_EQ(wr.bottom - wr.top, 120);
  COMBOBOXINFO info = InfoOf(simple);
  EXPECT_TRUE(IsWindowVisible(info.hwndList));
  EXPECT_EQ(GetParent(info.hwndList), simple);
  EXPECT_EQ(info.stateButton, static_cast<DWORD>(STATE_SYSTEM_INVISIBLE));
}

TEST_F(ControlComboBox, ArrowsAndLettersChooseWithoutDroppingTheList) {
  HWND c = Make(CBS_DROPDOWNLIST);
  SetFocus(c);
  script::Pump();
  EXPECT_EQ(Codes(), std::vector<int>{CBN_SETFOCUS});
  testwin::ClearLog();
  // Each row starts from the selection the row before left, so the order of the rows matters; the
  // first starts with nothing selected, from which Down goes to 0.
  struct Step {
    UINT vk;
    const char* typed;
    int selected;
  } steps[] = {
      {VK_DOWN, "", 0},   {VK_DOWN, "", 1},   {VK_UP, "", 0},       {VK_UP, "", 0},  // no move at the top
      {VK_END, "", 5},    {VK_HOME, "", 0},   {VK_RIGHT, "", 1},    {VK_LEFT, "", 0},
      {'B', "b", 1},      {'B', "b", 2},      {'B', "b", 1},  // the next item with the letter, round again
      {'C', "c", 3},      {'Z', "z", 3},  // no item starts with it
  };
  for (const Step& s : steps) {
    script::Key(s.vk, s.typed);
    script::Pump();
    EXPECT_EQ(Send(c, CB_GETCURSEL), s.selected) << s.vk;
  }
  // A double-byte first letter, typed as the input method gives it.
  script::Key('A', script::Utf8(u8"ぶ"));
  script::Pump();
  // From 3 the next item is りんご, and in Shift-JIS both Japanese items start with the same lead
  // byte. Comparing that byte alone would stop at 4; the whole character gives 5.
  EXPECT_EQ(Send(c, CB_GETCURSEL), 5);
  EXPECT_EQ(TextOf(c), "ぶどう");
  // Each change, and only a change, was reported; the list never came down.
  std::vector<int> codes = Codes();
  // Fourteen keys were sent. Up at the top and Z moved nothing, which leaves 12 changes.
  EXPECT_EQ(codes, std::vector<int>(12, CBN_SELCHANGE));
  EXPECT_FALSE(Send(c, CB_GETDROPPEDSTATE));
}

TEST_F(ControlComboBox, F4AndAltDownToggleTheListEnterTakesEscapeDrops) {
  HWND c = Make(CBS_DROPDOWNLIST);
  Send(c, CB_SETCURSEL, 1);
  SetFocus(c);
  script::Pump();
  HWND list = InfoOf(c).hwndList;
  // Keys move the selection in the dropped list too, and are reported as they move it.
  struct Case {
    const char* what;
    UINT open, move, close;
    bool alt;
    // The cases run on from one another: the selection starts at 1, Down makes it 2, 3, 4 and 5 in
    // turn, and Up makes it 4. Escape reports a cancel but does not put the old selection back.
    int selected;
    int ending;
  } cases[] = {
      {"F4 twice", VK_F4, VK_DOWN, VK_F4, false, 2, CBN_SELENDOK},
      {"Alt+Down twice", VK_DOWN, VK_DOWN, VK_DOWN, true, 3, CBN_SELENDOK},
      {"Alt+Down, Alt+Up", VK_DOWN, VK_DOWN, VK_UP, true, 4, CBN_SELENDOK},
      {"Enter", VK_F4, VK_DOWN, VK_RETURN, false, 5, CBN_SELENDOK},
      {"Escape", VK_F4, VK_UP, VK_ESCAPE, false, 4, CBN_SELENDCANCEL},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    testwin::ClearLog();
    bool shown = false, dropped = false;
    // Alt is added to the opening and closing keys alone. In the second case plain Down moves the
    // selection while Alt+Down shuts the list.
    auto press = [&](UINT vk) {
      if (k.alt) AltKey(vk);
      else script::Key(vk);
    };
    press(k.open);
    script::Headless().ScriptRun([&] {
      shown = IsWindowVisible(list) != FALSE;
      dropped = Send(c, CB_GETDROPPEDSTATE) != 0;
    });
    script::Key(k.move);
    press(k.close);
    script::Pump();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(dropped);
    EXPECT_FALSE(IsWindowVisible(list));
    EXPECT_FALSE(Send(c, CB_GETDROPPEDSTATE));
    EXPECT_EQ(GetCapture(), nullptr);
    // Key moves are reported at once, so CBN_SELCHANGE comes before the ending code; with the
    // mouse it comes after CBN_CLOSEUP.
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, k.ending, CBN_CLOSEUP}));
    EXPECT_EQ(Send(c, CB_GETCURSEL), k.selected);
    EXPECT_EQ(GetFocus(), c);
  }
}

TEST_F(ControlComboBox, TheMouseDropsTheListOverOtherWindowsPointsAndChooses) {
  HWND c = Make(CBS_DROPDOWNLIST);
  // A window the list drops over.
  HWND below = testwin::Create(WS_CHILD | WS_VISIBLE, 10, 40, 150, 100, parent_, 9);
  Send(c, CB_SETCURSEL, 1);
  script::Pump();
  HWND list = InfoOf(c).hwndList;
  testwin::ClearLog();

  // Pressed on the button, dragged onto an item, released there.
  POINT button = ButtonOf(c);
  DWORD pressedState = 0;
  HWND underItem = nullptr;
  RECT listRect{}, comboRect{};
  script::MouseDown(button.x, button.y);
  // The item's place can be measured only after the press has dropped the list, so the rest of the
  // drag is queued from inside the closure.
  script::Headless().ScriptRun([&] {
    pressedState = InfoOf(c).stateButton;
    POINT item = ListItem(c, 3);
    // The window `below` lies under this point too, so getting the list here shows that it is in
    // front.
    underItem = WindowFromPoint(item);
    GetWindowRect(list, &listRect);
    GetWindowRect(c, &comboRect);
    script::MouseMove(item.x, item.y);
    script::MouseUp(item.x, item.y);
  });
  script::Pump();
  EXPECT_EQ(pressedState, static_cast<DWORD>(STATE_SYSTEM_PRESSED));
  EXPECT_EQ(underItem, list);
  EXPECT_EQ(listRect.top, comboRect.bottom);
  EXPECT_EQ(listRect.left, comboRect.left);
  EXPECT_EQ(listRect.right, comboRect.right);
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
  EXPECT_EQ(Send(c, CB_GETCURSEL), 3);
  EXPECT_EQ(TextOf(c), "cherry");
  EXPECT_EQ(GetFocus(), c);
  EXPECT_FALSE(IsWindowVisible(list));

  // Clicked open, the list follows the pointer; a click on an item takes it.
  testwin::ClearLog();
  POINT field = OnCombo(c, InfoOf(c).rcItem);
  int pointedAt = -1;
  script::Click(field.x, field.y);
  script::Headless().ScriptRun([&] {
    POINT item = ListItem(c, 0);
    script::MouseMove(item.x, item.y);
    // item is a local of the outer closure, which has returned by the time this one runs, so it is
    // copied; the other names belong to the test and can be held by reference.
    script::Headless().ScriptRun([&, item] {
      // The list's own selection follows the pointer. Pointing alone does not change the combo
      // box's, as the cancelled cases below show.
      pointedAt = static_cast<int>(Send(list, LB_GETCURSEL));
      script::Click(item.x, item.y);
    });
  });
  script::Pump();
  EXPECT_EQ(pointedAt, 0);
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
  EXPECT_EQ(Send(c, CB_GETCURSEL), 0);

  // Pointing at an item and then pressing elsewhere chooses nothing; the press goes nowhere else.
  struct Case {
    const char* what;
    bool onButton;
  } cases[] = {{"outside", false}, {"on the button", true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    testwin::ClearLog();
    script::Click(button.x, button.y);
    script::Headless().ScriptRun([&] {
      POINT item = ListItem(c, 4);
      script::MouseMove(item.x, item.y);
      // (300, 250) in screen coordinates is inside the parent, which spans 50 to 450 by 50 to 350,
      // and right of the list. The parent would see the press if the combo box did not swallow it.
      POINT away = k.onButton ? button : POINT{300, 250};
      script::Click(away.x, away.y);
    });
    // Has to run inside the loop, because the queued closure refers to k.
    script::Pump();
    EXPECT_EQ(Codes(), (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
    EXPECT_EQ(Send(c, CB_GETCURSEL), 0);
    EXPECT_EQ(TextOf(c), "apple");
    EXPECT_EQ(testwin::Count(parent_, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(testwin::Count(below, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

TEST_F(ControlComboBox, LosingTheFocusClosesTheListWithoutChoosing) {
  HWND c = Make(CBS_DROPDOWNLIST);
  HWND other = CreateWindowExA(0, "BUTTON", "x", WS_CHILD | WS_VISIBLE, 200, 10, 50, 20, parent_, nullptr, nullptr,
                               nullptr);
  SetFocus(c);
  script::Key(VK_F4);
  script::Pump();
  testwin::ClearLog();
  SetFocus(other);
  script::Pump();
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}));
  EXPECT_FALSE(IsWindowVisible(InfoOf(c).hwndList));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ControlComboBox, TheEditTypesReportsAndFollowsTheList) {
  HWND c = Make(CBS_DROPDOWN | CBS_AUTOHSCROLL);
  HWND edit = InfoOf(c).hwndItem;
  ASSERT_NE(edit, c);
  EXPECT_EQ(GetParent(edit), c);
  HWND other = CreateWindowExA(0, "BUTTON", "x", WS_CHILD | WS_VISIBLE, 200, 10, 50, 20, parent_, nullptr, nullptr,
                               nullptr);
  RECT er;
  GetWindowRect(edit, &er);
  script::Click(er.left + 5, (er.top + er.bottom) / 2);
  Type("bl");
  script::Pump();
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(TextOf(c), "bl");
  // One update and change pair for each of the two letters, after the focus that the click
  // brought.
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_SETFOCUS, CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
  EXPECT_EQ(Send(c, CB_GETCURSEL), CB_ERR);  // typing with the list up does not choose

  // Down in the edit chooses the next item and puts it in the edit, selected.
  testwin::ClearLog();
  script::Key(VK_DOWN);
  script::Key(VK_DOWN);
  script::Pump();
  EXPECT_EQ(Send(c, CB_GETCURSEL), 1);
  EXPECT_EQ(TextOf(c), "banana");
  // The whole text is selected, 0 to 6 for banana, so the "ch" typed next replaces it.
  EXPECT_EQ(Send(c, CB_GETEDITSEL), MAKELRESULT(0, 6));
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_SELCHANGE, CBN_SELCHANGE}));

  // With the list down, typing points at the first item that starts so; Enter takes it.
  testwin::ClearLog();
  int pointedAt = -1;
  script::Key(VK_F4);
  Type("ch");
  script::Headless().ScriptRun([&] { pointedAt = static_cast<int>(Send(InfoOf(c).hwndList, LB_GETCURSEL)); });
  script::Key(VK_RETURN);
  script::Pump();
  EXPECT_EQ(pointedAt, 3);
  EXPECT_EQ(TextOf(c), "cherry");
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_DROPDOWN, CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE,
                                       CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));

  // The limit applies to typing; the focus leaves once for the whole combo box.
  testwin::ClearLog();
  Send(c, CB_LIMITTEXT, 3);
  // An end of -1 means to the end of the text. "cherry" has to be selected so that typing replaces
  // it, since its six letters are already over the limit of 3.
  Send(c, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  Type("kiwifruit");
  // Queued so that it follows the typed keys; called directly, SetFocus would take the focus away
  // before they arrived.
  script::Headless().ScriptRun([&] { SetFocus(other); });
  script::Pump();
  EXPECT_EQ(TextOf(c), "kiw");
  std::vector<int> codes = Codes();
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_KILLFOCUS), 1);
  EXPECT_EQ(codes.back(), CBN_KILLFOCUS);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), CBN_SETFOCUS), 0);
}

TEST_F(ControlComboBox, ASimpleComboBoxChoosesFromItsListAndTellsDoubleClicks) {
  HWND c = Make(CBS_SIMPLE, true, 120);
  HWND list = InfoOf(c).hwndList;
  RECT r;
  Send(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
  POINT p = Center(r);
  ClientToScreen(list, &p);
  // Two clicks at one point with no clock advance between them make a double-click: the first
  // selects, and the second adds CBN_DBLCLK alone.
  script::Click(p.x, p.y);
  script::Click(p.x, p.y);
  script::Pump();
  EXPECT_EQ(TextOf(c), "blueberry");
  EXPECT_EQ(GetFocus(), InfoOf(c).hwndItem);
  EXPECT_EQ(Codes(), (std::vector<int>{CBN_SETFOCUS, CBN_SELENDOK, CBN_SELCHANGE, CBN_DBLCLK}));
  // Typing points the list at the first item that starts so.
  testwin::ClearLog();
  Send(c, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  Type("ch");
  script::Pump();
  // Here typing does move the combo box's selection, unlike in a drop-down one whose list is up,
  // yet the edit keeps just the letters typed.
  EXPECT_EQ(Send(c, CB_GETCURSEL), 3);
  EXPECT_EQ(TextOf(c), "ch");
}

TEST_F(ControlComboBox, InADialogEnterAndEscapeCloseTheListBeforeTheyEndTheDialog) {
  commdlg::CommonDialogTemplate t(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 160, 80, "combo");
  // The access key of a static control goes to the next control that can take the focus, so the
  // label has to come right before the combo box.
  t.Add(SS_LEFT, 5, 7, 40, 8, static_cast<DWORD>(-1), "STATIC", "&Fruit:");
  t.Add(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 50, 5, 100, 60, 7, "COMBOBOX", "");
  t.Add(BS_DEFPUSHBUTTON | WS_TABSTOP, 50, 60, 40, 14, IDOK, "BUTTON", "OK");
  t.Add(BS_PUSHBUTTON | WS_TABSTOP, 100, 60, 40, 14, IDCANCEL, "BUTTON", "Cancel");
  struct Case {
    UINT close;
    INT_PTR ends;
  } cases[] = {{VK_RETURN, IDOK}, {VK_ESCAPE, IDCANCEL}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.close);
    // Each of these starts at a value the checks below reject, so a step that does not run makes
    // the test fail.
    bool droppedBefore = false, openAfterFirst = true, focusOnCombo = false;
    int chosen = -1;
    // Queued before the dialog exists, since DialogBoxIndirectParamA does not return until the
    // dialog ends. The dialog's message loop runs the closures, and by then it is the active
    // window.
    script::Headless().ScriptRun([&] {
      HWND d = GetActiveWindow();
      HWND combo = GetDlgItem(d, 7);
      for (const char* f : kFruit) Send(combo, CB_ADDSTRING, 0, Str(f));
      AltKey('F');  // the label's access key leads to the combo box
      script::Headless().ScriptRun([&, d, combo] {
        focusOnCombo = GetFocus() == combo;
        script::Key(VK_F4);
        script::Key(VK_DOWN);
        script::Headless().ScriptRun([&, d, combo] {
          droppedBefore = Send(combo, CB_GETDROPPEDSTATE) != 0;
          // The first press closes the list and the dialog stays; the same key again, queued one
          // level deeper, ends the dialog with the id of its button.
          script::Key(k.close);
          script::Headless().ScriptRun([&, d, combo] {
            openAfterFirst = IsWindow(d) && Send(combo, CB_GETDROPPEDSTATE) != 0;
            chosen = static_cast<int>(Send(combo, CB_GETCURSEL));
            script::Key(k.close);
          });
        });
      });
    });
    INT_PTR r = DialogBoxIndirectParamA(nullptr, t.Get(), parent_, EndsOnCommand, 0);
    EXPECT_EQ(r, k.ends);
    EXPECT_TRUE(focusOnCombo);
    EXPECT_TRUE(droppedBefore);
    EXPECT_FALSE(openAfterFirst);
    EXPECT_EQ(chosen, 0);
  }
}

namespace {

gfx::Pixel Sys(int index) { return gfx::PixelFromColorref(GetSysColor(index)); }

// A window's pixels as last presented, read in another window's client coordinates.
class Pixels {
 public:
  // The top window's place is read once, so the object is good only while that window stays where
  // it is.
  explicit Pixels(HWND of) : of_(of) {
    top_ = GetAncestor(of, GA_ROOT);
    GetWindowRect(top_, &topRect_);
  }
  gfx::Pixel At(int x, int y) const {
    POINT p{x, y};
    ClientToScreen(of_, &p);
    // Child windows are painted into the surface of their top-level window, so the point goes from
    // client to screen and then to an offset in that window. With its corner at (50, 50), screen
    // point (60, 80) is pixel (10, 30).
    return script::Headless().Native(top_)->pixels.At(p.x - topRect_.left, p.y - topRect_.top);
  }
  int Count(const RECT& r, gfx::Pixel p) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(x, y) == p;
    return n;
  }
  // The box around the pixels of one colour.
  RECT Box(const RECT& r, gfx::Pixel p) const {
    // Starts inside out so that the first match sets all four sides: one pixel at (3, 4) gives {3,
    // 4, 4, 5}, right and bottom being exclusive. With no match in a non-empty area the box stays
    // inside out and its width is negative.
    RECT b{r.right, r.bottom, r.left, r.top};
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        if (At(x, y) == p) {
          b.left = std::min<LONG>(b.left, x);
          b.top = std::min<LONG>(b.top, y);
          b.right = std::max<LONG>(b.right, x + 1);
          b.bottom = std::max<LONG>(b.bottom, y + 1);
        }
    return b;
  }

 private:
  HWND of_;
  HWND top_;
  RECT topRect_;
};

}  // namespace

TEST_F(ControlComboBox, ItIsDrawnSunkenWithItsDropButtonAndTheChoice) {
  HWND c = Make(CBS_DROPDOWNLIST);
  Send(c, CB_SETCURSEL, 1);
  script::Pump();
  RECT cr;
  GetClientRect(c, &cr);
  COMBOBOXINFO info = InfoOf(c);
  Pixels px(c);
  // The sunken edge: shadow and dark shadow above and left, highlight and light below and right.
  EXPECT_EQ(px.At(0, 0), Sys(COLOR_3DSHADOW));
  EXPECT_EQ(px.At(1, 1), Sys(COLOR_3DDKSHADOW));
  EXPECT_EQ(px.At(cr.right - 1, cr.bottom - 1), Sys(COLOR_3DHILIGHT));
  EXPECT_EQ(px.At(cr.right - 2, cr.bottom - 2), Sys(COLOR_3DLIGHT));
  // The drop button at the right, a raised face with a black arrow.
  RECT button = info.rcButton;
  EXPECT_EQ(button.right, cr.right - 2);
  EXPECT_EQ(button.right - button.left, GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(px.At(button.left + 2, button.top + 2), Sys(COLOR_3DFACE));
  RECT face = button;
  // Leaves out the button's raised border, whose dark lines could otherwise count as part of the
  // arrow.
  InflateRect(&face, -2, -2);
  RECT arrow = px.Box(face, Sys(COLOR_BTNTEXT));
  EXPECT_GT(arrow.right - arrow.left, 3);
  // The choice in the field, in the window colours while the combo box has no focus.
  RECT item = info.rcItem;
  EXPECT_GT(px.Count(item, Sys(COLOR_WINDOWTEXT)), 10);
  EXPECT_EQ(px.Count(item, Sys(COLOR_HIGHLIGHT)), 0);
  // Focused, the choice is highlighted.
  SetFocus(c);
  script::Pump();
  EXPECT_GT(px.Count(item, Sys(COLOR_HIGHLIGHT)), 10);
  EXPECT_GT(px.Count(item, Sys(COLOR_HIGHLIGHTTEXT)), 10);
  // Held down, the button goes flat and its arrow moves down and right.
  POINT b = ButtonOf(c);
  RECT pushedArrow{};
  gfx::Pixel pushedCorner = 0, listCorner = 0;
  script::MouseDown(b.x, b.y);
  script::Headless().ScriptRun([&] {
    pushedArrow = px.Box(face, Sys(COLOR_BTNTEXT));
    pushedCorner = px.At(button.left, button.top);
    // The dropped list has a surface of its own, so it is read directly, and while the list is
    // still down.
    listCorner = script::Headless().Native(info.hwndList)->pixels.At(0, 0);
    // Letting go on the button leaves the list down, so Escape is needed to close it.
    script::MouseUp(b.x, b.y);
    script::Key(VK_ESCAPE);
  });
  script::Pump();
  EXPECT_EQ(pushedArrow.left, arrow.left + 1);
  EXPECT_EQ(pushedArrow.top, arrow.top + 1);
  EXPECT_EQ(pushedCorner, Sys(COLOR_3DSHADOW));
  EXPECT_NE(px.At(button.left, button.top), Sys(COLOR_3DSHADOW));
  // The dropped list has a thin black frame.
  EXPECT_EQ(listCorner, Sys(COLOR_WINDOWFRAME));
}

TEST_F(ControlComboBox, OwnerDrawnCombosAskTheirParentToMeasureDrawAndDelete) {
  // Fields are copied out because the structures behind lParam last only as long as the message.
  // MEASUREITEMSTRUCT carries no state or window, so those entries hold 0 and null.
  struct Heard {
    UINT msg;
    UINT type;
    UINT id;
    UINT item;
    UINT state;
    HWND from;
  };
  std::vector<Heard> heard;
  testwin::SetHandler([&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
    if (msg == WM_MEASUREITEM) {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      heard.push_back({msg, m->CtlType, m->CtlID, m->itemID, 0, nullptr});
      // An itemID of -1 stands for the field. The two heights differ, so the checks below can tell
      // 20 for the field from 18 for the list items.
      m->itemHeight = m->itemID == static_cast<UINT>(-1) ? 20 : 18;
    } else if (msg == WM_DRAWITEM) {
      auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      heard.push_back({msg, d->CtlType, d->CtlID, d->itemID, d->itemState, d->hwndItem});
    } else if (msg == WM_DELETEITEM) {
      auto* d = reinterpret_cast<DELETEITEMSTRUCT*>(lParam);
      heard.push_back({msg, d->CtlType, d->CtlID, d->itemID, 0, d->hwndItem});
    } else {
      return false;
    }
    *result = TRUE;
    return true;
  });
  // The handler must be in place first, as measuring happens while the window is created.
  HWND c = Make(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, false);
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard[0].msg, static_cast<UINT>(WM_MEASUREITEM));
  EXPECT_EQ(heard[0].type, static_cast<UINT>(ODT_COMBOBOX));
  EXPECT_EQ(heard[0].id, 7u);
  // The field and the list items are measured apart.
  bool field = false, items = false;
  for (const Heard& h : heard)
    if (h.msg == WM_MEASUREITEM) (h.item == static_cast<UINT>(-1) ? field : items) = true;
  EXPECT_TRUE(field);
  EXPECT_TRUE(items);
  EXPECT_EQ(Send(c, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)), 20);
  EXPECT_EQ(Send(c, CB_GETITEMHEIGHT, 0), 18);
  Send(c, CB_ADDSTRING, 0, Str("one"));
  // Win32 sends WM_DELETEITEM for an item with non-zero data, so this value matters to the
  // deletion at the end.
  Send(c, CB_SETITEMDATA, 0, 0x51);
  Send(c, CB_SETCURSEL, 0);
  heard.clear();
  InvalidateRect(c, nullptr, FALSE);
  script::Pump();
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard[0].msg, static_cast<UINT>(WM_DRAWITEM));
  EXPECT_EQ(heard[0].type, static_cast<UINT>(ODT_COMBOBOX));
  EXPECT_EQ(heard[0].item, 0u);
  EXPECT_TRUE(heard[0].state & ODS_COMBOBOXEDIT);
  EXPECT_EQ(heard[0].from, c);
  // The dropped list's items come to the parent as the combo box's.
  heard.clear();
  Send(c, CB_SHOWDROPDOWN, TRUE);
  script::Pump();
  Send(c, CB_SHOWDROPDOWN, FALSE);
  bool listItem = false;
  for (const Heard& h : heard)
    if (h.msg == WM_DRAWITEM && !(h.state & ODS_COMBOBOXEDIT)) listItem = h.type == ODT_COMBOBOX && h.from == c;
  EXPECT_TRUE(listItem);
  heard.clear();
  Send(c, CB_DELETESTRING, 0);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].msg, static_cast<UINT>(WM_DELETEITEM));
  EXPECT_EQ(heard[0].type, static_cast<UINT>(ODT_COMBOBOX));
  EXPECT_EQ(heard[0].from, c);
  // The handler writes to this test's local vector by reference, so it is removed before the
  // vector goes out of scope and TearDown destroys the windows.
  testwin::SetHandler(nullptr);
}

TEST_F(ControlComboBox, TheDroppedListScrollsByItsBarAndTheWheelAndStaysDown) {
  // The 80 pixels hold field and list together, too little for 20 items, so the list has to
  // scroll.
  HWND c = Make(CBS_DROPDOWNLIST | WS_VSCROLL, false, 80);
  for (int i = 0; i < 20; ++i) Send(c, CB_ADDSTRING, 0, Str(("item " + std::to_string(i)).c_str()));
  HWND list = InfoOf(c).hwndList;
  int topAfterBar = -1, topAfterWheel = -1;
  bool downAfterBar = false;
  POINT b = ButtonOf(c);
  script::Click(b.x, b.y);
  script::Headless().ScriptRun([&] {
    RECT lr;
    GetWindowRect(list, &lr);
    // Half the bar's width reaches the middle of its square arrow button, and the extra 1 steps
    // over the list's frame.
    int arrow = GetSystemMetrics(SM_CXVSCROLL) / 2;
    // The bar's down arrow, twice.
    script::Click(lr.right - 1 - arrow, lr.bottom - 1 - arrow);
    script::Click(lr.right - 1 - arrow, lr.bottom - 1 - arrow);
    script::Headless().ScriptRun([&] {
      topAfterBar = static_cast<int>(Send(list, LB_GETTOPINDEX));
      downAfterBar = Send(c, CB_GETDROPPEDSTATE) != 0;
      backend::Event wheel;
      wheel.type = backend::EventType::Wheel;
      wheel.pt = ListItem(c, topAfterBar);
      wheel.wheel = -WHEEL_DELTA;
      script::Headless().Script(wheel);
      script::Headless().ScriptRun([&] {
        topAfterWheel = static_cast<int>(Send(list, LB_GETTOPINDEX));
        // Measured again after the wheel, because scrolling has moved the items.
        POINT item = ListItem(c, topAfterWheel);
        script::MouseMove(item.x, item.y);
        script::Click(item.x, item.y);
      });
    });
  });
  script::Pump();
  EXPECT_EQ(topAfterBar, 2);
  EXPECT_TRUE(downAfterBar);
  EXPECT_GT(topAfterWheel, topAfterBar);
  EXPECT_EQ(Send(c, CB_GETCURSEL), topAfterWheel);
  EXPECT_FALSE(Send(c, CB_GETDROPPEDSTATE));
  EXPECT_EQ(GetCapture(), nullptr);
}
