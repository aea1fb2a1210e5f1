// Bitmaps: creation, device-dependent and device-independent bits.
#include <cstring>
#include <memory>

#include "gdi/Bitmap.h"
#include "gdi/DeviceContext.h"

using gdi::Bitmap;
using gdi::DeviceContext;
using gdi::HandleTable;

namespace {

HBITMAP Add(std::unique_ptr<Bitmap> b) { return gdi::HandleAs<HBITMAP>(HandleTable::Add(std::move(b))); }

// Device-dependent rows are top-down and padded to 16 bits.
size_t DdbStride(int width, int bitsPixel) { return (static_cast<size_t>(width) * bitsPixel + 15) / 16 * 2; }

// These depths hold their colours directly or as black and white; 4 and 8 bits would need a
// palette, which device-dependent bits do not carry.
bool DdbDepthSupported(int bitsPixel) {
  return bitsPixel == 1 || bitsPixel == 16 || bitsPixel == 24 || bitsPixel == 32;
}

void ReadDdbRow(const uint8_t* src, int bitsPixel, int width, gfx::Pixel* row) {
  for (int x = 0; x < width; ++x) {
    switch (bitsPixel) {
      // The highest bit is the leftmost pixel: x = 10 reads byte 1 with the mask 0x20.
      case 1: row[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 0xFFFFFF : 0; break;
      case 16: {
        unsigned v = src[2 * x] | (src[2 * x + 1] << 8);
        unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        // The top bits are repeated in the low ones so that the full range is reached: 31 becomes
        // 248 | 7 = 255, and 0 stays 0.
        row[x] = ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2);
        break;
      }
      // Bytes lie in the order blue, green, red.
      case 24: row[x] = (src[3 * x + 2] << 16) | (src[3 * x + 1] << 8) | src[3 * x]; break;
      default:
        row[x] = (src[4 * x + 2] << 16) | (src[4 * x + 1] << 8) | src[4 * x];
        break;
    }
  }
}

void WriteDdbRow(const gfx::Pixel* row, int bitsPixel, int width, uint8_t* dst, size_t stride) {
  // The one-bit case only sets bits, so the row must start at zero; this also clears the padding.
  std::memset(dst, 0, stride);
  for (int x = 0; x < width; ++x) {
    gfx::Pixel p = row[x];
    switch (bitsPixel) {
      case 1:
        // Only pure white sets a bit, and every other colour is written as black.
        if (p == 0xFFFFFF) dst[x >> 3] |= 0x80 >> (x & 7);
        break;
      case 16: {
        // Keeps the top five bits of each channel, so 255 becomes 31 and anything below 8 becomes
        // 0.
        unsigned v = ((p >> 19) & 31) << 10 | ((p >> 11) & 31) << 5 | ((p >> 3) & 31);
        dst[2 * x] = static_cast<uint8_t>(v);
        dst[2 * x + 1] = static_cast<uint8_t>(v >> 8);
        break;
      }
      case 24:
        dst[3 * x] = static_cast<uint8_t>(p);
        dst[3 * x + 1] = static_cast<uint8_t>(p >> 8);
        dst[3 * x + 2] = static_cast<uint8_t>(p >> 16);
        break;
      default:
        std::memcpy(dst + 4 * x, &p, 4);
        break;
    }
  }
}

// Colours written into a monochrome bitmap become the nearer of black and white.
void MakeBlackWhite(gfx::Surface& s, int top, int bottom) {
  for (int y = top; y < bottom; ++y) {
    gfx::Pixel* row = s.Row(y);
    for (int x = 0; x < s.Width(); ++x) {
      gfx::Pixel p = row[x];
      int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      // Compares squared distances to black and to white. In effect the channel sum decides: 383
      // or more gives white and 382 or less gives black, so pure red, with 255, turns black.
      int toBlack = r * r + g * g + b * b;
      int toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
      row[x] = toWhite <= toBlack ? 0xFFFFFF : 0;
    }
  }
}

// The colour table GetDIBits gives for palette formats: black and white, the 16 VGA
// colours, or a 6x6x6 colour cube with grays.
std::vector<RGBQUAD> DefaultPalette(int bitCount) {
  std::vector<RGBQUAD> pal;
  if (bitCount == 1) return {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  if (bitCount == 4) {
    static const BYTE vga[16][3] = {{0, 0, 0},     {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                    {0, 0, 128},   {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                    {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
                                    {0, 0, 255},   {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    // The table is written as red, green, blue, while RGBQUAD begins with blue.
    for (auto& c : vga) pal.push_back(RGBQUAD{c[2], c[1], c[0], 0});
    return pal;
  }
  // Six levels in steps of 51 run from 0 to 255 and give 216 colours.
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b)
        pal.push_back(RGBQUAD{static_cast<BYTE>(b * 51), static_cast<BYTE>(g * 51), static_cast<BYTE>(r * 51), 0});
  // Fills the remaining 40 entries with grays from 8 up to 8 + 39 * 6 = 242.
  for (int i = 0; pal.size() < 256; ++i) {
    BYTE v = static_cast<BYTE>(8 + i * 6);
    pal.push_back(RGBQUAD{v, v, v, 0});
  }
  return pal;
}

bool CompatibleIsMono(HDC hdc) {
  DeviceContext* dc = DeviceContext::From(hdc);
  return dc && dc->IsMemory() && dc->Monochrome();
}

}  // namespace

// Accepts 4 and 8 bits per pixel only without initial bits, since there is no palette to read them
// with. Rows of the given bits are taken as top-down and padded to 16 bits.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  // A zero size is not an error but gives a 1x1 monochrome bitmap, as in the Windows API.
  if (width == 0 || height == 0) return Add(std::make_unique<Bitmap>(1, 1, 1));
  if (planes != 1 || !gdi::BitmapSizeAllowed(width, height)) return nullptr;
  int bpp = static_cast<int>(bitsPerPixel);
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
  if (bits && !DdbDepthSupported(bpp)) return nullptr;
  auto b = std::make_unique<Bitmap>(width, height, bpp);
  if (bits) {
    size_t stride = DdbStride(width, bpp);
    const uint8_t* src = static_cast<const uint8_t*>(bits);
    for (int y = 0; y < height; ++y) ReadDdbRow(src + y * stride, bpp, width, b->Pixels().Row(y));
  }
  return Add(std::move(b));
}

HBITMAP CreateBitmapIndirect(const BITMAP* bm) {
  if (!bm) return nullptr;
  // The structure's bmWidthBytes is not used; the row length is worked out from width and depth.
  return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
  DeviceContext* dc = DeviceContext::From(hdc);
  // Checked before the size, so a bad device context fails even when a zero size is asked for.
  if (!dc) return nullptr;
  if (width == 0 || height == 0) return Add(std::make_unique<Bitmap>(1, 1, 1));
  if (!gdi::BitmapSizeAllowed(width, height)) return nullptr;
  // A memory device context still holding its default bitmap makes monochrome ones.
  return Add(std::make_unique<Bitmap>(width, height, CompatibleIsMono(hdc) ? 1 : 32));
}

HBITMAP CreateDiscardableBitmap(HDC hdc, int width, int height) {
  return CreateCompatibleBitmap(hdc, width, height);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
  // Cleared first, so the caller holds null after a failure.
  if (bits) *bits = nullptr;
  gdi::DibFormat f;
  if (!gdi::ParseDibFormat(info, SIZE_MAX, usage, f)) return nullptr;
  auto b = std::make_unique<Bitmap>(f);
  // Taken before the bitmap moves into the handle table. The buffer belongs to the bitmap, so the
  // caller must not free it or use it after the bitmap is gone.
  if (bits) *bits = b->DibBits();
  return Add(std::move(b));
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage) {
  if (!header) return nullptr;
  LONG w = header->biWidth;
  LONG h = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  if (!gdi::BitmapSizeAllowed(w, h)) return nullptr;
  // A null device context is allowed and gives a 32-bit bitmap, but an invalid one fails.
  if (hdc && !DeviceContext::From(hdc)) return nullptr;
  // Compatible with the device context: monochrome for a memory one still holding its
  // default bitmap, whatever the bits are.
  bool mono = CompatibleIsMono(hdc);
  auto b = std::make_unique<Bitmap>(w, h, mono ? 1 : 32);
  HBITMAP handle = Add(std::move(b));
  // Without CBM_INIT, or without bits or their description, the bitmap keeps its zeroed pixels.
  if ((init & CBM_INIT) && bits && info) {
    if (SetDIBits(hdc, handle, 0, static_cast<UINT>(h), bits, info, usage) == 0) {
      // The handle is already in the table, so a failed fill must delete it.
      DeleteObject(handle);
      return nullptr;
    }
  }
  return handle;
}

// Decodes the given scans into a temporary surface of the DIB's size, then copies the part that
// overlaps the bitmap. It does not scale.
int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
  Bitmap* b = HandleTable::Find<Bitmap>(bitmap);
  gdi::DibFormat f;
  if (!b || !bits || !gdi::ParseDibFormat(info, SIZE_MAX, usage, f)) return 0;
  // Must precede the subtraction below, which would wrap around for a start beyond the height.
  // With height 10 and start 8, a request for 5 lines is cut to 2.
  if (start >= static_cast<UINT>(f.height)) return 0;
  if (lines > static_cast<UINT>(f.height) - start) lines = static_cast<UINT>(f.height) - start;
  // Picks up what the program wrote straight into a DIB section; otherwise Changed would overwrite
  // those pixels with old ones wherever a row is only partly replaced.
  b->Refresh();
  gfx::Surface& s = b->Pixels();
  // The DIB's rows map onto the bitmap's rows from the bottom (bottom-up) or top.
  gfx::Surface rows(f.width, f.height);
  gdi::DecodeDibRows(f, static_cast<const uint8_t*>(bits), static_cast<int>(start), static_cast<int>(lines), rows);
  // Starts as an empty range, so nothing is written back if no row lands in the bitmap.
  int top = s.Height(), bottom = 0;
  for (UINT i = 0; i < lines; ++i) {
    int y = f.RowOfScan(static_cast<int>(start + i));
    // For a bottom-up DIB of height 10 and a bitmap of height 8, row 9 goes to row 7, and row 0
    // gives -2 and is skipped.
    int dy = f.topDown ? y : y - (f.height - s.Height());
    if (dy < 0 || dy >= s.Height()) continue;
    int w = f.width < s.Width() ? f.width : s.Width();
    std::memcpy(s.Row(dy), rows.Row(y), w * sizeof(gfx::Pixel));
    if (dy < top) top = dy;
    if (dy + 1 > bottom) bottom = dy + 1;
  }
  if (top < bottom) {
    // Must come before Changed, so that a DIB section's bits receive the final black and white
    // pixels.
    if (s.monochrome) MakeBlackWhite(s, top, bottom);
    b->Changed(RECT{0, top, s.Width(), bottom});
  }
  // Counts the scans taken from the DIB, including any that fell outside the bitmap.
  return static_cast<int>(lines);
}

// Works in three ways: a zero biBitCount asks for the bitmap's own format, null bits ask for the
// header and colour table of a requested format, and otherwise the scans are copied as well.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage) {
  Bitmap* b = HandleTable::Find<Bitmap>(bitmap);
  if (!b || !info || !DeviceContext::From(hdc) || usage != DIB_RGB_COLORS) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  if (h.biBitCount == 0) {
    // Describe the bitmap itself.
    int bpp = b->Monochrome() ? 1 : 32;
    gdi::DibFormat f = gdi::MakeDibFormat(b->Width(), b->Height(), bpp, false);
    // A DIB section reports its own layout instead of the general one.
    if (b->IsDibSection()) f = *b->Dib();
    WriteDibInfo(f, info, false);
    h.biCompression = BI_RGB;
    return b->Height();
  }
  int bitCount = h.biBitCount;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
    return 0;
  if (h.biCompression != BI_RGB && !(h.biCompression == BI_BITFIELDS && (bitCount == 16 || bitCount == 32)))
    return 0;
  bool topDown = h.biHeight < 0;
  LONG height = topDown ? -h.biHeight : h.biHeight;
  if (h.biWidth <= 0 || height <= 0) return 0;
  gdi::DibFormat f = gdi::MakeDibFormat(h.biWidth, height, bitCount, topDown);
  if (bitCount == 4 || bitCount == 8) f.palette = DefaultPalette(bitCount);
  // The caller's channel masks are read from info and used for the encoding.
  if (h.biCompression == BI_BITFIELDS) {
    gdi::DibFormat given;
    if (!gdi::ParseDibFormat(info, SIZE_MAX, usage, given)) return 0;
    f.compression = BI_BITFIELDS;
    for (int i = 0; i < 3; ++i) f.masks[i] = given.masks[i];
  }
  // Filled in before the test for null bits, so that a caller can ask for the size first and
  // allocate afterwards.
  h.biSizeImage = static_cast<DWORD>(f.ImageSize());
  // The caller must leave room for the whole table: 256 entries, or 1024 bytes, for 8 bits per
  // pixel.
  if (bitCount <= 8) std::memcpy(info->bmiColors, f.palette.data(), f.palette.size() * sizeof(RGBQUAD));
  if (!bits) return b->Height();
  if (start >= static_cast<UINT>(f.height)) return 0;
  if (lines > static_cast<UINT>(f.height) - start) lines = static_cast<UINT>(f.height) - start;
  b->Refresh();
  const gfx::Surface& s = b->Pixels();
  // Rows of the requested height line up with the bitmap's bottom (bottom-up) or top.
  gfx::Surface rows(f.width, f.height);
  for (int y = 0; y < f.height; ++y) {
    // The same alignment as in SetDIBits, in the other direction: a request for 10 bottom-up rows
    // from a bitmap of height 8 puts bitmap row 0 in row 2.
    int sy = topDown ? y : y - (f.height - s.Height());
    if (sy < 0 || sy >= s.Height()) continue;
    int w = f.width < s.Width() ? f.width : s.Width();
    std::memcpy(rows.Row(y), s.Row(sy), w * sizeof(gfx::Pixel));
  }
  gdi::EncodeDibRows(rows, f, static_cast<uint8_t*>(bits), static_cast<int>(start), static_cast<int>(lines));
  return static_cast<int>(lines);
}

LONG GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits) {
  Bitmap* b = HandleTable::Find<Bitmap>(bitmap);
  if (!b || size < 0) return 0;
  // Depths without a direct layout, such as 4 and 8, are handed out as the 32-bit pixels in which
  // they are kept.
  int bpp = DdbDepthSupported(b->BitsPixel()) ? b->BitsPixel() : 32;
  size_t stride = DdbStride(b->Width(), bpp);
  size_t total = stride * b->Height();
  // With no buffer the call only reports how many bytes are needed.
  if (!bits) return static_cast<LONG>(total);
  b->Refresh();
  // Copies whole rows only: a size of 10 with a stride of 4 gives 2 rows and the result 8.
  size_t rows = static_cast<size_t>(size) / stride;
  if (rows > static_cast<size_t>(b->Height())) rows = b->Height();
  std::vector<uint8_t> row(stride);
  uint8_t* out = static_cast<uint8_t*>(bits);
  for (size_t y = 0; y < rows; ++y)
    WriteDdbRow(b->Pixels().Row(static_cast<int>(y)), bpp, b->Width(), out + y * stride, stride);
  return static_cast<LONG>(rows * stride);
}

// The reverse of GetBitmapBits with the same row layout. A remainder shorter than a row is
// ignored, and the result counts only the bytes used.
LONG SetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits) {
  Bitmap* b = HandleTable::Find<Bitmap>(bitmap);
  if (!b || !bits) return 0;
  int bpp = DdbDepthSupported(b->BitsPixel()) ? b->BitsPixel() : 32;
  size_t stride = DdbStride(b->Width(), bpp);
  size_t rows = size / stride;
  if (rows > static_cast<size_t>(b->Height())) rows = b->Height();
  b->Refresh();
  const uint8_t* src = static_cast<const uint8_t*>(bits);
  for (size_t y = 0; y < rows; ++y) ReadDdbRow(src + y * stride, bpp, b->Width(), b->Pixels().Row(static_cast<int>(y)));
  if (b->Monochrome()) MakeBlackWhite(b->Pixels(), 0, static_cast<int>(rows));
  // Writes just the replaced rows back to a DIB section; the rows below keep their bits.
  b->Changed(RECT{0, 0, b->Width(), static_cast<LONG>(rows)});
  return static_cast<LONG>(rows * stride);
}

// The dimension is a pair of numbers stored for the program, and has no effect on the pixel size.
BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size) {
  Bitmap* b = HandleTable::Find<Bitmap>(bitmap);
  if (!b || !size) return FALSE;
  *size = b->dimension;
  return TRUE;
}

BOOL SetBitmapDimensionEx(HBITMAP bitmap, int width, int height, LPSIZE old) {
  Bitmap* b = HandleTable::Find<Bitmap>(bitmap);
  if (!b) return FALSE;
  // The old value must be handed out before it is replaced.
  if (old) *old = b->dimension;
  b->dimension = SIZE{width, height};
  return TRUE;
}
