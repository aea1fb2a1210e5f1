// Icon and cursor objects: creation, copies, information, drawing, cursor shapes.
#include "gdi/Icon.h"

#include <cstring>
#include <memory>

#include "gdi/Bitmap.h"
#include "gdi/Brush.h"
#include "gdi/CursorShape.h"
#include "gdi/DeviceContext.h"
#include "gdi/Raster.h"
#include "user/winuser.h"

namespace gdi {

// Flattens the icon into a colour surface and a black and white mask of the same size. It reads
// mask, color and alpha, so it has to run after these are filled, and again if they change.
void Icon::PrepareShape() {
  int w = Width(), h = Height();
  shapeImage.Resize(w, h, 0);
  shapeMask.Resize(w, h, 0);
  shapeMask.monochrome = true;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool transparent = mask.Row(y)[x] != 0;
      // A monochrome icon has its XOR half h rows further down the mask: in a 32x64 mask, the
      // image pixel for row 5 is in row 37.
      gfx::Pixel c = color.Empty() ? mask.Row(y + h)[x] : color.Row(y)[x];
      // A cursor mask has no partial transparency, so alpha is cut in the middle and overrides the
      // AND mask: 127 shows the background, 128 the image.
      if (!alpha.empty()) transparent = alpha[static_cast<size_t>(y) * w + x] < 128;
      shapeMask.Row(y)[x] = transparent ? 0xFFFFFF : 0;
      shapeImage.Row(y)[x] = transparent ? 0 : c;
    }
}

gfx::Surface ArgbImage(const Icon& icon) {
  int w = icon.Width(), h = icon.Height();
  gfx::Surface out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      gfx::Pixel c = icon.color.Empty() ? icon.mask.Row(y + h)[x] : icon.color.Row(y)[x];
      // Without an alpha channel the mask decides alone: white gives alpha 0, black gives 255.
      uint32_t a = icon.alpha.empty() ? (icon.mask.Row(y)[x] != 0 ? 0 : 255)
                                      : icon.alpha[static_cast<size_t>(y) * w + x];
      // A fully transparent pixel becomes 0 throughout, so no leftover colour remains under alpha
      // 0.
      out.Row(y)[x] = a ? (a << 24) | (c & 0xFFFFFF) : 0;
    }
  return out;
}

HICON NewIcon(std::unique_ptr<Icon> icon) {
  // Cursors and system images get their shape surfaces now, while the icon is still out of other
  // callers' reach. A plain icon goes without them until CursorShapeOf asks.
  if (!icon->isIcon || icon->standardId) icon->PrepareShape();
  return HandleAs<HICON>(HandleTable::Add(std::move(icon)));
}

}  // namespace gdi

namespace gdi_internal {

// Describes a cursor to the backend. The image and mask in the answer point into the Icon itself,
// so they last only as long as the handle's object.
bool CursorShapeOf(HCURSOR cursor, backend::CursorShape& out) {
  gdi::Icon* c = gdi::HandleTable::Find<gdi::Icon>(cursor);
  if (!c) return false;
  out = backend::CursorShape{};
  // A standard cursor is answered by its number alone, with image and mask left at their defaults.
  // A system icon used as a cursor goes on to the surfaces below.
  if (c->standardId && !c->isIcon) {
    out.standardId = c->standardId;
    return true;
  }
  // Reached with empty surfaces by a plain icon used as a cursor, since NewIcon skipped its shape.
  if (c->shapeImage.Empty()) c->PrepareShape();
  out.image = &c->shapeImage;
  out.mask = &c->shapeMask;
  out.hotspot = c->hotspot;
  return true;
}

}  // namespace gdi_internal

using gdi::Icon;

namespace {

// A copy of a bitmap's pixels; null when the handle is no bitmap.
bool CopyPixels(HBITMAP h, gfx::Surface& out) {
  gdi::Bitmap* b = gdi::HandleTable::Find<gdi::Bitmap>(h);
  if (!b) return false;
  b->Refresh();
  out = b->Pixels();
  return true;
}

// The alpha channel of a 32-bit DIB section, empty when it is all zero.
std::vector<uint8_t> AlphaOf(HBITMAP h) {
  std::vector<uint8_t> alpha;
  gdi::Bitmap* b = gdi::HandleTable::Find<gdi::Bitmap>(h);
  // Only an uncompressed 32-bit DIB section has a fourth byte to read; anything else answers an
  // empty vector, which callers take as "no alpha".
  if (!b || !b->IsDibSection() || b->Dib()->bitCount != 32 || b->Dib()->compression != BI_RGB) return alpha;
  const gdi::DibFormat& f = *b->Dib();
  const uint8_t* bits = static_cast<const uint8_t*>(b->DibBits());
  alpha.resize(static_cast<size_t>(f.width) * f.height);
  bool any = false;
  for (int scan = 0; scan < f.height; ++scan) {
    // Scans are in memory order, which may run bottom-up, while the alpha vector is indexed by
    // rows from the top like the surfaces.
    int y = f.RowOfScan(scan);
    for (int x = 0; x < f.width; ++x) {
      uint8_t a = bits[scan * f.Stride() + 4 * x + 3];
      alpha[static_cast<size_t>(y) * f.width + x] = a;
      any = any || a;
    }
  }
  // Many 32-bit images leave the fourth byte at zero. Kept as alpha, that would make the whole
  // icon invisible, so the mask is used instead.
  if (!any) alpha.clear();
  return alpha;
}

HBITMAP BitmapOf(const gfx::Surface& s) { return gdi::NewBitmap(s); }

}  // namespace

HICON CreateIconIndirect(PICONINFO info) {
  if (!info) return nullptr;
  auto icon = std::make_unique<Icon>();
  // The pixels are copied, so the caller still owns both bitmaps and may delete them once this
  // returns.
  if (!CopyPixels(info->hbmMask, icon->mask)) return nullptr;
  icon->mask.monochrome = true;
  if (info->hbmColor) {
    if (!CopyPixels(info->hbmColor, icon->color)) return nullptr;
    icon->alpha = AlphaOf(info->hbmColor);
    // The mask may be taller (a monochrome pair); only its top part is the mask.
    if (icon->mask.Width() != icon->color.Width() || icon->mask.Height() < icon->color.Height()) return nullptr;
    // A 32x64 mask with a 32x32 colour image keeps its first 32 rows. Height() relies on mask and
    // colour being equally tall when there is a colour image.
    if (icon->mask.Height() != icon->color.Height()) {
      gfx::Surface top(icon->color.Width(), icon->color.Height());
      for (int y = 0; y < top.Height(); ++y)
        std::memcpy(top.Row(y), icon->mask.Row(y), top.Width() * sizeof(gfx::Pixel));
      top.monochrome = true;
      icon->mask = top;
    }
  } else if (icon->mask.Height() < 2) {
    // Without a colour image the mask must hold both halves; a single row would give Height() of
    // 0.
    return nullptr;
  }
  // Mask pixels count only as set or clear.
  for (int y = 0; y < icon->mask.Height(); ++y)
    for (int x = 0; x < icon->mask.Width(); ++x) icon->mask.Row(y)[x] = icon->mask.Row(y)[x] ? 0xFFFFFF : 0;
  icon->isIcon = info->fIcon != FALSE;
  // An icon's hot spot is its centre whatever the caller passed: (16, 16) for 32x32. A cursor
  // takes the given one.
  if (icon->isIcon)
    icon->hotspot = POINT{icon->Width() / 2, icon->Height() / 2};
  else
    icon->hotspot = POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
  return gdi::NewIcon(std::move(icon));
}

HICON CreateIcon(HINSTANCE, int width, int height, BYTE planes, BYTE bitsPixel, const BYTE* andBits,
                 const BYTE* xorBits) {
  if (!andBits || !xorBits || planes != 1) return nullptr;
  HBITMAP mask = CreateBitmap(width, height, 1, 1, andBits);
  HBITMAP color = CreateBitmap(width, height, 1, bitsPixel, xorBits);
  ICONINFO info{TRUE, 0, 0, mask, color};
  HICON icon = (mask && color) ? CreateIconIndirect(&info) : nullptr;
  // The icon has its own copies of the pixels, so both temporary bitmaps go whether or not it was
  // created.
  DeleteObject(mask);
  DeleteObject(color);
  return icon;
}

HCURSOR CreateCursor(HINSTANCE, int xHotspot, int yHotspot, int width, int height, const void* andBits,
                     const void* xorBits) {
  if (!andBits || !xorBits || width <= 0 || height <= 0) return nullptr;
  // Both planes are monochrome: AND above XOR in one mask.
  size_t stride = (static_cast<size_t>(width) + 15) / 16 * 2;
  // Rows are padded to 16 bits, as CreateBitmap expects: width 17 takes 4 bytes a row, so a 32x32
  // cursor has 128 bytes per plane and 256 in this buffer.
  std::vector<BYTE> both(stride * height * 2);
  std::memcpy(both.data(), andBits, stride * height);
  std::memcpy(both.data() + stride * height, xorBits, stride * height);
  HBITMAP mask = CreateBitmap(width, height * 2, 1, 1, both.data());
  ICONINFO info{FALSE, static_cast<DWORD>(xHotspot), static_cast<DWORD>(yHotspot), mask, nullptr};
  HCURSOR cursor = mask ? CreateIconIndirect(&info) : nullptr;
  DeleteObject(mask);
  return cursor;
}

// The copy does not take over the shared flag, so DestroyIcon really destroys it even when the
// source was loaded shared. The shape surfaces are left to NewIcon.
HICON CopyIcon(HICON icon) {
  Icon* src = gdi::HandleTable::Find<Icon>(icon);
  if (!src) return nullptr;
  auto copy = std::make_unique<Icon>();
  copy->isIcon = src->isIcon;
  copy->hotspot = src->hotspot;
  copy->standardId = src->standardId;
  copy->color = src->color;
  copy->mask = src->mask;
  copy->alpha = src->alpha;
  return gdi::NewIcon(std::move(copy));
}

BOOL DestroyIcon(HICON icon) {
  Icon* i = gdi::HandleTable::Find<Icon>(icon);
  if (!i) return FALSE;
  // A shared icon stays in the table, yet the caller is told it succeeded.
  if (i->shared) return TRUE;
  return gdi::HandleTable::Remove(icon);
}

BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

BOOL GetIconInfo(HICON icon, PICONINFO info) {
  Icon* i = gdi::HandleTable::Find<Icon>(icon);
  if (!i || !info) return FALSE;
  info->fIcon = i->isIcon;
  info->xHotspot = static_cast<DWORD>(i->hotspot.x);
  info->yHotspot = static_cast<DWORD>(i->hotspot.y);
  // Each call makes new bitmaps that the caller has to delete. For a monochrome icon the mask
  // bitmap has double height and hbmColor is null, the same form CreateIconIndirect accepts.
  info->hbmMask = BitmapOf(i->mask);
  info->hbmColor = i->color.Empty() ? nullptr : BitmapOf(i->color);
  return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH flicker, UINT flags) {
  auto dc = gdi::DeviceContext::ForPixels(hdc);
  Icon* i = gdi::HandleTable::Find<Icon>(icon);
  if (!dc || !i) return FALSE;
  int w = i->Width(), h = i->Height();
  // A zero size means the system size with DI_DEFAULTSIZE, else the icon's own; width and height
  // are settled separately.
  if (cx == 0) cx = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(i->isIcon ? SM_CXICON : SM_CXCURSOR) : w;
  if (cy == 0) cy = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(i->isIcon ? SM_CYICON : SM_CYCURSOR) : h;
  if (cx <= 0 || cy <= 0 || w <= 0 || h <= 0) return FALSE;
  // Neither part asked for draws both.
  if ((flags & DI_NORMAL) == 0) flags |= DI_NORMAL;
  if (flicker) {
    RECT r{x, y, x + cx, y + cy};
    FillRect(hdc, &r, flicker);
  }
  gfx::Surface* t = dc->Target();
  if (!t) return FALSE;
  bool mono = t->monochrome;
  POINT o = dc->ToTarget(x, y);
  RECT box{o.x, o.y, o.x + cx, o.y + cy};
  bool useMask = flags & DI_MASK;
  bool useImage = flags & DI_IMAGE;
  RECT dirty{0, 0, 0, 0};
  for (const RECT& c : dc->Clip().Rects()) {
    RECT r = gfx::RectIntersect(c, box);
    if (gfx::RectEmpty(r)) continue;
    for (int py = r.top; py < r.bottom; ++py) {
      // Samples at the centre of the target pixel. Shrinking 32 rows to 16, row 0 reads source row
      // 1 and row 15 reads row 31, so the result stays below h. The 64-bit product keeps large
      // sizes from overflowing.
      int sy = static_cast<int>((2LL * (py - box.top) + 1) * h / (2LL * cy));
      gfx::Pixel* row = t->Row(py);
      for (int px = r.left; px < r.right; ++px) {
        int sx = static_cast<int>((2LL * (px - box.left) + 1) * w / (2LL * cx));
        gfx::Pixel image = i->color.Empty() ? i->mask.Row(sy + h)[sx] : i->color.Row(sy)[sx];
        // On a monochrome target the image is reduced to the target's two values before it is
        // combined, so the raster steps below never write a colour there.
        if (mono) image = gdi::TargetPixel(true, gfx::ColorrefFromPixel(image));
        if (!i->alpha.empty() && useMask && useImage) {
          // A 32-bit image with alpha is blended rather than masked.
          unsigned a = i->alpha[static_cast<size_t>(sy) * w + sx];
          gfx::Pixel d = row[px], out = 0;
          // Blends the three 8-bit channels one by one, with 127 added for rounding. Image 200
          // over screen 100 at alpha 128 gives (25600 + 12700 + 127) / 255 = 150.
          for (int s = 0; s <= 16; s += 8) {
            unsigned f = (image >> s) & 0xFF, b = (d >> s) & 0xFF;
            out |= ((f * a + b * (255 - a) + 127) / 255) << s;
          }
          row[px] = mono ? gdi::TargetPixel(true, gfx::ColorrefFromPixel(out)) : out;
          continue;
        }
        gfx::Pixel d = row[px];
        // AND, then XOR: a black mask pixel clears the screen so the image replaces it, a white
        // one with a black image keeps the screen, and white with white inverts it.
        if (useMask) d &= i->mask.Row(sy)[sx];
        if (useImage) d = useMask ? (d ^ image) : image;
        row[px] = d;
      }
    }
    dirty = gfx::RectUnion(dirty, r);
  }
  dc->Touched(dirty);
  return TRUE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}
