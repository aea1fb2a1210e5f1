// Pens, brushes and the calls common to every object.
#include <cstring>
#include <memory>

#include "gdi/Bitmap.h"
#include "gdi/Brush.h"
#include "gdi/DeviceContext.h"
#include "gdi/Font.h"
#include "gdi/GdiRegion.h"
#include "gdi/Pen.h"

namespace gdi {

HBRUSH NewBrush(UINT style, COLORREF color, int hatch) {
  auto b = std::make_unique<Brush>();
  b->style = style;
  b->color = color & 0xFFFFFF;
  b->hatch = hatch;
  return HandleAs<HBRUSH>(HandleTable::Add(std::move(b)));
}

}  // namespace gdi

using gdi::HandleTable;

BOOL DeleteObject(HGDIOBJ obj) {
  gdi::GdiObject* o = HandleTable::Find(obj);
  if (!o) return FALSE;
  switch (o->Kind()) {
    case gdi::ObjectKind::Dc:
    case gdi::ObjectKind::MemDc:
    case gdi::ObjectKind::Icon:
      return FALSE;
    default:
      break;
  }
  if (o->IsStock()) return TRUE;
  // An object still selected into a device context stays.
  if (o->selections > 0) return FALSE;
  return HandleTable::Remove(obj);
}

DWORD GetObjectType(HGDIOBJ obj) {
  gdi::GdiObject* o = HandleTable::Find(obj);
  if (!o || o->Kind() == gdi::ObjectKind::Icon) return 0;
  return static_cast<DWORD>(o->Kind());
}

BOOL UnrealizeObject(HGDIOBJ obj) { return HandleTable::Find(obj) ? TRUE : FALSE; }

namespace {

template <class T>
int Copy(const T& value, int size, LPVOID out) {
  if (!out) return sizeof(T);
  if (size < static_cast<int>(sizeof(T))) {
    if (size <= 0) return 0;
    std::memcpy(out, &value, size);
    return size;
  }
  std::memcpy(out, &value, sizeof(T));
  return sizeof(T);
}

}  // namespace

int GetObjectA(HGDIOBJ obj, int size, LPVOID out) {
  gdi::GdiObject* o = HandleTable::Find(obj);
  if (!o) return 0;
  switch (o->Kind()) {
    case gdi::ObjectKind::Pen: {
      auto* p = static_cast<gdi::Pen*>(o);
      LOGPEN lp{static_cast<UINT>(p->style), POINT{p->width, 0}, p->color};
      return Copy(lp, size, out);
    }
    case gdi::ObjectKind::ExtPen: {
      auto* p = static_cast<gdi::Pen*>(o);
      EXTLOGPEN ep{};
      ep.elpPenStyle = p->style;
      ep.elpWidth = static_cast<DWORD>(p->width);
      ep.elpBrushStyle = BS_SOLID;
      ep.elpColor = p->color;
      // The record without its style entries.
      int full = static_cast<int>(offsetof(EXTLOGPEN, elpStyleEntry));
      if (!out) return full;
      int n = size < full ? size : full;
      if (n <= 0) return 0;
      std::memcpy(out, &ep, n);
      return n;
    }
    case gdi::ObjectKind::Brush: {
      auto* b = static_cast<gdi::Brush*>(o);
      LOGBRUSH lb{b->style, b->color, 0};
      if (b->style == BS_HATCHED) lb.lbHatch = static_cast<ULONG_PTR>(b->hatch);
      if (b->style == BS_PATTERN) lb.lbHatch = reinterpret_cast<ULONG_PTR>(b->patternBitmap);
      return Copy(lb, size, out);
    }
    case gdi::ObjectKind::Font:
      return Copy(static_cast<gdi::Font*>(o)->logFont, size, out);
    case gdi::ObjectKind::Bitmap: {
      auto* b = static_cast<gdi::Bitmap*>(o);
      BITMAP bm{};
      b->Describe(bm);
      if (b->IsDibSection() && size >= static_cast<int>(sizeof(DIBSECTION))) {
        DIBSECTION ds{};
        ds.dsBm = bm;
        BITMAPINFO info{};
        gdi::WriteDibInfo(*b->Dib(), &info, false);
        ds.dsBmih = info.bmiHeader;
        for (int i = 0; i < 3; ++i) ds.dsBitfields[i] = b->Dib()->masks[i];
        return Copy(ds, size, out);
      }
      return Copy(bm, size, out);
    }
    default:
      return 0;
  }
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) style = PS_SOLID;
  auto p = std::make_unique<gdi::Pen>();
  p->style = static_cast<DWORD>(style);
  p->width = width < 0 ? 0 : width;
  // Styled lines exist only one pixel wide; wider ones draw solid.
  if (p->width > 1 && style >= PS_DASH && style <= PS_DASHDOTDOT) p->style = PS_SOLID;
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
  if ((style & PS_TYPE_MASK) == PS_COSMETIC && width != 1) return nullptr;
  auto p = std::make_unique<gdi::Pen>();
  p->style = style;
  p->width = static_cast<int>(width);
  p->color = brush->lbStyle == BS_NULL ? 0 : brush->lbColor & 0xFFFFFF;
  if (brush->lbStyle == BS_NULL) p->style = (style & ~PS_STYLE_MASK) | PS_NULL;
  p->extended = true;
  return gdi::HandleAs<HPEN>(HandleTable::Add(std::move(p)));
}

HBRUSH CreateSolidBrush(COLORREF color) { return gdi::NewBrush(BS_SOLID, color, 0); }

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return nullptr;
  return gdi::NewBrush(BS_HATCHED, color, hatch);
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  gdi::Bitmap* bmp = HandleTable::Find<gdi::Bitmap>(bitmap);
  if (!bmp) return nullptr;
  bmp->Refresh();
  auto b = std::make_unique<gdi::Brush>();
  b->style = BS_PATTERN;
  b->pattern = bmp->Pixels();
  b->patternBitmap = bitmap;
  return gdi::HandleAs<HBRUSH>(HandleTable::Add(std::move(b)));
}

HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage) {
  if (!packedDib || usage != DIB_RGB_COLORS) return nullptr;
  gdi::DibFormat f;
  if (!gdi::ParseDibFormat(packedDib, SIZE_MAX, usage, f)) return nullptr;
  auto b = std::make_unique<gdi::Brush>();
  b->style = BS_DIBPATTERNPT;
  b->pattern.Resize(f.width, f.height);
  gdi::DecodeDibRows(f, static_cast<const uint8_t*>(packedDib) + f.infoSize, 0, f.height, b->pattern);
  b->pattern.monochrome = f.BlackAndWhite();
  return gdi::HandleAs<HBRUSH>(HandleTable::Add(std::move(b)));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush) return nullptr;
  switch (brush->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(brush->lbColor);
    case BS_NULL: return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    case BS_PATTERN:
    case BS_PATTERN8X8: return CreatePatternBrush(reinterpret_cast<HBITMAP>(brush->lbHatch));
    case BS_DIBPATTERNPT:
      return CreateDIBPatternBrushPt(reinterpret_cast<const void*>(brush->lbHatch), DIB_RGB_COLORS);
    default: return nullptr;
  }
}
