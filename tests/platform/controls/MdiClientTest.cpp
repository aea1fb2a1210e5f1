// The MDI client and the default procedures of its frame and children, driven through
// messages and the input script: activation and what each child is told, Ctrl+F6 and
// Ctrl+F4, maximizing with the child's icon and buttons in the frame's menu bar, the
// window menu's list, and the arrangements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Script.h"
#include "win32.h"

namespace {

const UINT kFirstChild = 0xFF00;
const UINT ID_CASCADE = 0xE132;

struct Logged {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<Logged> g_log;
HWND g_client = nullptr;

LRESULT CALLBACK FrameProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND || msg == WM_SYSCOMMAND || msg == WM_INITMENUPOPUP) g_log.push_back({hwnd, msg, wParam, lParam});
  return DefFrameProcA(hwnd, g_client, msg, wParam, lParam);
}

LRESULT CALLBACK ChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_MDIACTIVATE || msg == WM_NCACTIVATE || msg == WM_SETFOCUS || msg == WM_SYSCOMMAND ||
      msg == WM_CREATE || msg == WM_CLOSE || msg == WM_DESTROY || msg == WM_INITMENUPOPUP)
    g_log.push_back({hwnd, msg, wParam, lParam});
  if (msg == WM_CREATE) {
    // The creation record of an MDI child carries the MDI one.
    auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
    auto* mcs = static_cast<MDICREATESTRUCTA*>(cs->lpCreateParams);
    g_log.push_back({hwnd, WM_USER, 0, mcs ? mcs->lParam : -1});
  }
  return DefMDIChildProcA(hwnd, msg, wParam, lParam);
}

void RegisterClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSA wc{};
  wc.lpfnWndProc = FrameProc;
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = "MdiTestFrame";
  RegisterClassA(&wc);
  wc.lpfnWndProc = ChildProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "MdiTestChild";
  RegisterClassA(&wc);
}

class MdiClient : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterClasses();
    menu_ = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 100, "開く(&O)");
    windowMenu_ = CreatePopupMenu();
    AppendMenuA(windowMenu_, MF_STRING, ID_CASCADE, "重ねて表示(&C)");
    AppendMenuA(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "ファイル(&F)");
    AppendMenuA(menu_, MF_POPUP, reinterpret_cast<UINT_PTR>(windowMenu_), "ウィンドウ(&W)");
    frame_ = CreateWindowExA(0, "MdiTestFrame", "MDI", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 50, 50, 600, 450,
                             nullptr, menu_, nullptr, nullptr);
    CLIENTCREATESTRUCT ccs{windowMenu_, kFirstChild};
    RECT r;
    GetClientRect(frame_, &r);
    g_client = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                               r.right, r.bottom, frame_, reinterpret_cast<HMENU>(0xE900), nullptr, &ccs);
    ShowWindow(frame_, SW_SHOW);
    script::Pump();
    g_log.clear();
  }
  void TearDown() override {
    if (IsWindow(frame_)) DestroyWindow(frame_);
    g_client = nullptr;
    g_log.clear();
    script::Headless().ClearScript();
  }

  HWND NewChild(const char* title, LPARAM param = 0, DWORD style = 0) {
    MDICREATESTRUCTA mcs{"MdiTestChild", title, nullptr, CW_USEDEFAULT, CW_USEDEFAULT, 300, 200, style, param};
    HWND child = reinterpret_cast<HWND>(SendMessageA(g_client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    script::Pump();
    return child;
  }
  HWND Active(BOOL* maximized = nullptr) {
    return reinterpret_cast<HWND>(SendMessageA(g_client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
  }
  std::vector<Logged> Of(HWND hwnd, UINT msg) const {
    std::vector<Logged> out;
    for (const Logged& l : g_log)
      if (l.hwnd == hwnd && l.msg == msg) out.push_back(l);
    return out;
  }
  // The window menu's items after its own command: texts, ids and checks.
  std::vector<std::string> List() const {
    std::vector<std::string> out;
    for (int i = 1; i < GetMenuItemCount(windowMenu_); ++i) {
      char text[100] = "";
      GetMenuStringA(windowMenu_, i, text, sizeof text, MF_BYPOSITION);
      UINT state = GetMenuState(windowMenu_, i, MF_BYPOSITION);
      std::string item = (state & MF_SEPARATOR) ? "-" : std::string(text);
      if (!(state & MF_SEPARATOR))
        item += " " + std::to_string(GetMenuItemID(windowMenu_, i) - kFirstChild) + ((state & MF_CHECKED) ? "*" : "");
      out.push_back(item);
    }
    return out;
  }
  // Runs the frame's loop: the client's keys first, as a program's loop does.
  static void Loop() {
    MSG m;
    for (;;) {
      while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (TranslateMDISysAccel(g_client, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
      }
      if (script::Headless().ScriptPending() == 0) break;
      script::Headless().Wait(0, "the MDI tests' loop");
    }
  }
  static std::vector<HWND> ZOrder() {
    std::vector<HWND> out;
    for (HWND c = GetWindow(g_client, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
    return out;
  }
  static gfx::Pixel ScreenAt(POINT p) {
    script::Pump();
    return script::Headless().ComposeScreen().At(p.x, p.y);
  }
  // A point on a child's caption, away from its icon and buttons.
  static POINT CaptionOf(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    return POINT{r.left + 60, r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2};
  }
  RECT ItemRect(int pos) const {
    RECT r{};
    GetMenuItemRect(frame_, menu_, static_cast<UINT>(pos), &r);
    return r;
  }
  // A click on an item of the frame's menu bar, the loop run after it.
  void ClickItem(int pos) const {
    RECT r = ItemRect(pos);
    script::Advance(1000);
    script::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Loop();
  }

  HWND frame_ = nullptr;
  HMENU menu_ = nullptr;
  HMENU windowMenu_ = nullptr;
};

TEST_F(MdiClient, EachNewChildBecomesActiveAndBothChildrenHearOfTheChange) {
  HWND a = NewChild("A", 7);
  HWND b = NewChild("B");
  HWND c = NewChild("C");
  ASSERT_TRUE(a && b && c);
  // The child's creation record leads to the MDI record.
  ASSERT_FALSE(Of(a, WM_USER).empty());
  EXPECT_EQ(Of(a, WM_USER)[0].lParam, 7);
  EXPECT_EQ(GetWindowLongPtrA(a, GWL_EXSTYLE) & WS_EX_MDICHILD, WS_EX_MDICHILD);
  EXPECT_EQ(GetDlgCtrlID(a), static_cast<int>(kFirstChild));
  EXPECT_EQ(GetDlgCtrlID(c), static_cast<int>(kFirstChild + 2));
  EXPECT_EQ(Active(), c);
  EXPECT_EQ(GetFocus(), c);
  EXPECT_EQ(ZOrder(), (std::vector<HWND>{c, b, a}));

  // Activating A: the one that goes (wParam) and the one that comes (lParam) are named
  // the same way to both, the old one first.
  g_log.clear();
  SendMessageA(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
  std::vector<Logged> act;
  for (const Logged& l : g_log)
    if (l.msg == WM_MDIACTIVATE) act.push_back(l);
  ASSERT_EQ(act.size(), 2u);
  EXPECT_EQ(act[0].hwnd, c);
  EXPECT_EQ(act[1].hwnd, a);
  for (const Logged& l : act) {
    EXPECT_EQ(reinterpret_cast<HWND>(l.wParam), c);
    EXPECT_EQ(reinterpret_cast<HWND>(l.lParam), a);
  }
  ASSERT_FALSE(Of(c, WM_NCACTIVATE).empty());
  EXPECT_FALSE(Of(c, WM_NCACTIVATE).back().wParam);
  ASSERT_FALSE(Of(a, WM_NCACTIVATE).empty());
  EXPECT_TRUE(Of(a, WM_NCACTIVATE).back().wParam);
  EXPECT_EQ(Active(), a);
  EXPECT_EQ(GetFocus(), a);
  EXPECT_EQ(ZOrder().front(), a);
  // Activating the active one again tells nobody.
  g_log.clear();
  SendMessageA(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_TRUE(Of(a, WM_MDIACTIVATE).empty());

  // The active child's caption is drawn active, the others' inactive; the frame's
  // deactivation takes the child's caption along.
  const gfx::Pixel active = gfx::PixelFromColorref(GetSysColor(COLOR_ACTIVECAPTION));
  const gfx::Pixel inactive = gfx::PixelFromColorref(GetSysColor(COLOR_INACTIVECAPTION));
  SetWindowPos(b, nullptr, 320, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(ScreenAt(CaptionOf(a)), active);
  EXPECT_EQ(ScreenAt(CaptionOf(b)), inactive);
  SetActiveWindow(nullptr);
  EXPECT_EQ(ScreenAt(CaptionOf(a)), inactive);
  SetActiveWindow(frame_);
  EXPECT_EQ(ScreenAt(CaptionOf(a)), active);
  EXPECT_EQ(GetFocus(), a);
}

TEST_F(MdiClient, APressOnAnInactiveChildActivatesIt) {
  HWND a = NewChild("A");
  HWND b = NewChild("B");
  SetWindowPos(a, nullptr, 320, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT r;
  for (bool onCaption : {false, true}) {
    HWND target = Active() == a ? b : a;
    GetWindowRect(target, &r);
    POINT p = onCaption ? CaptionOf(target) : POINT{r.left + 40, r.top + 80};
    script::Advance(1000);
    script::Click(p.x, p.y);
    script::Pump();
    EXPECT_EQ(Active(), target) << onCaption;
    EXPECT_EQ(ZOrder().front(), target) << onCaption;
  }
}

TEST_F(MdiClient, CtrlF6CyclesTheChildrenAndCtrlF4ClosesTheActiveOne) {
  HWND a = NewChild("A");
  HWND b = NewChild("B");
  HWND c = NewChild("C");
  auto press = [](UINT vk, bool shift) {
    script::KeyDown(VK_CONTROL);
    if (shift) script::KeyDown(VK_SHIFT);
    script::Key(vk);
    if (shift) script::KeyUp(VK_SHIFT);
    script::KeyUp(VK_CONTROL);
    Loop();
  };
  // Forwards the one left goes to the back: every child comes in turn.
  std::vector<HWND> seen;
  for (int i = 0; i < 4; ++i) {
    press(VK_F6, false);
    seen.push_back(Active());
  }
  EXPECT_EQ(seen, (std::vector<HWND>{b, a, c, b}));
  // Backwards the one at the back comes forward.
  press(VK_F6, true);
  EXPECT_EQ(Active(), c);
  press(VK_F6, true);
  EXPECT_EQ(Active(), a);
  ASSERT_FALSE(Of(a, WM_SYSCOMMAND).empty());

  // Ctrl+F4 is the child's Close: it goes, and the next one in z-order is active.
  HWND next = ZOrder()[1];
  press(VK_F4, false);
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(Active(), next);
  EXPECT_EQ(GetFocus(), next);
  // A plain F6 or F4 is no child's.
  press(VK_F4, false);
  script::Key(VK_F6);
  Loop();
  EXPECT_EQ(ZOrder().size(), 1u);
}

TEST_F(MdiClient, TheChildsSystemMenuClosesWithCtrlF4AndLeadsToTheNextWindow) {
  HWND a = NewChild("A");
  HWND b = NewChild("B");
  HMENU sys = GetSystemMenu(b, FALSE);
  char text[100] = "";
  GetMenuStringA(sys, SC_CLOSE, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "閉じる(&C)\tCtrl+F4");
  GetMenuStringA(sys, SC_NEXTWINDOW, text, sizeof text, MF_BYCOMMAND);
  EXPECT_STREQ(text, "次のウィンドウ(&T)\tCtrl+F6");
  // The frame's own system menu stays the ordinary one.
  EXPECT_EQ(GetMenuState(GetSystemMenu(frame_, FALSE), SC_NEXTWINDOW, MF_BYCOMMAND), static_cast<UINT>(-1));
  SendMessageA(b, WM_SYSCOMMAND, SC_NEXTWINDOW, 0);
  EXPECT_EQ(Active(), a);
  // Alt+minus opens the active child's system menu, Alt+Space the frame's.
  for (bool minus : {true, false}) {
    g_log.clear();
    script::KeyDown(VK_MENU);
    script::Key(minus ? VK_OEM_MINUS : VK_SPACE);
    script::KeyUp(VK_MENU);
    script::Key(VK_ESCAPE);
    Loop();
    HWND owner = minus ? a : frame_;
    std::vector<HWND> told;
    for (const Logged& l : g_log)
      if (l.msg == WM_INITMENUPOPUP && reinterpret_cast<HMENU>(l.wParam) == GetSystemMenu(owner, FALSE))
        told.push_back(l.hwnd);
    EXPECT_EQ(told, std::vector<HWND>{owner}) << minus;
  }
}

TEST_F(MdiClient, AMaximizedChildPutsItsIconAndButtonsInTheFramesMenuBar) {
  HWND a = NewChild("A");
  HWND b = NewChild("B");
  int titles = GetMenuItemCount(menu_);
  BOOL maximized = TRUE;
  EXPECT_EQ(Active(&maximized), b);
  EXPECT_FALSE(maximized);

  SendMessageA(g_client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
  script::Pump();
  EXPECT_EQ(Active(&maximized), b);
  EXPECT_TRUE(maximized);
  EXPECT_TRUE(IsZoomed(b));
  // Its client area is the MDI client's; caption and borders lie outside it.
  RECT clientArea, childClient;
  GetClientRect(g_client, &clientArea);
  GetClientRect(b, &childClient);
  EXPECT_EQ(childClient.right, clientArea.right);
  EXPECT_EQ(childClient.bottom, clientArea.bottom);
  POINT origin{0, 0};
  MapWindowPoints(b, g_client, &origin, 1);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);

  // The icon first, with the child's system menu; the three buttons last, at the far end.
  ASSERT_EQ(GetMenuItemCount(menu_), titles + 4);
  EXPECT_EQ(GetSubMenu(menu_, 0), GetSystemMenu(b, FALSE));
  MENUITEMINFOA mii{};
  mii.cbSize = sizeof mii;
  mii.fMask = MIIM_TYPE | MIIM_DATA;
  GetMenuItemInfoA(menu_, 0, TRUE, &mii);
  EXPECT_EQ(reinterpret_cast<HBITMAP>(mii.dwTypeData), HBMMENU_SYSTEM);
  EXPECT_EQ(reinterpret_cast<HWND>(mii.dwItemData), b);
  const UINT buttons[] = {SC_MINIMIZE, SC_RESTORE, SC_CLOSE};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GetMenuItemID(menu_, titles + 1 + i), buttons[i]);
  RECT frameRect, close;
  GetWindowRect(frame_, &frameRect);
  close = ItemRect(titles + 3);
  EXPECT_GT(close.right, frameRect.right - GetSystemMetrics(SM_CXFRAME) - 4);
  EXPECT_LT(ItemRect(0).left, ItemRect(1).left);

  // Activating another child hands the state on; the icon becomes the new child's.
  SendMessageA(g_client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(a), 0);
  script::Pump();
  EXPECT_TRUE(IsZoomed(a));
  EXPECT_FALSE(IsZoomed(b));
  ASSERT_EQ(GetMenuItemCount(menu_), titles + 4);
  EXPECT_EQ(GetSubMenu(menu_, 0), GetSystemMenu(a, FALSE));

  // The restore button by mouse: the child goes back, and so do the menu's items.
  ClickItem(titles + 2);
  EXPECT_FALSE(IsZoomed(a));
  EXPECT_EQ(GetMenuItemCount(menu_), titles);
  EXPECT_EQ(Active(&maximized), a);
  EXPECT_FALSE(maximized);

  // Maximized again, its close button closes it, and the next child is not maximized
  // in its place: the buttons stay with the next child, which is.
  SendMessageA(g_client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(a), 0);
  script::Pump();
  ClickItem(titles + 3);
  EXPECT_FALSE(IsWindow(a));
  EXPECT_EQ(Active(&maximized), b);
  EXPECT_TRUE(maximized);
  EXPECT_EQ(GetSubMenu(menu_, 0), GetSystemMenu(b, FALSE));
  // The minimize button; then closing the last child leaves the bar as it was.
  ClickItem(titles + 1);
  EXPECT_TRUE(IsIconic(b));
  EXPECT_EQ(GetMenuItemCount(menu_), titles);
  SendMessageA(g_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(b), 0);
  EXPECT_EQ(Active(), nullptr);
  EXPECT_EQ(GetMenuItemCount(menu_), titles);
}

TEST_F(MdiClient, TheIconOpensTheChildsSystemMenuWhoseCommandsActOnTheChild) {
  NewChild("A");
  HWND b = NewChild("B");
  SendMessageA(g_client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(b), 0);
  script::Pump();
  RECT icon = ItemRect(0);
  // Opened from the bar, the menu knows the child is maximized: Restore, not Maximize.
  script::Advance(1000);
  script::Click((icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2);
  script::Headless().ScriptRun([&] {
    HMENU sys = GetSystemMenu(b, FALSE);
    EXPECT_FALSE(GetMenuState(sys, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(GetMenuState(sys, SC_MAXIMIZE, MF_BYCOMMAND) & MF_GRAYED);
  });
  script::Key('R');
  Loop();
  EXPECT_FALSE(IsZoomed(b));
  EXPECT_TRUE(IsWindow(b));
  // The frame was asked with a command and handed it to the child as a system command.
  bool asked = false;
  for (const Logged& l : g_log) asked |= l.hwnd == frame_ && l.msg == WM_COMMAND && LOWORD(l.wParam) == SC_RESTORE;
  EXPECT_TRUE(asked);
  EXPECT_FALSE(IsIconic(frame_));
}

TEST_F(MdiClient, TheWindowMenuListsTheVisibleChildrenByIdWithTheActiveOneChecked) {
  HWND a = NewChild("A");
  HWND b = NewChild("B");
  HWND c = NewChild("C");
  EXPECT_EQ(List(), (std::vector<std::string>{"-", "&1 A 0", "&2 B 1", "&3 C 2*"}));
  // Renamed, activated through the list (the frame's command) and moved in z-order: the
  // list goes by id.
  SetWindowTextA(a, "文書");
  SendMessageA(frame_, WM_COMMAND, kFirstChild + 1, 0);
  EXPECT_EQ(Active(), b);
  EXPECT_EQ(List(), (std::vector<std::string>{"-", "&1 文書 0", "&2 B 1*", "&3 C 2"}));
  // The ids stay without gaps: the last child takes the id of one that goes.
  SendMessageA(g_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(a), 0);
  EXPECT_EQ(GetDlgCtrlID(c), static_cast<int>(kFirstChild));
  EXPECT_EQ(List(), (std::vector<std::string>{"-", "&1 C 0", "&2 B 1*"}));
  // A hidden child is not listed.
  ShowWindow(c, SW_HIDE);
  EXPECT_EQ(List(), (std::vector<std::string>{"-", "&1 B 1*"}));
  ShowWindow(c, SW_SHOW);

  // A new menu takes the list over; the old window menu is left with its own items.
  HMENU menu2 = CreateMenu();
  HMENU window2 = CreatePopupMenu();
  AppendMenuA(window2, MF_STRING, ID_CASCADE, "重ねて表示(&C)");
  AppendMenuA(menu2, MF_POPUP, reinterpret_cast<UINT_PTR>(window2), "窓(&W)");
  HMENU old = reinterpret_cast<HMENU>(
      SendMessageA(g_client, WM_MDISETMENU, reinterpret_cast<WPARAM>(menu2), reinterpret_cast<LPARAM>(window2)));
  EXPECT_EQ(old, menu_);
  EXPECT_EQ(GetMenu(frame_), menu2);
  EXPECT_EQ(GetMenuItemCount(windowMenu_), 1);
  EXPECT_EQ(GetMenuItemCount(window2), 4);
  // Asked again, the list is made anew, not added.
  SendMessageA(g_client, WM_MDIREFRESHMENU, 0, 0);
  EXPECT_EQ(GetMenuItemCount(window2), 4);
  SetMenu(frame_, menu_);
  DestroyMenu(menu2);
  // With no child left the separator goes as well.
  SendMessageA(g_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(b), 0);
  SendMessageA(g_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(c), 0);
  SendMessageA(g_client, WM_MDISETMENU, 0, reinterpret_cast<LPARAM>(windowMenu_));
  EXPECT_EQ(GetMenuItemCount(windowMenu_), 1);
}

TEST_F(MdiClient, PastNineChildrenTheWindowMenuLeadsToADialogOfThemAll) {
  std::vector<HWND> children;
  for (int i = 1; i <= 11; ++i) children.push_back(NewChild(("C" + std::to_string(i)).c_str()));
  std::vector<std::string> list = List();
  ASSERT_EQ(list.size(), 11u);
  EXPECT_EQ(list[9], "&9 C9 8");
  EXPECT_EQ(list[10], "その他のウィンドウ(&M)... 9");
  // The dialog lists every child with the active one selected; the last one chosen.
  int listed = -1, selected = -1;
  script::Headless().ScriptRun([&] {
    HWND list = GetDlgItem(GetActiveWindow(), 100);
    listed = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    selected = static_cast<int>(SendMessageA(list, LB_GETCURSEL, 0, 0));
  });
  script::Key(VK_HOME);
  script::Key(VK_DOWN);
  script::Key(VK_RETURN);
  SendMessageA(frame_, WM_COMMAND, kFirstChild + 9, 0);
  EXPECT_EQ(listed, 11);
  EXPECT_EQ(selected, 10);
  EXPECT_EQ(Active(), children[1]);
  // Fewer children again, and the item goes.
  for (int i = 0; i < 3; ++i) SendMessageA(g_client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(children[10 - i]), 0);
  EXPECT_EQ(List().size(), 9u);
  EXPECT_EQ(List().back(), "&8 C8 7");
}

TEST_F(MdiClient, TileCascadeAndIconsArrangeTheChildrenInTheClient) {
  HWND a = NewChild("A");
  HWND b = NewChild("B");
  HWND c = NewChild("C");
  RECT client;
  GetClientRect(g_client, &client);
  auto rectIn = [](HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    MapWindowPoints(nullptr, g_client, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  // Side by side, the topmost leftmost, the whole height each.
  SendMessageA(g_client, WM_MDITILE, MDITILE_VERTICAL, 0);
  RECT rc = rectIn(c), rb = rectIn(b), ra = rectIn(a);
  EXPECT_EQ(rc.left, 0);
  EXPECT_EQ(rc.right, rb.left);
  EXPECT_EQ(rb.right, ra.left);
  EXPECT_EQ(ra.right, client.right);
  EXPECT_EQ(ra.bottom - ra.top, client.bottom);
  // One above another.
  SendMessageA(g_client, WM_MDITILE, MDITILE_HORIZONTAL, 0);
  rc = rectIn(c);
  rb = rectIn(b);
  EXPECT_EQ(rc.top, 0);
  EXPECT_EQ(rc.bottom, rb.top);
  EXPECT_EQ(rc.right - rc.left, client.right);
  // Cascaded, the active one in front and furthest along.
  SendMessageA(g_client, WM_MDICASCADE, 0, 0);
  ra = rectIn(a);
  rc = rectIn(c);
  EXPECT_EQ(ra.left, 0);
  EXPECT_EQ(ra.top, 0);
  EXPECT_GT(rc.left, ra.left);
  EXPECT_GT(rc.top, ra.top);
  EXPECT_EQ(ZOrder().front(), c);

  // A minimized child is a caption bar at the bottom left of the client, drawn there.
  ShowWindow(a, SW_MINIMIZE);
  ra = rectIn(a);
  EXPECT_EQ(ra.left, 0);
  EXPECT_EQ(ra.bottom, client.bottom);
  EXPECT_EQ(ra.right - ra.left, GetSystemMetrics(SM_CXMINIMIZED));
  ShowWindow(b, SW_MINIMIZE);
  rb = rectIn(b);
  EXPECT_EQ(rb.left, GetSystemMetrics(SM_CXMINSPACING));
  // Its raised frame shows where the workspace colour would be.
  POINT onA{ra.left, ra.top};
  ClientToScreen(g_client, &onA);
  EXPECT_NE(ScreenAt(onA), gfx::PixelFromColorref(GetSysColor(COLOR_APPWORKSPACE)));
  // Tiling leaves the icons' row free; arranging puts the icons back in order.
  SendMessageA(g_client, WM_MDITILE, MDITILE_VERTICAL, 0);
  EXPECT_LE(rectIn(c).bottom, client.bottom - GetSystemMetrics(SM_CYMINSPACING));
  SetWindowPos(b, nullptr, 200, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageA(g_client, WM_MDIICONARRANGE, 0, 0);
  EXPECT_EQ(rectIn(b).bottom, client.bottom);
}

}  // namespace
