// Turning an upright glyph by a font's escapement.
#pragma once

#include "gdi/FontEngine.h"

namespace gdi {

// The glyph turned counterclockwise by `tenths` of a degree about its pen position,
// by nearest-neighbour sampling (exact for quarter turns).
Glyph RotateGlyph(const Glyph& upright, int tenths);

// The text direction and the downward direction (from the top of the text towards
// the baseline) on the screen, for an escapement in tenths of a degree.
struct TextAxes {
  double ux, uy;
  double dx, dy;
};
TextAxes AxesOf(int tenths);

}  // namespace gdi
