// Raster operations between device contexts: PatBlt, BitBlt, StretchBlt, MaskBlt,
// TransparentBlt, device-independent bits onto a device, and single pixels.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "gdi/Bitmap.h"
#include "gdi/DeviceContext.h"
#include "gdi/Dib.h"
#include "gdi/Raster.h"

using gdi::DeviceContext;
using gfx::Pixel;

namespace {

// White is 0xFFFFFF whichever way round red and blue are stored, so this needs no conversion to
// Pixel.
constexpr Pixel kWhite = 0xFFFFFF;

// How source pixels turn into the destination's colours.
enum class Conversion {
  None,
  MonoToColor,  // 0 bits: the destination's text colour; 1 bits: its background colour
  ColorToMono,  // the source's background colour: white; all others: black
  Nearest,      // explicit colours onto a monochrome target
};

// Describes the source of a single Run call. Run may shift rect and redirect surface to a copy
// that dies when it returns, so a Source must not be reused afterwards.
struct Source {
  const gfx::Surface* surface = nullptr;
  RECT rect{};  // normalised, target coordinates of the source surface
  bool flipX = false;
  bool flipY = false;
  Conversion conversion = Conversion::None;
  Pixel text = 0;
  Pixel back = kWhite;
  Pixel sourceBack = kWhite;
};

// Pixel (x, y) of the mask lines up with the top-left pixel of the destination rectangle. Where
// the mask is 0, or does not reach, backRop replaces the main operation.
struct Mask {
  const gfx::Surface* surface = nullptr;
  int x = 0;
  int y = 0;
  unsigned backRop = 0;
};

// text and back already hold values in the target's own form, so they are returned as they are.
// Any nonzero source value counts as a 1 bit.
Pixel Convert(const Source& s, Pixel v) {
  switch (s.conversion) {
    case Conversion::MonoToColor: return v ? s.back : s.text;
    case Conversion::ColorToMono: return v == s.sourceBack ? kWhite : 0;
    case Conversion::Nearest: return gdi::TargetPixel(true, gfx::ColorrefFromPixel(v));
    default: return v;
  }
}

// Two surfaces of the same kind need no conversion. A colour source going to a monochrome target
// depends on fromDc: a device context has a background colour to compare with, while DIB bits and
// transparent copies go to the nearest of the two colours.
Conversion ConversionFor(bool sourceMono, bool targetMono, bool fromDc) {
  if (sourceMono == targetMono) return Conversion::None;
  if (sourceMono) return Conversion::MonoToColor;
  return fromDc ? Conversion::ColorToMono : Conversion::Nearest;
}

// One rectangular operation: the destination rectangle (target coordinates,
// normalised), with an optional source mapped onto it by nearest neighbour.
bool Run(DeviceContext& dst, RECT d, Source* src, unsigned rop, const Mask* mask,
         const Pixel* transparent) {
  gfx::Surface* target = dst.Target();
  if (!target) return false;
  int dw = d.right - d.left, dh = d.bottom - d.top;
  // An empty rectangle counts as success with nothing drawn, and it also keeps dw and dh from
  // being zero in the divisions below.
  if (dw <= 0 || dh <= 0) return true;
  // A colour key counts as using the source whatever rop says, because the key is compared with
  // source pixels further down.
  bool usesSource = gdi::RopUsesSource(rop) || (mask && gdi::RopUsesSource(mask->backRop)) || transparent;
  bool usesPattern = gdi::RopUsesPattern(rop) || (mask && gdi::RopUsesPattern(mask->backRop));
  gdi::Paint pattern;
  if (usesPattern) pattern = gdi::CurrentBrushPaint(dst);
  // A hollow brush paints nothing, wherever it is asked for.
  if (usesPattern && pattern.none) return true;
  // A source that the operation does not read is dropped here. Otherwise the trimming to the
  // source's extent below would also cut down a plain pattern fill.
  if (!usesSource) src = nullptr;
  if (usesSource && (!src || !src->surface)) return false;

  // Copy the source first when it shares the target, so that overlapping moves work.
  gfx::Surface snapshot;
  // Only the part of the source rectangle inside the surface is copied, and the rectangle is then
  // moved by the same offset. With a target 100 wide and a source running from 90 to 110, the copy
  // is 10 wide and the rectangle becomes 0 to 20, so columns 10 to 19 still count as outside.
  if (src && src->surface == target) {
    RECT s = gfx::RectIntersect(src->rect, RECT{0, 0, target->Width(), target->Height()});
    snapshot.Resize(s.right - s.left, s.bottom - s.top);
    snapshot.monochrome = target->monochrome;
    for (int y = s.top; y < s.bottom; ++y)
      std::copy_n(target->Row(y) + s.left, s.right - s.left, snapshot.Row(y - s.top));
    src->rect = gfx::RectOffset(src->rect, -s.left, -s.top);
    src->surface = &snapshot;
  }

  int sw = src ? src->rect.right - src->rect.left : 0;
  int sh = src ? src->rect.bottom - src->rect.top : 0;
  // An unstretched, unmirrored copy reads the source rows in place.
  bool straight = src && sw == dw && sh == dh && !src->flipX && !src->flipY;
  std::vector<int> columns;
  std::vector<Pixel> srow(dw);
  if (src && !straight) {
    columns.resize(dw);
    for (int i = 0; i < dw; ++i) {
      // Samples at the centre of each destination pixel, with 64-bit products so that large sizes
      // do not overflow. Stretching 2 columns to 4 gives 0, 0, 1, 1; shrinking 4 to 2 picks
      // columns 1 and 3. The result stays below sw because 2i + 1 is less than 2dw.
      int k = static_cast<int>((2LL * i + 1) * sw / (2LL * dw));
      columns[i] = src->flipX ? src->rect.left + sw - 1 - k : src->rect.left + k;
    }
  }
  auto sourceX = [&](int x) { return straight ? src->rect.left + (x - d.left) : columns[x - d.left]; };
  RECT dirty{0, 0, 0, 0};
  // Clip rectangles are in target coordinates. The mask and transparent loops write through a raw
  // row pointer with no check against the target's size, so the clip must stay within the surface.
  for (const RECT& c : dst.Clip().Rects()) {
    RECT r = gfx::RectIntersect(c, d);
    if (gfx::RectEmpty(r)) continue;
    for (int y = r.top; y < r.bottom; ++y) {
      int a = r.left, b = r.right;
      // sp holds converted pixels and starts at column a, so it is read as sp[x - a]. raw is the
      // untouched source row and is read through sourceX. Mixing the two up shifts the image.
      const Pixel* sp = nullptr;
      const Pixel* raw = nullptr;
      if (src) {
        int j = y - d.top;
        // The offset is taken from d.top, not from the clipped top, so the scaling does not change
        // with the clip. Rows use the same centre sampling as columns.
        int k = straight ? j : static_cast<int>((2LL * j + 1) * sh / (2LL * dh));
        int sy = src->flipY ? src->rect.top + sh - 1 - k : src->rect.top + k;
        if (sy < 0 || sy >= src->surface->Height()) continue;
        int sourceWidth = src->surface->Width();
        // Columns whose source lies outside the source surface are left alone.
        if (straight) {
          // Solves the source column limits for x. With d.left 10, a source left of -3 and a
          // source 8 wide, drawing runs from column 13 up to, but not including, 21.
          a = std::max(a, static_cast<int>(d.left - src->rect.left));
          b = std::min(b, static_cast<int>(d.left - src->rect.left + sourceWidth));
        } else {
          while (a < b && (sourceX(a) < 0 || sourceX(a) >= sourceWidth)) ++a;
          while (b > a && (sourceX(b - 1) < 0 || sourceX(b - 1) >= sourceWidth)) --b;
        }
        // Trimming at both ends is enough in the stretched case, since the mapped columns run
        // steadily in one direction and the valid ones form a single span. A row left empty adds
        // nothing to the dirty area.
        if (a >= b) continue;
        raw = src->surface->Row(sy);
        // An unstretched row that needs no conversion is used directly from the source; the others
        // are built in srow.
        if (straight && src->conversion == Conversion::None) {
          sp = raw + sourceX(a);
        } else {
          for (int x = a; x < b; ++x) srow[x - a] = Convert(*src, raw[sourceX(x)]);
          sp = srow.data();
        }
      }
      // The key is tested on the unconverted source pixel, so it still matches when the target has
      // another format. Pixels that pass are stored directly, without going through rop.
      if (transparent) {
        Pixel* out = target->Row(y);
        for (int x = a; x < b; ++x)
          if (raw[sourceX(x)] != *transparent) out[x] = sp[x - a];
      } else if (mask) {
        Pixel* out = target->Row(y);
        // The mask follows the destination pixel by pixel, and is neither scaled nor mirrored with
        // the source.
        int my = mask->y + (y - d.top);
        for (int x = a; x < b; ++x) {
          int mx = mask->x + (x - d.left);
          bool fore = mask->surface->Contains(mx, my) && mask->surface->Row(my)[mx] != 0;
          unsigned op = fore ? rop : mask->backRop;
          Pixel p = !usesPattern ? 0 : pattern.Solid() ? pattern.solid : pattern.pixels[pattern.Index(x, y)];
          out[x] = gdi::Rop3Pixel(op, p, sp ? sp[x - a] : 0, out[x]);
        }
      } else {
        gdi::RasterRow(*target, y, a, b, pattern, sp, rop);
      }
      // Only the span that was drawn is added, after clipping and source trimming, so skipped rows
      // do not enlarge the reported area.
      dirty = gfx::RectUnion(dirty, RECT{a, y, b, y + 1});
    }
  }
  dst.Touched(dirty);
  return true;
}

// Turns a negative size into an ordered rectangle without moving it: x = 10 with w = -5 covers
// columns 5 to 9.
RECT Normalise(int x, int y, int w, int h) {
  RECT r{x, y, x + w, y + h};
  if (w < 0) std::swap(r.left, r.right);
  if (h < 0) std::swap(r.top, r.bottom);
  return r;
}

// A mirrored side of a stretch runs from x back to x + w + 1, so that x itself is
// the first pixel drawn.
RECT MirrorExtent(int x, int y, int w, int h) {
  RECT r = Normalise(x, y, w, h);
  // With x = 10 and w = -5 the rectangle 5 to 10 becomes 6 to 11, which covers columns 6 to 10 and
  // so includes x.
  if (w < 0) r = gfx::RectOffset(r, 1, 0);
  if (h < 0) r = gfx::RectOffset(r, 0, 1);
  return r;
}

// Leaves flipX and flipY to the caller, since mirroring depends on the signs of both sizes and
// only the source's are known here.
bool FromDc(DeviceContext& dst, DeviceContext* s, int x, int y, int w, int h, Source& out) {
  gfx::Surface* surface = s->Target();
  if (!surface) return false;
  POINT p = s->ToTarget(x, y);
  out.surface = surface;
  out.rect = MirrorExtent(p.x, p.y, w, h);
  out.conversion = ConversionFor(surface->monochrome, dst.Monochrome(), true);
  // The text and background colours for a monochrome source come from the destination context,
  // whereas the colour that turns white comes from the source context.
  out.text = gdi::TargetPixel(dst.Monochrome(), dst.st.textColor);
  out.back = gdi::TargetPixel(dst.Monochrome(), dst.st.bkColor);
  // Built as a full-colour pixel even for a monochrome target, because Convert compares it with
  // pixels of a colour source.
  out.sourceBack = gdi::TargetPixel(false, s->st.bkColor);
  return true;
}

BOOL Stretch(HDC hdcDst, int x, int y, int w, int h, HDC hdcSrc, int sx, int sy, int sw, int sh, DWORD rop,
             const Mask* mask, const Pixel* transparent) {
  auto dst = DeviceContext::ForPixels(hdcDst);
  if (!dst) return FALSE;
  unsigned index = gdi::RopIndex(rop);
  bool needSource = gdi::RopUsesSource(index) || (mask && gdi::RopUsesSource(mask->backRop)) || transparent;
  Source src;
  Source* srcp = nullptr;
  POINT p = dst->ToTarget(x, y);
  RECT d = MirrorExtent(p.x, p.y, w, h);
  if (needSource) {
    gdi::PixelAccess other = hdcSrc == hdcDst ? gdi::PixelAccess() : DeviceContext::ForPixels(hdcSrc);
    DeviceContext* s = hdcSrc == hdcDst ? dst.get() : other.get();
    if (!s || !FromDc(*dst, s, sx, sy, sw, sh, src)) return FALSE;
    src.flipX = (w < 0) != (sw < 0);
    src.flipY = (h < 0) != (sh < 0);
    if (transparent) src.conversion = ConversionFor(src.surface->monochrome, dst->Monochrome(), false);
    srcp = &src;
  }
  return Run(*dst, d, srcp, index, mask, transparent);
}

}  // namespace

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  auto dc = DeviceContext::ForPixels(hdc);
  if (!dc) return FALSE;
  unsigned index = gdi::RopIndex(rop);
  if (gdi::RopUsesSource(index)) return FALSE;
  POINT p = dc->ToTarget(x, y);
  return Run(*dc, Normalise(p.x, p.y, width, height), nullptr, index, nullptr, nullptr);
}

// Passing the same size for both sides means no scaling, and a negative size affects both alike,
// so a BitBlt is never mirrored.
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
  return Stretch(dst, x, y, width, height, src, xSrc, ySrc, width, height, rop, nullptr, nullptr);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop) {
  return Stretch(dst, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, rop, nullptr, nullptr);
}

BOOL MaskBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, HBITMAP mask,
             int xMask, int yMask, DWORD rop) {
  if (!mask) return BitBlt(dst, x, y, width, height, src, xSrc, ySrc, rop);
  gdi::Bitmap* m = gdi::HandleTable::Find<gdi::Bitmap>(mask);
  if (!m || !m->Monochrome()) return FALSE;
  m->Refresh();
  // The top byte of rop is the operation for mask pixels that are 0. For example, 0xAACC0020
  // copies the source where the mask is 1 and keeps the destination where it is 0. The Mask points
  // into the bitmap's own pixels, so the bitmap must outlive the call.
  Mask mk{&m->Pixels(), xMask, yMask, (rop >> 24) & 0xFF};
  return Stretch(dst, x, y, width, height, src, xSrc, ySrc, width, height, rop, &mk, nullptr);
}

BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, UINT transparent) {
  // Negative sizes fail outright, so a transparent copy is never mirrored.
  if (width < 0 || height < 0 || srcWidth < 0 || srcHeight < 0) return FALSE;
  Pixel key = gfx::PixelFromColorref(transparent & 0xFFFFFF);
  return Stretch(dst, x, y, width, height, src, xSrc, ySrc, srcWidth, srcHeight, SRCCOPY, nullptr, &key);
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  auto dc = DeviceContext::ForPixels(hdc);
  gdi::DibFormat f;
  if (!dc || !bits || !gdi::ParseDibFormat(info, SIZE_MAX, usage, f)) return 0;
  gfx::Surface image(f.width, f.height);
  gdi::DecodeDibRows(f, static_cast<const uint8_t*>(bits), 0, f.height, image);
  // Source coordinates count from the DIB's lower-left corner for bottom-up bits.
  int top = f.topDown ? ySrc : f.height - ySrc - srcHeight;
  Source src;
  src.surface = &image;
  src.rect = MirrorExtent(xSrc, top, srcWidth, srcHeight);
  src.flipX = (destWidth < 0) != (srcWidth < 0);
  src.flipY = (destHeight < 0) != (srcHeight < 0);
  src.conversion = dc->Monochrome() ? Conversion::Nearest : Conversion::None;
  POINT p = dc->ToTarget(xDest, yDest);
  if (!Run(*dc, MirrorExtent(p.x, p.y, destWidth, destHeight), &src, gdi::RopIndex(rop), nullptr, nullptr)) return 0;
  return f.height;
}

int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD width, DWORD height, int xSrc, int ySrc,
                      UINT startScan, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage) {
  auto dc = DeviceContext::ForPixels(hdc);
  gdi::DibFormat f;
  if (!dc || !bits || !gdi::ParseDibFormat(info, SIZE_MAX, usage, f)) return 0;
  if (startScan >= static_cast<UINT>(f.height)) return 0;
  if (lines > static_cast<UINT>(f.height) - startScan) lines = static_cast<UINT>(f.height) - startScan;
  gfx::Surface image(f.width, f.height);
  gdi::DecodeDibRows(f, static_cast<const uint8_t*>(bits), static_cast<int>(startScan), static_cast<int>(lines),
                     image);
  int top = f.topDown ? ySrc : f.height - ySrc - static_cast<int>(height);
  Source src;
  src.surface = &image;
  src.rect = RECT{xSrc, top, xSrc + static_cast<int>(width), top + static_cast<int>(height)};
  src.conversion = dc->Monochrome() ? Conversion::Nearest : Conversion::None;
  POINT p = dc->ToTarget(xDest, yDest);
  RECT d{p.x, p.y, p.x + static_cast<int>(width), p.y + static_cast<int>(height)};
  if (!Run(*dc, d, &src, gdi::RopIndex(SRCCOPY), nullptr, nullptr)) return 0;
  return static_cast<int>(lines);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  auto dc = DeviceContext::ForPixels(hdc);
  if (!dc) return CLR_INVALID;
  gfx::Surface* t = dc->Target();
  POINT p = dc->ToTarget(x, y);
  if (!t || !dc->Clip().Contains(p.x, p.y)) return CLR_INVALID;
  Pixel v = gdi::TargetPixel(t->monochrome, color);
  t->Row(p.y)[p.x] = v;
  dc->Touched(RECT{p.x, p.y, p.x + 1, p.y + 1});
  return gfx::ColorrefFromPixel(v);
}

BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color) { return SetPixel(hdc, x, y, color) != CLR_INVALID; }

COLORREF GetPixel(HDC hdc, int x, int y) {
  auto dc = DeviceContext::ForPixels(hdc);
  if (!dc) return CLR_INVALID;
  gfx::Surface* t = dc->Target();
  POINT p = dc->ToTarget(x, y);
  if (!t || !dc->Clip().Contains(p.x, p.y)) return CLR_INVALID;
  return gfx::ColorrefFromPixel(t->Row(p.y)[p.x]);
}

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
  // Uses From rather than ForPixels, since the answer needs only the context's format and no pixel
  // is read or written.
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc) return CLR_INVALID;
  return gfx::ColorrefFromPixel(gdi::TargetPixel(dc->Monochrome(), color));
}
