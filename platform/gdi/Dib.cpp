/*
 * Converts between device-independent bitmaps and surfaces of 0xRRGGBB pixels. ParseDibFormat
 * checks a header and turns it into a DibFormat, which then drives the row converters:
 * DecodeDibRows reads packed rows into a surface and EncodeDibRows writes them back.
 * DecodePackedDib and DecodeBmpFile join the steps for whole images and test the buffer size
 * before any row is read. The row converters get no buffer length, so other callers must ensure
 * that the bits cover scans times the stride.
 */
#include "gdi/Dib.h"

#include <cstring>

namespace gdi {

// Taking 64-bit values lets callers pass header fields before narrowing them, and the side limits
// are tested before the product is formed.
bool BitmapSizeAllowed(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
         width * height <= kMaxBitmapPixels;
}

// Order matters: entry 0 must be black and entry 1 white. The reverse palette is two-coloured too,
// but answers false.
bool DibFormat::BlackAndWhite() const {
  if (bitCount != 1 || palette.size() < 2) return false;
  auto is = [](const RGBQUAD& q, BYTE v) {
    return q.rgbRed == v && q.rgbGreen == v && q.rgbBlue == v;
  };
  return is(palette[0], 0) && is(palette[1], 255);
}

namespace {

// Assembled byte by byte, so the address needs no alignment and the data is read as little-endian
// on any host. The top byte is widened first because shifting an int by 24 could reach its sign
// bit.
DWORD ReadDword(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (DWORD{p[3]} << 24); }
WORD ReadWord(const uint8_t* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

struct Channel {
  int shift = 0;
  int bits = 0;
};

// Splits a mask into its position and length: 0x03E0 has five zeros below five ones, so shift is 5
// and bits is 5. Only the lowest run of ones is counted.
Channel ChannelOf(DWORD mask) {
  Channel c;
  // Without this exit the loop below would never meet a set bit and never end.
  if (!mask) return c;
  while (!(mask & 1)) {
    mask >>= 1;
    ++c.shift;
  }
  while (mask & 1) {
    mask >>= 1;
    ++c.bits;
  }
  return c;
}

BYTE Expand(DWORD value, const Channel& c) {
  if (c.bits == 0) return 0;
  DWORD v = (value >> c.shift) & ((1u << c.bits) - 1);
  // Channels wider than a byte keep their top eight bits.
  if (c.bits >= 8) return static_cast<BYTE>(v >> (c.bits - 8));
  // Replicate the high bits so that full intensity stays 255.
  DWORD out = 0;
  int have = 0;
  while (have < 8) {
    out = (out << c.bits) | v;
    have += c.bits;
  }
  // For the five-bit value 16, two rounds give the ten bits 1000010000, and dropping the lowest
  // two leaves 132. The value 31 gives 255.
  return static_cast<BYTE>(out >> (have - 8));
}

gfx::Pixel FromQuad(const RGBQUAD& q) { return (q.rgbRed << 16) | (q.rgbGreen << 8) | q.rgbBlue; }

// The palette entry nearest to a pixel, for encoding into palette formats.
int NearestIndex(const std::vector<RGBQUAD>& pal, gfx::Pixel p) {
  int best = 0;
  // Above any possible distance, which is at most 3 * 255 * 255 = 195075, so the first entry is
  // always taken.
  int bestDist = 1 << 30;
  int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  for (size_t i = 0; i < pal.size(); ++i) {
    int dr = r - pal[i].rgbRed, dg = g - pal[i].rgbGreen, db = b - pal[i].rgbBlue;
    int d = dr * dr + dg * dg + db * db;
    // Strictly less, so among equally near entries the lowest index wins.
    if (d < bestDist) {
      bestDist = d;
      best = static_cast<int>(i);
      if (d == 0) break;
    }
  }
  return best;
}

}  // namespace

// On failure out is left unchanged, since the result is built in a local and moved at the end.
// Only palettes of RGB colours are accepted, not indices into a logical palette.
bool ParseDibFormat(const void* info, size_t available, UINT usage, DibFormat& out) {
  if (!info || available < 12 || usage != DIB_RGB_COLORS) return false;
  const uint8_t* p = static_cast<const uint8_t*>(info);
  DWORD headerSize = ReadDword(p);
  DibFormat f;
  int64_t width, height;
  bool core = headerSize == sizeof(BITMAPCOREHEADER);
  if (core) {
    // The core header has unsigned 16-bit sizes, so its images are never top-down, and its
    // compression stays at the default.
    width = ReadWord(p + 4);
    height = ReadWord(p + 6);
    f.bitCount = ReadWord(p + 10);
  } else {
    if (headerSize < sizeof(BITMAPINFOHEADER) || headerSize > 4096 || available < headerSize)
      return false;
    // The cast restores the sign, so that a negative height is seen below and a negative width
    // fails the size check.
    width = static_cast<LONG>(ReadDword(p + 4));
    height = static_cast<LONG>(ReadDword(p + 8));
    f.bitCount = ReadWord(p + 14);
    f.compression = ReadDword(p + 16);
  }
  if (height < 0) {
    f.topDown = true;
    // Done in 64 bits, where even the smallest 32-bit height can be negated.
    height = -height;
  }
  if (!BitmapSizeAllowed(width, height)) return false;
  f.width = static_cast<int>(width);
  f.height = static_cast<int>(height);
  switch (f.bitCount) {
    case 1: case 4: case 8: case 24:
      // Run-length compressed images end here; the row decoder handles only plain rows.
      if (f.compression != BI_RGB) return false;
      break;
    case 16: case 32:
      if (f.compression != BI_RGB && f.compression != BI_BITFIELDS) return false;
      break;
    default:
      return false;
  }
  size_t pos = headerSize;
  if (f.compression == BI_BITFIELDS) {
    // After a plain BITMAPINFOHEADER the three masks are separate data, so they also push the
    // start of the bits back by 12 bytes.
    if (headerSize == sizeof(BITMAPINFOHEADER)) {
      if (available < pos + 12) return false;
      for (int i = 0; i < 3; ++i) f.masks[i] = ReadDword(p + pos + 4 * i);
      pos += 12;
    } else {
      for (int i = 0; i < 3; ++i) f.masks[i] = ReadDword(p + 40 + 4 * i);
    }
    if (!f.masks[0] && !f.masks[1] && !f.masks[2]) return false;
  } else if (f.bitCount == 16) {
    // Without explicit masks, 16-bit pixels hold five bits per channel with the top bit unused.
    f.masks[0] = 0x7C00;
    f.masks[1] = 0x03E0;
    f.masks[2] = 0x001F;
  } else if (f.bitCount == 32) {
    f.masks[0] = 0xFF0000;
    f.masks[1] = 0x00FF00;
    f.masks[2] = 0x0000FF;
  }
  if (f.bitCount <= 8) {
    size_t entries = size_t{1} << f.bitCount;
    if (!core) {
      DWORD used = ReadDword(p + 32);
      // Zero means a full table, and a larger count is cut to it. An 8-bit image that states 16
      // colours has 16 * 4 = 64 bytes of table, after which the bits begin.
      if (used != 0 && used < entries) entries = used;
    }
    size_t entrySize = core ? 3 : 4;
    if (available < pos + entries * entrySize) return false;
    // Sized for every index the bit count can express, whatever the table holds, because the
    // decoder indexes it with raw pixel values. Entries not supplied are black.
    f.palette.resize(size_t{1} << f.bitCount, RGBQUAD{0, 0, 0, 0});
    for (size_t i = 0; i < entries; ++i) {
      const uint8_t* e = p + pos + i * entrySize;
      f.palette[i] = RGBQUAD{e[0], e[1], e[2], 0};
    }
    pos += entries * entrySize;
  }
  f.infoSize = pos;
  out = std::move(f);
  return true;
}

DibFormat MakeDibFormat(int width, int height, int bitCount, bool topDown) {
  DibFormat f;
  f.width = width;
  f.height = height;
  f.topDown = topDown;
  f.bitCount = bitCount;
  if (bitCount == 1) f.palette = {RGBQUAD{0, 0, 0, 0}, RGBQUAD{255, 255, 255, 0}};
  if (bitCount == 16) {
    f.masks[0] = 0x7C00;
    f.masks[1] = 0x03E0;
    f.masks[2] = 0x001F;
  }
  if (bitCount == 32) {
    f.masks[0] = 0xFF0000;
    f.masks[1] = 0x00FF00;
    f.masks[2] = 0x0000FF;
  }
  // For one bit per pixel this is 40 + 2 * 4 = 48 bytes.
  f.infoSize = sizeof(BITMAPINFOHEADER) + f.palette.size() * sizeof(RGBQUAD);
  return f;
}

// With withColors set, info needs room behind the header for the three masks or the whole palette,
// up to 256 * 4 = 1024 bytes. The single colour entry declared in BITMAPINFO is not enough.
void WriteDibInfo(const DibFormat& f, BITMAPINFO* info, bool withColors) {
  BITMAPINFOHEADER& h = info->bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = f.width;
  h.biHeight = f.topDown ? -f.height : f.height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(f.bitCount);
  h.biCompression = f.compression;
  h.biSizeImage = static_cast<DWORD>(f.ImageSize());
  // About 96 pixels per inch, in line with what GetDeviceCaps reports: 96 / 0.0254 is 3779.5.
  h.biXPelsPerMeter = 3780;
  h.biYPelsPerMeter = 3780;
  h.biClrUsed = 0;
  h.biClrImportant = 0;
  if (!withColors) return;
  if (f.compression == BI_BITFIELDS) {
    std::memcpy(info->bmiColors, f.masks, sizeof(f.masks));
  } else if (!f.palette.empty()) {
    std::memcpy(info->bmiColors, f.palette.data(), f.palette.size() * sizeof(RGBQUAD));
  }
}

void DecodeDibRows(const DibFormat& f, const uint8_t* bits, int firstScan, int scans,
                   gfx::Surface& dst) {
  size_t stride = f.Stride();
  Channel ch[3] = {ChannelOf(f.masks[0]), ChannelOf(f.masks[1]), ChannelOf(f.masks[2])};
  std::vector<gfx::Pixel> pal(f.palette.size());
  for (size_t i = 0; i < pal.size(); ++i) pal[i] = FromQuad(f.palette[i]);
  for (int s = 0; s < scans; ++s) {
    int scan = firstScan + s;
    // Scans outside the image are skipped but still take up their place in bits, which starts at
    // firstScan and not at scan 0.
    if (scan < 0 || scan >= f.height) continue;
    int y = f.RowOfScan(scan);
    if (y < 0 || y >= dst.Height()) continue;
    const uint8_t* src = bits + static_cast<size_t>(s) * stride;
    gfx::Pixel* row = dst.Row(y);
    // Only the common width is converted; surface pixels to the right of it keep their value.
    int w = f.width < dst.Width() ? f.width : dst.Width();
    switch (f.bitCount) {
      case 1:
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 and shifts by 7 - 2 = 5.
        for (int x = 0; x < w; ++x) row[x] = pal[(src[x >> 3] >> (7 - (x & 7))) & 1];
        break;
      case 4:
        // Even pixels lie in the high half of the byte.
        for (int x = 0; x < w; ++x) row[x] = pal[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF];
        break;
      case 8:
        for (int x = 0; x < w; ++x) row[x] = pal[src[x]];
        break;
      case 16:
        for (int x = 0; x < w; ++x) {
          DWORD v = ReadWord(src + 2 * x);
          row[x] = (Expand(v, ch[0]) << 16) | (Expand(v, ch[1]) << 8) | Expand(v, ch[2]);
        }
        break;
      case 24:
        // Bytes are stored blue, green, red.
        for (int x = 0; x < w; ++x)
          row[x] = (src[3 * x + 2] << 16) | (src[3 * x + 1] << 8) | src[3 * x];
        break;
      case 32:
        if (f.compression == BI_RGB) {
          // The fourth byte is not colour and is cleared, keeping pixels in the 0xRRGGBB form.
          for (int x = 0; x < w; ++x) row[x] = ReadDword(src + 4 * x) & 0xFFFFFF;
        } else {
          for (int x = 0; x < w; ++x) {
            DWORD v = ReadDword(src + 4 * x);
            row[x] = (Expand(v, ch[0]) << 16) | (Expand(v, ch[1]) << 8) | Expand(v, ch[2]);
          }
        }
        break;
    }
  }
}

void EncodeDibRows(const gfx::Surface& src, const DibFormat& f, uint8_t* bits, int firstScan,
                   int scans) {
  size_t stride = f.Stride();
  Channel ch[3] = {ChannelOf(f.masks[0]), ChannelOf(f.masks[1]), ChannelOf(f.masks[2])};
  // Reverse of Expand for channels of up to eight bits: the low bits are cut off. Red 200 under
  // mask 0x7C00 becomes 200 >> 3 = 25, stored as 25 << 10 = 0x6400.
  auto pack = [&](gfx::Pixel p) {
    DWORD v = 0;
    BYTE c[3] = {static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p)};
    for (int i = 0; i < 3; ++i)
      if (ch[i].bits) v |= (DWORD{c[i]} >> (8 - (ch[i].bits > 8 ? 8 : ch[i].bits))) << ch[i].shift;
    return v;
  };
  for (int s = 0; s < scans; ++s) {
    int scan = firstScan + s;
    if (scan < 0 || scan >= f.height) continue;
    int y = f.RowOfScan(scan);
    uint8_t* dst = bits + static_cast<size_t>(s) * stride;
    // Clearing comes first because the 1-bit and 4-bit cases only OR bits in. It also zeroes the
    // padding and leaves a defined row when the surface has none to match.
    std::memset(dst, 0, stride);
    if (y < 0 || y >= src.Height()) continue;
    const gfx::Pixel* row = src.Row(y);
    int w = f.width < src.Width() ? f.width : src.Width();
    switch (f.bitCount) {
      case 1:
        for (int x = 0; x < w; ++x)
          if (NearestIndex(f.palette, row[x])) dst[x >> 3] |= 0x80 >> (x & 7);
        break;
      case 4:
        for (int x = 0; x < w; ++x)
          dst[x >> 1] |= NearestIndex(f.palette, row[x]) << ((x & 1) ? 0 : 4);
        break;
      case 8:
        for (int x = 0; x < w; ++x) dst[x] = static_cast<uint8_t>(NearestIndex(f.palette, row[x]));
        break;
      case 16:
        for (int x = 0; x < w; ++x) {
          DWORD v = pack(row[x]);
          dst[2 * x] = static_cast<uint8_t>(v);
          dst[2 * x + 1] = static_cast<uint8_t>(v >> 8);
        }
        break;
      case 24:
        for (int x = 0; x < w; ++x) {
          dst[3 * x] = static_cast<uint8_t>(row[x]);
          dst[3 * x + 1] = static_cast<uint8_t>(row[x] >> 8);
          dst[3 * x + 2] = static_cast<uint8_t>(row[x] >> 16);
        }
        break;
      case 32:
        for (int x = 0; x < w; ++x) {
          DWORD v = f.compression == BI_RGB ? row[x] : pack(row[x]);
          std::memcpy(dst + 4 * x, &v, 4);
        }
        break;
    }
  }
}

bool DecodePackedDib(const void* data, size_t size, gfx::Surface& out, DibFormat* format) {
  DibFormat f;
  if (!ParseDibFormat(data, size, DIB_RGB_COLORS, f)) return false;
  // Comparing by subtraction, after the first test, avoids a sum that could wrap around.
  if (size < f.infoSize || size - f.infoSize < f.ImageSize()) return false;
  gfx::Surface s(f.width, f.height);
  DecodeDibRows(f, static_cast<const uint8_t*>(data) + f.infoSize, 0, f.height, s);
  s.monochrome = f.BlackAndWhite();
  out = std::move(s);
  // Moved only now, since the decoding and the monochrome test above still need the format.
  if (format) *format = std::move(f);
  return true;
}

bool DecodeBmpFile(const void* data, size_t size, gfx::Surface& out, DibFormat* format) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  // The 12 bytes beyond the file header are the least ParseDibFormat accepts.
  if (!p || size < sizeof(BITMAPFILEHEADER) + 12 || p[0] != 'B' || p[1] != 'M') return false;
  DWORD offBits = ReadDword(p + 10);
  const uint8_t* dib = p + sizeof(BITMAPFILEHEADER);
  size_t dibSize = size - sizeof(BITMAPFILEHEADER);
  DibFormat f;
  if (!ParseDibFormat(dib, dibSize, DIB_RGB_COLORS, f)) return false;
  // The bits lie where the file header says, which may be past a gap.
  size_t bitsAt = offBits >= sizeof(BITMAPFILEHEADER) + f.infoSize ? offBits
                                                                    : sizeof(BITMAPFILEHEADER) + f.infoSize;
  // The first test keeps the subtraction from wrapping when the header points beyond the end of
  // the data.
  if (bitsAt > size || size - bitsAt < f.ImageSize()) return false;
  gfx::Surface s(f.width, f.height);
  DecodeDibRows(f, p + bitsAt, 0, f.height, s);
  s.monochrome = f.BlackAndWhite();
  out = std::move(s);
  if (format) *format = std::move(f);
  return true;
}

}  // namespace gdi
