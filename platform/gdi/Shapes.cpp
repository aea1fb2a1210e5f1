// Rectangles, lines, ellipses, polygons and region painting.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "gdi/Brush.h"
#include "gdi/DeviceContext.h"
#include "gdi/GdiRegion.h"
#include "gdi/LineDrawer.h"
#include "gdi/Pen.h"
#include "gdi/Raster.h"
#include "gdi/SpanPainter.h"
#include "gdi/Spans.h"

using gdi::DeviceContext;
using gdi::Span;

namespace {

// Draws lines, closed shapes and regions on a device context. Coordinates arrive in logical units
// and are converted with ToTarget before any pixel is touched. Closed shapes become horizontal
// spans, filled with the brush and then outlined with the pen, while open lines go through a
// LineDrawer that carries the pen's dash position from segment to segment. Pen and brush drawing
// follows the context's binary raster operation; the fill, frame and invert calls use a fixed one
// instead.
void PaintSpans(DeviceContext& dc, const std::vector<Span>& spans, const gdi::Paint& paint, unsigned rop) {
  gdi::SpanPainter p(dc, paint, rop);
  for (const Span& s : spans) p.Span(s.y, s.x0, s.x1);
}

// The one-pixel outline and the interior of a shape with one span per row.
void SplitOutline(const std::vector<Span>& shape, std::vector<Span>& outline, std::vector<Span>& inside) {
  // Holds one span per row, so a second span on the same row would replace the first. The pointers
  // stay valid because `shape` is not changed here.
  std::map<int, const Span*> byRow;
  for (const Span& s : shape) byRow[s.y] = &s;
  for (const Span& s : shape) {
    auto up = byRow.find(s.y - 1);
    auto down = byRow.find(s.y + 1);
    // The top and bottom rows have a neighbour missing and belong wholly to the outline.
    if (up == byRow.end() || down == byRow.end()) {
      outline.push_back(s);
      continue;
    }
    // A pixel is inside when it is not an end of its own span and the rows above and below cover
    // it too. For 10..20 with 12..18 above and 8..22 below, the inside is 12..18 and the outline
    // 10..12 and 18..20.
    int a = std::max({s.x0 + 1, up->second->x0, down->second->x0});
    int b = std::min({s.x1 - 1, up->second->x1, down->second->x1});
    // Too narrow for an interior, as with a span of two pixels.
    if (a >= b) {
      outline.push_back(s);
      continue;
    }
    outline.push_back(Span{s.y, s.x0, a});
    outline.push_back(Span{s.y, b, s.x1});
    inside.push_back(Span{s.y, a, b});
  }
}

// A negative `d` shrinks the rectangle.
RECT Inflate(RECT r, int d) { return RECT{r.left - d, r.top - d, r.right + d, r.bottom + d}; }

// Draws a closed shape: the outline with the pen, the inside with the brush.
template <class ShapeOf>
BOOL DrawShape(HDC hdc, int left, int top, int right, int bottom, ShapeOf shapeOf, bool rectangle = false) {
  auto dc = DeviceContext::ForPixels(hdc);
  if (!dc) return FALSE;
  RECT box = dc->ToTarget(RECT{left, top, right, bottom});
  gdi::Pen& pen = *dc->CurrentPen();
  unsigned rop = gdi::Rop3OfRop2(dc->st.rop2);
  gdi::Paint brush = gdi::CurrentBrushPaint(*dc);
  if (pen.Style() == PS_NULL) {
    // Without a pen the shape is one pixel smaller on the right and bottom.
    PaintSpans(*dc, shapeOf(RECT{box.left, box.top, box.right - 1, box.bottom - 1}), brush, rop);
    return TRUE;
  }
  int w = pen.Pixels();
  // Only one-pixel pens are drawn dashed; wider ones paint a full outline whatever their style.
  bool styled = w == 1 && pen.Style() != PS_SOLID && pen.Style() != PS_INSIDEFRAME;
  // A wide pen straddles the edge: at width 5 the shape grows by 2 and the other 3 pixels fall
  // within the box. An inside-frame pen keeps its whole width within it.
  RECT outer = pen.Style() == PS_INSIDEFRAME || w == 1 ? box : Inflate(box, (w - 1) / 2);
  std::vector<Span> shape = shapeOf(outer), outline, inside;
  if (w == 1) {
    SplitOutline(shape, outline, inside);
  } else {
    inside = shapeOf(Inflate(outer, -w));
    // Taking the inside out of the shape leaves no pixel in both sets, which matters for
    // operations such as R2_XORPEN, where painting twice would undo the first.
    outline = gdi::SubtractSpans(shape, inside);
  }
  PaintSpans(*dc, inside, brush, rop);
  if (!styled) {
    PaintSpans(*dc, outline, gdi::SolidPaint(*dc, dc->PenColor()), rop);
    return TRUE;
  }
  gdi::LineDrawer lines(*dc);
  if (rectangle) {
    // The right and bottom edges of the box are exclusive, hence the - 1. Segment leaves out its
    // end point, so every corner is drawn once, by the side that starts there.
    POINT corners[5] = {{box.left, box.top}, {box.right - 1, box.top}, {box.right - 1, box.bottom - 1},
                        {box.left, box.bottom - 1}, {box.left, box.top}};
    for (int i = 0; i < 4; ++i) lines.Segment(corners[i], corners[i + 1]);
    return TRUE;
  }
  // Curved styled outlines follow the shape's rows from the top.
  for (const Span& s : outline) lines.Segment(POINT{s.x0, s.y}, POINT{s.x1, s.y});
  return TRUE;
}

// Spans are half-open, and a rectangle with no width or height gives none.
std::vector<Span> BoxSpans(const RECT& r) {
  std::vector<Span> out;
  for (int y = r.top; y < r.bottom; ++y)
    if (r.right > r.left) out.push_back(Span{y, r.left, r.right});
  return out;
}

}  // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->st.current;
  // Kept in logical units; the drawing calls convert it when they use it.
  dc->st.current = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  auto dc = DeviceContext::ForPixels(hdc);
  if (!dc) return FALSE;
  POINT from = dc->ToTarget(dc->st.current.x, dc->st.current.y);
  // A fresh LineDrawer each time, so the dashes start again with every LineTo.
  gdi::LineDrawer(*dc).Segment(from, dc->ToTarget(x, y));
  dc->st.current = POINT{x, y};
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* pts, int count) {
  auto dc = DeviceContext::ForPixels(hdc);
  if (!dc || !pts || count < 2) return FALSE;
  // One drawer for all segments lets the dashes run on round the corners. The current position is
  // neither used nor moved.
  gdi::LineDrawer lines(*dc);
  for (int i = 0; i + 1 < count; ++i)
    lines.Segment(dc->ToTarget(pts[i].x, pts[i].y), dc->ToTarget(pts[i + 1].x, pts[i + 1].y));
  return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD count) {
  auto dc = DeviceContext::ForPixels(hdc);
  if (!dc || !pts) return FALSE;
  gdi::LineDrawer lines(*dc);
  for (DWORD i = 0; i < count; ++i) {
    lines.Segment(dc->ToTarget(dc->st.current.x, dc->st.current.y), dc->ToTarget(pts[i].x, pts[i].y));
    // Moves on after each segment, so the next one starts here and the last point is left as the
    // current position. With a count of 0 nothing moves and the call succeeds.
    dc->st.current = pts[i];
  }
  return TRUE;
}

BOOL PolyPolyline(HDC hdc, const POINT* pts, const DWORD* counts, DWORD polylines) {
  if (!pts || !counts) return FALSE;
  for (DWORD i = 0; i < polylines; ++i) {
    // Each line starts its dashes afresh. A count below 2 stops the call, with the earlier lines
    // already drawn.
    if (!Polyline(hdc, pts, static_cast<int>(counts[i]))) return FALSE;
    pts += counts[i];
  }
  return TRUE;
}

BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polygons) {
  auto dc = DeviceContext::ForPixels(hdc);
  if (!dc || !pts || !counts || polygons <= 0) return FALSE;
  int total = 0;
  for (int i = 0; i < polygons; ++i) {
    // Checked for all polygons before painting, so a bad count leaves the target untouched.
    if (counts[i] < 2) return FALSE;
    total += counts[i];
  }
  std::vector<POINT> t(total);
  // Converted once, so that the fill and the outline use the same target points.
  for (int i = 0; i < total; ++i) t[i] = dc->ToTarget(pts[i].x, pts[i].y);
  unsigned rop = gdi::Rop3OfRop2(dc->st.rop2);
  PaintSpans(*dc, gdi::PolygonSpans(t.data(), counts, polygons, dc->st.polyFillMode), gdi::CurrentBrushPaint(*dc),
             rop);
  gdi::LineDrawer lines(*dc);
  const POINT* p = t.data();
  for (int k = 0; k < polygons; ++k) {
    // The remainder closes the figure: with 4 points, the last segment runs from point 3 back to
    // point 0.
    for (int i = 0; i < counts[k]; ++i) lines.Segment(p[i], p[(i + 1) % counts[k]]);
    p += counts[k];
  }
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* pts, int count) {
  if (count < 2) return FALSE;
  return PolyPolygon(hdc, pts, &count, 1);
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  return DrawShape(hdc, left, top, right, bottom, BoxSpans, true);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  return DrawShape(hdc, left, top, right, bottom, gdi::EllipseSpans);
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  return DrawShape(hdc, left, top, right, bottom,
                   [&](const RECT& r) { return gdi::RoundRectSpans(r, width, height); });
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  auto dc = DeviceContext::ForPixels(hdc);
  gdi::Brush* b = gdi::ResolveBrush(brush);
  if (!dc || !rect || !b) return FALSE;
  RECT r{rect->left, rect->top, rect->right, rect->bottom};
  if (r.right <= r.left || r.bottom <= r.top) return TRUE;
  // 0xF0 is the operation whose result is the pattern alone, so the brush replaces what was there.
  gdi::FillTargetRect(*dc, dc->ToTarget(r), gdi::BrushPaint(*dc, b), 0xF0);
  return TRUE;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  auto dc = DeviceContext::ForPixels(hdc);
  gdi::Brush* b = gdi::ResolveBrush(brush);
  if (!dc || !rect || !b) return FALSE;
  if (rect->right <= rect->left || rect->bottom <= rect->top) return TRUE;
  RECT r = dc->ToTarget(*rect);
  gdi::Paint p = gdi::BrushPaint(*dc, b);
  // The frame is one target pixel thick. For 0,0 to 10,5 it fills rows 0 and 4 in full, then
  // columns 0 and 9 on rows 1 to 3, so corners are not painted twice.
  gdi::FillTargetRect(*dc, RECT{r.left, r.top, r.right, r.top + 1}, p, 0xF0);
  if (r.bottom - r.top > 1) gdi::FillTargetRect(*dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, p, 0xF0);
  gdi::FillTargetRect(*dc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, p, 0xF0);
  if (r.right - r.left > 1) gdi::FillTargetRect(*dc, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, p, 0xF0);
  return TRUE;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  auto dc = DeviceContext::ForPixels(hdc);
  if (!dc || !rect) return FALSE;
  if (rect->right <= rect->left || rect->bottom <= rect->top) return TRUE;
  // 0x55 yields the inverse of the destination and ignores the pattern, so an empty Paint will do.
  // A second call restores the pixels.
  gdi::FillTargetRect(*dc, dc->ToTarget(*rect), gdi::Paint{}, 0x55);
  return TRUE;
}

namespace {

BOOL PaintRegion(HDC hdc, HRGN rgn, const gdi::Brush* brush, unsigned rop, bool currentBrush) {
  auto dc = DeviceContext::ForPixels(hdc);
  gdi::GdiRegion* r = gdi::HandleTable::Find<gdi::GdiRegion>(rgn);
  if (!dc || !r) return FALSE;
  // The selected brush wins when currentBrush is set; with no brush at all the Paint is empty,
  // which suits only operations that ignore the pattern.
  gdi::Paint p = currentBrush ? gdi::CurrentBrushPaint(*dc) : brush ? gdi::BrushPaint(*dc, brush) : gdi::Paint{};
  for (const RECT& rc : r->region.Rects()) gdi::FillTargetRect(*dc, dc->ToTarget(rc), p, rop);
  return TRUE;
}

}  // namespace

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
  gdi::Brush* b = gdi::ResolveBrush(brush);
  if (!b) return FALSE;
  return PaintRegion(hdc, rgn, b, 0xF0, false);
}

BOOL PaintRgn(HDC hdc, HRGN rgn) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc) return FALSE;
  return PaintRegion(hdc, rgn, nullptr, gdi::Rop3OfRop2(dc->st.rop2), true);
}

BOOL InvertRgn(HDC hdc, HRGN rgn) { return PaintRegion(hdc, rgn, nullptr, 0x55, false); }

BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height) {
  gdi::GdiRegion* r = gdi::HandleTable::Find<gdi::GdiRegion>(rgn);
  gdi::Brush* b = gdi::ResolveBrush(brush);
  if (!r || !b || !DeviceContext::From(hdc) || width < 0 || height < 0) return FALSE;
  // The frame is the region minus the region shrunk by the frame's size.
  gfx::Region inner = r->region;
  // A point stays in `inner` only if the region also holds the points `width` to its left and
  // right. A region spanning 0..10 with width 2 is cut by -2..8 and 2..12, leaving 2..8.
  for (int dx : {-width, width}) {
    gfx::Region moved = r->region;
    moved.Offset(dx, 0);
    inner.Intersect(moved);
  }
  for (int dy : {-height, height}) {
    gfx::Region moved = r->region;
    moved.Offset(0, dy);
    inner.Intersect(moved);
  }
  gfx::Region frame = r->region;
  frame.Subtract(inner);
  // PaintRegion takes a handle, so the frame gets a temporary one, deleted before returning
  // whether or not painting succeeded.
  HRGN f = gdi::NewRegion(frame);
  BOOL ok = PaintRegion(hdc, f, b, 0xF0, false);
  DeleteObject(f);
  return ok;
}
