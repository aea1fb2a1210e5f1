/*
 * Checks how windows are created, destroyed, subclassed, moved, minimized and kept in order, by
 * driving the window functions against the headless backend. Windows come from testwin::Create;
 * the messages they get are read back from testwin's log, and a test can answer some itself
 * through testwin::SetHandler. Mouse and key input is scripted, then script::Pump runs before the
 * outcome is checked. Log, handler and backend are shared by the tests, so the fixture puts them
 * back around each one. A test that looks only at the messages of one action clears the log just
 * before it.
 */
#include <gtest/gtest.h>

#include "Script.h"
#include "TestWindow.h"

using testwin::InOrder;
using testwin::MessagesOf;

// Turns the window manager off again after each test, since one test switches it on and another
// asserts at its start that it is off.
class UserWindow : public ::testing::Test {
 protected:
  void SetUp() override { testwin::Reset(); }
  void TearDown() override {
    testwin::DestroyAll();
    testwin::Reset();
    script::Headless().ClearScript();
    script::Headless().SetWindowManager(false);
  }
};

TEST_F(UserWindow, CreationSendsTheMessagesInWindowsOrder) {
  HWND w = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300, 200);
  ASSERT_TRUE(w);
  // The sizing query comes even before WM_NCCREATE; the check of the first logged message below
  // pins that down.
  EXPECT_TRUE(InOrder(MessagesOf(w), {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE,
                                      WM_MOVE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
  std::vector<UINT> msgs = MessagesOf(w);
  EXPECT_EQ(msgs.front(), static_cast<UINT>(WM_GETMINMAXINFO));
  EXPECT_TRUE(IsWindowVisible(w));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  // The right and bottom edges are position plus size: 10 + 300 and 20 + 200.
  EXPECT_EQ(r.right, 310);
  EXPECT_EQ(r.bottom, 220);
  // The overlapped style brings a caption and sibling clipping with it.
  EXPECT_EQ(GetWindowLongA(w, GWL_STYLE) & (WS_CAPTION | WS_CLIPSIBLINGS), WS_CAPTION | WS_CLIPSIBLINGS);
}

TEST_F(UserWindow, CreateReturningMinusOneFailsAndDestroysTheWindow) {
  HWND seen = nullptr;
  // A handler that returns true has answered the message with *r; returning false leaves it to the
  // usual processing. The handle is kept from inside WM_CREATE because Create returns null here,
  // and the test still needs it to look at the dead window and its messages.
  testwin::SetHandler([&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m == WM_CREATE) {
      seen = h;
      *r = -1;
      return true;
    }
    return false;
  });
  EXPECT_EQ(testwin::Create(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100), nullptr);
  ASSERT_TRUE(seen);
  EXPECT_FALSE(IsWindow(seen));
  EXPECT_TRUE(InOrder(MessagesOf(seen), {WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(UserWindow, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirst) {
  HWND top = testwin::Create(WS_OVERLAPPEDWINDOW, 0, 0, 300, 300);
  HWND child = testwin::Create(WS_CHILD | WS_VISIBLE, 0, 0, 100, 100, top, 1);
  HWND grandchild = testwin::Create(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, child, 2);
  testwin::ClearLog();
  ASSERT_TRUE(DestroyWindow(top));
  std::vector<std::pair<HWND, UINT>> order;
  // Keeps just the two destruction messages, with their windows, so that the order across the
  // three levels can be compared exactly. WM_DESTROY travels down from the top window while its
  // children still exist; WM_NCDESTROY comes back up from the grandchild.
  for (const testwin::Logged& l : testwin::Log())
    if (l.msg == WM_DESTROY || l.msg == WM_NCDESTROY) order.emplace_back(l.hwnd, l.msg);
  std::vector<std::pair<HWND, UINT>> want = {{top, WM_DESTROY},          {child, WM_DESTROY},
                                             {grandchild, WM_DESTROY},   {grandchild, WM_NCDESTROY},
                                             {child, WM_NCDESTROY},      {top, WM_NCDESTROY}};
  EXPECT_EQ(order, want);
  EXPECT_FALSE(IsWindow(top));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(grandchild));
}

TEST_F(UserWindow, DestroyingAWindowInsideItsOwnHandlerIsSafe) {
  HWND w = testwin::Create(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
  testwin::SetHandler([&](HWND h, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == WM_USER) {
      DestroyWindow(h);
      // Still safe to ask about the window and to send it more.
      EXPECT_FALSE(IsWindow(h));
      // The handle is already dead, so the send gives 0 and does not reach this handler's window
      // again.
      EXPECT_EQ(SendMessageA(h, WM_USER + 1, 0, 0), 0);
    }
    return false;
  });
  SendMessageA(w, WM_USER, 0, 0);
  EXPECT_FALSE(IsWindow(w));
  // The window is destroyed while its own WM_USER is still being handled, and the unwinding
  // afterwards must not tear it down a second time.
  EXPECT_EQ(testwin::Count(w, WM_NCDESTROY), 1);
}

TEST_F(UserWindow, InvalidHandlesGiveTheFailureResult) {
  HWND w = testwin::Create(WS_POPUP, 0, 0, 10, 10);
  DestroyWindow(w);
  // One handle that was valid until a moment ago and two made-up values. A stale handle has to
  // fail in the same way as one that never existed.
  HWND bogus[] = {w, reinterpret_cast<HWND>(0x12345678), reinterpret_cast<HWND>(1)};
  for (HWND h : bogus) {
    RECT r{};
    POINT p{};
    EXPECT_FALSE(IsWindow(h));
    EXPECT_FALSE(DestroyWindow(h));
    EXPECT_FALSE(GetWindowRect(h, &r));
    EXPECT_FALSE(GetClientRect(h, &r));
    EXPECT_FALSE(ClientToScreen(h, &p));
    EXPECT_FALSE(ShowWindow(h, SW_SHOW));
    EXPECT_FALSE(MoveWindow(h, 0, 0, 1, 1, TRUE));
    EXPECT_FALSE(SetWindowPos(h, nullptr, 0, 0, 1, 1, 0));
    EXPECT_FALSE(PostMessageA(h, WM_USER, 0, 0));
    EXPECT_EQ(SendMessageA(h, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetWindowLongA(h, GWL_STYLE), 0);
    EXPECT_EQ(GetParent(h), nullptr);
    EXPECT_EQ(GetWindow(h, GW_CHILD), nullptr);
    EXPECT_EQ(GetDC(h), nullptr);
    EXPECT_FALSE(InvalidateRect(h, nullptr, TRUE));
    EXPECT_EQ(SetTimer(h, 1, 100, nullptr), 0u);
  }
}

static LRESULT CALLBACK Replacement(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The procedure that Replacement passes messages on to. It has to be set before the subclassed
// window gets its next message, since Replacement calls through it for each one.
static WNDPROC g_old;
static int g_replacementCalls;

static LRESULT CALLBACK Replacement(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_USER + 7) {
    ++g_replacementCalls;
    // Adds to the old procedure's result rather than replacing it, so the caller can tell that
    // both ran: 42 + 1 from the test's handler gives 43.
    return 42 + CallWindowProcA(g_old, hwnd, msg, wParam, lParam);
  }
  return CallWindowProcA(g_old, hwnd, msg, wParam, lParam);
}

TEST_F(UserWindow, SubclassingReplacesTheProcedureAndRestoringPutsItBack) {
  HWND w = testwin::Create(WS_POPUP, 0, 0, 10, 10);
  testwin::SetHandler([](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m == WM_USER + 7) {
      *r = 1;
      return true;
    }
    return false;
  });
  WNDPROC original = reinterpret_cast<WNDPROC>(GetWindowLongA(w, GWL_WNDPROC));
  g_replacementCalls = 0;
  g_old = reinterpret_cast<WNDPROC>(SetWindowLongA(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(Replacement)));
  EXPECT_EQ(g_old, original);
  EXPECT_EQ(SendMessageA(w, WM_USER + 7, 0, 0), 43);
  EXPECT_EQ(g_replacementCalls, 1);
  // Setting a procedure returns the one it displaces, which is now Replacement. The same message
  // then gives the plain 1, and the call count stays at 1.
  EXPECT_EQ(reinterpret_cast<WNDPROC>(SetWindowLongA(w, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(g_old))),
            Replacement);
  EXPECT_EQ(SendMessageA(w, WM_USER + 7, 0, 0), 1);
  EXPECT_EQ(g_replacementCalls, 1);
}

TEST_F(UserWindow, TreeNavigationFollowsZOrderAndOwnership) {
  HWND top = testwin::Create(WS_OVERLAPPEDWINDOW, 0, 0, 300, 300);
  HWND a = testwin::Create(WS_CHILD, 0, 0, 10, 10, top, 11);
  HWND b = testwin::Create(WS_CHILD, 0, 0, 10, 10, top, 12);
  // The owner passed is the child a, but a child cannot own a window, so ownership goes to its
  // top-level window. GW_OWNER and GetParent below both give top, not a.
  HWND owned = testwin::Create(WS_POPUP, 0, 0, 10, 10, a);
  // Children keep their creation order, as a dialog's tab order relies on.
  EXPECT_EQ(GetWindow(top, GW_CHILD), a);
  EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
  EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
  EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), nullptr);
  EXPECT_EQ(GetParent(a), top);
  EXPECT_EQ(GetDlgItem(top, 12), b);
  EXPECT_EQ(GetDlgCtrlID(a), 11);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
  EXPECT_EQ(GetParent(owned), top);
  EXPECT_EQ(GetAncestor(b, GA_ROOT), top);
  EXPECT_EQ(GetAncestor(top, GA_PARENT), GetDesktopWindow());
  EXPECT_TRUE(IsChild(top, b));
  // Ownership is not parenthood: GetParent names the owner of a popup, yet IsChild follows only
  // the chain of child windows.
  EXPECT_FALSE(IsChild(top, owned));
  // Destroying the owner takes the owned window with it.
  DestroyWindow(top);
  EXPECT_FALSE(IsWindow(owned));
}

TEST_F(UserWindow, WindowTextAndDataRoundTrip) {
  HWND w = testwin::Create(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
  EXPECT_TRUE(SetWindowTextA(w, "クイレット"));
  char buf[64];
  // Lengths count bytes, not characters: five characters of two bytes each make 10.
  EXPECT_EQ(GetWindowTextLengthA(w), 10);
  EXPECT_EQ(GetWindowTextA(w, buf, sizeof buf), 10);
  EXPECT_STREQ(buf, "クイレット");
  // A short buffer never cuts a double-byte character in half.
  EXPECT_EQ(GetWindowTextA(w, buf, 4), 2);
  // Four bytes leave room for three and the terminator. The second character would need bytes
  // three and four, so only the first is copied.
  EXPECT_STREQ(buf, "ク");
  SetWindowLongA(w, GWL_USERDATA, 0x1234);
  EXPECT_EQ(GetWindowLongA(w, GWL_USERDATA), 0x1234);
  // The value fills bytes 8 to 15 of the window's extra bytes and uses the upper 32 bits too, so a
  // store cut down to a LONG would show.
  SetWindowLongPtrA(w, 8, static_cast<LONG_PTR>(0x1122334455667788LL));
  EXPECT_EQ(GetWindowLongPtrA(w, 8), static_cast<LONG_PTR>(0x1122334455667788LL));
  EXPECT_EQ(GetWindowLongPtrA(w, 16), 0);  // past the extra bytes
  // Message names are compared without regard to case, and registered messages get numbers from
  // 0xC000 up, clear of WM_USER and WM_APP.
  EXPECT_EQ(RegisterWindowMessageA("commdlg_FindReplace"), RegisterWindowMessageA("COMMDLG_FINDREPLACE"));
  EXPECT_GE(RegisterWindowMessageA("TaskbarCreated"), 0xC000u);
  EXPECT_NE(RegisterWindowMessageA("TaskbarCreated"), RegisterWindowMessageA("commdlg_FindReplace"));
}

TEST_F(UserWindow, MinimizeMaximizeAndRestoreReportSizesAndKeepThePlacement) {
  HWND w = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 50, 400, 300);
  testwin::ClearLog();
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(w));
  bool sawMin = false;
  for (const testwin::Logged& l : testwin::Log())
    if (l.hwnd == w && l.msg == WM_SIZE && l.wParam == SIZE_MINIMIZED) sawMin = true;
  EXPECT_TRUE(sawMin);
  WINDOWPLACEMENT wp{};
  // The caller fills in length before the call, as the Windows interface asks.
  wp.length = sizeof wp;
  ASSERT_TRUE(GetWindowPlacement(w, &wp));
  EXPECT_EQ(wp.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
  // While minimized, the placement still holds the rectangle to go back to: left 40 and bottom 50
  // + 300 = 350.
  EXPECT_EQ(wp.rcNormalPosition.left, 40);
  EXPECT_EQ(wp.rcNormalPosition.bottom, 350);
  // Three 4-byte fields, two points of 8 bytes and a rectangle of 16 make 44, with no padding.
  EXPECT_EQ(sizeof(WINDOWPLACEMENT), 44u);

  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(IsIconic(w));
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.right, 440);

  ShowWindow(w, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(w));
  GetWindowRect(w, &r);
  SIZE screen = script::Headless().ScreenSize();
  // A maximized window pushes its sizing frame off the screen, so it starts one frame width left
  // of zero and is two frame widths wider than the screen.
  EXPECT_EQ(r.left, -GetSystemMetrics(SM_CXFRAME));
  EXPECT_EQ(r.right - r.left, screen.cx + 2 * GetSystemMetrics(SM_CXFRAME));
  ShowWindow(w, SW_MINIMIZE);
  GetWindowPlacement(w, &wp);
  // The window was minimized from the maximized state, and this flag is how the placement
  // remembers it. SW_RESTORE therefore leads back to maximized, not to the normal rectangle.
  EXPECT_EQ(wp.flags & WPF_RESTORETOMAXIMIZED, static_cast<UINT>(WPF_RESTORETOMAXIMIZED));
  ShowWindow(w, SW_RESTORE);
  EXPECT_TRUE(IsZoomed(w));

  // Reuses the structure filled above, whose length is still set. Applying it to the maximized
  // window has to end that state as well as move it to the new rectangle.
  wp.showCmd = SW_SHOWNORMAL;
  wp.flags = 0;
  wp.rcNormalPosition = RECT{5, 6, 205, 106};
  SetWindowPlacement(w, &wp);
  EXPECT_FALSE(IsZoomed(w));
  GetWindowRect(w, &r);
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.bottom, 106);
}

TEST_F(UserWindow, TopmostFlagFollowsSetWindowPos) {
  HWND w = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
  SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST);
  // Made later, it would normally come out on top; the topmost window has to stay above it.
  HWND other = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
  EXPECT_EQ(GetTopWindow(nullptr), w);  // a newer normal window stays below
  SetWindowPos(w, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_FALSE(GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST);
  (void)other;
}

TEST_F(UserWindow, OwnedWindowsAreTopmostWithTheirOwner) {
  auto topmost = [](HWND w) { return (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
  HWND owner = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  HWND before = testwin::Create(WS_POPUP | WS_CAPTION | WS_VISIBLE, 20, 20, 100, 100, owner);
  HWND other = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
  SetWindowPos(owner, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(topmost(before));
  EXPECT_FALSE(topmost(other));
  // Made while its owner is topmost, a window is topmost and takes the clicks over it.
  HWND after = testwin::Create(WS_POPUP | WS_CAPTION | WS_VISIBLE, 40, 40, 100, 100, owner);
  EXPECT_TRUE(topmost(after));
  // The style bit and the backend's own window must agree; the bit alone would not put the window
  // above others on the screen.
  EXPECT_TRUE(script::Headless().Native(after)->topmost);
  // The point (80, 80) lies inside owner, before, other and after alike, so only the stacking
  // order decides which window gets it.
  EXPECT_EQ(WindowFromPoint(POINT{80, 80}), after);
  HWND ownedByAfter = testwin::Create(WS_POPUP | WS_CAPTION | WS_VISIBLE, 60, 60, 30, 30, after);
  EXPECT_TRUE(topmost(ownedByAfter));

  // Made normal again, the owner takes what it owns along; made normal, an owned
  // window takes its owners along.
  SetWindowPos(owner, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  for (HWND w : {owner, before, after, ownedByAfter}) {
    EXPECT_FALSE(topmost(w)) << w;
    EXPECT_FALSE(script::Headless().Native(w)->topmost) << w;
  }
  // Sets up the opposite direction: topmost passes from the owner through after to ownedByAfter,
  // two links down.
  SetWindowPos(owner, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(topmost(ownedByAfter));
  // The change climbs from ownedByAfter through after to owner. It does not come down again on the
  // other branch, so before stays topmost although its owner no longer is.
  SetWindowPos(ownedByAfter, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_FALSE(topmost(after));
  EXPECT_FALSE(topmost(owner));
  EXPECT_TRUE(topmost(before));
}

TEST_F(UserWindow, AdjustWindowRectLeavesTheScrollBarsOut) {
  struct Case {
    DWORD style;
    DWORD exStyle;
  } cases[] = {
      {WS_CHILD, 0},
      {WS_CHILD | WS_BORDER, WS_EX_CLIENTEDGE},
      {WS_OVERLAPPEDWINDOW, WS_EX_WINDOWEDGE},
      {WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME},
  };
  for (const Case& c : cases) {
    RECT plain{10, 20, 110, 220};
    ASSERT_TRUE(AdjustWindowRectEx(&plain, c.style, FALSE, c.exStyle));
    // Adding either scroll bar style, or both, must give the same rectangle as the style without
    // them.
    for (DWORD bars : {WS_HSCROLL, WS_VSCROLL, WS_HSCROLL | WS_VSCROLL}) {
      RECT r{10, 20, 110, 220};
      ASSERT_TRUE(AdjustWindowRectEx(&r, c.style | bars, FALSE, c.exStyle));
      EXPECT_TRUE(EqualRect(&r, &plain)) << std::hex << c.style << " " << bars;
    }
  }
  // A window made from the adjusted rectangle has the client area asked for, less its
  // scroll bars.
  RECT r{0, 0, 200, 100};
  // The adjusted rectangle grows outwards from the client area, so its left and top may be
  // negative and the window's size has to be taken as a difference. The horizontal bar then costs
  // height only: the width stays 200, the height loses SM_CYHSCROLL.
  AdjustWindowRectEx(&r, WS_OVERLAPPEDWINDOW | WS_HSCROLL, FALSE, 0);
  HWND w = testwin::Create(WS_OVERLAPPEDWINDOW | WS_HSCROLL, 0, 0, r.right - r.left, r.bottom - r.top);
  RECT client;
  GetClientRect(w, &client);
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 100 - GetSystemMetrics(SM_CYHSCROLL));
}

TEST_F(UserWindow, AFrameChangeThatResizesTheClientAreaSendsWmSize) {
  HWND w = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  RECT before;
  GetClientRect(w, &before);
  testwin::ClearLog();
  SetWindowLongA(w, GWL_STYLE, GetWindowLongA(w, GWL_STYLE) | WS_VSCROLL);
  // Changing the style does not lay the frame out again; SWP_FRAMECHANGED does. Position and size
  // are left alone, so the WM_SIZE can come only from the narrower client area.
  SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  // Stays -1 if no WM_SIZE arrives, which cannot equal the expected width.
  int width = -1;
  for (const testwin::Logged& l : testwin::Log())
    if (l.hwnd == w && l.msg == WM_SIZE) width = LOWORD(l.lParam);
  EXPECT_EQ(width, before.right - GetSystemMetrics(SM_CXVSCROLL));
}

namespace {

// A point of the window where the hit test names this part.
POINT PartOf(HWND hwnd, LRESULT part) {
  RECT r;
  GetWindowRect(hwnd, &r);
  // Scans rows from the top and each row from the left, so the result is the first point of the
  // topmost row with that code. The hit tests are sent as ordinary messages, so they pass through
  // the test's handler and must be left alone by it. If no point matches, the test fails but
  // carries on with the window's corner.
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == part) return POINT{x, y};
  ADD_FAILURE() << "no point with hit code " << part;
  return POINT{r.left, r.top};
}

RECT RectOf(HWND hwnd) {
  RECT r;
  GetWindowRect(hwnd, &r);
  return r;
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST_F(UserWindow, WithoutAWindowManagerMinimizedWindowsStayOnTheDesktopAsCaptionBars) {
  backend::HeadlessBackend& h = script::Headless();
  ASSERT_FALSE(h.WindowManagerRunning());
  EXPECT_EQ(GetSystemMetrics(SM_ARRANGE), ARW_BOTTOMLEFT | ARW_RIGHT);
  std::vector<WPARAM> menus;
  testwin::SetHandler([&](HWND, UINT msg, WPARAM wParam, LPARAM, LRESULT* result) {
    // The low four bits of a WM_SYSCOMMAND parameter are for the system's own use and are masked
    // off before comparing. The command is recorded and answered here, so the menu does not open
    // and wait for input.
    if (msg != WM_SYSCOMMAND || (wParam & 0xFFF0) != SC_MOUSEMENU) return false;
    menus.push_back(wParam);
    *result = 0;
    return true;
  });
  SIZE screen = h.ScreenSize();
  int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
  const RECT normal{40, 50, 440, 350};
  HWND first = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 50, 400, 300);
  HWND second = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 50, 400, 300);
  ShowWindow(first, SW_MINIMIZE);
  ShowWindow(second, SW_MINIMIZE);
  script::Pump();
  // Side by side from the bottom left corner, shown and drawn as captions.
  const RECT firstPlace{0, screen.cy - cy, cx, screen.cy};
  // The step from one place to the next is SM_CXMINSPACING, while the width of the bar is
  // SM_CXMINIMIZED; the two are separate metrics.
  const RECT secondPlace{GetSystemMetrics(SM_CXMINSPACING), screen.cy - cy, GetSystemMetrics(SM_CXMINSPACING) + cx,
                         screen.cy};
  EXPECT_TRUE(Same(RectOf(first), firstPlace));
  EXPECT_TRUE(Same(RectOf(second), secondPlace));
  for (HWND w : {first, second}) {
    EXPECT_TRUE(IsIconic(w));
    const backend::HeadlessBackend::NativeWindow* n = h.Native(w);
    // Iconic to the program, but an ordinary visible window to the backend: with no window manager
    // to show an icon, the bar has to be drawn as a window of its own.
    EXPECT_TRUE(n->visible && !n->iconic);
    EXPECT_TRUE(Same(n->rect, RectOf(w)));
    RECT r = RectOf(w);
    gfx::Surface shown = h.ComposeScreen();
    int captionColoured = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x)
        captionColoured += shown.At(x, y) == gfx::PixelFromColorref(GetSysColor(COLOR_INACTIVECAPTION));
    // A third of the bar is enough, as the icon, the buttons and the title cover part of the
    // caption colour.
    EXPECT_GT(captionColoured, cx * cy / 3);
  }

  // Its icon opens the window menu; its buttons restore, maximize and close it.
  POINT icon = PartOf(first, HTSYSMENU);
  script::Click(icon.x, icon.y);
  script::Pump();
  EXPECT_EQ(menus.size(), 1u);
  // On a minimized window, the place that hit tests as the minimize button restores it.
  POINT restore = PartOf(first, HTMINBUTTON);
  script::Click(restore.x, restore.y);
  script::Pump();
  EXPECT_FALSE(IsIconic(first));
  EXPECT_TRUE(Same(RectOf(first), normal));
  EXPECT_EQ(GetActiveWindow(), first);

  // A double click on the caption restores it too.
  POINT caption = PartOf(second, HTCAPTION);
  // Two clicks at one point, with no clock advance between them, count as a double click.
  script::Click(caption.x, caption.y);
  script::Click(caption.x, caption.y);
  script::Pump();
  EXPECT_FALSE(IsIconic(second));
  EXPECT_TRUE(Same(RectOf(second), normal));

  // A place given back is taken again.
  ShowWindow(second, SW_MINIMIZE);
  // Both windows were restored, so the first place is free again and goes to whichever is
  // minimized next, here second.
  EXPECT_TRUE(Same(RectOf(second), firstPlace));
  POINT close = PartOf(second, HTCLOSE);
  // Moves the clock on by a second, longer than the usual double-click time, so the click on the
  // close button counts as a single one.
  h.AdvanceClock(1000);
  script::Click(close.x, close.y);
  script::Pump();
  EXPECT_FALSE(IsWindow(second));
  ShowWindow(first, SW_MINIMIZE);
  // Destroying a minimized window frees its place too, so first gets the corner that second held.
  EXPECT_TRUE(Same(RectOf(first), firstPlace));
  POINT maximize = PartOf(first, HTMAXBUTTON);
  script::Click(maximize.x, maximize.y);
  script::Pump();
  EXPECT_TRUE(IsZoomed(first));
}

TEST_F(UserWindow, AGrayedCloseInTheWindowMenuDisablesTheCloseButton) {
  HWND w = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 50, 400, 300);
  script::Pump();
  POINT close = PartOf(w, HTCLOSE);
  RECT wr = RectOf(w);
  // A window DC has its origin at the window's corner, not the client area's, which is why the
  // sampled points have wr subtracted. It is held through the repaints below so that the samples
  // are read in the same way.
  HDC dc = GetWindowDC(w);
  // The button's pixels, from the corner the hit test found.
  auto button = [&] {
    std::vector<COLORREF> px;
    for (int dy = 0; dy < 10; ++dy)
      for (int dx = 0; dx < 12; ++dx) px.push_back(GetPixel(dc, close.x - wr.left + dx, close.y - wr.top + dy));
    return px;
  };
  const std::vector<COLORREF> enabled = button();
  EnableMenuItem(GetSystemMenu(w, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  // RDW_UPDATENOW paints the frame before the call returns, so the pixels can be read at once
  // without pumping.
  RedrawWindow(w, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_NE(button(), enabled);
  script::Click(close.x, close.y);
  script::Pump();
  EXPECT_TRUE(IsWindow(w));
  // The click must not merely be ignored later: no system command may be sent at all. This is
  // counted before the icon is clicked, which would add commands of its own.
  EXPECT_EQ(testwin::Count(w, WM_SYSCOMMAND), 0);
  // Opening the window menu leaves Close as the program left it.
  POINT icon = PartOf(w, HTSYSMENU);
  script::Click(icon.x, icon.y);
  // Scripted together with the click, before Pump runs, so that the key is there to close the menu
  // once the click has opened it.
  script::Key(VK_ESCAPE);
  script::Pump();
  EXPECT_TRUE(GetMenuState(GetSystemMenu(w, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
  EnableMenuItem(GetSystemMenu(w, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
  RedrawWindow(w, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(button(), enabled);
  // Released before the next click, which destroys the window the DC belongs to.
  ReleaseDC(w, dc);
  script::Click(close.x, close.y);
  script::Pump();
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(UserWindow, WithAWindowManagerAMinimizedWindowIsLeftToIt) {
  backend::HeadlessBackend& h = script::Headless();
  h.SetWindowManager(true);
  // SM_ARRANGE tells programs which way minimized windows go: ARW_HIDE here, a bottom left corner
  // when no window manager runs.
  EXPECT_EQ(GetSystemMetrics(SM_ARRANGE), ARW_HIDE);
  HWND w = testwin::Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 50, 400, 300);
  ShowWindow(w, SW_MINIMIZE);
  script::Pump();
  EXPECT_TRUE(IsIconic(w));
  // The window is parked far off the screen, where Windows puts hidden minimized windows, and no
  // caption bar is laid out.
  EXPECT_EQ(RectOf(w).left, -32000);
  // Here the backend's window is iconic as well, the reverse of the case without a window manager.
  EXPECT_TRUE(h.Native(w)->iconic);
  ShowWindow(w, SW_RESTORE);
  EXPECT_FALSE(h.Native(w)->iconic);
  // Restoring has to bring the backend's rectangle back from the parking place too: 40 + 400 = 440
  // and 50 + 300 = 350.
  EXPECT_TRUE(Same(h.Native(w)->rect, RECT{40, 50, 440, 350}));
}
