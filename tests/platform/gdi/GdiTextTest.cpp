// Text output and measurement with the built-in font engine, whose metrics are fixed:
// a 12-pixel font has 6-pixel single-byte and 12-pixel double-byte characters, ascent
// 10 and descent 2.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "gdi/FontEngine.h"
#include "win32.h"

namespace {

// Gives each test a 120 by 60 white bitmap and a 12-pixel Shift-JIS font, both selected into dc_.
// A test that makes its own font selects another one before deleting it, since a selected font
// cannot be deleted.
class GdiText : public ::testing::Test {
 protected:
  void SetUp() override {
    // The engine is chosen before a font is made, as the expected numbers hold for the built-in
    // one.
    gdi::SetFontEngine(gdi::FontEngineKind::Builtin);
    dc_ = CreateCompatibleDC(nullptr);
    bmp_ = CreateBitmap(120, 60, 1, 32, nullptr);
    oldBmp_ = SelectObject(dc_, bmp_);
    font_ = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
    oldFont_ = SelectObject(dc_, font_);
    Clear();
  }
  void TearDown() override {
    SelectObject(dc_, oldFont_);
    SelectObject(dc_, oldBmp_);
    DeleteObject(font_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
  }
  void Clear() { PatBlt(dc_, 0, 0, 120, 60, WHITENESS); }
  // The bounding box of pixels that are not white.
  RECT Ink() {
    // The box starts inside out, so the first inked pixel sets all four edges. Right and bottom
    // are exclusive. With no ink the starting values come back, and a width taken from them means
    // nothing.
    RECT r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 120; ++x)
        if (GetPixel(dc_, x, y) != RGB(255, 255, 255)) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return r;
  }
  int Width(const char* s) {
    SIZE sz{};
    EXPECT_TRUE(GetTextExtentPoint32A(dc_, s, static_cast<int>(std::strlen(s)), &sz));
    return sz.cx;
  }
  HDC dc_;
  HBITMAP bmp_;
  HFONT font_;
  HGDIOBJ oldBmp_, oldFont_;
};

TEST_F(GdiText, MetricsAreFixed) {
  TEXTMETRIC tm{};
  ASSERT_TRUE(GetTextMetricsA(dc_, &tm));
  EXPECT_EQ(tm.tmHeight, 12);
  EXPECT_EQ(tm.tmAscent, 10);
  EXPECT_EQ(tm.tmDescent, 2);
  EXPECT_EQ(tm.tmAveCharWidth, 6);
  EXPECT_EQ(tm.tmMaxCharWidth, 12);
  EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
  char face[LF_FACESIZE] = {};
  EXPECT_GT(GetTextFaceA(dc_, sizeof(face), face), 0);
  EXPECT_STREQ(face, "ＭＳ Ｐゴシック");
  // Height 0 is the default of 12; a positive height is the cell height.
  for (auto [height, cell, ave] : {std::tuple{0, 12, 6}, std::tuple{16, 16, 8}, std::tuple{-24, 24, 12}}) {
    // The average width is half the cell: 16 gives 8. A negative height is the character height,
    // which here equals the cell, so -24 gives 24.
    HFONT f = CreateFontA(height, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "");
    HGDIOBJ old = SelectObject(dc_, f);
    GetTextMetricsA(dc_, &tm);
    EXPECT_EQ(tm.tmHeight, cell) << height;
    EXPECT_EQ(tm.tmAveCharWidth, ave) << height;
    SelectObject(dc_, old);
    DeleteObject(f);
  }
}

TEST_F(GdiText, TheSystemFaceAtHeightZeroHasTheSystemFontsOneSize) {
  TEXTMETRIC stock{};
  SelectObject(dc_, GetStockObject(SYSTEM_FONT));
  GetTextMetricsA(dc_, &stock);
  EXPECT_EQ(stock.tmHeight, 16);
  EXPECT_EQ(stock.tmAveCharWidth, 8);
  // The size of 16 needs both the System face, in either spelling, and height 0. An explicit -24
  // wins over it, and another face at height 0 gets 12.
  struct Case {
    int height;
    const char* face;
    int cell, ave;
  } cases[] = {{0, "System", 16, 8}, {0, "system", 16, 8}, {-24, "System", 24, 12}, {0, "ＭＳ ゴシック", 12, 6}};
  for (const Case& c : cases) {
    HFONT f = CreateFontA(c.height, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, c.face);
    SelectObject(dc_, f);
    TEXTMETRIC tm{};
    GetTextMetricsA(dc_, &tm);
    EXPECT_EQ(tm.tmHeight, c.cell) << c.face << " " << c.height;
    EXPECT_EQ(tm.tmAveCharWidth, c.ave) << c.face << " " << c.height;
    SelectObject(dc_, font_);
    DeleteObject(f);
  }
}

TEST_F(GdiText, ExtentsCountDoubleByteCharactersTwice) {
  EXPECT_EQ(Width("abc"), 18);
  EXPECT_EQ(Width("あい"), 24);
  EXPECT_EQ(Width("aあb"), 24);
  EXPECT_EQ(Width(""), 0);
  // Three characters of 6 plus 2 each make 24. The extra is set back afterwards, since it would
  // add to the later extents.
  SetTextCharacterExtra(dc_, 2);
  EXPECT_EQ(Width("abc"), 24);
  SetTextCharacterExtra(dc_, 0);
  int widths[3] = {};
  ASSERT_TRUE(GetCharWidthA(dc_, 'A', 'C', widths));
  EXPECT_EQ(widths[0], 6);
  ASSERT_TRUE(GetCharWidth32A(dc_, 0x82A0, 0x82A0, widths));
  EXPECT_EQ(widths[0], 12);
  // Fitting never splits a double-byte character; its bytes share one extent.
  const char* s = "aあb";
  int fit = -1, dx[4] = {};
  SIZE size{};
  // The running extents are 6, 18, 18 and 24. A limit of 17 stops after the first byte and 18 lets
  // in three bytes; the size covers the whole string whatever the limit.
  ASSERT_TRUE(GetTextExtentExPointA(dc_, s, 4, 17, &fit, dx, &size));
  EXPECT_EQ(fit, 1);
  EXPECT_EQ(dx[0], 6);
  EXPECT_EQ(dx[1], 18);
  EXPECT_EQ(dx[2], 18);
  EXPECT_EQ(dx[3], 24);
  EXPECT_EQ(size.cx, 24);
  GetTextExtentExPointA(dc_, s, 4, 18, &fit, nullptr, &size);
  EXPECT_EQ(fit, 3);
  EXPECT_FALSE(GetTextExtentPoint32A(reinterpret_cast<HDC>(0x66), "a", 1, &size));
}

TEST_F(GdiText, TextStaysInItsCells) {
  SetBkMode(dc_, TRANSPARENT);
  // Two cells of 6 by 12 from (10,20) cover x 10 to 21 and y 20 to 31. In transparent mode only
  // the letters themselves count as ink.
  ASSERT_TRUE(TextOutA(dc_, 10, 20, "AB", 2));
  RECT ink = Ink();
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 22);
  EXPECT_GE(ink.top, 20);
  EXPECT_LE(ink.bottom, 32);
  EXPECT_GT(ink.right - ink.left, 6);  // both letters are drawn
  Clear();
  // In opaque mode the whole cell takes the background colour.
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, RGB(0, 0, 255));
  TextOutA(dc_, 10, 20, "AB", 2);
  EXPECT_EQ(GetPixel(dc_, 10, 20), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc_, 21, 31), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc_, 22, 31), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc_, 9, 20), RGB(255, 255, 255));
  RECT cell = Ink();
  EXPECT_EQ(cell.left, 10);
  EXPECT_EQ(cell.top, 20);
  EXPECT_EQ(cell.right, 22);
  EXPECT_EQ(cell.bottom, 32);
}

TEST_F(GdiText, AlignmentMovesTheReferencePoint) {
  // With a black background, the default opaque mode and black text make the whole cell ink, so
  // Ink returns the cell and not the shape of the letters.
  SetBkColor(dc_, RGB(0, 0, 0));
  // "abc" is 18 wide and 12 high, drawn at (60,30). Right alignment starts at 60 - 18 = 42 and
  // centring at 60 - 9 = 51. Baseline alignment puts the top at 30 - 10 = 20, bottom alignment at
  // 30 - 12 = 18.
  struct {
    UINT align;
    RECT cell;
  } cases[] = {
      {TA_LEFT | TA_TOP, {60, 30, 78, 42}},      {TA_RIGHT | TA_TOP, {42, 30, 60, 42}},
      {TA_CENTER | TA_TOP, {51, 30, 69, 42}},    {TA_LEFT | TA_BASELINE, {60, 20, 78, 32}},
      {TA_LEFT | TA_BOTTOM, {60, 18, 78, 30}},
  };
  for (auto& k : cases) {
    Clear();
    SetTextAlign(dc_, k.align);
    TextOutA(dc_, 60, 30, "abc", 3);
    RECT got = Ink();
    EXPECT_TRUE(EqualRect(&got, &k.cell)) << k.align << ": " << got.left << "," << got.top << "," << got.right << ","
                                          << got.bottom;
  }
  SetTextAlign(dc_, TA_UPDATECP);
  MoveToEx(dc_, 5, 5, nullptr);
  // The coordinates passed are ignored: the text starts at the current position and moves it on, 5
  // + 12 + 6 = 23.
  TextOutA(dc_, 0, 0, "ab", 2);
  TextOutA(dc_, 0, 0, "c", 1);
  POINT cp{};
  GetCurrentPositionEx(dc_, &cp);
  EXPECT_EQ(cp.x, 23);
  EXPECT_EQ(cp.y, 5);
}

TEST_F(GdiText, ExtTextOutOpaquesClipsAndSpaces) {
  SetBkMode(dc_, TRANSPARENT);
  SetBkColor(dc_, RGB(255, 0, 0));
  RECT r{5, 5, 50, 30};
  ASSERT_TRUE(ExtTextOutA(dc_, 10, 10, ETO_OPAQUE, &r, nullptr, 0, nullptr));
  EXPECT_EQ(GetPixel(dc_, 5, 5), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc_, 49, 29), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc_, 50, 29), RGB(255, 255, 255));
  Clear();
  RECT clip{0, 0, 13, 60};
  ExtTextOutA(dc_, 10, 10, ETO_CLIPPED, &clip, "WWW", 3, nullptr);
  EXPECT_LE(Ink().right, 13);
  Clear();
  const INT dx[] = {20, 20, 20};
  ExtTextOutA(dc_, 0, 0, 0, nullptr, "|||", 3, dx);
  // Each bar sits in its own 20-pixel cell.
  RECT ink = Ink();
  // Between the first and the third bar lie two advances of 20, and a bar is at least a pixel
  // wide, so the ink spans 41 or more.
  EXPECT_GE(ink.right - ink.left, 41);
  EXPECT_LE(ink.right, 60);
}

TEST_F(GdiText, UnderlineAndSidewaysText) {
  HFONT under = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, TRUE, 0, 0, 0, 0, 0, 0, "");
  SelectObject(dc_, under);
  SetBkMode(dc_, TRANSPARENT);
  TextOutA(dc_, 10, 10, "    ", 4);
  RECT ink = Ink();
  // Spaces draw nothing but the underline, below the baseline, across the run.
  EXPECT_EQ(ink.left, 10);
  EXPECT_EQ(ink.right, 34);
  EXPECT_GE(ink.top, 20);
  EXPECT_LT(ink.bottom, 23);
  SelectObject(dc_, font_);
  DeleteObject(under);
  Clear();
  // Angles are tenths of a degree counted anticlockwise, so -900 is a quarter turn clockwise. Four
  // cells of 6 run 24 pixels down from y 5, and the height of 12 lies between x 48 and 60.
  HFONT down = CreateFontA(-12, 0, -900, -900, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "");
  SelectObject(dc_, down);
  TextOutA(dc_, 60, 5, "HHHH", 4);
  ink = Ink();
  // Turned a quarter clockwise: the text runs down from the reference point and its
  // tops face right, so it lies to the left of x.
  EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));
  EXPECT_GE(ink.top, 5);
  EXPECT_LE(ink.bottom, 5 + 24);
  EXPECT_LE(ink.right, 60);
  EXPECT_GE(ink.left, 60 - 12);
  SelectObject(dc_, font_);
  DeleteObject(down);
}

TEST(GdiMulDiv, RoundsHalfAwayFromZero) {
  // 10 * 3 / 4 is 7.5 and gives 8, its negative form -8. A zero divisor or a result that does not
  // fit gives -1, while INT_MAX * 2 / 2 comes out right only if the product is held in more than
  // 32 bits.
  struct {
    int a, b, c, want;
  } cases[] = {{10, 3, 4, 8},   {-10, 3, 4, -8}, {10, -3, 4, -8}, {9, 96, 72, 12},     {5, 96, 72, 7},
               {1, 1, 3, 0},    {2, 1, 3, 1},    {1, 1, 0, -1},   {INT_MAX, 2, 1, -1}, {INT_MAX, 2, 2, INT_MAX},
               {-7, -1, 2, 4}};
  for (auto& k : cases) EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.want) << k.a << "*" << k.b << "/" << k.c;
}

int CALLBACK CollectFace(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM param) {
  auto* faces = reinterpret_cast<std::vector<std::string>*>(param);
  faces->push_back(lf->lfFaceName);
  EXPECT_GT(tm->tmHeight, 0);
  EXPECT_NE(type, 0u);
  // Font enumeration hands out a LOGFONT that is the first member of a larger structure, so this
  // cast reaches the full name.
  const ENUMLOGFONTEXA* elf = reinterpret_cast<const ENUMLOGFONTEXA*>(lf);
  EXPECT_STREQ(reinterpret_cast<const char*>(elf->elfFullName), lf->lfFaceName);
  return 1;
}

// Returning 0 ends the enumeration, and that 0 is also what the enumerating call returns.
int CALLBACK StopAtFirst(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM param) {
  ++*reinterpret_cast<int*>(param);
  return 0;
}

TEST_F(GdiText, EnumeratesFamilies) {
  std::vector<std::string> faces;
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  EXPECT_NE(EnumFontFamiliesExA(dc_, &lf, CollectFace, reinterpret_cast<LPARAM>(&faces), 0), 0);
  EXPECT_NE(std::find(faces.begin(), faces.end(), "ＭＳ Ｐゴシック"), faces.end());
  faces.clear();
  std::strcpy(lf.lfFaceName, "ＭＳ ゴシック");
  EnumFontFamiliesExA(dc_, &lf, CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
  ASSERT_EQ(faces.size(), 1u);
  int calls = 0;
  EXPECT_EQ(EnumFontFamiliesA(dc_, nullptr, StopAtFirst, reinterpret_cast<LPARAM>(&calls)), 0);
  EXPECT_EQ(calls, 1);
}

}  // namespace
