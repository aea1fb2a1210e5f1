// The software rasterizer: brushes resolved for a target, the ternary raster
// operations on rows of pixels, and clipped filling of rectangles and spans.
#pragma once

#include <vector>

#include "gdi/DeviceContext.h"
#include "seam/Surface.h"

namespace gdi {

class Brush;

// A brush as it paints on one target: a solid pixel or a tiled pattern, already in the
// target's colours (black and white on a monochrome target).
struct Paint {
  bool none = false;  // the hollow brush or null pen: nothing is painted
  gfx::Pixel solid = 0;
  int width = 0;  // 0 for a solid paint
  int height = 0;
  std::vector<gfx::Pixel> pixels;
  // Per pattern pixel, 0 where the destination stays (a hatch's background in
  // TRANSPARENT mode); empty when every pixel paints.
  std::vector<uint8_t> opaque;
  int originX = 0;  // target position of pattern pixel (0, 0)
  int originY = 0;

  bool Solid() const { return width == 0; }
  int Index(int x, int y) const {
    int px = (x - originX) % width;
    int py = (y - originY) % height;
    if (px < 0) px += width;
    if (py < 0) py += height;
    return py * width + px;
  }
};

// The pixel a colour becomes on a target: the nearest of black and white on a
// monochrome one.
gfx::Pixel TargetPixel(bool monochrome, COLORREF color);
Paint SolidPaint(DeviceContext& dc, COLORREF color);
Paint BrushPaint(DeviceContext& dc, const Brush* brush);
// The brush currently selected.
Paint CurrentBrushPaint(DeviceContext& dc);
// A brush handle, or (HBRUSH)(COLOR_x + 1) for the brush of a system colour.
Brush* ResolveBrush(HBRUSH brush);

inline gfx::Pixel Rop3Pixel(unsigned rop, gfx::Pixel p, gfx::Pixel s, gfx::Pixel d) {
  gfx::Pixel r = 0;
  if (rop & 0x01) r |= ~p & ~s & ~d;
  if (rop & 0x02) r |= ~p & ~s & d;
  if (rop & 0x04) r |= ~p & s & ~d;
  if (rop & 0x08) r |= ~p & s & d;
  if (rop & 0x10) r |= p & ~s & ~d;
  if (rop & 0x20) r |= p & ~s & d;
  if (rop & 0x40) r |= p & s & ~d;
  if (rop & 0x80) r |= p & s & d;
  return r & 0xFFFFFF;
}

// The ternary operation (index byte) that a binary raster operation R2_x is.
unsigned Rop3OfRop2(int rop2);
inline unsigned RopIndex(DWORD rop) { return (rop >> 16) & 0xFF; }
inline bool RopUsesSource(unsigned index) { return ((index >> 2) ^ index) & 0x33; }
inline bool RopUsesPattern(unsigned index) { return ((index >> 4) ^ index) & 0x0F; }

// Applies `rop` to pixels [x0, x1) of target row y, with the pattern from `paint` and
// the source pixels `src` (src[0] belongs to x0; null: no source).
void RasterRow(gfx::Surface& target, int y, int x0, int x1, const Paint& paint,
               const gfx::Pixel* src, unsigned rop);

// Fills a target rectangle within the device context's clip, and records it.
void FillTargetRect(DeviceContext& dc, const RECT& r, const Paint& paint, unsigned rop);

}  // namespace gdi
