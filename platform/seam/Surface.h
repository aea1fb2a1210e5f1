// A 32-bit pixel buffer: the memory every device context finally draws into, whether
// it belongs to a bitmap, a top-level window or the desktop.
#pragma once

#include <cstdint>
#include <vector>

#include "base/wintypes.h"

namespace gfx {

// One pixel is 0x00RRGGBB in a 32-bit word, the layout of a 32-bit device-independent
// bitmap and of a 24-bit TrueColor X visual on a little-endian machine.
typedef uint32_t Pixel;

inline Pixel PixelFromColorref(COLORREF c) {
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ColorrefFromPixel(Pixel p) {
  return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

class Surface {
 public:
  Surface() = default;
  Surface(int width, int height, Pixel fill = 0) { Resize(width, height, fill); }

  // Contents are lost; the new area is filled.
  void Resize(int width, int height, Pixel fill = 0) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    pixels_.assign(static_cast<size_t>(width_) * height_, fill);
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  Pixel* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * width_; }
  const Pixel* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * width_; }
  Pixel* Data() { return pixels_.data(); }
  const Pixel* Data() const { return pixels_.data(); }

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Pixel At(int x, int y) const { return Contains(x, y) ? Row(y)[x] : 0; }
  void Set(int x, int y, Pixel p) {
    if (Contains(x, y)) Row(y)[x] = p;
  }

  // A monochrome bitmap keeps its bits as black (0) and white (0xFFFFFF) pixels.
  bool monochrome = false;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;
};

}  // namespace gfx
