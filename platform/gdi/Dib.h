// Device-independent bitmaps: the layouts BITMAPINFO describes, and their rows to and
// from 32-bit surfaces. Everything read is bounds-checked against the bytes given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/wintypes.h"
#include "seam/Surface.h"
#include "gdi/wingdi.h"

namespace gdi {

// Larger bitmaps are refused, so that a corrupt header cannot ask for gigabytes.
constexpr int kMaxBitmapSide = 32767;
constexpr int64_t kMaxBitmapPixels = int64_t{1} << 26;
bool BitmapSizeAllowed(int64_t width, int64_t height);

struct DibFormat {
  int width = 0;
  int height = 0;  // rows, positive
  bool topDown = false;
  int bitCount = 0;  // 1, 4, 8, 16, 24 or 32
  DWORD compression = BI_RGB;
  DWORD masks[3] = {0, 0, 0};  // red, green, blue for 16 and 32 bits
  std::vector<RGBQUAD> palette;
  size_t infoSize = 0;  // header, masks and colour table

  size_t Stride() const { return (static_cast<size_t>(width) * bitCount + 31) / 32 * 4; }
  size_t ImageSize() const { return Stride() * static_cast<size_t>(height); }
  // Surface row of a scan line (scan 0 is the first row in memory).
  int RowOfScan(int scan) const { return topDown ? scan : height - 1 - scan; }
  bool BlackAndWhite() const;
};

// Reads a BITMAPINFO or a BITMAPCOREINFO; `available` bounds the bytes read. Only
// DIB_RGB_COLORS colour tables and the BI_RGB and BI_BITFIELDS layouts are accepted.
bool ParseDibFormat(const void* info, size_t available, UINT usage, DibFormat& out);
// A header for 32-bit rows (or 1-bit ones) of the given size.
DibFormat MakeDibFormat(int width, int height, int bitCount, bool topDown);
void WriteDibInfo(const DibFormat& f, BITMAPINFO* info, bool withColors);

// Rows are in scan order, `scans` of them starting at `firstScan`.
void DecodeDibRows(const DibFormat& f, const uint8_t* bits, int firstScan, int scans,
                   gfx::Surface& dst);
void EncodeDibRows(const gfx::Surface& src, const DibFormat& f, uint8_t* bits, int firstScan,
                   int scans);

// A packed DIB (header, colour table, bits), as in RT_BITMAP resources.
bool DecodePackedDib(const void* data, size_t size, gfx::Surface& out, DibFormat* format);
// A .bmp file: BITMAPFILEHEADER, then the packed DIB.
bool DecodeBmpFile(const void* data, size_t size, gfx::Surface& out, DibFormat* format);

}  // namespace gdi
