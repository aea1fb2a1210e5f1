/*
 * Checks that what the backend presents reaches the window on the X server pixel for pixel. A test
 * fills a surface with a computed pattern or colour, hands it over with a list of rectangles, then
 * reads the window back over the separate Inspector connection and compares. The cases cover
 * partial damage, resizing, bursts and drawing without shared memory. The last test goes the other
 * way and checks the area that an Expose event reports.
 */
#include <gtest/gtest.h>

#include "X11TestSupport.h"

namespace x11test {
namespace {

// Red follows x, green follows y and blue mixes both with the salt, so a shifted row or column
// shows up. Pixel (10, 20) with salt 0 is 0x46641E; with salt 0x5A only its blue changes, to 0x44.
gfx::Surface Gradient(int w, int h, gfx::Pixel salt) {
  gfx::Surface s(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      s.Set(x, y, ((x * 7) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | (((x + y) ^ salt) & 0xFF));
  return s;
}

// Compares the window's contents with `expected`; returns the first difference.
std::string Mismatch(Window xid, const gfx::Surface& expected) {
  std::vector<gfx::Pixel> got =
      Inspector::Get().Image(xid, 0, 0, expected.Width(), expected.Height());
  // A failed read gives an empty vector, so the size is checked before any indexing.
  if (got.size() != static_cast<size_t>(expected.Width()) * expected.Height()) return "no image";
  for (int y = 0; y < expected.Height(); ++y)
    for (int x = 0; x < expected.Width(); ++x)
      if (got[static_cast<size_t>(y) * expected.Width() + x] != expected.At(x, y))
        return "at " + std::to_string(x) + "," + std::to_string(y);
  return "";
}

TEST(X11Present, PutsTheWindowsPixelsOnScreen) {
  EXPECT_TRUE(Be().UsesShm()) << "a local Xvfb takes shared memory";
  TestWindow w(20, RECT{40, 40, 240, 190}, "present");
  ASSERT_TRUE(w.ShowAndWait(false));
  gfx::Surface pixels = Gradient(200, 150, 0);
  RECT all{0, 0, 200, 150};
  Be().Present(w.Hwnd(), pixels, &all, 1);
  EXPECT_EQ(Mismatch(w.Xid(), pixels), "");

  // Only the damaged rectangles go out: what changed elsewhere stays as it was.
  gfx::Surface next = Gradient(200, 150, 0x5A);
  // Right and bottom are exclusive, so the second rectangle ends exactly at the corner of the 200
  // by 150 window.
  RECT damaged[] = {{10, 20, 60, 50}, {150, 100, 200, 150}};
  Be().Present(w.Hwnd(), next, damaged, 2);
  gfx::Surface expected = pixels;
  for (const RECT& r : damaged)
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) expected.Set(x, y, next.At(x, y));
  EXPECT_EQ(Mismatch(w.Xid(), expected), "");
}

TEST(X11Present, FollowsResizesAndClipsRectangles) {
  TestWindow w(21, RECT{0, 0, 100, 80}, "resize");
  ASSERT_TRUE(w.ShowAndWait(false));
  gfx::Surface small = Gradient(100, 80, 1);
  RECT all{0, 0, 100, 80};
  Be().Present(w.Hwnd(), small, &all, 1);
  EXPECT_EQ(Mismatch(w.Xid(), small), "");

  Be().SetNativeRect(w.Hwnd(), RECT{0, 0, 300, 220});
  EXPECT_TRUE(PumpUntilTrue(2000, [&] { return Inspector::Get().ScreenRect(w.Xid()).right == 300; }));
  gfx::Surface big = Gradient(300, 220, 2);
  // Reaches past all four edges, so it has to be clipped to the 300 by 220 surface.
  RECT beyond{-50, -50, 1000, 1000};
  Be().Present(w.Hwnd(), big, &beyond, 1);
  EXPECT_EQ(Mismatch(w.Xid(), big), "");
}

TEST(X11Present, ManyPresentsInARowStayConsistent) {
  TestWindow w(22, RECT{0, 0, 64, 64}, "burst");
  ASSERT_TRUE(w.ShowAndWait(false));
  gfx::Surface s(64, 64);
  RECT all{0, 0, 64, 64};
  for (int i = 0; i < 50; ++i) {
    s.Resize(64, 64, static_cast<gfx::Pixel>(i * 0x010203));
    Be().Present(w.Hwnd(), s, &all, 1);
  }
  EXPECT_EQ(Mismatch(w.Xid(), s), "");
}

TEST(X11Present, PlainRequestsWhenSharedMemoryIsUnavailable) {
  TestWindow w(24, RECT{0, 0, 120, 90}, "plain");
  ASSERT_TRUE(w.ShowAndWait(false));
  Display* dpy = Be().XDisplay();
  XVisualInfo info;
  ASSERT_TRUE(XMatchVisualInfo(dpy, DefaultScreen(dpy), 24, TrueColor, &info));
  backend::X11ErrorLog log;
  backend::X11Image image(dpy, info.visual, 24, false, log);
  GC gc = XCreateGC(dpy, w.Xid(), 0, nullptr);
  gfx::Surface pixels = Gradient(120, 90, 3);
  RECT all{0, 0, 120, 90};
  image.Put(w.Xid(), gc, pixels, &all, 1);
  XFreeGC(dpy, gc);
  EXPECT_FALSE(image.UsingShm());
  EXPECT_EQ(Mismatch(w.Xid(), pixels), "");
}

TEST(X11Present, ExposeReportsTheUncoveredArea) {
  TestWindow w(23, RECT{300, 300, 500, 450}, "expose");
  ASSERT_TRUE(w.ShowAndWait(false));
  // Uses up events left from mapping, so that the Expose found below comes from the cover going
  // away.
  PumpFor(50);
  Inspector& in = Inspector::Get();
  XSetWindowAttributes a{};
  // Keeps a window manager from placing or framing the cover, which has to sit exactly at 350,
  // 320.
  a.override_redirect = True;
  Window cover = XCreateWindow(in.Dpy(), DefaultRootWindow(in.Dpy()), 350, 320, 60, 40, 0,
                               CopyFromParent, InputOutput, CopyFromParent, CWOverrideRedirect, &a);
  XMapRaised(in.Dpy(), cover);
  in.Sync();
  XDestroyWindow(in.Dpy(), cover);
  in.Sync();
  std::vector<Event> seen = PumpUntil(2000, [](const Event& e) { return e.type == EventType::Expose; });
  const Event* e = FindEvent(seen, EventType::Expose);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->hwnd, w.Hwnd());
  // Window coordinates of the covered part.
  EXPECT_EQ(e->rect.left, 50);
  // The cover's top at 320 less the window's at 300; the right edge is 350 + 60 - 300 = 110.
  EXPECT_EQ(e->rect.top, 20);
  EXPECT_EQ(e->rect.right, 110);
  EXPECT_EQ(e->rect.bottom, 60);
}

}  // namespace
}  // namespace x11test
