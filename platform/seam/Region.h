// A region as a list of disjoint rectangles: update regions, visible regions and
// clip regions all use it.
#pragma once

#include <vector>

#include "base/wintypes.h"

namespace gfx {

bool RectEmpty(const RECT& r);
RECT RectIntersect(const RECT& a, const RECT& b);
RECT RectUnion(const RECT& a, const RECT& b);  // bounding box; an empty side is ignored
RECT RectOffset(const RECT& r, int dx, int dy);

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& r) { Add(r); }

  bool Empty() const { return rects_.empty(); }
  const std::vector<RECT>& Rects() const { return rects_; }
  RECT Bounds() const;
  bool Contains(int x, int y) const;
  bool Intersects(const RECT& r) const;

  void Clear() { rects_.clear(); }
  void Add(const RECT& r);            // union
  void Subtract(const RECT& r);
  void Intersect(const RECT& r);
  void Add(const Region& other);
  void Subtract(const Region& other);
  void Intersect(const Region& other);
  void Xor(const Region& other);
  void Offset(int dx, int dy);

  bool operator==(const Region& other) const;  // same set of points

 private:
  std::vector<RECT> rects_;
};

}  // namespace gfx
