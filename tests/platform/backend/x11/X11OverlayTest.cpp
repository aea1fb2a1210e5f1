/*
 * Checks how exclusive-or drawing on a desktop-sized surface is cut into rectangles and shown as
 * windows on the real screen. The first tests hand a surface straight to Pieces and look at the
 * rectangles. The others draw into the backend's own overlay, report the changed area, and compare
 * what the backend says it shows with the windows the inspector counts. After any drawing
 * DesktopOverlayChanged has to be told an area covering all the pixels touched, erased ones
 * included.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "X11TestSupport.h"
#include "backend/x11/X11Overlay.h"
#include "seam/Region.h"

namespace x11test {
namespace {

// Draws a rectangle outline `width` pixels wide into the overlay by exclusive-or; with
// `halftone` only every other pixel, as a dithered drag frame.
void XorFrame(gfx::Surface& s, RECT r, int width, bool halftone) {
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      bool edge = x < r.left + width || x >= r.right - width || y < r.top + width ||
                  y >= r.bottom - width;
      // Flipping the same pixels again restores them, so a second identical call erases the frame.
      // The dither follows the surface's coordinates and so picks the same pixels both times.
      if (edge && (!halftone || (x + y) % 2 == 0)) s.Set(x, y, s.At(x, y) ^ 0xFFFFFF);
    }
}

RECT Bounds(const std::vector<RECT>& rects) {
  // Starts from the first rectangle, since a zero one would pull the bounds to the origin. An
  // empty list gives the zero rectangle.
  RECT b = rects.empty() ? RECT{} : rects[0];
  for (const RECT& r : rects) {
    b.left = std::min(b.left, r.left);
    b.top = std::min(b.top, r.top);
    b.right = std::max(b.right, r.right);
    b.bottom = std::max(b.bottom, r.bottom);
  }
  return b;
}

TEST(X11OverlayPieces, AnOutlineIsFourThinPieces) {
  gfx::Surface s(400, 300);
  XorFrame(s, RECT{50, 40, 250, 140}, 2, false);
  std::vector<RECT> pieces = backend::X11Overlay::Pieces(s, RECT{0, 0, 400, 300});
  ASSERT_EQ(pieces.size(), 4u);
  long area = 0;
  for (const RECT& r : pieces) {
    area += (r.right - r.left) * (r.bottom - r.top);
    EXPECT_TRUE(r.right - r.left == 2 || r.bottom - r.top == 2);
  }
  // Two bars of 200 by 2 and two of 96 by 2 make 1184 pixels. The upright ones are 96 high because
  // the others already cover the corners, so no pixel is counted twice.
  EXPECT_EQ(area, 2 * 200 * 2 + 2 * 96 * 2);
  RECT b = Bounds(pieces);
  EXPECT_EQ(b.left, 50);
  EXPECT_EQ(b.top, 40);
  EXPECT_EQ(b.right, 250);
  EXPECT_EQ(b.bottom, 140);
}

TEST(X11OverlayPieces, HalftoneOutlinesStayAFewPieces) {
  gfx::Surface s(400, 300);
  XorFrame(s, RECT{10, 10, 310, 210}, 4, true);
  std::vector<RECT> pieces = backend::X11Overlay::Pieces(s, RECT{0, 0, 400, 300});
  EXPECT_GE(pieces.size(), 4u);
  EXPECT_LE(pieces.size(), 8u);
  // Every set pixel is inside a piece.
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      if (s.At(x, y)) {
        bool in = std::any_of(pieces.begin(), pieces.end(), [&](const RECT& r) {
          return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        });
        ASSERT_TRUE(in) << x << "," << y;
      }
}

TEST(X11OverlayPieces, EmptyAreaHasNoPieces) {
  gfx::Surface s(100, 100);
  EXPECT_TRUE(backend::X11Overlay::Pieces(s, RECT{0, 0, 100, 100}).empty());
}

class X11Overlay : public testing::Test {
 protected:
  // Other override-redirect windows may already be on the screen, so Shown counts from this
  // number. None of them may come or go during a test.
  void SetUp() override { before_ = Inspector::Get().ViewableOverrides().size(); }
  size_t Shown() { return Inspector::Get().ViewableOverrides().size() - before_; }
  size_t before_ = 0;
};

TEST_F(X11Overlay, OutlineDrawnTwiceLeavesNothing) {
  gfx::Surface& overlay = Be().DesktopOverlay();
  ASSERT_EQ(overlay.Width(), Be().ScreenSize().cx);
  ASSERT_EQ(overlay.Height(), Be().ScreenSize().cy);
  RECT frame{300, 200, 600, 400};
  XorFrame(overlay, frame, 3, false);
  Be().DesktopOverlayChanged(frame);
  EXPECT_EQ(Shown(), 4u);
  RECT b = Bounds(Be().OverlayShown());
  EXPECT_EQ(b.left, 300);
  EXPECT_EQ(b.bottom, 400);
  // The outline shows on the real screen; the inside does not.
  Inspector& in = Inspector::Get();
  // Column 301 lies in the left edge, which spans 300 to 302, and row 300 is well away from the
  // corners.
  std::vector<gfx::Pixel> edge = in.Image(DefaultRootWindow(in.Dpy()), 301, 300, 1, 1);
  ASSERT_EQ(edge.size(), 1u);
  EXPECT_EQ(edge[0], 0x000000u);

  XorFrame(overlay, frame, 3, false);
  Be().DesktopOverlayChanged(frame);
  EXPECT_EQ(Shown(), 0u);
  EXPECT_TRUE(Be().OverlayShown().empty());
  for (int y = 0; y < overlay.Height(); y += 97)
    for (int x = 0; x < overlay.Width(); x += 89) ASSERT_EQ(overlay.At(x, y), 0u);
}

TEST_F(X11Overlay, MovingADragFrameKeepsOnlyTheNewOne) {
  gfx::Surface& overlay = Be().DesktopOverlay();
  RECT frame{100, 100, 300, 250};
  XorFrame(overlay, frame, 4, true);
  Be().DesktopOverlayChanged(frame);
  for (int step = 1; step <= 20; ++step) {
    RECT next = gfx::RectOffset(frame, 7, 5);
    XorFrame(overlay, frame, 4, true);
    XorFrame(overlay, next, 4, true);
    // The old frame is erased and the new one drawn before a single report, whose area covers
    // both.
    Be().DesktopOverlayChanged(gfx::RectUnion(frame, next));
    frame = next;
  }
  std::vector<RECT> shown = Be().OverlayShown();
  EXPECT_LE(shown.size(), 8u);
  RECT b = Bounds(shown);
  // After 20 steps of 7 and 5 the frame starts at 240,200. A piece may begin one pixel to the left
  // or above, but may not run past the right or bottom.
  EXPECT_GE(b.left, frame.left - 1);
  EXPECT_LE(b.right, frame.right);
  EXPECT_GE(b.top, frame.top - 1);
  EXPECT_LE(b.bottom, frame.bottom);
  // Pieces left behind by earlier steps would make the server's count the larger one.
  EXPECT_EQ(Shown(), shown.size());
  XorFrame(overlay, frame, 4, true);
  Be().DesktopOverlayChanged(frame);
  EXPECT_EQ(Shown(), 0u);
}

}  // namespace
}  // namespace x11test
