/*
 * Checks native windows as the rest of the desktop sees them: properties, geometry, stacking state
 * and mapping, read back from the X server. The tests act either through the backend or, over the
 * Inspector's connection and xdotool, as another client. Changes the program asks for itself must
 * cause no Configured, Iconified or Deiconified events, while the same changes from outside must.
 * Tests tied to a window manager, or to its absence, skip themselves when the display doesn't
 * match.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "X11TestSupport.h"

namespace x11test {
namespace {

bool Has(const std::vector<long>& v, long x) { return std::find(v.begin(), v.end(), x) != v.end(); }

TEST(X11Window, MapsUndecoratedWithTitleClassAndProtocols) {
  // Characters outside ASCII make sure that both name properties go through a real encoding.
  std::string title = U8(u8"クリップ履歴 - Quillet");
  TestWindow w(1, RECT{120, 80, 520, 380}, title);
  ASSERT_TRUE(w.ShowAndWait(false));
  Inspector& in = Inspector::Get();
  EXPECT_TRUE(in.Viewable(w.Xid()));
  RECT r = in.ScreenRect(w.Xid());
  EXPECT_EQ(r.left, 120);
  EXPECT_EQ(r.top, 80);
  EXPECT_EQ(r.right, 520);
  EXPECT_EQ(r.bottom, 380);

  Atom type = None;
  EXPECT_EQ(in.Property(w.Xid(), "_NET_WM_NAME", &type), title);
  EXPECT_EQ(type, in.Intern("UTF8_STRING"));
  // The ICCCM name holds the same text in compound text.
  XTextProperty prop{};
  ASSERT_TRUE(XGetWMName(in.Dpy(), w.Xid(), &prop));
  char** list = nullptr;
  int count = 0;
  // A positive result counts characters that couldn't be converted and a negative one is an error,
  // so this accepts any list; the text comparison below catches lost characters.
  ASSERT_GE(Xutf8TextPropertyToTextList(in.Dpy(), &prop, &list, &count), Success);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(std::string(list[0]), title);
  XFreeStringList(list);
  XFree(prop.value);

  XClassHint hint{};
  ASSERT_TRUE(XGetClassHint(in.Dpy(), w.Xid(), &hint));
  EXPECT_STREQ(hint.res_name, "x11_tests");
  EXPECT_STREQ(hint.res_class, "X11_tests");
  XFree(hint.res_name);
  XFree(hint.res_class);

  std::vector<long> motif = in.Property32(w.Xid(), "_MOTIF_WM_HINTS");
  ASSERT_EQ(motif.size(), 5u);
  EXPECT_EQ(motif[0] & 2, 2);  // the decorations field is given
  EXPECT_EQ(motif[2], 0);      // and asks for none
  EXPECT_TRUE(Has(in.Property32(w.Xid(), "WM_PROTOCOLS"), in.Intern("WM_DELETE_WINDOW")));
  EXPECT_EQ(in.Property32(w.Xid(), "_NET_WM_PID"), std::vector<long>{getpid()});
}

// None of the three windows is shown: the attribute and the hint have to be there from creation
// on.
TEST(X11Window, PopupIsOverrideRedirectAndOwnedWindowIsTransient) {
  // Declared first, so it is destroyed last, after the two windows that name it as owner.
  TestWindow owner(2, RECT{50, 50, 250, 250}, "owner");
  TestWindow popup(3, RECT{60, 60, 160, 120}, "menu", true, owner.Hwnd());
  TestWindow owned(4, RECT{70, 70, 200, 200}, "dialog", false, owner.Hwnd());
  Inspector& in = Inspector::Get();
  XWindowAttributes a{};
  ASSERT_TRUE(XGetWindowAttributes(in.Dpy(), popup.Xid(), &a));
  EXPECT_TRUE(a.override_redirect);
  ASSERT_TRUE(XGetWindowAttributes(in.Dpy(), owner.Xid(), &a));
  EXPECT_FALSE(a.override_redirect);
  Window transientFor = None;
  ASSERT_TRUE(XGetTransientForHint(in.Dpy(), owned.Xid(), &transientFor));
  EXPECT_EQ(transientFor, owner.Xid());
  EXPECT_FALSE(XGetTransientForHint(in.Dpy(), owner.Xid(), &transientFor));
}

TEST(X11Window, TopmostBeforeMappingIsInTheStateProperty) {
  // The window is never mapped, so no window manager has a say in its state: the backend's own
  // write has to be in the property after a single sync, without polling.
  TestWindow w(5, RECT{10, 10, 110, 110}, "topmost", false, nullptr, true);
  Inspector& in = Inspector::Get();
  Atom above = in.Intern("_NET_WM_STATE_ABOVE");
  EXPECT_TRUE(Has(in.Property32(w.Xid(), "_NET_WM_STATE"), above));
  Be().SetNativeTopmost(w.Hwnd(), false);
  in.Sync();
  EXPECT_FALSE(Has(in.Property32(w.Xid(), "_NET_WM_STATE"), above));
  Be().SetNativeTopmost(w.Hwnd(), true);
  in.Sync();
  EXPECT_TRUE(Has(in.Property32(w.Xid(), "_NET_WM_STATE"), above));
}

// For a mapped window the state property is the window manager's to change, which it does on
// request and in its own time, hence the polling.
TEST(X11Window, TopmostWhileMappedAsksTheWindowManager) {
  Inspector& in = Inspector::Get();
  if (!in.WmRunning()) GTEST_SKIP() << "needs a window manager";
  TestWindow w(6, RECT{30, 30, 230, 130}, "above");
  ASSERT_TRUE(w.ShowAndWait(true));
  Atom above = in.Intern("_NET_WM_STATE_ABOVE");
  Be().SetNativeTopmost(w.Hwnd(), true);
  EXPECT_TRUE(PumpUntilTrue(3000, [&] { return Has(in.Property32(w.Xid(), "_NET_WM_STATE"), above); }));
  Be().SetNativeTopmost(w.Hwnd(), false);
  EXPECT_TRUE(PumpUntilTrue(3000, [&] { return !Has(in.Property32(w.Xid(), "_NET_WM_STATE"), above); }));
}

TEST(X11Window, TitleAndIconChange) {
  TestWindow w(7, RECT{10, 10, 110, 110}, "before");
  Be().SetNativeTitle(w.Hwnd(), U8(u8"後"));
  // Two wide and three high, so swapped dimensions would show. The pixel at (1, 2) lands at item 2
  // + 2 * 2 + 1 = 7, behind the width and height.
  gfx::Surface icon(2, 3, 0x00FF8000);
  icon.Set(1, 2, 0x00123456);
  Be().SetNativeIcon(w.Hwnd(), &icon);
  Inspector& in = Inspector::Get();
  in.Sync();
  EXPECT_EQ(in.Property(w.Xid(), "_NET_WM_NAME"), U8(u8"後"));
  std::vector<long> data = in.Property32(w.Xid(), "_NET_WM_ICON");
  ASSERT_EQ(data.size(), 2u + 6u);
  EXPECT_EQ(data[0], 2);
  EXPECT_EQ(data[1], 3);
  // Opaque ARGB, row by row (Xlib widens each item to a signed long).
  EXPECT_EQ(data[2] & 0xFFFFFFFF, 0xFFFF8000);
  EXPECT_EQ(data[7] & 0xFFFFFFFF, 0xFF123456);
  // A null icon has to take the property away altogether.
  Be().SetNativeIcon(w.Hwnd(), nullptr);
  in.Sync();
  EXPECT_TRUE(in.Property32(w.Xid(), "_NET_WM_ICON").empty());
}

TEST(X11Window, OwnMovesAreQuietAndOutsideMovesAreReported) {
  TestWindow w(8, RECT{100, 100, 300, 250}, "move");
  ASSERT_TRUE(w.ShowAndWait(false));
  Be().SetNativeRect(w.Hwnd(), RECT{140, 120, 400, 300});
  // An event that must not come can only be waited out, so this pumps for the full time.
  std::vector<Event> seen = PumpFor(300);
  EXPECT_EQ(FindEvent(seen, EventType::Configured), nullptr);
  Inspector& in = Inspector::Get();
  EXPECT_TRUE(PumpUntilTrue(2000, [&] {
    RECT r = in.ScreenRect(w.Xid());
    return r.left == 140 && r.top == 120 && r.right == 400 && r.bottom == 300;
  }));

  // Another client (a window manager, a tool) moves and sizes it.
  XMoveResizeWindow(in.Dpy(), w.Xid(), 30, 40, 200, 100);
  in.Sync();
  seen = PumpUntil(3000, [](const Event& e) { return e.type == EventType::Configured; });
  const Event* c = FindEvent(seen, EventType::Configured);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->hwnd, w.Hwnd());
  // The report gives edges, not a size: 30 + 200 = 230 on the right and 40 + 100 = 140 at the
  // bottom.
  EXPECT_EQ(c->rect.left, 30);
  EXPECT_EQ(c->rect.top, 40);
  EXPECT_EQ(c->rect.right, 230);
  EXPECT_EQ(c->rect.bottom, 140);
}

TEST(X11Window, ManyQuickMovesEndWhereAskedWithoutReports) {
  TestWindow w(9, RECT{0, 0, 100, 100}, "drag");
  ASSERT_TRUE(w.ShowAndWait(false));
  // Each step moves and resizes without pumping, so notices of older positions pile up behind
  // newer requests, and none of them may pass for an outside move. The last step, i = 50, asks for
  // left 200, top 100, right 200 + 100 + 50 = 350 and bottom 200.
  for (int i = 1; i <= 50; ++i) Be().SetNativeRect(w.Hwnd(), RECT{i * 4, i * 2, i * 4 + 100 + i, i * 2 + 100});
  std::vector<Event> seen = PumpFor(500);
  EXPECT_EQ(FindEvent(seen, EventType::Configured), nullptr);
  RECT r = Inspector::Get().ScreenRect(w.Xid());
  EXPECT_EQ(r.left, 200);
  EXPECT_EQ(r.right, 350);
}

TEST(X11Window, DeleteWindowMessageIsACloseRequest) {
  TestWindow w(10, RECT{10, 10, 110, 110}, "close");
  ASSERT_TRUE(w.ShowAndWait(false));
  Inspector& in = Inspector::Get();
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w.Xid();
  ev.xclient.message_type = in.Intern("WM_PROTOCOLS");
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(in.Intern("WM_DELETE_WINDOW"));
  ev.xclient.data.l[1] = CurrentTime;
  // With an empty mask the server delivers the event to the client that created the window, which
  // is the backend.
  XSendEvent(in.Dpy(), w.Xid(), False, NoEventMask, &ev);
  in.Sync();
  std::vector<Event> seen =
      PumpUntil(2000, [](const Event& e) { return e.type == EventType::CloseRequest; });
  const Event* c = FindEvent(seen, EventType::CloseRequest);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->hwnd, w.Hwnd());
}

// With no window manager to step in, the server carries out the unmap directly, and the backend
// has to report it as iconifying from that alone.
TEST(X11Window, UnmapByAnotherClientIsIconifyWithoutWindowManager) {
  Inspector& in = Inspector::Get();
  if (in.WmRunning()) GTEST_SKIP() << "a window manager would own the window's state";
  TestWindow w(11, RECT{10, 10, 110, 110}, "icon");
  ASSERT_TRUE(w.ShowAndWait(false));
  XUnmapWindow(in.Dpy(), w.Xid());
  in.Sync();
  std::vector<Event> seen =
      PumpUntil(2000, [](const Event& e) { return e.type == EventType::Iconified; });
  ASSERT_NE(FindEvent(seen, EventType::Iconified), nullptr);
  XMapWindow(in.Dpy(), w.Xid());
  in.Sync();
  seen = PumpUntil(2000, [](const Event& e) { return e.type == EventType::Deiconified; });
  ASSERT_NE(FindEvent(seen, EventType::Deiconified), nullptr);

  // Our own hiding, iconifying and showing are not reported back.
  Be().ShowNativeWindow(w.Hwnd(), false, false);
  // Hide, show and iconify follow each other without pumping, so their notices arrive together and
  // must all be taken as the program's own.
  Be().ShowNativeWindow(w.Hwnd(), true, false);
  Be().IconifyNativeWindow(w.Hwnd());
  seen = PumpFor(300);
  EXPECT_EQ(FindEvent(seen, EventType::Iconified), nullptr);
  // The silence above counts only if the window really went away.
  EXPECT_FALSE(in.Viewable(w.Xid()));
  Be().ShowNativeWindow(w.Hwnd(), true, false);
  seen = PumpFor(300);
  EXPECT_EQ(FindEvent(seen, EventType::Deiconified), nullptr);
  EXPECT_TRUE(in.Viewable(w.Xid()));
}

TEST(X11Window, WindowManagerIconifyAndRestoreAreReported) {
  Inspector& in = Inspector::Get();
  if (!in.WmRunning()) GTEST_SKIP() << "needs a window manager";
  TestWindow w(12, RECT{200, 200, 400, 350}, "wm icon");
  ASSERT_TRUE(w.ShowAndWait(true));
  // Shell() doesn't pump, so what this causes is picked up by the PumpUntil() after it.
  Shell("xdotool windowminimize " + std::to_string(w.Xid()));
  std::vector<Event> seen =
      PumpUntil(3000, [](const Event& e) { return e.type == EventType::Iconified; });
  ASSERT_NE(FindEvent(seen, EventType::Iconified), nullptr);
  Shell("xdotool windowactivate " + std::to_string(w.Xid()));
  seen = PumpUntil(3000, [](const Event& e) { return e.type == EventType::Deiconified; });
  ASSERT_NE(FindEvent(seen, EventType::Deiconified), nullptr);

  // Iconifying ourselves goes through the window manager without an echo.
  Be().IconifyNativeWindow(w.Hwnd());
  // Viewability is polled because the window manager unmaps the window in its own time.
  EXPECT_TRUE(PumpUntilTrue(3000, [&] { return !in.Viewable(w.Xid()); }));
  seen = PumpFor(200);
  EXPECT_EQ(FindEvent(seen, EventType::Iconified), nullptr);
  Be().ShowNativeWindow(w.Hwnd(), true, true);
  EXPECT_TRUE(PumpUntilTrue(3000, [&] { return in.Viewable(w.Xid()); }));
  seen = PumpFor(200);
  EXPECT_EQ(FindEvent(seen, EventType::Deiconified), nullptr);
}

TEST(X11Window, WindowManagerKeepsTheAskedPosition) {
  Inspector& in = Inspector::Get();
  if (!in.WmRunning()) GTEST_SKIP() << "needs a window manager";
  TestWindow w(13, RECT{333, 222, 633, 422}, "placed");
  ASSERT_TRUE(w.ShowAndWait(true));
  // Gives the window manager time to shift the window or cause a stray report before either is
  // checked.
  std::vector<Event> seen = PumpFor(300);
  RECT r = in.ScreenRect(w.Xid());
  EXPECT_EQ(r.left, 333);
  EXPECT_EQ(r.top, 222);
  EXPECT_EQ(r.right, 633);
  EXPECT_EQ(r.bottom, 422);
  EXPECT_EQ(FindEvent(seen, EventType::Configured), nullptr);
  // A move by the window manager is reported with the real place.
  Shell("xdotool windowmove " + std::to_string(w.Xid()) + " 100 150");
  seen = PumpUntil(3000, [](const Event& e) { return e.type == EventType::Configured; });
  const Event* c = FindEvent(seen, EventType::Configured);
  ASSERT_NE(c, nullptr);
  // The expected corner is read from the server, since a frame can shift the window away from the
  // 100, 150 given to xdotool.
  RECT real = in.ScreenRect(w.Xid());
  EXPECT_EQ(c->rect.left, real.left);
  EXPECT_EQ(c->rect.top, real.top);
  // A move keeps the width: 633 - 333 = 300.
  EXPECT_EQ(c->rect.right - c->rect.left, 300);
}

TEST(X11Window, ScreenSizeIsTheDisplays) {
  SIZE s = Be().ScreenSize();
  Inspector& in = Inspector::Get();
  // Read over the test's own connection, so the backend's answer is held against the server's.
  EXPECT_EQ(s.cx, DisplayWidth(in.Dpy(), DefaultScreen(in.Dpy())));
  EXPECT_EQ(s.cy, DisplayHeight(in.Dpy(), DefaultScreen(in.Dpy())));
}

}  // namespace
}  // namespace x11test
