/*
 * Turns ellipses, rounded boxes and polygons into rows of pixels by testing each row at its
 * centre, y + 0.5. Rounding then picks the pixels whose own centres lie between the two edges.
 * Further steps join spans into a region or cut one shape's spans out of another's.
 */
#include "gdi/Spans.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include "gdi/wingdi.h"

namespace gdi {

std::vector<Span> EllipseSpans(const RECT& box) {
  std::vector<Span> out;
  double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
  if (rx <= 0 || ry <= 0) return out;
  double cx = box.left + rx, cy = box.top + ry;
  for (int y = box.top; y < box.bottom; ++y) {
    double dy = (y + 0.5 - cy) / ry;
    // A row centre on or beyond the curve has no width, and going on would take the root of a
    // negative number.
    if (dy * dy >= 1.0) continue;
    double half = rx * std::sqrt(1.0 - dy * dy);
    // In a 4 by 4 box, row 0 has half = 1.32 about the centre 2, so x0 = ceil(0.18) = 1 and x1 =
    // floor(2.82) + 1 = 3.
    int x0 = static_cast<int>(std::ceil(cx - half - 0.5));
    int x1 = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
    if (x1 > x0) out.push_back(Span{y, x0, x1});
  }
  return out;
}

std::vector<Span> RoundRectSpans(const RECT& box, int ellipseWidth, int ellipseHeight) {
  std::vector<Span> out;
  int w = box.right - box.left, h = box.bottom - box.top;
  if (w <= 0 || h <= 0) return out;
  // The corner ellipse is capped at the box, so opposite corners can meet but not overlap.
  double rx = std::min(std::abs(ellipseWidth), w) / 2.0;
  double ry = std::min(std::abs(ellipseHeight), h) / 2.0;
  for (int y = box.top; y < box.bottom; ++y) {
    double yc = y + 0.5;
    double inset = 0;
    double dy = 0;
    // dy is how far the row reaches into a corner, from 0 at its inner end to 1 at the box edge;
    // rows between the corners keep 0 and the full width. In a 10 by 10 box with a 4 by 4 ellipse,
    // row 0 has dy = 0.75 and inset = 0.68, giving [1, 9).
    if (ry > 0 && yc < box.top + ry) dy = (box.top + ry - yc) / ry;
    if (ry > 0 && yc > box.bottom - ry) dy = (yc - (box.bottom - ry)) / ry;
    if (dy > 0) {
      if (dy >= 1.0) continue;
      inset = rx - rx * std::sqrt(1.0 - dy * dy);
    }
    int x0 = static_cast<int>(std::ceil(box.left + inset - 0.5));
    int x1 = static_cast<int>(std::floor(box.right - inset - 0.5)) + 1;
    if (x1 > x0) out.push_back(Span{y, x0, x1});
  }
  return out;
}

std::vector<Span> PolygonSpans(const POINT* pts, const int* counts, int polygons, int fillMode) {
  struct Edge {
    double x0, y0, x1, y1;
    int dir;
  };
  std::vector<Edge> edges;
  int top = INT32_MAX, bottom = INT32_MIN;
  const POINT* p = pts;
  for (int k = 0; k < polygons; ++k) {
    int n = counts[k];
    for (int i = 0; i < n; ++i) {
      POINT a = p[i], b = p[(i + 1) % n];
      top = std::min<int>(top, a.y);
      bottom = std::max<int>(bottom, a.y);
      // A level edge crosses no row centre and would divide by zero below.
      if (a.y == b.y) continue;
      if (a.y < b.y)
        edges.push_back(Edge{double(a.x), double(a.y), double(b.x), double(b.y), 1});
      else
        edges.push_back(Edge{double(b.x), double(b.y), double(a.x), double(a.y), -1});
    }
    p += n;
  }
  std::vector<Span> out;
  std::vector<std::pair<double, int>> xs;
  for (int y = top; y < bottom; ++y) {
    double yc = y + 0.5;
    xs.clear();
    // Edges run downwards and vertices have whole coordinates, so a row centre never hits a vertex
    // and no crossing counts twice.
    for (const Edge& e : edges)
      if (yc >= e.y0 && yc < e.y1) xs.emplace_back(e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir);
    std::sort(xs.begin(), xs.end());
    int winding = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      // WINDING adds the edge directions and is inside while the sum isn't 0; ALTERNATE counts
      // crossings and is inside after an odd number.
      winding += fillMode == WINDING ? xs[i].second : 1;
      bool inside = fillMode == WINDING ? winding != 0 : (winding & 1);
      if (!inside) continue;
      // Both ends round alike, so shapes sharing an edge neither overlap nor leave a gap:
      // crossings 2.5 and 6.2 give [2, 6).
      int x0 = static_cast<int>(std::ceil(xs[i].first - 0.5));
      int x1 = static_cast<int>(std::ceil(xs[i + 1].first - 0.5));
      if (x1 > x0) out.push_back(Span{y, x0, x1});
    }
  }
  return out;
}

gfx::Region RegionOfSpans(const std::vector<Span>& spans) {
  gfx::Region r;
  // Runs of rows with the same extent become one rectangle.
  std::map<std::pair<int, int>, std::vector<int>> byExtent;
  for (const Span& s : spans) byExtent[{s.x0, s.x1}].push_back(s.y);
  for (auto& [extent, ys] : byExtent) {
    std::sort(ys.begin(), ys.end());
    size_t i = 0;
    while (i < ys.size()) {
      // Rows 3, 4, 5 and 8 of one extent become two rectangles, rows 3 to 5 and row 8.
      size_t j = i;
      while (j + 1 < ys.size() && ys[j + 1] == ys[j] + 1) ++j;
      r.Add(RECT{extent.first, ys[i], extent.second, ys[j] + 1});
      i = j + 1;
    }
  }
  return r;
}

std::vector<Span> SubtractSpans(const std::vector<Span>& shape, const std::vector<Span>& hole) {
  std::map<int, std::vector<std::pair<int, int>>> holes;
  for (const Span& h : hole) holes[h.y].emplace_back(h.x0, h.x1);
  std::vector<Span> out;
  for (const Span& s : shape) {
    auto it = holes.find(s.y);
    if (it == holes.end()) {
      out.push_back(s);
      continue;
    }
    std::vector<std::pair<int, int>> hs = it->second;
    // x only moves right, so the holes must come in order: [0, 10) without [2, 4) and [6, 8)
    // leaves [0, 2), [4, 6) and [8, 10).
    std::sort(hs.begin(), hs.end());
    int x = s.x0;
    for (auto [h0, h1] : hs) {
      if (h1 <= x || h0 >= s.x1) continue;
      if (h0 > x) out.push_back(Span{s.y, x, h0});
      x = std::max(x, h1);
    }
    if (x < s.x1) out.push_back(Span{s.y, x, s.x1});
  }
  return out;
}

}  // namespace gdi
