/*
 * Combines paint, optional source pixels and the target under a ternary raster operation.
 * SolidPaint and BrushPaint first resolve a colour or brush into a Paint holding target pixels, so
 * the row loop needs no further colour conversion. RasterRow then applies it to one row, with a
 * vector path for common operations on solid paint, and FillTargetRect runs it over the clipped
 * parts of a rectangle. RasterRow does no clipping itself, so its callers must pass coordinates
 * inside the target.
 */
#include "gdi/Raster.h"

#include <algorithm>
#include <cstring>

#include "gdi/Brush.h"
#include "gdi/SysColors.h"

namespace gdi {

namespace {

// Hatch patterns, one byte per row, most significant bit leftmost.
constexpr uint8_t kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};

constexpr gfx::Pixel kWhite = 0xFFFFFF;

// Four pixels at a time for the common operations on whole rows.
typedef gfx::Pixel Quad __attribute__((vector_size(16)));

// Going through memcpy allows any pixel address, since a row segment need not start on a 16-byte
// boundary.
inline Quad Load(const gfx::Pixel* p) {
  Quad q;
  std::memcpy(&q, p, sizeof(q));
  return q;
}

inline void Store(gfx::Pixel* p, Quad q) { std::memcpy(p, &q, sizeof(q)); }

// d[i] = op(d[i], s[i]) (s may be null), four at a time where it can.
template <class Op>
void Apply(gfx::Pixel* d, const gfx::Pixel* s, int n, Op op) {
  // With n = 10, two groups of four are followed by two single pixels. The singles run through the
  // same op in the first lane, so both parts give equal results.
  int i = 0;
  Quad zero = {0, 0, 0, 0};
  for (; i + 4 <= n; i += 4) Store(d + i, op(Load(d + i), s ? Load(s + i) : zero));
  for (; i < n; ++i) {
    Quad one = {d[i], 0, 0, 0};
    Quad src = {s ? s[i] : 0, 0, 0, 0};
    d[i] = op(one, src)[0];
  }
}

}  // namespace

// A monochrome target takes whichever of black and white is nearer in RGB space, with ties going
// to white. Grey 128 has squared distances of 49152 to black and 48387 to white, so it becomes
// white; grey 127 becomes black.
gfx::Pixel TargetPixel(bool monochrome, COLORREF color) {
  gfx::Pixel p = gfx::PixelFromColorref(color & 0xFFFFFF);
  if (!monochrome) return p;
  int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  int toBlack = r * r + g * g + b * b;
  int toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
  return toWhite <= toBlack ? kWhite : 0;
}

Paint SolidPaint(DeviceContext& dc, COLORREF color) {
  Paint p;
  p.solid = TargetPixel(dc.Monochrome(), color);
  return p;
}

// Resolves the brush against the device context's current colours, so the Paint must be built
// again after they change. A null brush or BS_NULL sets `none`, which makes the fill functions
// return without drawing.
Paint BrushPaint(DeviceContext& dc, const Brush* brush) {
  Paint p;
  if (!brush || brush->style == BS_NULL) {
    p.none = true;
    return p;
  }
  bool mono = dc.Monochrome();
  // The brush origin is in device units of the device context, not logical ones.
  p.originX = dc.Origin().x + dc.st.brushOrg.x;
  p.originY = dc.Origin().y + dc.st.brushOrg.y;
  switch (brush->style) {
    case BS_HATCHED: {
      p.width = p.height = 8;
      p.pixels.resize(64);
      gfx::Pixel fg = TargetPixel(mono, dc.BrushColor(*brush));
      gfx::Pixel bg = TargetPixel(mono, dc.st.bkColor);
      bool transparent = dc.st.bkMode == TRANSPARENT;
      // The mask exists only in transparent mode and marks the line pixels, so RasterRow leaves
      // the target untouched between them. An empty mask means that every pixel is painted.
      if (transparent) p.opaque.resize(64);
      int hatch = brush->hatch >= 0 && brush->hatch < 6 ? brush->hatch : 0;
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          // Bit 7 is column 0, so a row byte of 0x08 puts the line in column 4.
          bool line = kHatches[hatch][y] & (0x80 >> x);
          p.pixels[y * 8 + x] = line ? fg : bg;
          if (transparent) p.opaque[y * 8 + x] = line;
        }
      return p;
    }
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT: {
      const gfx::Surface& pat = brush->pattern;
      if (pat.Empty()) {
        p.none = true;
        return p;
      }
      p.width = pat.Width();
      p.height = pat.Height();
      p.pixels.resize(static_cast<size_t>(p.width) * p.height);
      // A monochrome pattern takes the text colour for 0 bits and the background
      // colour for 1 bits, as a monochrome source does.
      gfx::Pixel text = TargetPixel(mono, dc.st.textColor);
      gfx::Pixel back = TargetPixel(mono, dc.st.bkColor);
      for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
          gfx::Pixel v = pat.Row(y)[x];
          // Only differing depths need converting: a monochrome pattern on a colour target takes
          // the two text colours, and a colour pattern on a monochrome target goes to the nearer
          // of black and white. With equal depths the pixels are kept.
          if (pat.monochrome && !mono)
            v = v ? back : text;
          else if (!pat.monochrome && mono)
            v = TargetPixel(true, gfx::ColorrefFromPixel(v));
          p.pixels[y * p.width + x] = v;
        }
      return p;
    }
    default:
      p.solid = TargetPixel(mono, dc.BrushColor(*brush));
      return p;
  }
}

Paint CurrentBrushPaint(DeviceContext& dc) { return BrushPaint(dc, dc.CurrentBrush()); }

// Win32 lets callers pass a system colour index plus one in place of a brush handle, so 1 means
// colour 0. Such small values are turned into the system brush; the rest are looked up as handles.
Brush* ResolveBrush(HBRUSH brush) {
  uintptr_t v = reinterpret_cast<uintptr_t>(brush);
  if (v >= 1 && v <= static_cast<uintptr_t>(kSysColorCount))
    return HandleTable::Find<Brush>(GetSysColorBrush(static_cast<int>(v - 1)));
  return HandleTable::Find<Brush>(brush);
}

unsigned Rop3OfRop2(int rop2) {
  // An unknown mode acts as R2_COPYPEN.
  if (rop2 < R2_BLACK || rop2 > R2_WHITE) rop2 = R2_COPYPEN;
  unsigned table = static_cast<unsigned>(rop2 - 1);  // bit (P << 1 | D)
  unsigned rop = 0;
  // Bit i of a ternary code is the result for pen, source and target bits taken from i as 4, 2 and
  // 1. The source is ignored, so each binary result lands twice. R2_XORPEN is 7, giving table 6
  // (0110), which sets bits 1, 3, 4 and 6: 0x5A.
  for (unsigned i = 0; i < 8; ++i) {
    unsigned pbit = (i >> 2) & 1, dbit = i & 1;
    if (table & (1u << (pbit << 1 | dbit))) rop |= 1u << i;
  }
  return rop;
}

// Handles columns x0 up to but not including x1. `src`, when given, is indexed from 0 at x0, not
// from the start of its row; a null source reads as 0.
void RasterRow(gfx::Surface& target, int y, int x0, int x1, const Paint& paint,
               const gfx::Pixel* src, unsigned rop) {
  if (x1 <= x0 || paint.none) return;
  gfx::Pixel* d = target.Row(y) + x0;
  int n = x1 - x0;
  if (paint.Solid()) {
    gfx::Pixel p = paint.solid;
    const Quad pp = {p, p, p, p};
    const Quad white = {kWhite, kWhite, kWhite, kWhite};
    switch (rop) {
      case 0x00: Apply(d, nullptr, n, [](Quad, Quad) { return Quad{0, 0, 0, 0}; }); return;
      case 0xFF: Apply(d, nullptr, n, [&](Quad, Quad) { return white; }); return;
      case 0xF0: Apply(d, nullptr, n, [&](Quad, Quad) { return pp; }); return;
      // The mask keeps the unused top byte at zero, which a plain complement would set.
      case 0x55: Apply(d, nullptr, n, [&](Quad x, Quad) { return ~x & white; }); return;
      case 0x5A: Apply(d, nullptr, n, [&](Quad x, Quad) { return x ^ pp; }); return;
      // Without a source this falls through to the general loop, which uses 0 for it.
      case 0xCC: if (src) { Apply(d, src, n, [](Quad, Quad y) { return y; }); return; } break;
      case 0x66: if (src) { Apply(d, src, n, [](Quad x, Quad y) { return x ^ y; }); return; } break;
      case 0x88: if (src) { Apply(d, src, n, [](Quad x, Quad y) { return x & y; }); return; } break;
      case 0xEE: if (src) { Apply(d, src, n, [](Quad x, Quad y) { return x | y; }); return; } break;
      default: break;
    }
    for (int i = 0; i < n; ++i) d[i] = Rop3Pixel(rop, p, src ? src[i] : 0, d[i]);
    return;
  }
  int w = paint.width;
  int start = paint.Index(x0, y);
  // Splits the index into pattern row and column: with a width of 8, index 21 gives a rowBase of
  // 16 and column 5. The column then wraps at w, so the pattern repeats without a division for
  // each pixel.
  int rowBase = start - start % w;
  int px = start - rowBase;
  const gfx::Pixel* prow = paint.pixels.data() + rowBase;
  const uint8_t* orow = paint.opaque.empty() ? nullptr : paint.opaque.data() + rowBase;
  for (int i = 0; i < n; ++i) {
    if (!orow || orow[px]) d[i] = Rop3Pixel(rop, prow[px], src ? src[i] : 0, d[i]);
    if (++px == w) px = 0;
  }
}

// Paints each clip rectangle's share separately and passes one bounding rectangle of all painted
// parts to Touched. The clip rectangles must not overlap, or an operation such as XOR would hit
// the shared pixels twice.
void FillTargetRect(DeviceContext& dc, const RECT& r, const Paint& paint, unsigned rop) {
  gfx::Surface* t = dc.Target();
  if (!t || paint.none || gfx::RectEmpty(r)) return;
  RECT dirty{0, 0, 0, 0};
  for (const RECT& c : dc.Clip().Rects()) {
    RECT i = gfx::RectIntersect(c, r);
    if (gfx::RectEmpty(i)) continue;
    for (int y = i.top; y < i.bottom; ++y) RasterRow(*t, y, i.left, i.right, paint, nullptr, rop);
    dirty = gfx::RectUnion(dirty, i);
  }
  dc.Touched(dirty);
}

}  // namespace gdi
