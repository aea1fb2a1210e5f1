// Region objects and the clip of a device context.
#include <memory>
#include <utility>

#include "gdi/DeviceContext.h"
#include "gdi/GdiRegion.h"
#include "gdi/Spans.h"

using gdi::DeviceContext;
using gdi::GdiRegion;
using gdi::HandleTable;

namespace {

// Puts the edges in ascending order, because a region drops a reversed rectangle as empty: (10, 0,
// 2, 5) becomes (2, 0, 10, 5).
RECT Ordered(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  return RECT{left, top, right, bottom};
}

// The pointer leads into the object behind the handle, so writing through it changes the caller's
// region. It is null when no region is found for the handle.
gfx::Region* RegionOf(HRGN h) {
  GdiRegion* g = HandleTable::Find<GdiRegion>(h);
  return g ? &g->region : nullptr;
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return gdi::NewRegion(gfx::Region(Ordered(left, top, right, bottom)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) return nullptr;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  return gdi::NewRegion(gdi::RegionOfSpans(gdi::EllipseSpans(Ordered(left, top, right, bottom))));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
  if (!rect) return nullptr;
  return CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom);
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height) {
  return gdi::NewRegion(gdi::RegionOfSpans(gdi::RoundRectSpans(Ordered(left, top, right, bottom), width, height)));
}

// Fewer than three points or an unknown fill mode gives a null handle. The address of count serves
// as a one-element list of polygon sizes.
HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode) {
  if (!pts || count < 3 || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
  return gdi::NewRegion(gdi::RegionOfSpans(gdi::PolygonSpans(pts, &count, 1, fillMode)));
}

int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode) {
  gfx::Region* d = RegionOf(dst);
  gfx::Region* a = RegionOf(src1);
  if (!d || !a || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  // A copy ignores src2, so that handle may be null here.
  if (mode == RGN_COPY) {
    *d = *a;
    return gdi::RegionComplexity(*d);
  }
  gfx::Region* b = RegionOf(src2);
  if (!b) return ERROR;
  // The result is built in a separate region, so dst may be the same handle as src1 or src2
  // without spoiling an operand halfway.
  gfx::Region r = *a;
  switch (mode) {
    case RGN_AND: r.Intersect(*b); break;
    case RGN_OR: r.Add(*b); break;
    case RGN_XOR: r.Xor(*b); break;
    case RGN_DIFF: r.Subtract(*b); break;
  }
  *d = std::move(r);
  return gdi::RegionComplexity(*d);
}

// Replaces the contents and keeps the handle, so whoever holds it sees the new rectangle.
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
  gfx::Region* r = RegionOf(rgn);
  if (!r) return FALSE;
  *r = gfx::Region(Ordered(left, top, right, bottom));
  return TRUE;
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
  gfx::Region* r = RegionOf(rgn);
  if (!r) return ERROR;
  r->Offset(dx, dy);
  return gdi::RegionComplexity(*r);
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  gfx::Region* r = RegionOf(rgn);
  return r && r->Contains(x, y);
}

BOOL RectInRegion(HRGN rgn, const RECT* rect) {
  gfx::Region* r = RegionOf(rgn);
  return r && rect && r->Intersects(Ordered(rect->left, rect->top, rect->right, rect->bottom));
}

// An empty region yields a box of zeros.
int GetRgnBox(HRGN rgn, LPRECT rect) {
  gfx::Region* r = RegionOf(rgn);
  if (!r || !rect) return ERROR;
  *rect = r->Bounds();
  return gdi::RegionComplexity(*r);
}

BOOL EqualRgn(HRGN a, HRGN b) {
  gfx::Region* ra = RegionOf(a);
  gfx::Region* rb = RegionOf(b);
  // ERROR is 0, so a bad handle gives the same answer as two different regions.
  if (!ra || !rb) return ERROR;
  return *ra == *rb;
}

// Changes the clip by a region in device coordinates. hasClip tells no clip at all from a clip
// that is empty and lets nothing through. The region is copied, so the caller may change or delete
// it afterwards.
int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  gfx::Region* r = RegionOf(rgn);
  if (!r) {
    // Only RGN_COPY may take a null region: it removes the clip.
    if (rgn || mode != RGN_COPY) return ERROR;
    dc->st.hasClip = false;
    dc->st.clip.Clear();
  } else if (mode == RGN_COPY) {
    dc->st.clip = *r;
    dc->st.hasClip = true;
  } else {
    // The other modes combine with the present clip, as DeviceClip gives it, on the left: RGN_DIFF
    // keeps the part of it outside the region.
    gfx::Region current = dc->DeviceClip();
    switch (mode) {
      case RGN_AND: current.Intersect(*r); break;
      case RGN_OR: current.Add(*r); break;
      case RGN_XOR: current.Xor(*r); break;
      case RGN_DIFF: current.Subtract(*r); break;
    }
    dc->st.clip = std::move(current);
    dc->st.hasClip = true;
  }
  // ClipChanged comes after the new clip is stored and before Clip() is read for the result; the
  // other clip calls keep the same order.
  dc->ClipChanged();
  return gdi::RegionComplexity(dc->Clip());
}

int SelectClipRgn(HDC hdc, HRGN rgn) { return ExtSelectClipRgn(hdc, rgn, RGN_COPY); }

namespace {

// Shared by the exclude and intersect calls, whose rectangle is in logical units, unlike the
// region of ExtSelectClipRgn.
int ClipWithRect(HDC hdc, int left, int top, int right, int bottom, bool exclude) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc) return ERROR;
  POINT a = dc->ToDevice(left, top);
  POINT b = dc->ToDevice(right, bottom);
  // Mapping can flip an axis, so the corners are ordered after the conversion, not before.
  RECT r = Ordered(a.x, a.y, b.x, b.y);
  gfx::Region clip = dc->DeviceClip();
  if (exclude)
    clip.Subtract(r);
  else
    clip.Intersect(r);
  dc->st.clip = std::move(clip);
  dc->st.hasClip = true;
  dc->ClipChanged();
  return gdi::RegionComplexity(dc->Clip());
}

}  // namespace

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  return ClipWithRect(hdc, left, top, right, bottom, true);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  return ClipWithRect(hdc, left, top, right, bottom, false);
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc) return ERROR;
  // Without a clip there is nothing to move, but the complexity is still reported.
  if (dc->st.hasClip) {
    dc->st.clip.Offset(dx, dy);
    dc->ClipChanged();
  }
  return gdi::RegionComplexity(dc->Clip());
}

int GetClipBox(HDC hdc, LPRECT rect) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc || !rect) return ERROR;
  const gfx::Region& clip = dc->Clip();
  RECT b = clip.Bounds();
  if (gfx::RectEmpty(b)) {
    *rect = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  // The clip is in target coordinates: taking off the origin gives device coordinates, which
  // ToLogical expects. With the origin at 20, a left edge of 30 becomes device 10.
  POINT o = dc->Origin();
  POINT a = dc->ToLogical(b.left - o.x, b.top - o.y);
  POINT c = dc->ToLogical(b.right - o.x, b.bottom - o.y);
  *rect = RECT{a.x, a.y, c.x, c.y};
  return gdi::RegionComplexity(clip);
}

// Returns 1 with a copy of the clip, 0 when none is set, which leaves rgn as it was, and -1 for a
// bad handle.
int GetClipRgn(HDC hdc, HRGN rgn) {
  DeviceContext* dc = DeviceContext::From(hdc);
  gfx::Region* r = RegionOf(rgn);
  if (!dc || !r) return -1;
  if (!dc->st.hasClip) return 0;
  *r = dc->st.clip;
  return 1;
}

BOOL PtVisible(HDC hdc, int x, int y) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc) return -1;
  // Clip() is in target coordinates, so the logical point is mapped there before the test.
  POINT p = dc->ToTarget(x, y);
  return dc->Clip().Contains(p.x, p.y);
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc || !rect) return FALSE;
  return dc->Clip().Intersects(dc->ToTarget(*rect));
}
