// Painting many horizontal spans within a device context's clip.
#pragma once

#include <vector>

#include "gdi/DeviceContext.h"
#include "gdi/Raster.h"

namespace gdi {

// Paints many horizontal spans (target coordinates) within the clip; the touched area
// is recorded when the painter goes.
class SpanPainter {
 public:
  SpanPainter(DeviceContext& dc, const Paint& paint, unsigned rop);
  ~SpanPainter();
  SpanPainter(const SpanPainter&) = delete;
  SpanPainter& operator=(const SpanPainter&) = delete;

  void Span(int y, int x0, int x1);
  void Pixel(int x, int y) { Span(y, x, x + 1); }

 private:
  DeviceContext& dc_;
  Paint paint_;
  unsigned rop_;
  gfx::Surface* target_;
  const std::vector<RECT>* clip_;
  RECT dirty_{0, 0, 0, 0};
};

}  // namespace gdi
