/*
 * Keeps a set of points as a list of rectangles that do not overlap, and does set arithmetic on
 * it. Subtracting a rectangle does the hard part: adding one first cuts it out of the list, and
 * Xor and equality are built from the other operations. The list is neither merged nor sorted, so
 * the same area can be held as different lists.
 */
#include "seam/Region.h"

#include <algorithm>

namespace gfx {

// Right and bottom edges lie outside, so equal or inverted edges hold no point.
bool RectEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT RectIntersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
         std::min(a.bottom, b.bottom)};
  if (RectEmpty(r)) r = RECT{0, 0, 0, 0};
  return r;
}

RECT RectUnion(const RECT& a, const RECT& b) {
  if (RectEmpty(a)) return RectEmpty(b) ? RECT{0, 0, 0, 0} : b;
  if (RectEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

RECT RectOffset(const RECT& r, int dx, int dy) {
  return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

RECT Region::Bounds() const {
  RECT b{0, 0, 0, 0};
  // Starting from an empty rectangle works because RectUnion ignores an empty side.
  for (const RECT& r : rects_) b = RectUnion(b, r);
  return b;
}

bool Region::Contains(int x, int y) const {
  for (const RECT& r : rects_)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

bool Region::Intersects(const RECT& rc) const {
  for (const RECT& r : rects_)
    if (!RectEmpty(RectIntersect(r, rc))) return true;
  return false;
}

void Region::Add(const RECT& r) {
  if (RectEmpty(r)) return;
  // Cutting r out first keeps the list disjoint once it is appended.
  Subtract(r);
  rects_.push_back(r);
}

// Splits each rectangle around the one removed: at most four pieces each.
void Region::Subtract(const RECT& s) {
  if (RectEmpty(s) || rects_.empty()) return;
  std::vector<RECT> out;
  out.reserve(rects_.size() + 4);
  for (const RECT& r : rects_) {
    RECT i = RectIntersect(r, s);
    if (RectEmpty(i)) {
      out.push_back(r);
      continue;
    }
    // The strips above and below take the full width, the side ones only the height of the cut, so
    // the pieces do not overlap. Taking 2,2,4,4 out of 0,0,10,10 leaves 0,0,10,2, then 0,4,10,10,
    // then 0,2,2,4 and 4,2,10,4.
    if (r.top < i.top) out.push_back(RECT{r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom) out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left) out.push_back(RECT{r.left, i.top, i.left, i.bottom});
    if (i.right < r.right) out.push_back(RECT{i.right, i.top, r.right, i.bottom});
  }
  rects_.swap(out);
}

void Region::Intersect(const RECT& s) {
  std::vector<RECT> out;
  for (const RECT& r : rects_) {
    RECT i = RectIntersect(r, s);
    if (!RectEmpty(i)) out.push_back(i);
  }
  rects_.swap(out);
}

void Region::Add(const Region& other) {
  for (const RECT& r : other.rects_) Add(r);
}

void Region::Subtract(const Region& other) {
  for (const RECT& r : other.rects_) Subtract(r);
}

void Region::Intersect(const Region& other) {
  std::vector<RECT> out;
  for (const RECT& a : rects_)
    for (const RECT& b : other.rects_) {
      RECT i = RectIntersect(a, b);
      if (!RectEmpty(i)) out.push_back(i);
    }
  rects_.swap(out);  // pieces of disjoint rectangles stay disjoint
}

void Region::Xor(const Region& other) {
  // The common part is saved before Add, after which it could no longer be told from the rest.
  Region both = *this;
  both.Intersect(other);
  Add(other);
  Subtract(both);
}

void Region::Offset(int dx, int dy) {
  for (RECT& r : rects_) r = RectOffset(r, dx, dy);
}

bool Region::operator==(const Region& other) const {
  // Two differences are taken because equal areas may be cut up differently.
  Region a = *this;
  a.Subtract(other);
  if (!a.Empty()) return false;
  Region b = other;
  b.Subtract(*this);
  return b.Empty();
}

}  // namespace gfx
