// Pens: cosmetic and wide, solid and styled.
#include "gdi/Pen.h"

#include <memory>

using gdi::HandleTable;

HPEN CreatePen(int style, int width, COLORREF color) {
  // Unknown styles fall back to solid rather than failing, and a negative width becomes 0, which
  // draws one pixel wide.
  if (style < PS_SOLID || style > PS_INSIDEFRAME) style = PS_SOLID;
  auto p = std::make_unique<gdi::Pen>();
  p->style = static_cast<DWORD>(style);
  p->width = width < 0 ? 0 : width;
  // Styled lines exist only one pixel wide; wider ones draw solid.
  if (p->width > 1 && style >= PS_DASH && style <= PS_DASHDOTDOT) p->style = PS_SOLID;
  // Only the RGB bytes are kept; the high byte of a COLORREF is dropped.
  p->color = color & 0xFFFFFF;
  return gdi::HandleAs<HPEN>(HandleTable::Add(std::move(p)));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  if (!pen) return nullptr;
  return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles) {
  if (!brush || (styleCount && !styles)) return nullptr;
  DWORD kind = style & PS_STYLE_MASK;
  if (kind > PS_ALTERNATE) return nullptr;
  // Cosmetic pens must have a width of exactly 1, so 0 fails here although CreatePen accepts it.
  if ((style & PS_TYPE_MASK) == PS_COSMETIC && width != 1) return nullptr;
  auto p = std::make_unique<gdi::Pen>();
  p->style = style;
  p->width = static_cast<int>(width);
  p->color = brush->lbStyle == BS_NULL ? 0 : brush->lbColor & 0xFFFFFF;
  // A null brush makes a pen that draws nothing: the style bits become PS_NULL while the type, cap
  // and join bits stay.
  if (brush->lbStyle == BS_NULL) p->style = (style & ~PS_STYLE_MASK) | PS_NULL;
  p->extended = true;
  return gdi::HandleAs<HPEN>(HandleTable::Add(std::move(p)));
}
