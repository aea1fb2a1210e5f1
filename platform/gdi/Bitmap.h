// A bitmap object: a 32-bit surface (black and white pixels for a monochrome one),
// and for a DIB section also the bits the program reads and writes directly.
#pragma once

#include <memory>

#include "gdi/Dib.h"
#include "gdi/HandleTable.h"
#include "seam/Surface.h"

namespace gdi {

class Bitmap : public GdiObject {
 public:
  // bitsPixel 1 makes a monochrome bitmap; any other depth is kept as 32-bit pixels and
  // reported as given.
  Bitmap(int width, int height, int bitsPixel);
  // A DIB section in `format` (its bits start zeroed).
  explicit Bitmap(const DibFormat& format);

  static bool Is(const GdiObject& o) { return o.Kind() == ObjectKind::Bitmap; }
  ObjectKind Kind() const override { return ObjectKind::Bitmap; }

  int Width() const { return surface_.Width(); }
  int Height() const { return surface_.Height(); }
  int BitsPixel() const { return bitsPixel_; }
  bool Monochrome() const { return surface_.monochrome; }

  gfx::Surface& Pixels() { return surface_; }
  // Brings a DIB section's bits into the pixels: the program may have written them.
  void Refresh();
  // Writes a changed rectangle back into a DIB section's bits.
  void Changed(const RECT& rect);

  bool IsDibSection() const { return dibBits_ != nullptr; }
  const DibFormat* Dib() const { return dib_.get(); }
  void* DibBits() { return dibBits_.get(); }

  void Describe(BITMAP& bm) const;

  SIZE dimension{0, 0};

 private:
  gfx::Surface surface_;
  int bitsPixel_;
  std::unique_ptr<DibFormat> dib_;
  std::unique_ptr<uint8_t[]> dibBits_;
};

// A new device-dependent bitmap holding a copy of `pixels`.
HBITMAP NewBitmap(const gfx::Surface& pixels);

}  // namespace gdi
