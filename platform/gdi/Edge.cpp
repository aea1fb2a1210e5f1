// DrawEdge: the borders of the classic three-dimensional look.
#include "gdi/DeviceContext.h"
#include "gdi/Raster.h"
#include "gdi/SpanPainter.h"
#include "gdi/SysColors.h"
#include "user/winuser.h"

using gdi::DeviceContext;

namespace {

// These are system colour indices, not colours. GetSysColor turns them into colours at each
// drawing, so nothing here needs updating when the scheme changes.
struct BorderColors {
  int topLeft;
  int bottomRight;
};

// One pixel border colours, as the classic scheme defines the four basic borders.
BorderColors ColorsOf(bool outer, bool raised, UINT flags) {
  // BF_MONO is tested before BF_FLAT and wins when both are set. Either one gives all four sides
  // one colour, so raised, sunken and BF_SOFT no longer matter.
  if (flags & BF_MONO) return outer ? BorderColors{COLOR_WINDOWFRAME, COLOR_WINDOWFRAME} : BorderColors{COLOR_WINDOW, COLOR_WINDOW};
  if (flags & BF_FLAT) return outer ? BorderColors{COLOR_BTNSHADOW, COLOR_BTNSHADOW} : BorderColors{COLOR_BTNFACE, COLOR_BTNFACE};
  // BF_SOFT swaps the top left colours of the outer and inner border and leaves the bottom right
  // ones alone. A raised edge then has the highlight outside and the light colour inside.
  bool soft = flags & BF_SOFT;
  if (outer && raised) return {soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW};
  if (!outer && raised) return {soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW};
  if (outer) return {soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT};
  return {soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

// Takes a logical rectangle. ToTarget puts swapped corners in order, so an inside-out rectangle
// would still be painted; callers check for that first.
void Fill(DeviceContext& dc, const RECT& r, int color) {
  gdi::FillTargetRect(dc, dc.ToTarget(r), gdi::SolidPaint(dc, GetSysColor(color)), 0xF0);
}

// One border on the sides asked for, shrinking the rectangle past it.
void Border(DeviceContext& dc, RECT& r, BorderColors c, UINT flags) {
  // The outer border may have used up the whole rectangle. One 2 pixels wide is empty after both
  // sides shrink, and the inner border then draws nothing.
  if (r.right <= r.left || r.bottom <= r.top) return;
  // The top and left lines first; the bottom and right lines then take the corners.
  if (flags & BF_TOP) Fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, c.topLeft);
  if (flags & BF_LEFT) Fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, c.topLeft);
  if (flags & BF_BOTTOM) Fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, c.bottomRight);
  if (flags & BF_RIGHT) Fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, c.bottomRight);
  // The sides move only after all lines are drawn, since every line needs the full rectangle. With
  // all four sides, (0, 0, 10, 10) becomes (1, 1, 9, 9), and the inner border leaves (2, 2, 8, 8).
  // A side not asked for stays where it is.
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_BOTTOM) --r.bottom;
  if (flags & BF_RIGHT) --r.right;
}

// A diagonal line from the corner opposite the end to the end corner.
void Diagonal(DeviceContext& dc, const RECT& r, int color, UINT flags) {
  int w = r.right - r.left, h = r.bottom - r.top;
  // The line moves one pixel both ways per step, so the shorter side sets its length.
  int n = w < h ? w : h;
  gdi::Paint p = gdi::SolidPaint(dc, GetSysColor(color));
  gdi::SpanPainter painter(dc, p, 0xF0);
  for (int i = 0; i < n; ++i) {
    int x, y;
    switch (flags & (BF_TOP | BF_BOTTOM | BF_LEFT | BF_RIGHT)) {
      case BF_TOP | BF_RIGHT: x = r.left + i; y = r.bottom - 1 - i; break;
      case BF_TOP | BF_LEFT: x = r.right - 1 - i; y = r.bottom - 1 - i; break;
      case BF_BOTTOM | BF_LEFT: x = r.right - 1 - i; y = r.top + i; break;
      default: x = r.left + i; y = r.top + i; break;
    }
    POINT t = dc.ToTarget(x, y);
    painter.Pixel(t.x, t.y);
  }
}

}  // namespace

BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
  auto dc = DeviceContext::ForPixels(hdc);
  if (!dc || !rect) return FALSE;
  RECT r = *rect;
  bool hasOuter = edge & BDR_OUTER;
  bool hasInner = edge & BDR_INNER;
  BorderColors outer = ColorsOf(true, edge & BDR_RAISEDOUTER, flags);
  BorderColors inner = ColorsOf(false, edge & BDR_RAISEDINNER, flags);
  if (flags & BF_DIAGONAL) {
    // A line ending at the top takes the top left colour, one ending at the bottom the bottom
    // right colour.
    bool up = (flags & BF_TOP) != 0;
    if (hasOuter) Diagonal(*dc, r, up ? outer.topLeft : outer.bottomRight, flags);
    if (hasInner) {
      RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
      Diagonal(*dc, in, up ? inner.topLeft : inner.bottomRight, flags);
    }
    // Diagonals leave before the fill and the adjustment, so BF_MIDDLE and BF_ADJUST have no
    // effect on them.
    return TRUE;
  }
  if (hasOuter) Border(*dc, r, outer, flags);
  if (hasInner) Border(*dc, r, inner, flags);
  // Filled last, so that it covers just what the borders have left.
  if ((flags & BF_MIDDLE) && r.right > r.left && r.bottom > r.top)
    Fill(*dc, r, (flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE);
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}
