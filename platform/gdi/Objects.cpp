// The calls common to every drawing object.
#include <cstddef>
#include <cstring>

#include "gdi/Bitmap.h"
#include "gdi/Brush.h"
#include "gdi/Font.h"
#include "gdi/Pen.h"

using gdi::HandleTable;

// Deletes, identifies and describes drawing objects through their handles. Each call looks the
// handle up in HandleTable and reports failure for an unknown one, then works by the object's
// Kind(). Device contexts, icons and image lists are not deleted here. GetObjectA builds the
// public record for the kind on the stack and hands it out through Copy, which handles size
// queries and short buffers.
BOOL DeleteObject(HGDIOBJ obj) {
  gdi::GdiObject* o = HandleTable::Find(obj);
  if (!o) return FALSE;
  switch (o->Kind()) {
    case gdi::ObjectKind::Dc:
    case gdi::ObjectKind::MemDc:
    case gdi::ObjectKind::Icon:
    case gdi::ObjectKind::ImageList:
      return FALSE;
    default:
      break;
  }
  // Deleting a stock object reports success but leaves it in the table.
  if (o->IsStock()) return TRUE;
  // An object still selected into a device context stays.
  if (o->Selections() > 0) return FALSE;
  return HandleTable::Remove(obj);
}

DWORD GetObjectType(HGDIOBJ obj) {
  gdi::GdiObject* o = HandleTable::Find(obj);
  // Relies on the order of ObjectKind: kinds from Icon onwards have no public type number, and
  // those before it are returned as their enum value.
  if (!o || o->Kind() >= gdi::ObjectKind::Icon) return 0;
  return static_cast<DWORD>(o->Kind());
}

BOOL UnrealizeObject(HGDIOBJ obj) { return HandleTable::Find(obj) ? TRUE : FALSE; }

namespace {

// A null `out` asks for the size needed. A short buffer gets the leading bytes and their count:
// with size 4, four bytes are copied and 4 is returned.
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
      // lbHatch depends on the style: a hatch number, a bitmap handle, or 0 for the rest.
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
      // The longer DIBSECTION is given only when the caller's size has room for it; otherwise, as
      // in a size query with size 0, a section is described as a plain BITMAP.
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
