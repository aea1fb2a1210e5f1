// Filled shapes as horizontal spans, shared by the shape calls and the regions made
// from shapes. A pixel belongs to a shape when its centre does.
#pragma once

#include <vector>

#include "base/wintypes.h"
#include "seam/Region.h"

namespace gdi {

struct Span {
  int y;
  int x0;  // inclusive
  int x1;  // exclusive
};

// The ellipse inscribed in the box [left, right) x [top, bottom).
std::vector<Span> EllipseSpans(const RECT& box);
// The box with its corners rounded by quarters of an ellipse of the given size.
std::vector<Span> RoundRectSpans(const RECT& box, int ellipseWidth, int ellipseHeight);
// Polygons, ALTERNATE or WINDING.
std::vector<Span> PolygonSpans(const POINT* pts, const int* counts, int polygons, int fillMode);

gfx::Region RegionOfSpans(const std::vector<Span>& spans);
// The spans of `shape` minus those of `hole` (a band between two shapes).
std::vector<Span> SubtractSpans(const std::vector<Span>& shape, const std::vector<Span>& hole);

}  // namespace gdi
