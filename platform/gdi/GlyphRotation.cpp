#include "gdi/GlyphRotation.h"

#include <algorithm>
#include <cmath>

namespace gdi {

TextAxes AxesOf(int tenths) {
  int t = tenths % 3600;
  if (t < 0) t += 3600;
  double c, s;
  // Quarter turns exactly, so that upright and sideways text lands on whole pixels.
  switch (t) {
    case 0: c = 1; s = 0; break;
    case 900: c = 0; s = 1; break;
    case 1800: c = -1; s = 0; break;
    case 2700: c = 0; s = -1; break;
    default: {
      double a = t * M_PI / 1800.0;
      c = std::cos(a);
      s = std::sin(a);
    }
  }
  return TextAxes{c, -s, s, c};
}

Glyph RotateGlyph(const Glyph& g, int tenths) {
  TextAxes ax = AxesOf(tenths);
  if (g.width == 0 || g.height == 0 || (ax.ux == 1 && ax.uy == 0)) return g;
  // Screen position of glyph point (x, y) relative to the pen: x along u, y along d.
  auto map = [&](double x, double y) {
    return std::pair<double, double>{x * ax.ux + y * ax.dx, x * ax.uy + y * ax.dy};
  };
  double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
  for (double cx : {double(g.left), double(g.left + g.width)})
    for (double cy : {double(g.top), double(g.top + g.height)}) {
      auto [sx, sy] = map(cx, cy);
      minX = std::min(minX, sx);
      maxX = std::max(maxX, sx);
      minY = std::min(minY, sy);
      maxY = std::max(maxY, sy);
    }
  Glyph out;
  out.left = static_cast<int>(std::floor(minX + 1e-6));
  out.top = static_cast<int>(std::floor(minY + 1e-6));
  out.width = static_cast<int>(std::ceil(maxX - 1e-6)) - out.left;
  out.height = static_cast<int>(std::ceil(maxY - 1e-6)) - out.top;
  out.coverage.assign(static_cast<size_t>(out.width) * out.height, 0);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      // Back from the screen to the glyph: the inverse of the rotation.
      double sx = out.left + x + 0.5, sy = out.top + y + 0.5;
      double gx = sx * ax.ux + sy * ax.uy;
      double gy = sx * ax.dx + sy * ax.dy;
      int ix = static_cast<int>(std::floor(gx)) - g.left;
      int iy = static_cast<int>(std::floor(gy)) - g.top;
      if (ix >= 0 && iy >= 0 && ix < g.width && iy < g.height)
        out.coverage[static_cast<size_t>(y) * out.width + x] = g.coverage[static_cast<size_t>(iy) * g.width + ix];
    }
  return out;
}

}  // namespace gdi
