/*
 * Runs a framed window with a File, Edit and View menu bar through scripted keyboard and mouse
 * input, then checks layout, painted pixels and the messages the window received. Input helpers
 * queue their events, and the queue is consumed by script::Pump or by a menu loop that is already
 * running. A test therefore queues its whole input first, places mid-loop checks in the queue with
 * Then, and reads the message log after the pump. The fixture builds the window and menus and
 * clears the log, so counts in a test cover that test's own input.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Script.h"
#include "TestWindow.h"
#include "user/Metrics.h"

using testwin::Logged;

namespace {

// Puts a callback in the same queue as the input, so it runs once the events before it are
// consumed and while the menu loop is still active. The same check written after script::Pump
// would see a menu that has already closed.
void Then(std::function<void()> f) { script::Headless().ScriptRun(std::move(f)); }

POINT Center(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// A failed lookup is recorded as a non-fatal failure and gives back the zeroed rectangle, so the
// test carries on with coordinates of 0. Bar items are asked for with the frame, popup items with
// a null window.
RECT ItemRect(HWND hwnd, HMENU menu, int index) {
  RECT r{};
  EXPECT_TRUE(GetMenuItemRect(hwnd, menu, static_cast<UINT>(index), &r)) << "item " << index;
  return r;
}

// Uses GetMenuItemRect as a probe: for a popup without a window it succeeds while the popup is on
// screen. The rectangle itself is not used.
bool Shown(HMENU menu) {
  RECT r;
  return GetMenuItemRect(nullptr, menu, 0, &r) != FALSE;
}

// Nothing may come between press and release: a key in between stops Alt from activating the bar.
void AltAlone() {
  script::KeyDown(VK_MENU);
  script::KeyUp(VK_MENU);
}

// The key goes down and up while Alt is still held, which makes it an access key rather than plain
// typing.
void AltKey(UINT vk, const std::string& text) {
  script::KeyDown(VK_MENU);
  script::Key(vk, text);
  script::KeyUp(VK_MENU);
}

}  // namespace

class UserMenuBar : public ::testing::Test {
 protected:
  void SetUp() override {
    testwin::Reset();
    script::Headless().ClearScript();
    frame = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 500, 300);
    bar = CreateMenu();
    file = CreatePopupMenu();
    edit = CreatePopupMenu();
    view = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 100, "&New\tCtrl+N");
    AppendMenuA(file, MF_STRING, 101, "&Open");
    AppendMenuA(file, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(file, MF_STRING, 102, "E&xit");
    AppendMenuA(edit, MF_STRING, 200, "&Undo");
    AppendMenuA(edit, MF_STRING, 201, "Cu&t");
    AppendMenuA(view, MF_STRING, 300, "&Toolbar");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "ファイル(&F)");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "編集(&E)");
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "表示(&V)");
    // Measured before SetMenu, so the difference from a later client height is the height of the
    // bar.
    GetClientRect(frame, &before);
    EXPECT_TRUE(SetMenu(frame, bar));
    // Setup messages are delivered first and then dropped; in the other order they would turn up
    // in the log a test examines.
    script::Pump();
    testwin::ClearLog();
  }
  // The bar and its popups belong to the frame once SetMenu has succeeded and go away with it, so
  // they are not destroyed here. A test that detaches the bar has to destroy it itself.
  void TearDown() override {
    ReleaseCapture();
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
    // Puts a gap in scripted time between the last input of one test and the first input of the
    // next.
    script::Headless().AdvanceClock(2000);
  }

  // Keeps log order and drops messages sent to other windows, so the result can be compared as a
  // sequence.
  std::vector<Logged> Of(std::vector<UINT> msgs) const {
    std::vector<Logged> out;
    for (const Logged& l : testwin::Log())
      if (l.hwnd == frame && std::find(msgs.begin(), msgs.end(), l.msg) != msgs.end()) out.push_back(l);
    return out;
  }
  // WM_INITMENUPOPUP carries the popup handle in wParam. A popup that is opened twice is listed
  // twice.
  std::vector<HMENU> Opened() const {
    std::vector<HMENU> out;
    for (const Logged& l : Of({WM_INITMENUPOPUP})) out.push_back(reinterpret_cast<HMENU>(l.wParam));
    return out;
  }
  // For a menu choice the wParam of WM_COMMAND holds the item's id with a high word of 0. Passing
  // WM_SYSCOMMAND lists the system commands in the same way.
  std::vector<WPARAM> Commands(UINT msg = WM_COMMAND) const {
    std::vector<WPARAM> out;
    for (const Logged& l : Of({msg})) out.push_back(l.wParam);
    return out;
  }
  // The pixels cover the whole window, frame and caption included, so the origin is the window
  // corner and not the client corner. With the window at (50, 50), screen point (60, 75) reads
  // pixel (10, 25).
  gfx::Pixel WindowPixel(POINT screen) const {
    RECT wr;
    GetWindowRect(frame, &wr);
    return script::Headless().Native(frame)->pixels.At(screen.x - wr.left, screen.y - wr.top);
  }

  HWND frame = nullptr;
  HMENU bar = nullptr, file = nullptr, edit = nullptr, view = nullptr;
  RECT before{};
};

TEST_F(UserMenuBar, SetMenuPutsABarBelowTheCaption) {
  EXPECT_EQ(GetMenu(frame), bar);
  RECT client;
  GetClientRect(frame, &client);
  EXPECT_EQ(before.bottom - client.bottom, GetSystemMetrics(SM_CYMENU));
  RECT wr;
  GetWindowRect(frame, &wr);
  int edge = GetSystemMetrics(SM_CXFRAME);
  RECT first = ItemRect(frame, bar, 0), second = ItemRect(frame, bar, 1);
  EXPECT_EQ(first.top, wr.top + edge + GetSystemMetrics(SM_CYCAPTION));
  EXPECT_EQ(first.left, wr.left + edge);
  EXPECT_EQ(second.left, first.right);
  EXPECT_EQ(second.top, first.top);
  EXPECT_EQ(SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(first.left + 2, first.top + 2)), HTMENU);
  EXPECT_EQ(MenuItemFromPoint(frame, bar, Center(second)), 1);
  // This point lies in the bar's row but to the right of the last title, so it hits the bar
  // without hitting an item.
  EXPECT_EQ(MenuItemFromPoint(frame, bar, POINT{wr.right - edge - 3, first.top + 3}), -1);
  // The bar is painted in the menu colour with the titles on it.
  EXPECT_EQ(WindowPixel(POINT{wr.right - edge - 3, first.top + 3}), gfx::PixelFromColorref(GetSysColor(COLOR_MENU)));
  // Counting pixels in the text colour shows that a title was drawn without tying the test to the
  // shapes of the font.
  int ink = 0;
  for (int y = first.top; y < first.bottom; ++y)
    for (int x = first.left; x < first.right; ++x)
      ink += WindowPixel(POINT{x, y}) == gfx::PixelFromColorref(GetSysColor(COLOR_MENUTEXT));
  EXPECT_GT(ink, 10);
  // Taking the menu away gives the room back; a child window has no menu bar.
  EXPECT_TRUE(SetMenu(frame, nullptr));
  GetClientRect(frame, &client);
  EXPECT_EQ(client.bottom, before.bottom);
  EXPECT_TRUE(IsMenu(bar));  // SetMenu does not destroy the old menu
  HWND child = testwin::Create(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, frame, 3);
  EXPECT_FALSE(SetMenu(child, bar));
  // The bar was detached above and the child refused it, so no window will destroy it.
  DestroyMenu(bar);
}

TEST_F(UserMenuBar, TitlesWrapToMoreRowsWhenTheyDoNotFitAndDrawMenuBarRelaysIt) {
  for (int i = 0; i < 6; ++i) AppendMenuA(bar, MF_STRING, 900 + i, "ずっと長い題名");
  // Appending items does not lay out the bar of a visible window again; DrawMenuBar does, and the
  // client area shrinks with it.
  ASSERT_TRUE(DrawMenuBar(frame));
  RECT client;
  GetClientRect(frame, &client);
  int cy = GetSystemMetrics(SM_CYMENU);
  int barHeight = before.bottom - client.bottom;
  EXPECT_GT(barHeight, cy);
  RECT first = ItemRect(frame, bar, 0), last = ItemRect(frame, bar, GetMenuItemCount(bar) - 1);
  EXPECT_GT(last.top, first.top);
  // The bar is as high as its rows of titles plus one extra pixel. If titles were 18 pixels high,
  // two rows would give 18 + 18 + 1 = 37.
  EXPECT_EQ(last.top - first.top + (last.bottom - last.top) + 1, barHeight);
  RECT wr;
  GetWindowRect(frame, &wr);
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    RECT r = ItemRect(frame, bar, i);
    EXPECT_LE(r.right, wr.right - GetSystemMetrics(SM_CXFRAME)) << i;
  }
  // Wide enough for one row, the bar is one row high again.
  SetWindowPos(frame, nullptr, 0, 0, 1000, 300, SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(frame, &client);
  RECT frameRect{0, 0, 1000, 300};
  RECT noMenu = frameRect;
  // The TRUE argument makes the call allow for a menu of one row. What the rectangle grows by in
  // height is the non-client part: if 300 became 346, the expected client height would be 300 - 46
  // = 254.
  AdjustWindowRectEx(&noMenu, WS_OVERLAPPEDWINDOW, TRUE, WS_EX_WINDOWEDGE);
  EXPECT_EQ(client.bottom, 300 - (noMenu.bottom - noMenu.top - 300));
  EXPECT_EQ(ItemRect(frame, bar, GetMenuItemCount(bar) - 1).top, ItemRect(frame, bar, 0).top);
}

TEST_F(UserMenuBar, AltAloneHighlightsTheFirstTitleAndTheArrowsOpenAndChoose) {
  AltAlone();
  Then([&] {
    EXPECT_FALSE(Shown(file));
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION) & MF_HILITE, static_cast<UINT>(MF_HILITE));
  });
  script::Key(VK_DOWN);
  script::Key(VK_DOWN);
  script::Key(VK_RETURN);
  script::Pump();
  // The log is expected to run: enter the loop, init the bar, select title 0, open File, select
  // 100 for the first Down, select 101 for the second, deselect, leave the loop, send the command.
  // WM_COMMAND comes after WM_EXITMENULOOP, so a handler runs with the menu already gone.
  std::vector<Logged> log = Of({WM_ENTERMENULOOP, WM_INITMENU, WM_MENUSELECT, WM_INITMENUPOPUP, WM_EXITMENULOOP,
                                WM_COMMAND});
  std::vector<UINT> got;
  for (const Logged& l : log) got.push_back(l.msg);
  std::vector<UINT> want = {WM_ENTERMENULOOP, WM_INITMENU,   WM_MENUSELECT,   WM_INITMENUPOPUP, WM_MENUSELECT,
                            WM_MENUSELECT,    WM_MENUSELECT, WM_EXITMENULOOP, WM_COMMAND};
  // Has to be an ASSERT, because the lines below index the log up to entry 8.
  ASSERT_EQ(got, want);
  // FALSE means the loop was entered from the window's menu and not through TrackPopupMenu.
  EXPECT_EQ(log[0].wParam, static_cast<WPARAM>(FALSE));
  EXPECT_EQ(log[1].wParam, reinterpret_cast<WPARAM>(bar));
  EXPECT_EQ(log[2].wParam, MAKEWPARAM(0, MF_POPUP | MF_HILITE));
  EXPECT_EQ(log[2].lParam, reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(log[3].wParam, reinterpret_cast<WPARAM>(file));
  EXPECT_EQ(log[3].lParam, MAKELPARAM(0, FALSE));
  EXPECT_EQ(LOWORD(log[4].wParam), 100);
  EXPECT_EQ(LOWORD(log[5].wParam), 101);
  // A high word of 0xFFFF is the notice that the menu has closed and nothing is selected any more.
  EXPECT_EQ(HIWORD(log[6].wParam), 0xFFFF);
  EXPECT_EQ(log[8].wParam, MAKEWPARAM(101, 0));
  EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION) & MF_HILITE, 0u);
}

TEST_F(UserMenuBar, PressingAltAgainLeavesTheMenu) {
  AltAlone();
  script::Key(VK_DOWN);
  AltAlone();
  script::Pump();
  EXPECT_EQ(Of({WM_ENTERMENULOOP}).size(), 1u);
  EXPECT_EQ(Of({WM_EXITMENULOOP}).size(), 1u);
  EXPECT_EQ(Opened(), std::vector<HMENU>{file});
  EXPECT_FALSE(Shown(file));
  EXPECT_TRUE(Commands().empty());
}

TEST_F(UserMenuBar, AltWithAnotherKeyBetweenDoesNotOpenTheBar) {
  script::KeyDown(VK_MENU);
  script::Key(VK_F3);
  script::KeyUp(VK_MENU);
  script::Pump();
  EXPECT_TRUE(Of({WM_ENTERMENULOOP}).empty());
}

TEST_F(UserMenuBar, F10ActsAsAloneAltAndTheArrowsWalkTheTitles) {
  script::Key(VK_F10);
  script::Key(VK_DOWN);   // File opens
  script::Key(VK_RIGHT);  // Edit, with its first item
  script::Key(VK_LEFT);   // File again
  script::Key(VK_LEFT);   // round to View
  script::Key(VK_ESCAPE);  // the popup closes, the title stays highlighted
  Then([&] {
    EXPECT_FALSE(Shown(view));
    EXPECT_EQ(GetMenuState(bar, 2, MF_BYPOSITION) & MF_HILITE, static_cast<UINT>(MF_HILITE));
  });
  script::Key(VK_LEFT);  // Edit, still closed
  script::Key(VK_RETURN);  // opens it
  script::Key(VK_DOWN);
  script::Key(VK_RETURN);
  script::Pump();
  // Left from title 0 wraps round to title 2, which gives View. After Escape, Left moves the
  // highlight to Edit without opening it, so Edit enters the list again when Return is pressed.
  std::vector<HMENU> want = {file, edit, file, view, edit};
  EXPECT_EQ(Opened(), want);
  EXPECT_EQ(Commands(), std::vector<WPARAM>{MAKEWPARAM(201, 0)});
}

TEST_F(UserMenuBar, AltAndALetterOpensTheTitleOfThatAccessKey) {
  AltKey('E', "e");
  script::Key(VK_RETURN);
  script::Pump();
  EXPECT_EQ(Opened(), std::vector<HMENU>{edit});
  std::vector<Logged> inits = Of({WM_INITMENUPOPUP});
  // The low word is the title's position on the bar, 1 for Edit, and FALSE says it is not the
  // system menu.
  EXPECT_EQ(inits[0].lParam, MAKELPARAM(1, FALSE));
  EXPECT_EQ(Commands(), std::vector<WPARAM>{MAKEWPARAM(200, 0)});  // the first item was highlighted
}

TEST_F(UserMenuBar, AltAndAnUnknownLetterAsksTheWindowAndBeeps) {
  // The count is compared with its value at the start, so earlier beeps do not matter.
  int beeps = user::BeepCount();
  AltKey('Q', "q");
  script::Pump();
  std::vector<Logged> chars = Of({WM_MENUCHAR});
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(LOWORD(chars[0].wParam), 'q');
  EXPECT_EQ(HIWORD(chars[0].wParam), 0);  // asked about the menu bar
  EXPECT_EQ(chars[0].lParam, reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(user::BeepCount(), beeps + 1);
  EXPECT_TRUE(Opened().empty());
  // With no title matching, the menu loop ends by itself; no Escape is queued.
  EXPECT_EQ(Of({WM_EXITMENULOOP}).size(), 1u);
}

TEST_F(UserMenuBar, APressOnATitleOpensItAndThePopupFollowsTheMouseToOtherTitles) {
  RECT fileTitle = ItemRect(frame, bar, 0), editTitle = ItemRect(frame, bar, 1);
  POINT f = Center(fileTitle), e = Center(editTitle);
  script::MouseDown(f.x, f.y);
  script::MouseUp(f.x, f.y);
  Then([&] {
    EXPECT_TRUE(Shown(file));
    RECT popup = ItemRect(nullptr, file, 0);
    EXPECT_GE(popup.top, fileTitle.bottom);  // dropped below its title
    EXPECT_LT(popup.left - fileTitle.left, 8);
    // The open title looks pushed in: its top-left edge is the shadow colour.
    EXPECT_EQ(WindowPixel(POINT{fileTitle.left, fileTitle.top}), gfx::PixelFromColorref(GetSysColor(COLOR_3DSHADOW)));
    script::MouseMove(e.x, e.y);
    // The callback has only queued the mouse move. A second Then is needed so that these checks
    // run after the move has been handled.
    Then([&] {
      EXPECT_FALSE(Shown(file));
      EXPECT_TRUE(Shown(edit));
      // The item's rectangle exists only while the popup is shown, so the click target has to be
      // worked out here and not at the start of the test.
      POINT cut = Center(ItemRect(nullptr, edit, 1));
      script::Click(cut.x, cut.y);
    });
  });
  script::Pump();
  EXPECT_EQ(Opened(), (std::vector<HMENU>{file, edit}));
  EXPECT_EQ(Commands(), std::vector<WPARAM>{MAKEWPARAM(201, 0)});
}

TEST_F(UserMenuBar, PressingTheOpenTitleAgainClosesTheMenu) {
  POINT f = Center(ItemRect(frame, bar, 0));
  script::Click(f.x, f.y);
  script::Click(f.x, f.y);
  script::Pump();
  EXPECT_EQ(Opened(), std::vector<HMENU>{file});
  EXPECT_EQ(Of({WM_EXITMENULOOP}).size(), 1u);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(UserMenuBar, TheKeyboardHighlightLooksRaised) {
  RECT title = ItemRect(frame, bar, 0);
  AltAlone();
  Then([&] {
    EXPECT_EQ(WindowPixel(POINT{title.left, title.top}), gfx::PixelFromColorref(GetSysColor(COLOR_3DHILIGHT)));
    // The right and bottom of a RECT are exclusive, so the last pixel of the title is one less in
    // both directions.
    EXPECT_EQ(WindowPixel(POINT{title.right - 1, title.bottom - 1}),
              gfx::PixelFromColorref(GetSysColor(COLOR_3DSHADOW)));
    // One Escape is enough to leave, since no popup is open.
    script::Key(VK_ESCAPE);
  });
  script::Pump();
  // Afterwards the title is flat again.
  EXPECT_EQ(WindowPixel(POINT{title.left, title.top}), gfx::PixelFromColorref(GetSysColor(COLOR_MENU)));
}

TEST_F(UserMenuBar, AClickThatClosesAContextMenuOnATitleOpensThatTitle) {
  HMENU context = CreatePopupMenu();
  AppendMenuA(context, MF_STRING, 50, "Context");
  POINT f = Center(ItemRect(frame, bar, 0));
  // All input is queued before TrackPopupMenu, which does not return until its menu closes. The
  // click dismisses the context menu, giving a result of 0, and also opens File. The first Escape
  // then closes the File popup and the second leaves the bar.
  script::Click(f.x, f.y);
  script::Key(VK_ESCAPE);
  script::Key(VK_ESCAPE);
  EXPECT_EQ(TrackPopupMenu(context, TPM_RETURNCMD, 300, 200, 0, frame, nullptr), 0);
  script::Pump();
  EXPECT_EQ(Opened(), (std::vector<HMENU>{context, file}));
  DestroyMenu(context);
}

TEST_F(UserMenuBar, AltSpaceOpensTheSystemMenuWhoseCloseClosesTheWindow) {
  AltKey(VK_SPACE, " ");
  Then([&] {
    HMENU sys = GetSystemMenu(frame, FALSE);
    EXPECT_TRUE(Shown(sys));
    // Its items match the window's state.
    EXPECT_EQ(GetMenuState(sys, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(sys, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(GetMenuState(sys, SC_MOVE, MF_BYCOMMAND) & MF_GRAYED, 0u);
  });
  script::Key('C', "c");
  script::Pump();
  std::vector<Logged> inits = Of({WM_INITMENUPOPUP});
  ASSERT_EQ(inits.size(), 1u);
  EXPECT_EQ(HIWORD(inits[0].lParam), TRUE);
  std::vector<Logged> selects = Of({WM_MENUSELECT});
  ASSERT_FALSE(selects.empty());
  // Restore is grayed in a normal window, yet the keyboard still highlights it because it comes
  // first.
  EXPECT_EQ(LOWORD(selects[0].wParam), SC_RESTORE);  // the first item, by keyboard
  EXPECT_EQ(HIWORD(selects[0].wParam) & MF_SYSMENU, static_cast<UINT>(MF_SYSMENU));
  std::vector<WPARAM> sys = Commands(WM_SYSCOMMAND);  // SC_KEYMENU opened the menu
  ASSERT_EQ(sys.size(), 2u);
  // The low four bits of a WM_SYSCOMMAND wParam are reserved for the system and are masked off
  // before comparing.
  EXPECT_EQ(sys[0] & 0xFFF0, static_cast<WPARAM>(SC_KEYMENU));
  EXPECT_EQ(sys[1], static_cast<WPARAM>(SC_CLOSE));
  EXPECT_FALSE(IsWindow(frame));
  EXPECT_FALSE(IsMenu(bar));  // the window's menu went with it
}

TEST_F(UserMenuBar, TheWindowIconOpensTheSystemMenuAndADoubleClickCloses) {
  RECT wr;
  GetWindowRect(frame, &wr);
  int edge = GetSystemMetrics(SM_CXFRAME);
  POINT icon{wr.left + edge + 4, wr.top + edge + 6};
  ASSERT_EQ(SendMessageA(frame, WM_NCHITTEST, 0, MAKELPARAM(icon.x, icon.y)), HTSYSMENU);
  ShowWindow(frame, SW_MAXIMIZE);
  script::Pump();
  GetWindowRect(frame, &wr);
  // Maximizing moves the window corner, so the icon point has to be worked out again.
  icon = POINT{wr.left + edge + 4, wr.top + edge + 6};
  testwin::ClearLog();
  script::Click(icon.x, icon.y);
  Then([&] {
    HMENU sys = GetSystemMenu(frame, FALSE);
    EXPECT_TRUE(Shown(sys));
    EXPECT_EQ(GetMenuState(sys, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED, 0u);
    EXPECT_EQ(GetMenuState(sys, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(sys, SC_MOVE, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    // The second click follows 100 later on the same point, close enough to count as a double
    // click, which closes the window instead of just closing the menu.
    script::Advance(100);
    script::Click(icon.x, icon.y);
  });
  script::Pump();
  EXPECT_EQ(Commands(WM_SYSCOMMAND).back(), static_cast<WPARAM>(SC_CLOSE));
  EXPECT_FALSE(IsWindow(frame));
}

TEST_F(UserMenuBar, HiliteMenuItemShowsATitleSelectedOutsideTheLoop) {
  RECT title = ItemRect(frame, bar, 1);
  ASSERT_TRUE(HiliteMenuItem(frame, bar, 1, MF_BYPOSITION | MF_HILITE));
  script::Pump();
  // Outside the menu loop a highlighted title is filled with the selection colour, unlike the
  // raised edge it gets from the keyboard.
  EXPECT_EQ(WindowPixel(POINT{title.left + 1, title.top + 1}), gfx::PixelFromColorref(GetSysColor(COLOR_HIGHLIGHT)));
  ASSERT_TRUE(HiliteMenuItem(frame, bar, 1, MF_BYPOSITION | MF_UNHILITE));
  script::Pump();
  EXPECT_EQ(WindowPixel(POINT{title.left + 1, title.top + 1}), gfx::PixelFromColorref(GetSysColor(COLOR_MENU)));
  // The bar has three titles, so position 9 does not exist and the call fails.
  EXPECT_FALSE(HiliteMenuItem(frame, bar, 9, MF_BYPOSITION | MF_HILITE));
}
