// Raster operations on memory device contexts: ternary and binary operations, the
// monochrome and colour conversions, stretching, patterns and clipping.
#include <gtest/gtest.h>

#include "win32.h"

namespace {

// A memory device context with its own bitmap.
struct Canvas {
  Canvas(int w, int h, bool mono = false) {
    dc = CreateCompatibleDC(nullptr);
    bmp = mono ? CreateBitmap(w, h, 1, 1, nullptr) : CreateBitmap(w, h, 1, 32, nullptr);
    old = SelectObject(dc, bmp);
  }
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  void Fill(COLORREF c) {
    HBRUSH b = CreateSolidBrush(c);
    RECT r{-1000, -1000, 10000, 10000};
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  COLORREF At(int x, int y) { return GetPixel(dc, x, y); }
  HDC dc;
  HBITMAP bmp;
  HGDIOBJ old;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

TEST(GdiRaster, EveryTernaryOperationFollowsItsIndexByte) {
  // With P = 11110000, S = 11001100 and D = 10101010 in every channel, bit k of the
  // result is bit (P<<2|S<<1|D) = k of the index: the result is the index itself.
  Canvas src(1, 1), dst(1, 1);
  src.Fill(RGB(0xCC, 0xCC, 0xCC));
  HBRUSH brush = CreateSolidBrush(RGB(0xF0, 0xF0, 0xF0));
  HGDIOBJ oldBrush = SelectObject(dst.dc, brush);
  for (unsigned index = 0; index < 256; ++index) {
    SetPixel(dst.dc, 0, 0, RGB(0xAA, 0xAA, 0xAA));
    DWORD rop = (index << 16) | 0x0020;  // the low word is only a hint for drivers
    ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 1, 1, src.dc, 0, 0, rop));
    ASSERT_EQ(dst.At(0, 0), RGB(index, index, index)) << "rop index " << index;
  }
  SelectObject(dst.dc, oldBrush);
  DeleteObject(brush);
}

TEST(GdiRaster, EveryBinaryOperationAppliesToBrushFills) {
  // Pen bits 1100, destination bits 1010: bit (P<<1|D) of R2_x - 1 in each nibble.
  Canvas c(4, 4);
  HBRUSH brush = CreateSolidBrush(RGB(0xCC, 0xCC, 0xCC));
  SelectObject(c.dc, brush);
  SelectObject(c.dc, GetStockObject(NULL_PEN));
  for (int rop2 = R2_BLACK; rop2 <= R2_WHITE; ++rop2) {
    c.Fill(RGB(0xAA, 0xAA, 0xAA));
    SetROP2(c.dc, rop2);
    Rectangle(c.dc, 0, 0, 5, 5);
    BYTE v = static_cast<BYTE>((rop2 - 1) * 0x11);
    EXPECT_EQ(c.At(1, 1), RGB(v, v, v)) << "R2 " << rop2;
  }
  SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(brush);
}

TEST(GdiRaster, BinaryOperationsApplyToPens) {
  Canvas c(8, 3);
  c.Fill(RGB(0x12, 0x34, 0x56));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xFF, 0x00, 0x0F));
  SelectObject(c.dc, pen);
  SetROP2(c.dc, R2_XORPEN);
  MoveToEx(c.dc, 0, 1, nullptr);
  LineTo(c.dc, 8, 1);
  EXPECT_EQ(c.At(3, 1), RGB(0x12 ^ 0xFF, 0x34, 0x56 ^ 0x0F));
  EXPECT_EQ(c.At(3, 0), RGB(0x12, 0x34, 0x56));
  // Drawing the same line again with XOR restores the destination.
  MoveToEx(c.dc, 0, 1, nullptr);
  LineTo(c.dc, 8, 1);
  EXPECT_EQ(c.At(3, 1), RGB(0x12, 0x34, 0x56));
  SelectObject(c.dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

TEST(GdiRaster, MonochromeSourceTakesTextAndBackgroundColours) {
  // 1 bpp rows padded to 16 bits, most significant bit leftmost, 1 = white.
  const BYTE bits[] = {0xA0, 0x00, 0x50, 0x00};  // row 0: W B W B, row 1: B W B W
  HBITMAP mono = CreateBitmap(4, 2, 1, 1, bits);
  ASSERT_NE(mono, nullptr);
  HDC src = CreateCompatibleDC(nullptr);
  SelectObject(src, mono);
  Canvas dst(4, 2);
  SetTextColor(dst.dc, RGB(200, 0, 0));
  SetBkColor(dst.dc, RGB(0, 0, 200));
  ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 4, 2, src, 0, 0, SRCCOPY));
  EXPECT_EQ(dst.At(0, 0), RGB(0, 0, 200));  // white bit: background colour
  EXPECT_EQ(dst.At(1, 0), RGB(200, 0, 0));  // black bit: text colour
  EXPECT_EQ(dst.At(0, 1), RGB(200, 0, 0));
  EXPECT_EQ(dst.At(1, 1), RGB(0, 0, 200));
  DeleteDC(src);
  DeleteObject(mono);
}

TEST(GdiRaster, ColourSourceOnMonochromeMatchesTheSourceBackground) {
  Canvas src(3, 1), dst(3, 1, true);
  SetPixel(src.dc, 0, 0, RGB(10, 20, 30));
  SetPixel(src.dc, 1, 0, RGB(255, 255, 255));
  SetPixel(src.dc, 2, 0, RGB(10, 20, 31));
  SetBkColor(src.dc, RGB(10, 20, 30));
  ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 3, 1, src.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(dst.At(0, 0), kWhite);  // equal to the background: 1
  EXPECT_EQ(dst.At(1, 0), kBlack);  // even white is 0 when it is not the background
  EXPECT_EQ(dst.At(2, 0), kBlack);
}

TEST(GdiRaster, EmbossOperationPaintsThePatternWhereTheMaskIsBlack) {
  // 0xB8074A (PSDPxax): P where S is 0, D where S is 1 — the disabled-button emboss.
  const BYTE bits[] = {0x60, 0x00};  // B W W B
  HBITMAP mask = CreateBitmap(4, 1, 1, 1, bits);
  HDC src = CreateCompatibleDC(nullptr);
  SelectObject(src, mask);
  Canvas dst(4, 1);
  dst.Fill(RGB(192, 192, 192));
  HBRUSH hilite = CreateSolidBrush(RGB(255, 255, 255));
  SelectObject(dst.dc, hilite);
  SetTextColor(dst.dc, kBlack);
  SetBkColor(dst.dc, kWhite);
  ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 4, 1, src, 0, 0, 0x00B8074A));
  EXPECT_EQ(dst.At(0, 0), kWhite);
  EXPECT_EQ(dst.At(1, 0), RGB(192, 192, 192));
  EXPECT_EQ(dst.At(2, 0), RGB(192, 192, 192));
  EXPECT_EQ(dst.At(3, 0), kWhite);
  SelectObject(dst.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(hilite);
  DeleteDC(src);
  DeleteObject(mask);
}

TEST(GdiRaster, PatternOperationsWithoutSource) {
  Canvas c(4, 1);
  c.Fill(RGB(0x10, 0x20, 0x30));
  HBRUSH b = CreateSolidBrush(RGB(0xFF, 0x0F, 0x00));
  SelectObject(c.dc, b);
  EXPECT_TRUE(PatBlt(c.dc, 0, 0, 1, 1, PATINVERT));
  EXPECT_EQ(c.At(0, 0), RGB(0x10 ^ 0xFF, 0x20 ^ 0x0F, 0x30));
  EXPECT_TRUE(PatBlt(c.dc, 0, 0, 1, 1, PATINVERT));
  EXPECT_EQ(c.At(0, 0), RGB(0x10, 0x20, 0x30));
  EXPECT_TRUE(PatBlt(c.dc, 1, 0, 1, 1, DSTINVERT));
  EXPECT_EQ(c.At(1, 0), RGB(0xEF, 0xDF, 0xCF));
  EXPECT_TRUE(PatBlt(c.dc, 2, 0, 1, 1, BLACKNESS));
  EXPECT_EQ(c.At(2, 0), kBlack);
  EXPECT_TRUE(PatBlt(c.dc, 3, 0, 1, 1, WHITENESS));
  EXPECT_EQ(c.At(3, 0), kWhite);
  // A negative width fills to the left of x.
  EXPECT_TRUE(PatBlt(c.dc, 3, 0, -2, 1, PATCOPY));
  EXPECT_EQ(c.At(1, 0), RGB(0xFF, 0x0F, 0x00));
  EXPECT_EQ(c.At(2, 0), RGB(0xFF, 0x0F, 0x00));
  EXPECT_EQ(c.At(3, 0), kWhite);
  // PatBlt refuses operations that need a source.
  EXPECT_FALSE(PatBlt(c.dc, 0, 0, 1, 1, SRCCOPY));
  SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(b);
}

TEST(GdiRaster, OverlappingCopyWithinOneBitmapMovesPixels) {
  Canvas c(1, 6);
  for (int y = 0; y < 6; ++y) SetPixel(c.dc, 0, y, RGB(y * 10, 0, 0));
  // Scroll down by two: rows 0..3 go to 2..5.
  ASSERT_TRUE(BitBlt(c.dc, 0, 2, 1, 4, c.dc, 0, 0, SRCCOPY));
  for (int y = 2; y < 6; ++y) EXPECT_EQ(c.At(0, y), RGB((y - 2) * 10, 0, 0)) << y;
  // And back up by two.
  ASSERT_TRUE(BitBlt(c.dc, 0, 0, 1, 4, c.dc, 0, 2, SRCCOPY));
  for (int y = 0; y < 4; ++y) EXPECT_EQ(c.At(0, y), RGB(y * 10, 0, 0)) << y;
}

TEST(GdiRaster, DrawingIsClippedToTheClipAndTheBitmap) {
  Canvas c(10, 10);
  c.Fill(kWhite);
  IntersectClipRect(c.dc, 2, 2, 5, 5);
  HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(c.dc, b);
  EXPECT_TRUE(PatBlt(c.dc, -100, -100, 1000, 1000, PATCOPY));
  EXPECT_EQ(c.At(2, 2), RGB(255, 0, 0));
  EXPECT_EQ(c.At(4, 4), RGB(255, 0, 0));
  SelectClipRgn(c.dc, nullptr);
  EXPECT_EQ(c.At(1, 1), kWhite);
  EXPECT_EQ(c.At(5, 5), kWhite);
  EXPECT_EQ(c.At(9, 0), kWhite);
  // Drawing entirely outside the bitmap succeeds and changes nothing.
  EXPECT_TRUE(PatBlt(c.dc, 20, 20, 5, 5, BLACKNESS));
  EXPECT_EQ(c.At(9, 9), kWhite);
  EXPECT_EQ(GetPixel(c.dc, 10, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(c.dc, -1, 0), CLR_INVALID);
  EXPECT_EQ(SetPixel(c.dc, 10, 0, kBlack), CLR_INVALID);
  SelectObject(c.dc, GetStockObject(WHITE_BRUSH));
  DeleteObject(b);
}

TEST(GdiRaster, SourceOutsideItsBitmapLeavesTheDestination) {
  Canvas src(2, 2), dst(4, 4);
  src.Fill(kBlack);
  dst.Fill(kWhite);
  ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 4, 4, src.dc, -1, -1, SRCCOPY));
  EXPECT_EQ(dst.At(0, 0), kWhite);
  EXPECT_EQ(dst.At(1, 1), kBlack);
  EXPECT_EQ(dst.At(2, 2), kBlack);
  EXPECT_EQ(dst.At(3, 3), kWhite);
}

TEST(GdiRaster, StretchUsesNearestPixelsAndMirrors) {
  Canvas src(2, 1), dst(4, 2);
  SetPixel(src.dc, 0, 0, RGB(255, 0, 0));
  SetPixel(src.dc, 1, 0, RGB(0, 0, 255));
  EXPECT_EQ(SetStretchBltMode(dst.dc, COLORONCOLOR), BLACKONWHITE);
  ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 4, 2, src.dc, 0, 0, 2, 1, SRCCOPY));
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255);
  EXPECT_EQ(dst.At(0, 0), red);
  EXPECT_EQ(dst.At(1, 1), red);
  EXPECT_EQ(dst.At(2, 0), blue);
  EXPECT_EQ(dst.At(3, 1), blue);
  // A negative destination width mirrors.
  ASSERT_TRUE(StretchBlt(dst.dc, 3, 0, -4, 1, src.dc, 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(dst.At(0, 0), blue);
  EXPECT_EQ(dst.At(3, 0), red);
}

TEST(GdiRaster, MonochromePatternBrushUsesTextAndBackgroundColours) {
  const BYTE bits[16] = {0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0};
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, bits);
  HBRUSH brush = CreatePatternBrush(pattern);
  ASSERT_NE(brush, nullptr);
  Canvas c(8, 2);
  SetTextColor(c.dc, RGB(255, 0, 0));
  SetBkColor(c.dc, RGB(0, 255, 0));
  RECT r{0, 0, 8, 2};
  FillRect(c.dc, &r, brush);
  // Row 0 is 01010101: pixel 0 is a 0 bit (text colour), pixel 1 a 1 bit.
  EXPECT_EQ(c.At(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(c.At(1, 0), RGB(0, 255, 0));
  EXPECT_EQ(c.At(0, 1), RGB(0, 255, 0));
  // Moving the brush origin by one shifts the pattern.
  SetBrushOrgEx(c.dc, 1, 0, nullptr);
  FillRect(c.dc, &r, brush);
  EXPECT_EQ(c.At(0, 0), RGB(0, 255, 0));
  EXPECT_EQ(c.At(1, 0), RGB(255, 0, 0));
  LOGBRUSH lb{};
  EXPECT_EQ(GetObject(brush, sizeof(lb), &lb), static_cast<int>(sizeof(lb)));
  EXPECT_EQ(lb.lbStyle, static_cast<UINT>(BS_PATTERN));
  DeleteObject(brush);
  DeleteObject(pattern);
}

TEST(GdiRaster, HatchBackgroundFollowsTheBackgroundMode) {
  HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, RGB(0, 0, 255));
  Canvas c(8, 8);
  RECT r{0, 0, 8, 8};
  c.Fill(kBlack);
  SetBkColor(c.dc, RGB(255, 255, 0));
  SetBkMode(c.dc, OPAQUE);
  FillRect(c.dc, &r, hatch);
  int lines = 0, background = 0;
  for (int y = 0; y < 8; ++y) {
    lines += c.At(0, y) == RGB(0, 0, 255);
    background += c.At(0, y) == RGB(255, 255, 0);
  }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(background, 7);
  c.Fill(kBlack);
  SetBkMode(c.dc, TRANSPARENT);
  FillRect(c.dc, &r, hatch);
  lines = background = 0;
  for (int y = 0; y < 8; ++y) {
    lines += c.At(0, y) == RGB(0, 0, 255);
    background += c.At(0, y) == kBlack;
  }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(background, 7);
  DeleteObject(hatch);
}

TEST(GdiRaster, MaskBltChoosesOperationByMask) {
  const BYTE bits[] = {0x80, 0x00};  // W B
  HBITMAP mask = CreateBitmap(2, 1, 1, 1, bits);
  Canvas src(2, 1), dst(2, 1);
  src.Fill(RGB(255, 0, 0));
  dst.Fill(RGB(0, 255, 0));
  // Foreground SRCCOPY where the mask is 1, background keeps the destination.
  ASSERT_TRUE(MaskBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, mask, 0, 0, MAKEROP4(SRCCOPY, 0x00AA0029)));
  EXPECT_EQ(dst.At(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(dst.At(1, 0), RGB(0, 255, 0));
  DeleteObject(mask);
}

TEST(GdiRaster, TransparentBltSkipsTheKeyColour) {
  Canvas src(2, 1), dst(2, 1);
  SetPixel(src.dc, 0, 0, RGB(255, 0, 255));
  SetPixel(src.dc, 1, 0, RGB(1, 2, 3));
  dst.Fill(RGB(9, 9, 9));
  ASSERT_TRUE(TransparentBlt(dst.dc, 0, 0, 2, 1, src.dc, 0, 0, 2, 1, RGB(255, 0, 255)));
  EXPECT_EQ(dst.At(0, 0), RGB(9, 9, 9));
  EXPECT_EQ(dst.At(1, 0), RGB(1, 2, 3));
}

TEST(GdiRaster, InvalidHandlesFail) {
  HDC bogus = reinterpret_cast<HDC>(0x1234);
  EXPECT_FALSE(BitBlt(bogus, 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS));
  EXPECT_FALSE(PatBlt(bogus, 0, 0, 1, 1, BLACKNESS));
  EXPECT_EQ(GetPixel(bogus, 0, 0), CLR_INVALID);
  Canvas c(1, 1);
  // A source-using operation without a source device context fails.
  EXPECT_FALSE(BitBlt(c.dc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
  EXPECT_FALSE(BitBlt(c.dc, 0, 0, 1, 1, bogus, 0, 0, SRCCOPY));
  // A deleted device context is no longer accepted.
  HDC gone = CreateCompatibleDC(nullptr);
  ASSERT_TRUE(DeleteDC(gone));
  EXPECT_FALSE(PatBlt(gone, 0, 0, 1, 1, BLACKNESS));
  EXPECT_FALSE(DeleteDC(gone));
}

}  // namespace
