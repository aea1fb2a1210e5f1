// The XEmbed tray against a tray of the test's own on its connection: the dock request
// and the icon window's properties, the picture drawn at the size the tray gives it on
// the tray's background (or on its 32-bit visual), and a new tray as a TrayReset.
#include <gtest/gtest.h>

#include "X11TestSupport.h"

namespace x11test {
namespace {

const gfx::Pixel kTrayGreen = 0x00C000;

// Half transparent, half of one colour.
gfx::Surface HalfImage(int side, gfx::Pixel colour) {
  gfx::Surface s(side, side);
  for (int y = 0; y < side; ++y)
    for (int x = side / 2; x < side; ++x) s.Row(y)[x] = 0xFF000000u | colour;
  return s;
}

// A tray: owns _NET_SYSTEM_TRAY_S<n>, announces itself, takes dock requests.
class FakeTray {
 public:
  explicit FakeTray(VisualID visual = 0) {
    Inspector& in = Inspector::Get();
    Display* d = in.Dpy();
    XSetWindowAttributes a{};
    a.background_pixel = kTrayGreen;
    window_ = XCreateWindow(d, DefaultRootWindow(d), 0, 0, 200, 40, 0, CopyFromParent, InputOutput,
                            CopyFromParent, CWBackPixel, &a);
    XMapWindow(d, window_);
    if (visual) {
      long id = static_cast<long>(visual);
      XChangeProperty(d, window_, in.Intern("_NET_SYSTEM_TRAY_VISUAL"), XA_VISUALID, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&id), 1);
    }
    BecomeManager("_NET_SYSTEM_TRAY_S0", window_);
  }
  ~FakeTray() { Gone(); }
  void Gone() {
    if (window_ == None) return;
    XDestroyWindow(Inspector::Get().Dpy(), window_);
    Inspector::Get().Sync();
    window_ = None;
  }
  // The icon window of the next dock request; None when none comes in time.
  Window NextDock() {
    Display* d = Inspector::Get().Dpy();
    Window icon = None;
    PumpUntilTrue(3000, [&] {
      XEvent ev;
      while (XCheckTypedWindowEvent(d, window_, ClientMessage, &ev))
        if (ev.xclient.message_type == Inspector::Get().Intern("_NET_SYSTEM_TRAY_OPCODE") &&
            ev.xclient.data.l[1] == 0)
          icon = static_cast<Window>(ev.xclient.data.l[2]);
      return icon != None;
    });
    return icon;
  }
  // Embeds the icon at a size, as a tray does.
  void Embed(Window icon, int side) {
    Display* d = Inspector::Get().Dpy();
    XReparentWindow(d, icon, window_, 10, 5);
    XResizeWindow(d, icon, side, side);
    XMapWindow(d, icon);
    Inspector::Get().Sync();
  }

 private:
  Window window_ = None;
};

bool WaitForReset() {
  return FindEvent(PumpUntil(3000, [](const Event& e) { return e.type == EventType::TrayReset; }),
                   EventType::TrayReset) != nullptr;
}

backend::TrayIcon Icon(const char* tip) {
  backend::TrayIcon t;
  t.hwnd = Hwnd(40);
  t.id = 7;
  t.images = {HalfImage(16, 0xFF0000), HalfImage(32, 0x0000FF)};
  t.tip = tip;
  return t;
}

// The colours of the icon window's left and right quarter points, once drawn.
bool Drawn(Window icon, int side, gfx::Pixel left, gfx::Pixel right) {
  return PumpUntilTrue(3000, [&] {
    std::vector<gfx::Pixel> px = Inspector::Get().Image(icon, 0, 0, side, side);
    if (px.size() != static_cast<size_t>(side * side)) return false;
    int row = side / 2 * side;
    return px[row + side / 4] == left && px[row + side * 3 / 4] == right;
  });
}

TEST(X11Tray, DocksIntoTheTrayAndDrawsAtTheSizeItGives) {
  EXPECT_FALSE(Be().ShowTrayIcon(Icon("none yet")));
  FakeTray tray;
  ASSERT_TRUE(WaitForReset());
  ASSERT_TRUE(Be().ShowTrayIcon(Icon(U8(u8"クリップ履歴").c_str())));
  Window icon = tray.NextDock();
  ASSERT_NE(icon, None);
  Inspector& in = Inspector::Get();
  EXPECT_EQ(in.Property32(icon, "_XEMBED_INFO"), (std::vector<long>{0, 1}));
  EXPECT_EQ(in.Property(icon, "_NET_WM_NAME"), U8(u8"クリップ履歴"));
  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(in.Dpy(), icon, &hints, &supplied));
  EXPECT_TRUE(hints.flags & PMinSize);
  EXPECT_EQ(hints.min_width, 16);

  // The picture nearest the size, the tray's background where it is transparent.
  tray.Embed(icon, 16);
  EXPECT_TRUE(Drawn(icon, 16, kTrayGreen, 0xFF0000));
  XResizeWindow(in.Dpy(), icon, 32, 32);
  EXPECT_TRUE(Drawn(icon, 32, kTrayGreen, 0x0000FF));
  XResizeWindow(in.Dpy(), icon, 24, 24);
  EXPECT_TRUE(Drawn(icon, 24, kTrayGreen, 0x0000FF));

  // A change redraws the same window; a removal destroys it.
  backend::TrayIcon red = Icon("red");
  red.images = {HalfImage(32, 0xFF0000)};
  ASSERT_TRUE(Be().ShowTrayIcon(red));
  EXPECT_TRUE(Drawn(icon, 24, kTrayGreen, 0xFF0000));
  EXPECT_EQ(in.Property(icon, "_NET_WM_NAME"), "red");
  Be().RemoveTrayIcon(red.hwnd, red.id);
  EXPECT_TRUE(PumpUntilTrue(3000, [&] {
    XWindowAttributes a;
    return !XGetWindowAttributes(in.Dpy(), icon, &a);
  }));

  // A tray that goes takes the icons along; nothing shows until a new one comes.
  ASSERT_TRUE(Be().ShowTrayIcon(Icon("again")));
  ASSERT_NE(tray.NextDock(), None);
  tray.Gone();
  EXPECT_TRUE(PumpUntilTrue(3000, [&] { return !Be().ShowTrayIcon(Icon("gone")); }));
}

TEST(X11Tray, OnTheTraysVisualWithAlphaThePictureIsPremultiplied) {
  XVisualInfo argb{};
  Inspector& in = Inspector::Get();
  if (!XMatchVisualInfo(in.Dpy(), DefaultScreen(in.Dpy()), 32, TrueColor, &argb))
    GTEST_SKIP() << "the server has no 32-bit visual";
  FakeTray tray(argb.visualid);
  ASSERT_TRUE(WaitForReset());
  ASSERT_TRUE(Be().ShowTrayIcon(Icon("argb")));
  Window icon = tray.NextDock();
  ASSERT_NE(icon, None);
  XWindowAttributes a{};
  ASSERT_TRUE(XGetWindowAttributes(in.Dpy(), icon, &a));
  EXPECT_EQ(a.depth, 32);
  tray.Embed(icon, 32);
  // Transparent parts are zero in every channel.
  EXPECT_TRUE(Drawn(icon, 32, 0x000000, 0x0000FF));
  Be().RemoveTrayIcon(Hwnd(40), 7);
}

}  // namespace
}  // namespace x11test
