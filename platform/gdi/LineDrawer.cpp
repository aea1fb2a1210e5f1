/*
 * Turns line segments into pixels or row spans and paints them through SpanPainter with the pen's
 * colour and raster operation. Segment sends pens wider than one pixel to Wide and walks thinner
 * ones with Bresenham, which both paths share. The position within a dash pattern lives in the
 * object, so the segments of one polyline must go through the same LineDrawer in drawing order.
 */
#include "gdi/LineDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "gdi/SpanPainter.h"

namespace gdi {

namespace {

// Cosmetic pen styles as runs of on and off pixels.
const std::vector<int>& StylePattern(int style) {
  // Each list has an even number of runs, so even indexes stay ink and odd ones gaps when the
  // pattern repeats.
  static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3},
      alternate{1, 1};
  switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return alternate;
  }
}

// Every pixel from a towards b, b itself left out.
template <class F>
void Bresenham(POINT a, POINT b, F plot) {
  // From (0,0) to (3,1) this plots (0,0), (1,0) and (2,1). Leaving out b lets the next segment
  // start there without painting the joint twice, which would undo itself under an XOR operation.
  // Equal points plot nothing.
  int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
  int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
  int err = dx + dy;
  int x = a.x, y = a.y;
  while (x != b.x || y != b.y) {
    plot(x, y);
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

}  // namespace

// Colours and raster operation are fixed here, so later changes to the device context's colours
// are not seen. The pen is only referenced and must outlive the drawer.
LineDrawer::LineDrawer(DeviceContext& dc)
    : dc_(dc),
      pen_(*dc.CurrentPen()),
      rop_(Rop3OfRop2(dc.st.rop2)),
      ink_(SolidPaint(dc, dc.PenColor())),
      gap_(SolidPaint(dc, dc.st.bkColor)) {}

void LineDrawer::Segment(POINT a, POINT b) {
  int style = pen_.Style();
  if (style == PS_NULL) return;
  if (pen_.width > 1) {
    Wide(a, b);
    return;
  }
  bool styled = (style >= PS_DASH && style <= PS_DASHDOTDOT) || style == PS_ALTERNATE;
  SpanPainter ink(dc_, ink_, rop_);
  SpanPainter gap(dc_, gap_, rop_);
  bool opaqueGaps = dc_.st.bkMode == OPAQUE;
  Bresenham(a, b, [&](int x, int y) {
    if (!styled) {
      ink.Pixel(x, y);
      return;
    }
    const std::vector<int>& pattern = StylePattern(style);
    if (run_ % 2 == 0)
      ink.Pixel(x, y);
    else if (opaqueGaps)
      gap.Pixel(x, y);
    // PS_DASH inks 18 pixels, then leaves a gap of 6. Both counters carry over to the next
    // segment.
    if (++inRun_ >= pattern[run_]) {
      inRun_ = 0;
      run_ = (run_ + 1) % pattern.size();
    }
  });
}

void LineDrawer::Wide(POINT a, POINT b) {
  int w = pen_.width;
  // Maps each row to one half-open span, widened by every tip that touches it. Painting waits
  // until all tips are merged, so overlapping tips do not apply the raster operation twice.
  std::map<int, std::pair<int, int>> rows;
  auto stamp = [&](int cx, int cy) {
    double r = w / 2.0;
    for (int j = 0; j < w; ++j) {
      int y = cy - w / 2 + j;
      double dy = y + 0.5 - (cy - w / 2 + r);
      double half = std::sqrt(std::max(0.0, r * r - dy * dy));
      // A pixel belongs to the tip when its centre lies within the circle. A width of 5 gives rows
      // of 3, 5, 5, 5 and 3 pixels.
      int x0 = static_cast<int>(std::ceil(cx - w / 2 + r - half - 0.5));
      int x1 = static_cast<int>(std::floor(cx - w / 2 + r + half - 0.5)) + 1;
      if (x1 <= x0) continue;
      auto it = rows.find(y);
      if (it == rows.end())
        rows.emplace(y, std::make_pair(x0, x1));
      else
        it->second = {std::min(it->second.first, x0), std::max(it->second.second, x1)};
    }
  };
  Bresenham(a, b, stamp);
  // Bresenham leaves out b, so the last tip is stamped here; a zero-length line thus still draws
  // one dot.
  stamp(b.x, b.y);
  SpanPainter ink(dc_, ink_, rop_);
  for (auto& [y, span] : rows) ink.Span(y, span.first, span.second);
}

}  // namespace gdi
