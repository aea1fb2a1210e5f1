/*
 * Drives the real pointer with xdotool and checks the button, wheel and motion events that reach
 * the backend, then its calls for position, grab and cursor shape. The tests share a focused
 * window at 100,100, and Clicks gathers events up to a closing one that each test names.
 * Coordinates are those of the screen throughout. Cursor checks read back the image the server is
 * showing, so the pointer must be over the window first.
 */
#include <gtest/gtest.h>

#include "X11TestSupport.h"

namespace x11test {
namespace {

class X11Pointer : public testing::Test {
 protected:
  void SetUp() override {
    window_ = std::make_unique<TestWindow>(40, RECT{100, 100, 400, 300}, "pointer");
    ASSERT_TRUE(window_->ShowAndWait(true));
    PumpFor(30);
  }
  std::unique_ptr<TestWindow> window_;
};

// A `lastButton` of 0 lets any button end the collection. The closing event should come from the
// command's last action, or later events stay queued.
std::vector<Event> Clicks(const std::string& xdotool, EventType last, int lastButton = 0) {
  Shell("xdotool " + xdotool);
  return PumpUntil(3000, [&](const Event& e) {
    return e.type == last && (lastButton == 0 || e.button == lastButton);
  });
}

TEST_F(X11Pointer, ButtonsArriveAtTheirScreenPosition) {
  for (int button : {1, 2, 3}) {
    SCOPED_TRACE(button);
    std::vector<Event> seen =
        Clicks("mousemove 150 160 click " + std::to_string(button), EventType::ButtonUp, button);
    const Event* down = FindEvent(seen, EventType::ButtonDown);
    const Event* up = FindEvent(seen, EventType::ButtonUp);
    ASSERT_NE(down, nullptr);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(down->button, button);
    EXPECT_EQ(down->hwnd, window_->Hwnd());
    // The window's corner is at 100,100, so a position relative to the window would have been
    // 50,60.
    EXPECT_EQ(down->pt.x, 150);
    EXPECT_EQ(down->pt.y, 160);
    EXPECT_EQ(up->pt.x, 150);
    EXPECT_LE(down->time, up->time);
  }
}

TEST_F(X11Pointer, WheelClicksAreWheelDeltasAndSidewaysOnesAreIgnored) {
  // X reports the wheel as buttons 4 to 7. Those give no button events here, so a plain click at
  // the end marks where to stop.
  std::vector<Event> seen =
      Clicks("mousemove 200 200 click 4 click 5 click 6 click 7 click 1", EventType::ButtonUp, 1);
  std::vector<int> wheel;
  int buttons = 0;
  for (const Event& e : seen) {
    if (e.type == EventType::Wheel) {
      wheel.push_back(e.wheel);
      EXPECT_EQ(e.pt.x, 200);
    }
    if (e.type == EventType::ButtonDown || e.type == EventType::ButtonUp) ++buttons;
  }
  EXPECT_EQ(wheel, (std::vector<int>{120, -120}));
  // Just the press and the release of the closing click.
  EXPECT_EQ(buttons, 2);
}

TEST_F(X11Pointer, MotionEndsAtTheLastPosition) {
  std::vector<Event> seen = Clicks(
      "mousemove 150 150 mousemove 160 155 mousemove 170 160 mousemove 180 165 click 1",
      EventType::ButtonUp, 1);
  // Only the final position is checked, so the test does not depend on how many of the steps
  // arrive as events of their own.
  POINT last{};
  for (const Event& e : seen)
    if (e.type == EventType::MouseMove) last = e.pt;
  EXPECT_EQ(last.x, 180);
  EXPECT_EQ(last.y, 165);
}

TEST_F(X11Pointer, PositionIsReadAndSet) {
  Shell("xdotool mousemove 321 234");
  POINT p = Be().CursorPos();
  EXPECT_EQ(p.x, 321);
  EXPECT_EQ(p.y, 234);
  Be().SetCursorPos(POINT{12, 34});
  Inspector::Get().Sync();
  // Keeps the X and Y lines of the output and joins them with spaces, hence the one at the end.
  EXPECT_EQ(Shell("xdotool getmouselocation --shell | head -2 | tr '\\n' ' '"), "X=12 Y=34 ");
}

TEST_F(X11Pointer, GrabTakesEveryClickUntilReleased) {
  TestWindow other(41, RECT{600, 100, 800, 300}, "other");
  ASSERT_TRUE(other.ShowAndWait(false));
  Be().GrabPointer(window_->Hwnd());
  // The click lands inside the other window, yet the grabbing one must receive it, still with
  // screen coordinates.
  std::vector<Event> seen = Clicks("mousemove 700 150 click 1", EventType::ButtonUp, 1);
  const Event* down = FindEvent(seen, EventType::ButtonDown);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->hwnd, window_->Hwnd());
  EXPECT_EQ(down->pt.x, 700);
  EXPECT_EQ(down->pt.y, 150);
  // Our own grab is no reason to give up the focus.
  EXPECT_EQ(FindEvent(seen, EventType::FocusOut), nullptr);
  Be().GrabPointer(nullptr);
  seen = Clicks("mousemove 710 160 click 1", EventType::ButtonUp, 1);
  down = FindEvent(seen, EventType::ButtonDown);
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->hwnd, other.Hwnd());
}

// Returns the cursor now displayed on the screen, whichever window set it. The caller frees the
// result with XFree.
XFixesCursorImage* CurrentCursor() {
  // The backend's requests must have reached the server before another client asks.
  XSync(Be().XDisplay(), False);
  Inspector::Get().Sync();
  return XFixesGetCursorImage(Inspector::Get().Dpy());
}

TEST_F(X11Pointer, CursorShapesShowOverTheWindow) {
  Shell("xdotool mousemove 250 200");
  backend::CursorShape arrow;
  arrow.standardId = 32512;
  backend::CursorShape ibeam;
  ibeam.standardId = 32513;
  Be().SetCursorShape(window_->Hwnd(), arrow);
  XFixesCursorImage* a = CurrentCursor();
  Be().SetCursorShape(window_->Hwnd(), ibeam);
  XFixesCursorImage* b = CurrentCursor();
  ASSERT_TRUE(a && b);
  // The serials show that the cursor was replaced; the size or hotspot shows that the new one
  // really looks different.
  EXPECT_NE(a->cursor_serial, b->cursor_serial);
  EXPECT_TRUE(a->width != b->width || a->height != b->height || a->xhot != b->xhot ||
              a->yhot != b->yhot);
  XFree(a);
  XFree(b);

  // An image: black square, white bar, transparent corner.
  gfx::Surface image(16, 16, 0x000000), mask(16, 16, 0x000000);
  for (int y = 0; y < 16; ++y) image.Set(8, y, 0xFFFFFF);
  // White in the mask makes a pixel transparent, here the 4 by 4 corner at the top right.
  for (int y = 0; y < 4; ++y)
    for (int x = 12; x < 16; ++x) mask.Set(x, y, 0xFFFFFF);
  backend::CursorShape picture;
  picture.image = &image;
  picture.mask = &mask;
  picture.hotspot = POINT{3, 5};
  Be().SetCursorShape(window_->Hwnd(), picture);
  XFixesCursorImage* c = CurrentCursor();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->width, 16);
  EXPECT_EQ(c->height, 16);
  EXPECT_EQ(c->xhot, 3);
  EXPECT_EQ(c->yhot, 5);
  // Each pixel is an unsigned long with ARGB in its low 32 bits, so the rest is masked off. Rows
  // are 16 wide: 2,10 is index 162.
  auto at = [&](int x, int y) { return c->pixels[y * 16 + x] & 0xFFFFFFFF; };
  EXPECT_EQ(at(2, 10), 0xFF000000ul);
  EXPECT_EQ(at(8, 10), 0xFFFFFFFFul);
  // 14,1 lies in the masked corner, where only the alpha has to be zero.
  EXPECT_EQ(at(14, 1) >> 24, 0ul);
  XFree(c);
}

}  // namespace
}  // namespace x11test
