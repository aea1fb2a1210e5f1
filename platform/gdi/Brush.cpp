// Brushes: solid, hatched, patterns and hollow.
#include "gdi/Brush.h"

#include <memory>

#include "gdi/Bitmap.h"
#include "gdi/Dib.h"

namespace gdi {

// Drops the top byte of the colour, keeping the three channels. The handle table takes ownership
// of the brush.
HBRUSH NewBrush(UINT style, COLORREF color, int hatch) {
  auto b = std::make_unique<Brush>();
  b->style = style;
  b->color = color & 0xFFFFFF;
  b->hatch = hatch;
  return HandleAs<HBRUSH>(HandleTable::Add(std::move(b)));
}

}  // namespace gdi

using gdi::HandleTable;

HBRUSH CreateSolidBrush(COLORREF color) { return gdi::NewBrush(BS_SOLID, color, 0); }

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  return gdi::NewBrush(BS_HATCHED, color, hatch);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  gdi::Bitmap* bmp = HandleTable::Find<gdi::Bitmap>(bitmap);
  if (!bmp) return nullptr;
  // Refresh must come before the copy below, as the brush keeps its own pixels and does not see
  // later changes to the bitmap.
  bmp->Refresh();
  auto b = std::make_unique<gdi::Brush>();
  b->style = BS_PATTERN;
  b->pattern = bmp->Pixels();
  b->patternBitmap = bitmap;
  return gdi::HandleAs<HBRUSH>(HandleTable::Add(std::move(b)));
}

HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage) {
  // Only direct RGB colour tables are accepted; palette indices would need a device context to
  // resolve them.
  if (!packedDib || usage != DIB_RGB_COLORS) return nullptr;
  gdi::DibFormat f;
  if (!gdi::ParseDibFormat(packedDib, SIZE_MAX, usage, f)) return nullptr;
  auto b = std::make_unique<gdi::Brush>();
  b->style = BS_DIBPATTERNPT;
  b->pattern.Resize(f.width, f.height);
  // In a packed DIB the pixel rows follow the header and colour table directly, so they begin
  // infoSize bytes in.
  gdi::DecodeDibRows(f, static_cast<const uint8_t*>(packedDib) + f.infoSize, 0, f.height, b->pattern);
  b->pattern.monochrome = f.BlackAndWhite();
  return gdi::HandleAs<HBRUSH>(HandleTable::Add(std::move(b)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    // Hands out the shared stock brush instead of adding a new object to the table.
    case BS_NULL: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    case BS_PATTERN:
    // lbHatch changes meaning with the style: a hatch number, a bitmap handle, or a pointer to a
    // packed DIB.
    case BS_PATTERN8X8: return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    case BS_DIBPATTERNPT:
      return CreateDIBPatternBrushPt(reinterpret_cast<const void*>(brush->lbHatch), DIB_RGB_COLORS);
    default: return nullptr;
  }
}
