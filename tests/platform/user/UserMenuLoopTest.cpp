/*
 * Exercises popup menu tracking through real menu loops driven by a script. A test queues keys,
 * clicks and steps first and then calls Track, which blocks in TrackPopupMenu while the loop
 * consumes that queue. Steps queued with Then run inside the loop, where they can look at the
 * popup or queue more input. Once the loop has ended, the test compares the returned command with
 * the messages logged for the owner window. The fixture builds a fresh owner and menu tree for
 * each test, and later tests also read popup pixels to check how items are drawn.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "user/Metrics.h"

using testwin::Logged;

namespace {

// WM_ENTERIDLE is left out because its number depends on how often the loop waits; without it the
// filtered sequence can be compared exactly.
const std::vector<UINT> kMenuMessages = {WM_ENTERMENULOOP, WM_INITMENU,       WM_INITMENUPOPUP, WM_MENUSELECT,
                                         WM_UNINITMENUPOPUP, WM_EXITMENULOOP, WM_MENUCHAR,      WM_COMMAND};

// Runs `f` when the script reaches this point, inside whatever loop is waiting then.
void Then(std::function<void()> f) { script::Headless().ScriptRun(std::move(f)); }

// Whether the call succeeds is the answer and the rectangle is thrown away: with no window given,
// item 0 has a rectangle only while its menu is on screen. A menu without items would therefore
// count as not shown.
bool Shown(HMENU menu) {
  RECT r;
  return GetMenuItemRect(nullptr, menu, 0, &r) != FALSE;
}

// Gives screen coordinates, so it has to run inside a Then step while the menu is up. If the item
// has no rectangle, the failure is recorded and the zeroed RECT yields (0, 0), letting the step
// carry on.
POINT Center(HMENU menu, int index) {
  RECT r{};
  EXPECT_TRUE(GetMenuItemRect(nullptr, menu, static_cast<UINT>(index), &r)) << "item " << index << " is not shown";
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Button 1 is the left button and 3 the right one. The position is worked out now, when the click
// is queued, not when the loop handles it.
void ClickItem(HMENU menu, int index, int button = 1) {
  POINT p = Center(menu, index);
  script::Click(p.x, p.y, button);
}

// "#32768" is the system's window class for popup menus. With a cascade open there are several
// such windows and this finds one of them; null means that no popup is left.
HWND PopupWindow() { return FindWindowA("#32768", nullptr); }

}  // namespace

class UserMenuLoop : public ::testing::Test {
 protected:
  // Messages from creating the window are pumped first and the log is cleared last, so a test
  // starts with a log free of setup traffic. Items are addressed by position as well as by id:
  // Alpha 0, Beta 1, the separator 2, More 3, Gray 4.
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    owner = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300);
    script::Pump();
    // Alpha 10, Beta 11, separator, More > (Sub one 20, Sub two 21), Gray 12 (grayed)
    menu = CreatePopupMenu();
    sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, 20, "Sub &one");
    AppendMenuA(sub, MF_STRING, 21, "Sub &two");
    AppendMenuA(menu, MF_STRING, 10, "&Alpha");
    AppendMenuA(menu, MF_STRING, 11, "&Beta\tCtrl+B");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    // From here on `sub` belongs to `menu`, and destroying `menu` destroys it too.
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&More");
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 12, "&Gray");
    testwin::ClearLog();
  }
  // The popup menu is not attached to the owner, so destroying the windows would not free it. The
  // script is cleared so that unused input cannot leak into the next test.
  void TearDown() override {
    DestroyMenu(menu);
    ReleaseCapture();
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
    script::Headless().AdvanceClock(2000);
  }

  // Blocks until the loop ends, so whatever ends it must be queued beforehand. With TPM_RETURNCMD
  // the result is the chosen id, or 0 for none; without it the result only tells success. `which`
  // defaults to null because a default argument cannot name the member `menu`.
  int Track(UINT flags = TPM_RETURNCMD, int x = 100, int y = 100, HMENU which = nullptr) {
    return TrackPopupMenu(which ? which : menu, flags, x, y, 0, owner, nullptr);
  }

  // Keeps the log's order and drops messages sent to other windows, such as the popup itself. The
  // order of `msgs` has no effect.
  std::vector<Logged> Of(std::vector<UINT> msgs) const {
    std::vector<Logged> out;
    for (const Logged& l : testwin::Log())
      if (l.hwnd == owner && std::find(msgs.begin(), msgs.end(), l.msg) != msgs.end()) out.push_back(l);
    return out;
  }
  // A flags word of 0xFFFF marks the message that reports the menu closing, not a selection, so it
  // is skipped. The low word is an id for plain items but a position for items with a submenu:
  // three Downs in the fixture's menu give 10, 11, 3.
  std::vector<UINT> SelectedIds() const {
    std::vector<UINT> ids;
    for (const Logged& l : Of({WM_MENUSELECT}))
      if (HIWORD(l.wParam) != 0xFFFF) ids.push_back(LOWORD(l.wParam));
    return ids;
  }

  // A test may destroy this window during the loop; TearDown does not use the handle.
  HWND owner = nullptr;
  HMENU menu = nullptr;
  HMENU sub = nullptr;
};

// One Down and one Escape produce two WM_MENUSELECT messages: the first for the highlighted Alpha,
// the second, after the popup is uninitialised, to say that the menu has closed.
TEST_F(UserMenuLoop, AKeyboardSessionSendsTheMessagesInOrder) {
  script::Key(VK_DOWN);
  script::Key(VK_ESCAPE);
  EXPECT_EQ(Track(), 0);
  std::vector<UINT> got;
  for (const Logged& l : Of(kMenuMessages)) got.push_back(l.msg);
  std::vector<UINT> want = {WM_ENTERMENULOOP, WM_INITMENU,        WM_INITMENUPOPUP, WM_MENUSELECT,
                            WM_UNINITMENUPOPUP, WM_MENUSELECT, WM_EXITMENULOOP};
  // This must be an ASSERT, since the checks below index the log up to entry 6.
  ASSERT_EQ(got, want);
  std::vector<Logged> log = Of(kMenuMessages);
  EXPECT_EQ(log[0].wParam, static_cast<WPARAM>(TRUE));  // entered by TrackPopupMenu
  EXPECT_EQ(log[1].wParam, reinterpret_cast<WPARAM>(menu));
  EXPECT_EQ(log[2].wParam, reinterpret_cast<WPARAM>(menu));
  // The low word is the position of the item that opened the popup, 0 for the top one, and the
  // high word tells whether it is the window menu.
  EXPECT_EQ(log[2].lParam, MAKELPARAM(0, FALSE));
  EXPECT_EQ(LOWORD(log[3].wParam), 10);
  EXPECT_EQ(HIWORD(log[3].wParam) & MF_HILITE, static_cast<UINT>(MF_HILITE));
  EXPECT_EQ(log[3].lParam, reinterpret_cast<LPARAM>(menu));
  EXPECT_EQ(log[4].wParam, reinterpret_cast<WPARAM>(menu));
  // Flags of 0xFFFF together with a null menu handle are the closing notice.
  EXPECT_EQ(HIWORD(log[5].wParam), 0xFFFF);
  EXPECT_EQ(log[5].lParam, 0);
  EXPECT_EQ(log[6].wParam, static_cast<WPARAM>(TRUE));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(PopupWindow(), nullptr);
  EXPECT_EQ(GetActiveWindow(), owner);  // the menu never took the activation
}

// The popup's handle is fetched in a step because the window is gone once Track returns, yet each
// idle message has to name it in lParam.
TEST_F(UserMenuLoop, TheOwnerHearsWhenTheLoopIsIdle) {
  HWND shown = nullptr;
  script::Key(VK_DOWN);
  Then([&] {
    shown = PopupWindow();
    script::Key(VK_ESCAPE);
  });
  EXPECT_EQ(Track(), 0);
  std::vector<Logged> idle = Of({WM_ENTERIDLE});
  // Without this check an empty list would pass the loop below unnoticed.
  ASSERT_FALSE(idle.empty());
  for (const Logged& l : idle) {
    EXPECT_EQ(l.wParam, static_cast<WPARAM>(MSGF_MENU));
    EXPECT_EQ(l.lParam, reinterpret_cast<LPARAM>(shown));
  }
  // Once per wait for input at most: the key press, its release and the scripted step.
  EXPECT_LE(idle.size(), 4u);
}

TEST_F(UserMenuLoop, AClickChoosesAndTheCommandIsPostedAfterTheLoop) {
  Then([&] {
    EXPECT_NE(PopupWindow(), nullptr);
    EXPECT_TRUE(IsWindowVisible(PopupWindow()));
    ClickItem(menu, 1);
  });
  // Without TPM_RETURNCMD the result is TRUE, not the id. The command is posted rather than sent,
  // so the log has no WM_COMMAND until the queue is pumped.
  EXPECT_TRUE(Track(0));
  EXPECT_EQ(testwin::Count(owner, WM_COMMAND), 0);
  script::Pump();
  std::vector<Logged> cmds = Of({WM_COMMAND});
  ASSERT_EQ(cmds.size(), 1u);
  // A high word of 0 says that the command comes from a menu; 11 is Beta, the item at position 1.
  EXPECT_EQ(cmds[0].wParam, MAKEWPARAM(11, 0));
  EXPECT_EQ(cmds[0].lParam, 0);
  EXPECT_TRUE(testwin::InOrder(testwin::MessagesOf(owner), {WM_EXITMENULOOP, WM_COMMAND}));
  // The mouse highlight says so.
  std::vector<Logged> selects = Of({WM_MENUSELECT});
  // At least the highlight by the mouse and the closing notice; the first of them carries the
  // mouse flag.
  ASSERT_GE(selects.size(), 2u);
  EXPECT_EQ(HIWORD(selects[0].wParam) & MF_MOUSESELECT, static_cast<UINT>(MF_MOUSESELECT));
}

TEST_F(UserMenuLoop, ClicksOnGrayedItemsSeparatorsAndSubmenuItemsChooseNothing) {
  Then([&] {
    ClickItem(menu, 4);  // Gray
    ClickItem(menu, 2);  // the separator
    ClickItem(menu, 3);  // More: opens its submenu at once
    // A nested step, because the submenu has no item rectangles until the loop has handled the
    // click on More.
    Then([&] {
      EXPECT_TRUE(Shown(sub));
      ClickItem(sub, 1);
    });
  });
  // Getting 21 shows that the three earlier clicks neither chose a command nor ended the loop.
  EXPECT_EQ(Track(), 21);
}

// Five Downs visit Alpha, Beta, More, Gray and, after wrapping, Alpha again; three Ups then wrap
// back to Gray, More and Beta, which Enter chooses. The separator at position 2 is passed over,
// while the grayed item can be highlighted.
TEST_F(UserMenuLoop, TheKeyboardSkipsSeparatorsWrapsAndEnterChooses) {
  for (UINT vk : {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_UP, VK_UP}) script::Key(vk);
  script::Key(VK_RETURN);
  EXPECT_EQ(Track(), 11);
  std::vector<UINT> want = {10, 11, 3, 12, 10, 12, 3, 11};  // a submenu item reports its position
  EXPECT_EQ(SelectedIds(), want);
  script::Pump();
  EXPECT_EQ(testwin::Count(owner, WM_COMMAND), 0);  // TPM_RETURNCMD sends nothing
  EXPECT_EQ(testwin::Count(owner, WM_CHAR), 0);     // nor do the keys reach the window
}

// Right opens the submenu with its first item highlighted, Down moves to 21 and Left closes it
// again. The second Right starts over at 20, which Enter chooses.
TEST_F(UserMenuLoop, CascadesOpenAndCloseByKeyboard) {
  for (UINT vk : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_LEFT}) script::Key(vk);
  // Queued between Left and the second Right, so it sees the moment when the cascade is closed.
  Then([&] { EXPECT_FALSE(Shown(sub)); });
  script::Key(VK_RIGHT);
  script::Key(VK_RETURN);
  EXPECT_EQ(Track(), 20);
  std::vector<Logged> inits = Of({WM_INITMENUPOPUP});
  // One for the main menu and one for each of the two openings of the submenu.
  ASSERT_EQ(inits.size(), 3u);
  EXPECT_EQ(inits[1].wParam, reinterpret_cast<WPARAM>(sub));
  EXPECT_EQ(inits[1].lParam, MAKELPARAM(3, FALSE));  // the position of More in its menu
  // Left adds no second 3 to the list: going back to More is not reported as a new selection.
  std::vector<UINT> want = {10, 11, 3, 20, 21, 20};
  EXPECT_EQ(SelectedIds(), want);
  EXPECT_EQ(Of({WM_UNINITMENUPOPUP}).size(), 3u);
}

TEST_F(UserMenuLoop, HoveringOpensASubmenuAfterTheShowDelay) {
  DWORD delay = 0;
  SystemParametersInfoA(SPI_GETMENUSHOWDELAY, 0, &delay, 0);
  // The test stops one tick short of the delay, so a delay of 0 or 1 would leave nothing to wait
  // for.
  ASSERT_GT(delay, 1u);
  // Every stage is a step nested in the one before, so that the loop handles the queued move or
  // clock change before its effect is checked.
  Then([&] {
    POINT p = Center(menu, 3);
    script::MouseMove(p.x, p.y);
    script::Advance(delay - 1);
    Then([&] {
      EXPECT_FALSE(Shown(sub));
      // The last tick: delay - 1 has passed and the submenu was still closed, so this one has to
      // open it.
      script::Advance(1);
      Then([&] {
        EXPECT_TRUE(Shown(sub));
        POINT q = Center(sub, 1);
        script::MouseMove(q.x, q.y);
        // Back on the main menu, another item closes the cascade at once.
        POINT a = Center(menu, 0);
        script::MouseMove(a.x, a.y);
        // `a` is copied because the step that declares it has returned by the time this one runs.
        Then([&, a] {
          EXPECT_FALSE(Shown(sub));
          script::Click(a.x, a.y);
        });
      });
    });
  });
  EXPECT_EQ(Track(), 10);
}

// The other window covers 700..800 by 500..600, so the click at (750, 550) hits it and misses both
// the menu and the owner. Neither window may see the button press: closing the menu uses it up.
TEST_F(UserMenuLoop, AClickOutsideEndsTheLoopAndIsSpent) {
  HWND other = testwin::Create(WS_POPUP | WS_VISIBLE, 700, 500, 100, 100);
  // Creating the visible popup window may take the activation, so the owner gets it back before
  // the log is cleared.
  SetActiveWindow(owner);
  testwin::ClearLog();
  script::Click(750, 550);
  EXPECT_EQ(Track(0), TRUE);
  script::Pump();
  EXPECT_EQ(testwin::Count(other, WM_LBUTTONDOWN), 0);
  EXPECT_EQ(testwin::Count(owner, WM_LBUTTONDOWN), 0);
  EXPECT_EQ(testwin::Count(owner, WM_COMMAND), 0);
  EXPECT_EQ(Of({WM_EXITMENULOOP}).size(), 1u);
  EXPECT_EQ(GetCapture(), nullptr);
}

// The left button chooses with or without TPM_RIGHTBUTTON, the right button only with it.
TEST_F(UserMenuLoop, OnlyTheButtonsAskedForChoose) {
  struct Case {
    UINT flags;
    int button;
    int want;
  } cases[] = {
      {TPM_RETURNCMD, 1, 10},
      {TPM_RETURNCMD, 3, 0},
      {TPM_RETURNCMD | TPM_RIGHTBUTTON, 3, 10},
      {TPM_RETURNCMD | TPM_RIGHTBUTTON, 1, 10},
  };
  for (const Case& c : cases) {
    Then([&] {
      ClickItem(menu, 0, c.button);
      // Ends the loop when the click chooses nothing. When the click does choose, this key is left
      // over, and ClearScript and Pump below remove it before the next case.
      script::Key(VK_ESCAPE);
    });
    EXPECT_EQ(Track(c.flags), c.want) << c.flags << " " << c.button;
    script::Headless().ClearScript();
    script::Pump();
  }
}

TEST_F(UserMenuLoop, AMessageFilterHookSeesEveryMessageAndCanSwallowOne) {
  // The hook must be a plain function and so cannot capture locals, which is why its state is
  // static. Statics outlive a run of the test and are therefore reset here.
  static std::vector<int> codes;
  static int downs;
  codes.clear();
  downs = 0;
  HHOOK hook = SetWindowsHookExA(
      WH_MSGFILTER,
      [](int code, WPARAM, LPARAM lParam) -> LRESULT {
        auto* m = reinterpret_cast<MSG*>(lParam);
        codes.push_back(code);
        // A nonzero result swallows the message. The counter is last in the chain, so it moves
        // only on Down presses, and the result is 1 for the first of them and 0 for the second.
        return m->message == WM_KEYDOWN && m->wParam == VK_DOWN && ++downs == 1;
      },
      nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  script::Key(VK_DOWN);  // swallowed
  script::Key(VK_DOWN);
  script::Key(VK_RETURN);
  // Only one of the two Downs reached the menu, so Alpha is highlighted; had both arrived, Enter
  // would have chosen Beta, 11.
  EXPECT_EQ(Track(), 10);
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(downs, 2);
  ASSERT_GE(codes.size(), 5u);  // three presses and the releases before the last
  for (int code : codes) EXPECT_EQ(code, MSGF_MENU);
}

// A key that matches one item acts at once: M opens the submenu and T chooses 21 without Enter. A
// matched key is not passed to the owner, hence no WM_MENUCHAR.
TEST_F(UserMenuLoop, AccessKeysChooseOrOpenAndShareTheirKeyByTurns) {
  script::Key('M', "m");  // More: opens with its first item highlighted
  script::Key('T', "t");
  EXPECT_EQ(Track(), 21);
  EXPECT_EQ(Of({WM_MENUCHAR}).size(), 0u);

  AppendMenuA(menu, MF_STRING, 13, "&Another");
  script::Key('A', "a");  // two items answer to A: the key steps between them
  script::Key('A', "a");
  script::Key('A', "a");
  script::Key(VK_RETURN);
  // The keys are only queued so far. Clearing the log here drops the first session, so SelectedIds
  // sees just the second one.
  testwin::ClearLog();
  EXPECT_EQ(Track(), 10);
  std::vector<UINT> want = {10, 13, 10};
  EXPECT_EQ(SelectedIds(), want);
}

// No item answers to Q, so the owner is asked. The high word of its answer is the action and the
// low word an item position: (1, MNC_EXECUTE) runs position 1, Beta, and gives 11. MNC_SELECT only
// highlights and still needs Enter; MNC_IGNORE beeps once and leaves the menu open for Down and
// Enter.
TEST_F(UserMenuLoop, WmMenuCharAnswersAreFollowed) {
  struct Case {
    LRESULT answer;
    std::vector<UINT> then;
    int want;
    int beeps;
  } cases[] = {
      {MAKELRESULT(1, MNC_EXECUTE), {}, 11, 0},
      {MAKELRESULT(0, MNC_SELECT), {VK_RETURN}, 10, 0},
      {MAKELRESULT(0, MNC_CLOSE), {}, 0, 0},
      {MAKELRESULT(0, MNC_IGNORE), {VK_DOWN, VK_RETURN}, 10, 1},
  };
  for (const Case& c : cases) {
    testwin::ClearLog();
    // Set anew for each case, since the handler refers to that round's `c`.
    testwin::SetHandler([&](HWND, UINT msg, WPARAM, LPARAM, LRESULT* result) {
      if (msg != WM_MENUCHAR) return false;
      *result = c.answer;
      return true;
    });
    script::Key('Q', "q");
    for (UINT vk : c.then) script::Key(vk);
    // The counter runs on from earlier tests and cases, so only the difference is compared.
    int beeps = user::BeepCount();
    EXPECT_EQ(Track(), c.want) << HIWORD(c.answer);
    EXPECT_EQ(user::BeepCount() - beeps, c.beeps) << HIWORD(c.answer);
    std::vector<Logged> chars = Of({WM_MENUCHAR});
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(LOWORD(chars[0].wParam), 'q');
    EXPECT_EQ(HIWORD(chars[0].wParam), static_cast<UINT>(MF_POPUP));
    EXPECT_EQ(chars[0].lParam, reinterpret_cast<LPARAM>(menu));
  }
}

TEST_F(UserMenuLoop, OwnerDrawnItemsAreMeasuredOncePerShowingAndDrawnWholeThenBySelection) {
  HMENU od = CreatePopupMenu();
  // An owner-drawn item's text argument is plain data handed back in itemData, so these values
  // need not point anywhere.
  AppendMenuA(od, MF_OWNERDRAW, 30, reinterpret_cast<LPCSTR>(0x1111));
  AppendMenuA(od, MF_OWNERDRAW, 31, reinterpret_cast<LPCSTR>(0x2222));
  std::vector<MEASUREITEMSTRUCT> measured;
  std::vector<DRAWITEMSTRUCT> drawn;
  testwin::SetHandler([&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
    if (msg == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      mis->itemWidth = 80;
      mis->itemHeight = 25;
      // Copied after the size is filled in, because the structure is only lent for the length of
      // the message.
      measured.push_back(*mis);
    } else if (msg == WM_DRAWITEM) {
      drawn.push_back(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    } else {
      return false;
    }
    *result = TRUE;
    return true;
  });
  RECT window{};
  script::Key(VK_DOWN);
  script::Key(VK_DOWN);
  Then([&] {
    GetWindowRect(PopupWindow(), &window);
    script::Key(VK_ESCAPE);
  });
  EXPECT_EQ(Track(TPM_RETURNCMD, 100, 100, od), 0);
  ASSERT_EQ(measured.size(), 2u);
  EXPECT_EQ(measured[0].CtlType, static_cast<UINT>(ODT_MENU));
  EXPECT_EQ(measured[0].itemID, 30u);
  EXPECT_EQ(measured[0].itemData, 0x1111u);
  EXPECT_EQ(measured[1].itemData, 0x2222u);
  // Two whole draws when the popup appears, one selection by the first Down, then a deselection
  // and a selection by the second. The ASSERT keeps the index into `want` within its five entries.
  ASSERT_EQ(drawn.size(), 5u);
  struct Want {
    UINT id;
    UINT action;
    bool selected;
  } want[] = {{30, ODA_DRAWENTIRE, false}, {31, ODA_DRAWENTIRE, false}, {30, ODA_SELECT, true},
              {30, ODA_SELECT, false},     {31, ODA_SELECT, true}};
  int checkWidth = GetSystemMetrics(SM_CXMENUCHECK) - 1;  // room the system adds for a check mark
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_EQ(drawn[i].CtlType, static_cast<UINT>(ODT_MENU)) << i;
    EXPECT_EQ(drawn[i].itemID, want[i].id) << i;
    EXPECT_EQ(drawn[i].itemAction, want[i].action) << i;
    EXPECT_EQ((drawn[i].itemState & ODS_SELECTED) != 0, want[i].selected) << i;
    // For menus hwndItem carries the menu's handle, not a window.
    EXPECT_EQ(drawn[i].hwndItem, reinterpret_cast<HWND>(od)) << i;
    EXPECT_EQ(drawn[i].itemData, want[i].id == 30 ? 0x1111u : 0x2222u) << i;
    EXPECT_EQ(drawn[i].rcItem.right - drawn[i].rcItem.left, 80 + checkWidth) << i;
    EXPECT_EQ(drawn[i].rcItem.bottom - drawn[i].rcItem.top, 25) << i;
  }
  // Item rectangles are relative to the popup's client area, so the second item starts at the
  // height of the first, 25.
  EXPECT_EQ(drawn[1].rcItem.top, 25);
  RECT frame{0, 0, 0, 0};
  // Growing an empty rectangle yields just the borders, with negative left and top, so right -
  // left is their total width. The height then has to be two items of 25 plus the borders.
  AdjustWindowRectEx(&frame, WS_POPUP, FALSE, WS_EX_DLGMODALFRAME);
  EXPECT_EQ(window.right - window.left, 80 + checkWidth + frame.right - frame.left);
  EXPECT_EQ(window.bottom - window.top, 50 + frame.bottom - frame.top);
  // Showing it again measures it again.
  script::Key(VK_ESCAPE);
  Track(TPM_RETURNCMD, 100, 100, od);
  EXPECT_EQ(measured.size(), 4u);
  DestroyMenu(od);
}

// The owner paints each whole item white, so dark pixels in the column at the right can only come
// from what the menu draws afterwards. The plain item in row 0 must have none there.
TEST_F(UserMenuLoop, AnOwnerDrawnItemWithASubmenuGetsTheMenusArrowOverWhatItsOwnerDrew) {
  HMENU od = CreatePopupMenu();
  HMENU inner = CreatePopupMenu();
  AppendMenuA(inner, MF_STRING, 40, "Inner");
  AppendMenuA(od, MF_OWNERDRAW, 30, nullptr);
  AppendMenuA(od, MF_OWNERDRAW | MF_POPUP, reinterpret_cast<UINT_PTR>(inner), nullptr);
  testwin::SetHandler([&](HWND, UINT msg, WPARAM, LPARAM lParam, LRESULT* result) {
    if (msg == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      mis->itemWidth = 80;
      mis->itemHeight = 20;
    } else if (msg == WM_DRAWITEM) {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      FillRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    } else {
      return false;
    }
    *result = TRUE;
    return true;
  });
  // Dark pixels in the arrow's column of each row, as the popup shows them.
  int dark[2] = {-1, -1};
  Then([&] {
    HWND popup = PopupWindow();
    RECT client{};
    GetClientRect(popup, &client);
    POINT origin{0, 0};
    ClientToScreen(popup, &origin);
    RECT window{};
    GetWindowRect(popup, &window);
    HDC dc = GetWindowDC(popup);
    int arrow = GetSystemMetrics(SM_CXMENUCHECK) + 4;
    for (int row = 0; row < 2; ++row) {
      dark[row] = 0;
      for (int y = row * 20; y < row * 20 + 20; ++y)
        for (int x = client.right - arrow; x < client.right; ++x) {
          // A window DC counts from the corner of the window, borders included, so the client
          // origin's distance from that corner is added to each point.
          COLORREF c = GetPixel(dc, origin.x - window.left + x, origin.y - window.top + y);
          // A sum below 384 means an average channel value under 128; white gives 765.
          if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 128) ++dark[row];
        }
    }
    ReleaseDC(popup, dc);
    script::Key(VK_ESCAPE);
  });
  EXPECT_EQ(Track(TPM_RETURNCMD, 100, 100, od), 0);
  EXPECT_EQ(dark[0], 0);
  EXPECT_GT(dark[1], 4);
  DestroyMenu(od);
}

TEST_F(UserMenuLoop, PopupsArePlacedByAlignmentKeptOnScreenAndOutOfTheExcludedRectangle) {
  SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // Opens the menu, records the window's rectangle from inside the loop and cancels. The parameter
  // block is passed only when there is a rectangle to exclude.
  auto placed = [&](UINT flags, int x, int y, const RECT* exclude) {
    RECT got{};
    Then([&] {
      GetWindowRect(PopupWindow(), &got);
      script::Key(VK_ESCAPE);
    });
    TPMPARAMS tp{sizeof(TPMPARAMS), exclude ? *exclude : RECT{}};
    TrackPopupMenuEx(menu, flags | TPM_RETURNCMD, x, y, owner, exclude ? &tp : nullptr);
    return got;
  };
  // The size at a spot with plenty of room serves as w and h for the expected positions below.
  RECT natural = placed(0, 100, 100, nullptr);
  int w = natural.right - natural.left, h = natural.bottom - natural.top;
  ASSERT_GT(w, 20);
  ASSERT_GT(h, 20);
  RECT below{100, 100, 220, 130};
  RECT bottomEdge{100, screen.cy - 40, 220, screen.cy - 10};
  RECT rightEdge{screen.cx - 60, 100, screen.cx - 10, 120};
  struct Case {
    const char* what;
    UINT flags;
    POINT pt;
    const RECT* exclude;
    // Worked out from w and h. Centred on x = 3, the popup would start at 3 - w / 2, which is
    // negative as w is above 20, so it is moved to 0. Under TPM_VERTICAL with the rectangle
    // spanning 100 to 130, it opens at 130.
    LONG left, top;
  } cases[] = {
      {"left and top", TPM_LEFTALIGN | TPM_TOPALIGN, {100, 100}, nullptr, 100, 100},
      {"right and bottom", TPM_RIGHTALIGN | TPM_BOTTOMALIGN, {300, 300}, nullptr, 300 - w, 300 - h},
      {"centred", TPM_CENTERALIGN | TPM_VCENTERALIGN, {300, 300}, nullptr, 300 - w / 2, 300 - h / 2},
      {"flipped at the right edge", 0, {screen.cx - 5, 100}, nullptr, screen.cx - 5 - w, 100},
      {"flipped at the bottom edge", 0, {100, screen.cy - 5}, nullptr, 100, screen.cy - 5 - h},
      {"pushed in at the left edge", TPM_CENTERALIGN, {3, 100}, nullptr, 0, 100},
      {"below the excluded rectangle", TPM_VERTICAL, {100, 100}, &below, 100, 130},
      {"above it at the bottom edge", TPM_VERTICAL, {100, screen.cy - 10}, &bottomEdge, 100,
       screen.cy - 40 - h},
      {"beside it at the right edge", TPM_HORIZONTAL, {screen.cx - 10, 100}, &rightEdge,
       screen.cx - 60 - w, 100},
  };
  for (const Case& c : cases) {
    RECT r = placed(c.flags, c.pt.x, c.pt.y, c.exclude);
    EXPECT_EQ(r.left, c.left) << c.what;
    EXPECT_EQ(r.top, c.top) << c.what;
    EXPECT_EQ(r.right - r.left, w) << c.what;
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= screen.cx && r.bottom <= screen.cy) << c.what;
    RECT overlap;
    if (c.exclude) {
      EXPECT_FALSE(IntersectRect(&overlap, &r, c.exclude)) << c.what;
    }
  }
}

TEST_F(UserMenuLoop, ReturnCmdAnswersTheCommandAndNoNotifyKeepsTheOwnerOutOfIt) {
  script::Key(VK_DOWN);
  script::Key(VK_RETURN);
  // The command still comes back as the result although the owner is told nothing about the menu.
  EXPECT_EQ(Track(TPM_RETURNCMD | TPM_NONOTIFY), 10);
  script::Pump();
  EXPECT_TRUE(Of(kMenuMessages).empty());
  // Without TPM_RETURNCMD a cancelled menu still succeeds.
  script::Key(VK_ESCAPE);
  EXPECT_EQ(Track(0), TRUE);
  TPMPARAMS unsized{0, RECT{0, 0, 10, 10}};
  // The size field is 0, so the call is refused before a loop starts, and no input is queued for
  // it.
  EXPECT_FALSE(TrackPopupMenuEx(menu, TPM_RETURNCMD, 100, 100, owner, &unsized));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// The owner appends an item while handling WM_INITMENUPOPUP for `sub`, so the popup must be
// measured and laid out after that message. The submenu opens once here; a second opening would
// append the item again.
TEST_F(UserMenuLoop, ItemsAddedWhileThePopupIsInitialisedAreShownAndChosen) {
  testwin::SetHandler([&](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
    if (msg != WM_INITMENUPOPUP || reinterpret_cast<HMENU>(wParam) != sub) return false;
    AppendMenuA(sub, MF_STRING, 22, "Sub &three");
    *result = 0;
    return true;
  });
  for (UINT vk : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_UP}) script::Key(vk);  // Up wraps to the new last item
  Then([&] {
    EXPECT_EQ(GetMenuItemCount(sub), 3);
    RECT second{}, third{};
    EXPECT_TRUE(GetMenuItemRect(nullptr, sub, 1, &second));
    EXPECT_TRUE(GetMenuItemRect(nullptr, sub, 2, &third));
    // The new item has its own row directly below the second one.
    EXPECT_EQ(third.top, second.bottom);
  });
  script::Key(VK_RETURN);
  EXPECT_EQ(Track(), 22);
}

// First an open submenu is destroyed, then the owner itself. What the remaining keys reach in the
// first part is left open, so cancelling, Alpha and Beta are all accepted; what counts is that the
// loop ends and no popup stays behind.
TEST_F(UserMenuLoop, MenusAndOwnersThatVanishDuringTheLoopEndItQuietly) {
  for (UINT vk : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}) script::Key(vk);
  Then([&] { DestroyMenu(sub); });
  for (UINT vk : {VK_DOWN, VK_LEFT, VK_DOWN, VK_RIGHT, VK_RETURN}) script::Key(vk);
  int got = Track();
  EXPECT_TRUE(got == 0 || got == 10 || got == 11) << got;
  EXPECT_EQ(PopupWindow(), nullptr);
  // Drops keys the loop did not use, which would otherwise feed the second part.
  script::Headless().ClearScript();

  script::Key(VK_DOWN);
  Then([&] { DestroyWindow(owner); });
  EXPECT_EQ(Track(), 0);
  EXPECT_EQ(PopupWindow(), nullptr);
  EXPECT_EQ(GetCapture(), nullptr);
  // The popup was opened at (100, 100), so this point would hit it if the menu were still shown.
  EXPECT_EQ(MenuItemFromPoint(nullptr, menu, POINT{110, 110}), -1);
}

TEST_F(UserMenuLoop, EndMenuCancelModeAndTheMenuWindowEndTheLoop) {
  std::function<void()> enders[] = {
      [] { EndMenu(); },
      [&] { SendMessageA(owner, WM_CANCELMODE, 0, 0); },
      [] { SendMessageA(PopupWindow(), WM_CANCELMODE, 0, 0); },
  };
  for (auto& end : enders) {
    // Highlights Alpha first, so a result of 0 also shows that ending the loop does not choose the
    // highlighted item.
    script::Key(VK_DOWN);
    Then(end);
    EXPECT_EQ(Track(), 0);
    EXPECT_EQ(PopupWindow(), nullptr);
    // An empty script shows that the loop lasted until the ending step had run.
    EXPECT_EQ(script::Headless().ScriptPending(), 0u);
  }
  // Messages the menu does not take are dispatched: here a timer that ends it.
  testwin::SetHandler([&](HWND hwnd, UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
    if (hwnd != owner || msg != WM_TIMER || wParam != 5) return false;
    KillTimer(owner, 5);
    EndMenu();
    *result = 0;
    return true;
  });
  // Started before the loop, so the timer comes due inside it and is dispatched to the owner,
  // whose handler stops the timer and ends the menu. That is why it is counted exactly once.
  SetTimer(owner, 5, 100, nullptr);
  script::Advance(100);
  EXPECT_EQ(Track(), 0);
  EXPECT_EQ(testwin::Count(owner, WM_TIMER), 1);
}

// The inner call has to fail at once rather than wait, while the outer loop keeps running until
// Escape. The error code is zeroed first so that an old value cannot satisfy the check.
TEST_F(UserMenuLoop, OnlyOneMenuLoopRunsAtATime) {
  Then([&] {
    SetLastError(0);
    EXPECT_FALSE(TrackPopupMenu(sub, TPM_RETURNCMD, 10, 10, 0, owner, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_POPUP_ALREADY_ACTIVE));
    script::Key(VK_ESCAPE);
  });
  EXPECT_EQ(Track(), 0);
}

TEST_F(UserMenuLoop, ItemsAreDrawnInTheClassicLook) {
  HMENU look = CreatePopupMenu();
  AppendMenuA(look, MF_STRING, 1, "Plain");
  AppendMenuA(look, MF_STRING | MF_CHECKED, 2, "Checked");
  AppendMenuA(look, MF_STRING | MF_GRAYED, 3, "Grayed");
  AppendMenuA(look, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "Popup");
  AppendMenuA(look, MF_STRING | MF_CHECKED, 6, "Own mark");
  AppendMenuA(look, MF_STRING, 4, "Same");
  AppendMenuA(look, MF_STRING, 5, "Same");
  // Id 5 is the second "Same", at position 6. Positions 5 and 6 thus differ only in being the
  // default.
  SetMenuDefaultItem(look, 5, FALSE);
  int check = GetSystemMetrics(SM_CXMENUCHECK);
  // One bit per pixel with rows padded to 16 bits makes two bytes per row, enough for a check mark
  // up to 16 pixels wide.
  std::vector<BYTE> solid(static_cast<size_t>(2 * check), 0);  // black: inked everywhere
  HBITMAP mark = CreateBitmap(check, check, 1, 1, solid.data());
  SetMenuItemBitmaps(look, 6, MF_BYCOMMAND, nullptr, mark);
  auto color = [](int index) { return gfx::PixelFromColorref(GetSysColor(index)); };
  script::Key(VK_DOWN);
  Then([&] {
    HWND popup = PopupWindow();
    const auto* native = script::Headless().Native(popup);
    ASSERT_NE(native, nullptr);
    const gfx::Surface& px = native->pixels;
    RECT wr;
    GetWindowRect(popup, &wr);
    auto item = [&](int i) {
      RECT r;
      GetMenuItemRect(nullptr, look, static_cast<UINT>(i), &r);
      // Item rectangles are in screen coordinates but the pixels start at the window's corner, so
      // the window's origin is subtracted.
      OffsetRect(&r, -wr.left, -wr.top);
      return r;
    };
    auto count = [&](const RECT& r, gfx::Pixel p) {
      int n = 0;
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += px.At(x, y) == p;
      return n;
    };
    RECT plain = item(0), checked = item(1), grayed = item(2), popupItem = item(3);
    // The highlighted item is in the selection colours, the others in the menu colour.
    EXPECT_EQ(px.At(plain.left + 1, plain.top + 1), color(COLOR_HIGHLIGHT));
    EXPECT_EQ(px.At(checked.left + 1, checked.top + 1), color(COLOR_MENU));
    EXPECT_GT(count(plain, color(COLOR_HIGHLIGHTTEXT)), 0);
    // A check mark in the first column; nothing there for an unchecked item.
    RECT checkColumn{checked.left, checked.top, checked.left + check + 4, checked.bottom};
    // The popup item is neither checked, grayed nor highlighted, so text-coloured ink in its first
    // column could only be a stray mark.
    RECT emptyColumn{popupItem.left, popupItem.top, popupItem.left + check + 4, popupItem.bottom};
    EXPECT_GT(count(checkColumn, color(COLOR_MENUTEXT)), 3);
    EXPECT_EQ(count(emptyColumn, color(COLOR_MENUTEXT)), 0);
    // An item's own check bitmap replaces the check mark.
    RECT own = item(4);
    RECT ownColumn{own.left, own.top, own.left + check + 4, own.bottom};
    // Exactly the bitmap's area: its black bits take the menu text colour, and a check mark drawn
    // beside it would raise the count.
    EXPECT_EQ(count(ownColumn, color(COLOR_MENUTEXT)), check * check);
    // A grayed item is embossed: light and shadow, no ordinary text.
    EXPECT_GT(count(grayed, color(COLOR_3DHILIGHT)), 0);
    EXPECT_GT(count(grayed, color(COLOR_3DSHADOW)), 0);
    EXPECT_EQ(count(grayed, color(COLOR_MENUTEXT)), 0);
    // A submenu item shows an arrow at its right.
    RECT arrow{popupItem.right - check - 4, popupItem.top, popupItem.right, popupItem.bottom};
    EXPECT_GT(count(arrow, color(COLOR_MENUTEXT)), 3);
    // The default item is bold: the same text takes more ink.
    EXPECT_GT(count(item(6), color(COLOR_MENUTEXT)), count(item(5), color(COLOR_MENUTEXT)));
    script::Key(VK_ESCAPE);
  });
  EXPECT_EQ(Track(TPM_RETURNCMD, 100, 100, look), 0);
  DestroyMenu(look);
  // A menu does not own its items' check bitmaps, so this one is deleted separately, after the
  // menu that uses it.
  DeleteObject(mark);
}

namespace {

// How the pixels of an area are inked: counts of the highlight, gray and text colours,
// and whether every highlight pixel is the copy of a gray one moved down and right.
struct Inking {
  int light = 0;
  int gray = 0;
  int text = 0;
  // Stays true when there is no highlight pixel at all, so a caller that expects embossing has to
  // check `light` as well.
  bool lightUnderGray = true;
};

// The caller names the ordinary text colour because it differs between highlighted and normal
// items. The three counts are independent, so a pixel is counted twice if two of the colours are
// equal.
Inking InkingOf(const gfx::Surface& px, const RECT& r, COLORREF textColor) {
  auto pixel = [](int index) { return gfx::PixelFromColorref(GetSysColor(index)); };
  Inking k;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      gfx::Pixel p = px.At(x, y);
      if (p == pixel(COLOR_3DHILIGHT)) {
        ++k.light;
        // Looks one pixel up and left, which may lie just outside `r` but still has to be on the
        // surface.
        if (px.At(x - 1, y - 1) != pixel(COLOR_GRAYTEXT)) k.lightUnderGray = false;
      }
      k.gray += p == pixel(COLOR_GRAYTEXT);
      k.text += p == gfx::PixelFromColorref(textColor);
    }
  return k;
}

}  // namespace

TEST_F(UserMenuLoop, DisabledItemsAreEmbossedUnlessHighlighted) {
  HMENU gray = CreatePopupMenu();
  AppendMenuA(gray, MF_STRING | MF_GRAYED, 1, "Grayed");
  AppendMenuA(gray, MF_STRING | MF_GRAYED | MF_CHECKED, 2, "Checked");
  AppendMenuA(gray, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "More");
  AppendMenuA(gray, MF_STRING | MF_GRAYED, 3, "Pointed at");
  HMENU bar = CreateMenu();
  AppendMenuA(bar, MF_STRING, 40, "&Active");
  AppendMenuA(bar, MF_STRING | MF_GRAYED, 41, "&Grayed");
  // The bar is part of the owner's frame, and pumping lets the window paint it before its pixels
  // are read at the end.
  SetMenu(owner, bar);
  script::Pump();
  int check = GetSystemMetrics(SM_CXMENUCHECK);
  POINT pointed{};
  Then([&] {
    RECT r;
    GetMenuItemRect(nullptr, gray, 3, &r);
    pointed = POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    script::MouseMove(pointed.x, pointed.y);
    // Nested so that the loop handles the mouse move, and repaints the highlight, before the
    // pixels are examined.
    Then([&] {
      HWND popup = PopupWindow();
      ASSERT_NE(popup, nullptr);
      const gfx::Surface& px = script::Headless().Native(popup)->pixels;
      RECT wr;
      GetWindowRect(popup, &wr);
      auto item = [&](int i) {
        RECT ir;
        GetMenuItemRect(nullptr, gray, static_cast<UINT>(i), &ir);
        OffsetRect(&ir, -wr.left, -wr.top);
        return ir;
      };
      RECT text = item(0), mark = item(1), arrow = item(2), pointedAt = item(3);
      // Each rectangle is narrowed to the part under test: the check column, the arrow column, and
      // for the highlighted item the area right of the check column.
      mark.right = mark.left + check + 4;
      arrow.left = arrow.right - check - 4;
      pointedAt.left += check + 4;
      struct Case {
        const char* what;
        RECT rect;
        bool embossed;
      } cases[] = {
          {"text", text, true}, {"check mark", mark, true}, {"submenu arrow", arrow, true},
          {"highlighted", pointedAt, false}};
      for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The colour that must not appear is the one an enabled item would use there: menu text
        // normally, highlight text when highlighted. The item under the mouse keeps gray text but
        // loses the light copy.
        Inking k = InkingOf(px, c.rect, GetSysColor(c.embossed ? COLOR_MENUTEXT : COLOR_HIGHLIGHTTEXT));
        EXPECT_GT(k.gray, 3);
        EXPECT_EQ(k.text, 0);
        if (c.embossed) {
          EXPECT_GT(k.light, 3);
          EXPECT_TRUE(k.lightUnderGray);
        } else {
          EXPECT_EQ(k.light, 0);
        }
      }
      script::Key(VK_ESCAPE);
    });
  });
  EXPECT_EQ(Track(TPM_RETURNCMD, 100, 100, gray), 0);

  // The same on the menu bar: the grayed title is embossed, the other one is not.
  const gfx::Surface& frame = script::Headless().Native(owner)->pixels;
  RECT wr;
  GetWindowRect(owner, &wr);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    RECT r;
    ASSERT_TRUE(GetMenuItemRect(owner, bar, static_cast<UINT>(i), &r));
    OffsetRect(&r, -wr.left, -wr.top);
    Inking k = InkingOf(frame, r, GetSysColor(COLOR_MENUTEXT));
    // Title 0 is active and title 1 grayed, so light pixels belong to the second and ordinary text
    // to the first.
    EXPECT_EQ(k.light > 0, i == 1);
    EXPECT_EQ(k.text > 0, i == 0);
    EXPECT_TRUE(k.lightUnderGray);
  }
  // Detaches the bar first, since a menu still attached to a window is destroyed along with it.
  SetMenu(owner, nullptr);
  DestroyMenu(bar);
  DestroyMenu(gray);
}
