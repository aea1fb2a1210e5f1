// Lines with a device context's pen and binary raster operation.
#pragma once

#include <cstddef>

#include "gdi/DeviceContext.h"
#include "gdi/Pen.h"
#include "gdi/Raster.h"

namespace gdi {

// The style of a styled pen runs on from one segment to the next, as along a
// polyline.
class LineDrawer {
 public:
  explicit LineDrawer(DeviceContext& dc);

  // A segment in target coordinates, its end point not drawn.
  void Segment(POINT a, POINT b);

 private:
  // A wide line: round pen tips stamped along the line, each row painted once.
  void Wide(POINT a, POINT b);

  DeviceContext& dc_;
  const Pen& pen_;
  unsigned rop_;
  Paint ink_;
  Paint gap_;
  size_t run_ = 0;
  int inRun_ = 0;
};

}  // namespace gdi
