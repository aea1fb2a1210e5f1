// A 32-bit pixel buffer: the memory every device context finally draws into, whether
// it belongs to a bitmap, a top-level window or the desktop.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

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
  Surface(const Surface& other) { *this = other; }
  Surface& operator=(const Surface& other) {
    if (this == &other) return *this;
    Allocate(static_cast<size_t>(other.width_) * other.height_, false);
    width_ = other.width_;
    height_ = other.height_;
    monochrome = other.monochrome;
    if (width_ && height_) std::memcpy(pixels_.get(), other.pixels_.get(), Size() * sizeof(Pixel));
    return *this;
  }
  Surface(Surface&& other) noexcept { *this = std::move(other); }
  Surface& operator=(Surface&& other) noexcept {
    if (this == &other) return *this;
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    pixels_ = std::move(other.pixels_);
    monochrome = other.monochrome;
    return *this;
  }

  // Contents are lost; the new area is filled.
  void Resize(int width, int height, Pixel fill = 0) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    size_t n = Size();
    if (Allocate(n, fill == 0)) return;
    std::fill_n(pixels_.get(), n, fill);
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  Pixel* Row(int y) { return pixels_.get() + static_cast<size_t>(y) * width_; }
  const Pixel* Row(int y) const { return pixels_.get() + static_cast<size_t>(y) * width_; }
  Pixel* Data() { return pixels_.get(); }
  const Pixel* Data() const { return pixels_.get(); }

  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  Pixel At(int x, int y) const { return Contains(x, y) ? Row(y)[x] : 0; }
  void Set(int x, int y, Pixel p) {
    if (Contains(x, y)) Row(y)[x] = p;
  }

  // A monochrome bitmap keeps its bits as black (0) and white (0xFFFFFF) pixels.
  bool monochrome = false;

 private:
  struct Free {
    void operator()(Pixel* p) const { std::free(p); }
  };

  size_t Size() const { return static_cast<size_t>(width_) * height_; }
  // Room for n pixels; true when they are known to be zero already. A larger buffer
  // comes zeroed from the allocator, which leaves the pages of a large one untouched
  // until they are drawn: a screen-sized surface nobody draws into costs nothing.
  bool Allocate(size_t n, bool zero) {
    if (n <= capacity_) return false;
    pixels_.reset();
    capacity_ = 0;
    Pixel* p = static_cast<Pixel*>(zero ? std::calloc(n, sizeof(Pixel)) : std::malloc(n * sizeof(Pixel)));
    if (!p) throw std::bad_alloc();
    pixels_.reset(p);
    capacity_ = n;
    return zero;
  }

  int width_ = 0;
  int height_ = 0;
  size_t capacity_ = 0;
  std::unique_ptr<Pixel[], Free> pixels_;
};

}  // namespace gfx
