/*
 * Cuts each span to the clip's rectangles, paints the pieces and gathers their bounding box, which
 * the destructor reports once. The clip list is held by pointer, so the clip must stay unchanged
 * while a painter lives.
 */
#include "gdi/SpanPainter.h"

#include <algorithm>

namespace gdi {

SpanPainter::SpanPainter(DeviceContext& dc, const Paint& paint, unsigned rop)
    : dc_(dc), paint_(paint), rop_(rop), target_(dc.Target()), clip_(&dc.Clip().Rects()) {}

SpanPainter::~SpanPainter() { dc_.Touched(dirty_); }

void SpanPainter::Span(int y, int x0, int x1) {
  if (!target_ || paint_.none || x1 <= x0) return;
  for (const RECT& c : *clip_) {
    if (y < c.top || y >= c.bottom) continue;
    int a = std::max<int>(x0, c.left), b = std::min<int>(x1, c.right);
    if (a >= b) continue;
    RasterRow(*target_, y, a, b, paint_, nullptr, rop_);
    dirty_ = gfx::RectUnion(dirty_, RECT{a, y, b, y + 1});
  }
}

}  // namespace gdi
