/*
 * Keeps a bitmap's pixels in a 32-bit surface and, for a DIB section, a second copy in the DIB's
 * own layout. Neither copy follows the other by itself: Refresh must run before the surface is
 * used, and Changed after it is drawn on. Bitmaps without a DIB skip both steps.
 */
#include "gdi/Bitmap.h"

#include <cstring>

namespace gdi {

Bitmap::Bitmap(int width, int height, int bitsPixel) : bitsPixel_(bitsPixel) {
  surface_.Resize(width, height, 0);
  surface_.monochrome = bitsPixel == 1;
}

Bitmap::Bitmap(const DibFormat& format)
    : bitsPixel_(format.bitCount), dib_(std::make_unique<DibFormat>(format)) {
  surface_.Resize(format.width, format.height, 0);
  surface_.monochrome = format.BlackAndWhite();
  size_t size = format.ImageSize();
  dibBits_ = std::make_unique<uint8_t[]>(size);
  std::memset(dibBits_.get(), 0, size);
  DecodeDibRows(*dib_, dibBits_.get(), 0, dib_->height, surface_);
}

void Bitmap::Refresh() {
  if (dib_) DecodeDibRows(*dib_, dibBits_.get(), 0, dib_->height, surface_);
}

void Bitmap::Changed(const RECT& rect) {
  // Only the top and bottom count, because whole rows are encoded.
  if (!dib_ || rect.bottom <= rect.top) return;
  int top = rect.top < 0 ? 0 : rect.top;
  int bottom = rect.bottom > dib_->height ? dib_->height : rect.bottom;
  for (int y = top; y < bottom; ++y) {
    // Bottom-up scans count from the last row: with height 10, row 0 is scan 9.
    int scan = dib_->topDown ? y : dib_->height - 1 - y;
    EncodeDibRows(surface_, *dib_, dibBits_.get() + static_cast<size_t>(scan) * dib_->Stride(), scan, 1);
  }
}

void Bitmap::Describe(BITMAP& bm) const {
  bm.bmType = 0;
  bm.bmWidth = Width();
  bm.bmHeight = Height();
  bm.bmPlanes = 1;
  bm.bmBitsPixel = static_cast<WORD>(bitsPixel_);
  if (dib_) {
    bm.bmWidthBytes = static_cast<LONG>(dib_->Stride());
    bm.bmBits = dibBits_.get();
  } else {
    // Device-dependent rows are padded to 16 bits.
    bm.bmWidthBytes = (Width() * bitsPixel_ + 15) / 16 * 2;
    bm.bmBits = nullptr;
  }
}

HBITMAP NewBitmap(const gfx::Surface& pixels) {
  // A monochrome source stays monochrome.
  auto bmp = std::make_unique<Bitmap>(pixels.Width(), pixels.Height(), pixels.monochrome ? 1 : 32);
  gfx::Surface& dst = bmp->Pixels();
  for (int y = 0; y < pixels.Height(); ++y)
    std::memcpy(dst.Row(y), pixels.Row(y), sizeof(gfx::Pixel) * pixels.Width());
  return HandleAs<HBITMAP>(HandleTable::Add(std::move(bmp)));
}

}  // namespace gdi
