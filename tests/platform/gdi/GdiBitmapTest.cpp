// Bitmaps: device-dependent bits, device-independent bits in each depth, DIB sections,
// .bmp files and bitmap resources, and refusing malformed data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/Module.h"
#include "win32.h"

namespace {

// A packed DIB: header, colour table, rows (bottom-up when height > 0). `value` gives a
// palette index for palette depths, else 0xRRGGBB.
std::vector<uint8_t> MakeDib(int width, int height, int bpp, const std::vector<RGBQUAD>& palette,
                             const std::function<uint32_t(int, int)>& value, DWORD compression = BI_RGB,
                             const std::vector<DWORD>& masks = {}) {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof(h);
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = static_cast<WORD>(bpp);
  h.biCompression = compression;
  // The count says how long the colour table is. It is zero for depths without a palette, and
  // BmpFile reads it back to find where the rows begin.
  h.biClrUsed = static_cast<DWORD>(palette.size());
  std::vector<uint8_t> out(sizeof(h));
  std::memcpy(out.data(), &h, sizeof(h));
  // The channel masks go between the header and the colour table, which is where BI_BITFIELDS
  // expects them after a 40-byte header.
  for (DWORD m : masks) out.insert(out.end(), reinterpret_cast<uint8_t*>(&m), reinterpret_cast<uint8_t*>(&m) + 4);
  for (const RGBQUAD& q : palette) out.insert(out.end(), reinterpret_cast<const uint8_t*>(&q), reinterpret_cast<const uint8_t*>(&q) + 4);
  int rows = height < 0 ? -height : height;
  // Rows are padded to whole 32-bit units. Three pixels at 24 bits are 72 bits, so (72 + 31) / 32
  // * 4 gives 12 bytes; two pixels at 1 bit still take 4.
  size_t stride = (static_cast<size_t>(width) * bpp + 31) / 32 * 4;
  for (int scan = 0; scan < rows; ++scan) {
    // `y` counts picture rows from the top whatever the storage order. With two rows and a
    // positive height, scan 0 writes y = 1. That lets the caller use one `value` function and one
    // table of expected pixels for both signs.
    int y = height < 0 ? scan : rows - 1 - scan;
    std::vector<uint8_t> row(stride, 0);
    for (int x = 0; x < width; ++x) {
      uint32_t v = value(x, y);
      switch (bpp) {
        case 1: if (v) row[x / 8] |= 0x80 >> (x % 8); break;
        // The even pixel takes the high half of the byte, so indices 1 and 2 side by side make
        // 0x12. `v` has to stay below 16 or it would run into its neighbour.
        case 4: row[x / 2] |= v << ((x % 2) ? 0 : 4); break;
        case 8: row[x] = static_cast<uint8_t>(v); break;
        case 16: row[2 * x] = static_cast<uint8_t>(v); row[2 * x + 1] = static_cast<uint8_t>(v >> 8); break;
        // An 0xRRGGBB value is stored blue first: 0x102030 becomes the bytes 30 20 10.
        case 24: row[3 * x] = v & 0xFF; row[3 * x + 1] = (v >> 8) & 0xFF; row[3 * x + 2] = (v >> 16) & 0xFF; break;
        case 32: std::memcpy(&row[4 * x], &v, 4); break;
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

// Puts a file header in front of a packed DIB. The buffer has to begin with a complete
// BITMAPINFOHEADER, since the offset of the pixel rows is worked out from its fields.
std::vector<uint8_t> BmpFile(const std::vector<uint8_t>& dib) {
  BITMAPFILEHEADER f{};
  f.bfType = 0x4D42;
  f.bfSize = static_cast<DWORD>(sizeof(f) + dib.size());
  const BITMAPINFOHEADER* h = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
  // At palette depths a zero biClrUsed means a full table, 256 entries at 8 bits. For an 8-bit
  // image with three colours the rows start at 14 + 40 + 3 * 4 = 66.
  size_t colors = h->biBitCount <= 8 ? (h->biClrUsed ? h->biClrUsed : 1u << h->biBitCount) : 0;
  size_t masks = h->biCompression == BI_BITFIELDS ? 12 : 0;
  f.bfOffBits = static_cast<DWORD>(sizeof(f) + sizeof(BITMAPINFOHEADER) + masks + colors * 4);
  std::vector<uint8_t> out(sizeof(f) + dib.size());
  std::memcpy(out.data(), &f, sizeof(f));
  std::copy(dib.begin(), dib.end(), out.begin() + sizeof(f));
  return out;
}

// Changes the BITMAPINFOHEADER at `offset` of a byte buffer (which need not be aligned).
template <class F>
std::vector<uint8_t> WithHeader(std::vector<uint8_t> data, size_t offset, F edit) {
  // The header is copied out, edited and copied back because in a .bmp file it starts at byte 14,
  // which does not suit its 32-bit fields. `data` is taken by value, so the caller's buffer stays
  // as it was and can serve for the next variant.
  BITMAPINFOHEADER h;
  std::memcpy(&h, data.data() + offset, sizeof(h));
  edit(h);
  std::memcpy(data.data() + offset, &h, sizeof(h));
  return data;
}

// Returns the path so that the caller can load the file and then unlink it. A second call with the
// same name overwrites the first file.
std::string WriteTemp(const std::vector<uint8_t>& data, const char* name) {
  std::string path = std::string(::testing::TempDir()) + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
  return path;
}

// Reads pixels of a bitmap through a memory device context.
struct Reader {
  // From here until the old bitmap is put back, `b` counts as selected: DeleteObject refuses it
  // and no other device context can take it. Tests therefore keep a Reader in a block of its own
  // or put `old` back by hand before deleting.
  explicit Reader(HBITMAP b) {
    dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, b);
  }
  ~Reader() {
    // The original bitmap goes back first, which frees the one under test for deletion by its
    // owner. The Reader never deletes that bitmap itself.
    SelectObject(dc, old);
    DeleteDC(dc);
  }
  COLORREF At(int x, int y) { return GetPixel(dc, x, y); }
  HDC dc;
  HGDIOBJ old;
};

// RGBQUAD lists blue, green, red and a reserved byte, so red is the one with 255 in third place.
const RGBQUAD kRed{0, 0, 255, 0}, kGreen{0, 255, 0, 0}, kBlue{255, 0, 0, 0}, kBlackQ{0, 0, 0, 0},
    kWhiteQ{255, 255, 255, 0};

TEST(GdiBitmap, DeviceDependentBitsUseWordPaddedRows) {
  // Two rows of 10 one-bit pixels: each row takes 2 bytes, most significant bit first.
  const BYTE bits[] = {0xC0, 0x40, 0x00, 0x80};
  // In the first row 0xC0 sets pixels 0 and 1, and 0x40 in the second byte sets pixel 9. In the
  // second row 0x80 in the second byte sets pixel 8. Set bits read as white and clear bits as
  // black.
  HBITMAP b = CreateBitmap(10, 2, 1, 1, bits);
  ASSERT_NE(b, nullptr);
  {
    Reader r(b);
    EXPECT_EQ(r.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(r.At(1, 0), RGB(255, 255, 255));
    EXPECT_EQ(r.At(2, 0), RGB(0, 0, 0));
    EXPECT_EQ(r.At(9, 0), RGB(255, 255, 255));
    EXPECT_EQ(r.At(8, 1), RGB(255, 255, 255));
    EXPECT_EQ(r.At(0, 1), RGB(0, 0, 0));
  }
  BYTE back[4] = {};
  // The return value is a byte count: ten pixels round up to 16 bits, so two rows make 4 bytes.
  EXPECT_EQ(GetBitmapBits(b, sizeof(back), back), 4);
  EXPECT_EQ(std::memcmp(back, bits, 4), 0);
  DeleteObject(b);

  // A 32-bit pixel holds red in bits 16 to 23, while a COLORREF holds it in the lowest byte.
  // GetPixel has to swap them, so 0x00112233 reads as RGB(0x11, 0x22, 0x33).
  const DWORD color[] = {0x00112233, 0x00445566};
  HBITMAP c = CreateBitmap(2, 1, 1, 32, color);
  {
    Reader r(c);
    EXPECT_EQ(r.At(0, 0), RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(r.At(1, 0), RGB(0x44, 0x55, 0x66));
  }
  const DWORD replaced[] = {0x00FF0000, 0x000000FF};
  EXPECT_EQ(SetBitmapBits(c, sizeof(replaced), replaced), 8);
  {
    Reader r(c);
    EXPECT_EQ(r.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(r.At(1, 0), RGB(0, 0, 255));
  }
  DeleteObject(c);
}

TEST(GdiBitmap, DeviceIndependentBitsRoundTripInEachDepth) {
  HDC screen = CreateCompatibleDC(nullptr);
  // Three pixels a row make padding matter: at 24 bits the 9 bytes of pixels are followed by 3 of
  // padding. The bitmap gets its contents from SetPixel below, and the block there ends before
  // GetDIBits so that it is no longer selected.
  HBITMAP b = CreateBitmap(3, 2, 1, 32, nullptr);
  const COLORREF colors[2][3] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                 {RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255)}};
  {
    Reader r(b);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) SetPixel(r.dc, x, y, colors[y][x]);
  }
  for (int bpp : {1, 24, 32}) {
    for (int sign : {1, -1}) {
      // BITMAPINFO already has room for one colour. The two extra entries leave space for the
      // two-colour table that GetDIBits writes at 1 bit per pixel.
      std::vector<uint8_t> buffer(sizeof(BITMAPINFO) + 2 * sizeof(RGBQUAD));
      BITMAPINFO* bi = reinterpret_cast<BITMAPINFO*>(buffer.data());
      bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
      bi->bmiHeader.biWidth = 3;
      bi->bmiHeader.biHeight = 2 * sign;
      bi->bmiHeader.biPlanes = 1;
      bi->bmiHeader.biBitCount = static_cast<WORD>(bpp);
      bi->bmiHeader.biCompression = BI_RGB;
      // 64 bytes hold the largest case, two rows of 12 bytes at 32 bits. The 0xEE filler differs
      // from the values checked below, so bytes that were never written do not pass for pixels.
      std::vector<uint8_t> bits(64, 0xEE);
      ASSERT_EQ(GetDIBits(screen, b, 0, 2, bits.data(), bi, DIB_RGB_COLORS), 2) << bpp;
      // Bottom-up rows start with the last row.
      size_t stride = (3 * bpp + 31) / 32 * 4;
      // Finds the top row of the picture: one stride in when the rows are bottom-up (12 bytes at
      // 24 bits), at the start when they are top-down.
      const uint8_t* first = bits.data() + (sign > 0 ? stride : 0);
      if (bpp == 24) {
        EXPECT_EQ(first[2], 255);  // red pixel, bytes blue green red
        EXPECT_EQ(first[0], 0);
      }
      if (bpp == 1) {
        // 0xE0 keeps the three leftmost bits, which are the three pixels of the row; the rest is
        // padding.
        EXPECT_EQ(first[0] & 0xE0, 0x00);  // red, green and blue are all nearer black
      }
      HBITMAP copy = CreateBitmap(3, 2, 1, 32, nullptr);
      // The same `bi` goes back in, with the colour table GetDIBits filled at 1 bit, so the
      // indices keep their meaning on the return trip.
      ASSERT_EQ(SetDIBits(screen, copy, 0, 2, bits.data(), bi, DIB_RGB_COLORS), 2);
      Reader r(copy);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
          COLORREF want = colors[y][x];
          // One bit per pixel leaves only black and white, so pure red, green and blue are
          // expected to come back black.
          if (bpp == 1) want = want == RGB(255, 255, 255) ? want : RGB(0, 0, 0);
          EXPECT_EQ(r.At(x, y), want) << "bpp " << bpp << " sign " << sign << " at " << x << "," << y;
        }
      DeleteObject(copy);
    }
  }
  // A zero bit count asks for the bitmap's own format.
  BITMAPINFO own{};
  own.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  // With no buffer the call only fills in the header. The image size it reports is 3 pixels * 4
  // bytes * 2 rows = 24.
  EXPECT_NE(GetDIBits(screen, b, 0, 0, nullptr, &own, DIB_RGB_COLORS), 0);
  EXPECT_EQ(own.bmiHeader.biWidth, 3);
  EXPECT_EQ(own.bmiHeader.biHeight, 2);
  EXPECT_EQ(own.bmiHeader.biBitCount, 32);
  EXPECT_EQ(own.bmiHeader.biSizeImage, 24u);
  DeleteObject(b);
  DeleteDC(screen);
}

TEST(GdiBitmap, DibSectionBitsAndDrawingStayInStep) {
  // Both signs run the same steps; only the picture row that the first row in memory stands for
  // differs.
  for (LONG height : {2, -2}) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    ASSERT_NE(bits, nullptr);
    DWORD* px = static_cast<DWORD*>(bits);
    // The first row in memory is the bottom one for a bottom-up section.
    px[0] = 0x00FF0000;
    Reader r(dib);
    int row = height > 0 ? 1 : 0;
    EXPECT_EQ(r.At(0, row), RGB(255, 0, 0));
    // Now the other direction: a pixel drawn through the device context has to appear in the
    // section's memory, next to the one written directly.
    SetPixel(r.dc, 1, row, RGB(0, 0, 255));
    EXPECT_EQ(px[1], 0x000000FFu);
    DIBSECTION ds{};
    ASSERT_EQ(GetObject(dib, sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
    EXPECT_EQ(ds.dsBm.bmBits, bits);
    // The height comes back with its sign, so a caller can still tell a top-down section from a
    // bottom-up one.
    EXPECT_EQ(ds.dsBmih.biHeight, height);
    EXPECT_EQ(ds.dsBm.bmWidthBytes, 8);
    EXPECT_FALSE(DeleteObject(dib));  // still selected
    SelectObject(r.dc, r.old);
    EXPECT_TRUE(DeleteObject(dib));
  }
}

// One .bmp decoding case. The first five fields are passed to MakeDib and mean what they mean
// there; `expect` is indexed [y][x] with row 0 at the top.
struct DepthCase {
  int bpp;
  std::vector<RGBQUAD> palette;
  std::function<uint32_t(int, int)> value;
  DWORD compression;
  std::vector<DWORD> masks;
  COLORREF expect[2][2];
};

TEST(GdiBitmap, BmpFilesDecodeInEveryDepth) {
  // The palettes at 4 and 8 bits are shorter than the depth allows, so a decoder has to honour
  // biClrUsed. In the 4-bit case pixel (1, 1) has index 1 + 1 + 1 = 3, blue. Plain 16-bit data is
  // 5-5-5 with red at 0x7C00, while the masked case is 5-6-5 with red at 0xF800. In the last case
  // 0xFF00FF00 must read as pure green, its top byte ignored.
  const std::vector<DepthCase> cases = {
      {1, {kBlackQ, kWhiteQ}, [](int x, int y) { return (x + y) & 1; }, BI_RGB, {},
       {{RGB(0, 0, 0), RGB(255, 255, 255)}, {RGB(255, 255, 255), RGB(0, 0, 0)}}},
      {1, {kRed, kBlue}, [](int x, int) { return x; }, BI_RGB, {},
       {{RGB(255, 0, 0), RGB(0, 0, 255)}, {RGB(255, 0, 0), RGB(0, 0, 255)}}},
      {4, {kBlackQ, kRed, kGreen, kBlue}, [](int x, int y) { return 1 + x + y; }, BI_RGB, {},
       {{RGB(255, 0, 0), RGB(0, 255, 0)}, {RGB(0, 255, 0), RGB(0, 0, 255)}}},
      {8, {kRed, kGreen, kBlue}, [](int x, int y) { return (x + 2 * y) % 3; }, BI_RGB, {},
       {{RGB(255, 0, 0), RGB(0, 255, 0)}, {RGB(0, 0, 255), RGB(255, 0, 0)}}},
      {16, {}, [](int x, int) { return x ? 0x7C00u : 0x001Fu; }, BI_RGB, {},
       {{RGB(0, 0, 255), RGB(255, 0, 0)}, {RGB(0, 0, 255), RGB(255, 0, 0)}}},
      {16, {}, [](int x, int) { return x ? 0xF800u : 0x07E0u; }, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F},
       {{RGB(0, 255, 0), RGB(255, 0, 0)}, {RGB(0, 255, 0), RGB(255, 0, 0)}}},
      {24, {}, [](int x, int y) { return x ? 0x102030u : (y ? 0xFFFFFFu : 0xFF0000u); }, BI_RGB, {},
       {{RGB(255, 0, 0), RGB(0x10, 0x20, 0x30)}, {RGB(255, 255, 255), RGB(0x10, 0x20, 0x30)}}},
      {32, {}, [](int x, int) { return x ? 0xFF00FF00u : 0x000000FFu; }, BI_RGB, {},
       {{RGB(0, 0, 255), RGB(0, 255, 0)}, {RGB(0, 0, 255), RGB(0, 255, 0)}}},
  };
  int n = 0;
  for (const DepthCase& c : cases) {
    for (int sign : {1, -1}) {
      // `n` goes up with every file, so eight cases in two row orders use sixteen different names.
      std::string path = WriteTemp(BmpFile(MakeDib(2, 2 * sign, c.bpp, c.palette, c.value, c.compression, c.masks)),
                                   ("gdi_depth" + std::to_string(n++) + ".bmp").c_str());
      HBITMAP b = static_cast<HBITMAP>(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
      ASSERT_NE(b, nullptr) << c.bpp;
      Reader r(b);
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
          EXPECT_EQ(r.At(x, y), c.expect[y][x]) << "bpp " << c.bpp << " sign " << sign << " at " << x << "," << y;
      // The Reader lives until the end of the loop body, so the bitmap has to be taken out by hand
      // before it can be deleted. `old` is then cleared because it has already been put back.
      SelectObject(r.dc, r.old);
      r.old = nullptr;
      DeleteObject(b);
      unlink(path.c_str());
    }
  }
}

TEST(GdiBitmap, MalformedAndAbsurdBitmapsAreRefused) {
  auto dib = MakeDib(4, 4, 24, {}, [](int, int) { return 0u; });
  std::vector<std::vector<uint8_t>> bad;
  // Truncated bits, a truncated header, a wrong signature.
  auto file = BmpFile(dib);
  // The intact file is 14 + 40 + 4 rows * 12 bytes = 102 bytes. Losing 10 leaves both headers
  // valid but the last row incomplete. The next case keeps 20 bytes, which end 6 bytes into the
  // second header.
  bad.push_back(std::vector<uint8_t>(file.begin(), file.end() - 10));
  bad.push_back(std::vector<uint8_t>(file.begin(), file.begin() + 20));
  auto sig = file;
  sig[0] = 'X';
  bad.push_back(sig);
  // A header claiming 100000 x 100000 pixels over a few bytes.
  const size_t at = sizeof(BITMAPFILEHEADER);
  // At 24 bits this would be 300000 bytes a row and 30 billion in all, more than 32 bits can
  // count, so a size computed in 32 bits would wrap to a smaller number.
  bad.push_back(WithHeader(file, at, [](BITMAPINFOHEADER& h) { h.biWidth = h.biHeight = 100000; }));
  // A depth and a compression that do not exist here.
  bad.push_back(WithHeader(file, at, [](BITMAPINFOHEADER& h) { h.biBitCount = 7; }));
  bad.push_back(WithHeader(file, at, [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; }));
  int n = 0;
  for (const auto& data : bad) {
    std::string path = WriteTemp(data, ("gdi_bad" + std::to_string(n) + ".bmp").c_str());
    EXPECT_EQ(LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr) << "case " << n;
    unlink(path.c_str());
    ++n;
  }
  EXPECT_EQ(LoadImageA(nullptr, "/nonexistent/none.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(CreateBitmap(100000, 100000, 1, 32, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(4, 4, 2, 32, nullptr), nullptr);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 100000;
  info.bmiHeader.biHeight = 100000;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  // Starts as a non-null value so that the check below shows the failing call itself storing null.
  void* bits = reinterpret_cast<void*>(1);
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  // The fresh device context holds a monochrome bitmap, so this asks for 6250 bytes a row, about
  // 312 million in all, and is refused even at one bit per pixel.
  EXPECT_EQ(CreateCompatibleBitmap(dc, 50000, 50000), nullptr);
  DeleteDC(dc);
}

TEST(GdiBitmap, LoadsBitmapResourcesAndMapsThreeDColours) {
  // A 3x1 palette bitmap: dark gray, gray and light gray of the classic scheme.
  static const std::vector<uint8_t> dib =
      MakeDib(3, 1, 8, {{128, 128, 128, 0}, {192, 192, 192, 0}, {223, 223, 223, 0}}, [](int x, int) { return x; });
  // A bitmap resource is a packed DIB without the file header, so MakeDib's output is used as it
  // is. The buffer is static, so the registered pointer stays valid after this test ends.
  base::AddResource(nullptr, RT_BITMAP, MAKEINTRESOURCE(901), dib.data(), static_cast<DWORD>(dib.size()));
  HBITMAP plain = LoadBitmapA(nullptr, MAKEINTRESOURCE(901));
  // The null instance is the system's: OBM ids only. The program's resources need
  // its instance.
  EXPECT_EQ(plain, nullptr);
  HINSTANCE exe = GetModuleHandleA(nullptr);
  plain = LoadBitmapA(exe, MAKEINTRESOURCE(901));
  ASSERT_NE(plain, nullptr);
  {
    Reader r(plain);
    EXPECT_EQ(r.At(0, 0), RGB(128, 128, 128));
    EXPECT_EQ(r.At(2, 0), RGB(223, 223, 223));
  }
  INT idx[] = {COLOR_3DSHADOW, COLOR_3DFACE, COLOR_3DLIGHT};
  // The system colours are shared state, so they are saved here and put back right after the load.
  // That happens before ASSERT_NE, which would leave the test early on failure.
  COLORREF saved[3] = {GetSysColor(idx[0]), GetSysColor(idx[1]), GetSysColor(idx[2])};
  COLORREF scheme[3] = {RGB(10, 0, 0), RGB(0, 20, 0), RGB(0, 0, 30)};
  SetSysColors(3, idx, scheme);
  // The colours are replaced while loading: 128 gray becomes the shadow colour, 192 the face and
  // 223 the light one. The pixels checked below therefore keep the test scheme although the old
  // one is back by then.
  HBITMAP mapped = static_cast<HBITMAP>(LoadImageA(exe, MAKEINTRESOURCE(901), IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
  SetSysColors(3, idx, saved);
  ASSERT_NE(mapped, nullptr);
  {
    Reader r(mapped);
    EXPECT_EQ(r.At(0, 0), RGB(10, 0, 0));
    EXPECT_EQ(r.At(1, 0), RGB(0, 20, 0));
    EXPECT_EQ(r.At(2, 0), RGB(0, 0, 30));
  }
  // A size asks for the image stretched to it.
  HBITMAP big = static_cast<HBITMAP>(LoadImageA(exe, MAKEINTRESOURCE(901), IMAGE_BITMAP, 6, 2, 0));
  BITMAP bm{};
  GetObject(big, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, 6);
  EXPECT_EQ(bm.bmHeight, 2);
  EXPECT_EQ(LoadBitmapA(exe, MAKEINTRESOURCE(902)), nullptr);
  for (HBITMAP b : {plain, mapped, big}) DeleteObject(b);
}

TEST(GdiBitmap, SystemCheckMarkBitmap) {
  HBITMAP check = LoadBitmapA(nullptr, MAKEINTRESOURCE(OBM_CHECK));
  ASSERT_NE(check, nullptr);
  BITMAP bm{};
  GetObject(check, sizeof(bm), &bm);
  EXPECT_EQ(bm.bmWidth, 13);
  EXPECT_EQ(bm.bmHeight, 13);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  int black = 0;
  {
    Reader r(check);
    // The comparison adds 1 for each black pixel. The limits below are loose, so the shape of the
    // mark can change a little, but an empty or mostly filled square of 169 pixels fails.
    for (int y = 0; y < 13; ++y)
      for (int x = 0; x < 13; ++x) black += r.At(x, y) == RGB(0, 0, 0);
    // The corners stay white; the mark is there.
    EXPECT_EQ(r.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(r.At(12, 12), RGB(255, 255, 255));
  }
  EXPECT_GT(black, 10);
  EXPECT_LT(black, 40);
  HBITMAP boxes = LoadBitmapA(nullptr, MAKEINTRESOURCE(OBM_CHECKBOXES));
  GetObject(boxes, sizeof(bm), &bm);
  // 52 by 39 is four by three cells of 13 pixels, the size of the single check mark.
  EXPECT_EQ(bm.bmWidth, 52);
  EXPECT_EQ(bm.bmHeight, 39);
  EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCE(1)), nullptr);
  DeleteObject(check);
  DeleteObject(boxes);
}

}  // namespace
