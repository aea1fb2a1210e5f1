// DrawText layout with the built-in font engine (12-pixel font: 6-pixel single-byte,
// 12-pixel double-byte characters, lines 12 pixels high).
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "gdi/FontEngine.h"
#include "win32.h"

namespace {

class GdiDrawText : public ::testing::Test {
 protected:
  void SetUp() override {
    gdi::SetFontEngine(gdi::FontEngineKind::Builtin);
    dc_ = CreateCompatibleDC(nullptr);
    bmp_ = CreateBitmap(200, 80, 1, 32, nullptr);
    oldBmp_ = SelectObject(dc_, bmp_);
    font_ = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
    oldFont_ = SelectObject(dc_, font_);
    SetBkMode(dc_, TRANSPARENT);
    PatBlt(dc_, 0, 0, 200, 80, WHITENESS);
  }
  void TearDown() override {
    SelectObject(dc_, oldFont_);
    SelectObject(dc_, oldBmp_);
    DeleteObject(font_);
    DeleteObject(bmp_);
    DeleteDC(dc_);
  }
  // The rectangle DT_CALCRECT gives, for a starting width.
  RECT Calc(const char* text, UINT format, int width = 1000) {
    RECT r{0, 0, width, 0};
    height_ = DrawTextA(dc_, text, -1, &r, format | DT_CALCRECT);
    return r;
  }
  RECT Ink(int x0 = 0, int y0 = 0, int x1 = 200, int y1 = 80) {
    RECT r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (GetPixel(dc_, x, y) != RGB(255, 255, 255)) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return r;
  }
  bool RowHasInk(int y, int x0, int x1) {
    for (int x = x0; x < x1; ++x)
      if (GetPixel(dc_, x, y) != RGB(255, 255, 255)) return true;
    return false;
  }
  HDC dc_;
  HBITMAP bmp_;
  HFONT font_;
  HGDIOBJ oldBmp_, oldFont_;
  int height_ = 0;
};

TEST_F(GdiDrawText, CalcRectMeasuresLines) {
  RECT r = Calc("abc", DT_SINGLELINE);
  EXPECT_EQ(r.right, 18);
  EXPECT_EQ(r.bottom, 12);
  EXPECT_EQ(height_, 12);
  r = Calc("ab\ncdef\r\ng", 0);
  EXPECT_EQ(r.right, 24);
  EXPECT_EQ(r.bottom, 36);
  EXPECT_EQ(height_, 36);
  // An empty line in the middle counts; a final line break does not start a line.
  EXPECT_EQ(Calc("a\n\nb", 0).bottom, 36);
  EXPECT_EQ(Calc("a\r\n", 0).bottom, 12);
  // In a single line, line breaks are ordinary characters.
  EXPECT_EQ(Calc("a\nb", DT_SINGLELINE).bottom, 12);
  EXPECT_EQ(Calc("a\nb", DT_SINGLELINE).right, 18);
  EXPECT_EQ(Calc("あいう", DT_SINGLELINE).right, 36);
  RECT tall{0, 0, 100, 0};
  EXPECT_EQ(DrawTextA(dc_, "abc", 3, &tall, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER), 12);
  EXPECT_EQ(tall.bottom, 12);
  r = Calc("", DT_SINGLELINE);
  EXPECT_EQ(r.right, 0);
  EXPECT_EQ(r.bottom, 12);
}

TEST_F(GdiDrawText, AlignsInItsRectangle) {
  struct {
    UINT format;
    int left, top;
    int result;
  } cases[] = {
      {DT_SINGLELINE | DT_LEFT | DT_TOP, 10, 10, 12},
      {DT_SINGLELINE | DT_CENTER, 10 + (100 - 18) / 2, 10, 12},
      {DT_SINGLELINE | DT_RIGHT, 10 + 100 - 18, 10, 12},
      {DT_SINGLELINE | DT_VCENTER, 10, 10 + (40 - 12) / 2, (40 - 12) / 2 + 12},
      {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, 10 + 100 - 18, 10 + 40 - 12, 40},
  };
  for (auto& k : cases) {
    PatBlt(dc_, 0, 0, 200, 80, WHITENESS);
    SetBkMode(dc_, OPAQUE);
    SetBkColor(dc_, RGB(0, 0, 0));
    RECT r{10, 10, 110, 50};
    int h = DrawTextA(dc_, "abc", 3, &r, k.format);
    EXPECT_EQ(h, k.result) << k.format;
    // The opaque background shows the text's cell exactly.
    RECT ink = Ink();
    EXPECT_EQ(ink.left, k.left) << k.format;
    EXPECT_EQ(ink.top, k.top) << k.format;
    EXPECT_EQ(ink.right, k.left + 18) << k.format;
    EXPECT_EQ(ink.bottom, k.top + 12) << k.format;
  }
}

TEST_F(GdiDrawText, PrefixesUnderlineAndTakeNoRoom) {
  EXPECT_EQ(Calc("&File", DT_SINGLELINE).right, 24);
  EXPECT_EQ(Calc("&&", DT_SINGLELINE).right, 6);
  EXPECT_EQ(Calc("A&&B", DT_SINGLELINE).right, 18);
  EXPECT_EQ(Calc("&File", DT_SINGLELINE | DT_NOPREFIX).right, 30);
  EXPECT_EQ(Calc("&File", DT_SINGLELINE | DT_HIDEPREFIX).right, 24);
  // A prefixed double-byte character is underlined whole.
  EXPECT_EQ(Calc("&あb", DT_SINGLELINE).right, 18);

  // The underline lies below the baseline, under the prefixed character only.
  RECT r{0, 0, 100, 20};
  DrawTextA(dc_, "a&bc", -1, &r, DT_SINGLELINE);
  int underline = -1;
  for (int y = 10; y < 12; ++y)
    if (RowHasInk(y, 7, 11) && !RowHasInk(y, 0, 6)) underline = y;
  ASSERT_GE(underline, 10);
  EXPECT_TRUE(RowHasInk(underline, 6, 12));
  EXPECT_FALSE(RowHasInk(underline, 12, 18));
  PatBlt(dc_, 0, 0, 200, 80, WHITENESS);
  DrawTextA(dc_, "a&bc", -1, &r, DT_SINGLELINE | DT_HIDEPREFIX);
  EXPECT_FALSE(RowHasInk(underline, 7, 11));
  // DT_PREFIXONLY draws the underline and nothing else.
  PatBlt(dc_, 0, 0, 200, 80, WHITENESS);
  DrawTextA(dc_, "a&bc", -1, &r, DT_SINGLELINE | DT_PREFIXONLY);
  RECT ink = Ink();
  EXPECT_EQ(ink.left, 6);
  EXPECT_EQ(ink.right, 12);
  EXPECT_EQ(ink.top, underline);
}

TEST_F(GdiDrawText, PrefixCases) {
  struct Case {
    const char* text;
    UINT format;
    const char* shown;
    int underlineLeft, underlineRight;  // -1 when nothing is underlined
  } cases[] = {
      {"&File", 0, "File", 0, 6},
      {"Fi&le", 0, "File", 12, 18},
      {"&&File", 0, "&File", -1, -1},
      {"A&&&B", 0, "A&B", 12, 18},
      {"Save &As && Close", 0, "Save As & Close", 30, 36},
      {"&あb", 0, "あb", 0, 12},
      {"a&あ", 0, "aあ", 6, 18},
      {"ファイル(&F)", 0, "ファイル(F)", 54, 60},
      {"表&x", 0, "表x", 12, 18},  // the trail byte of 表 is a backslash, not a prefix
      {"&File", DT_NOPREFIX, "&File", -1, -1},
      {"A&&B", DT_NOPREFIX, "A&&B", -1, -1},
  };
  auto columns = [&](int y0, int y1) {
    RECT ink = Ink(0, y0, 200, y1);
    return ink.left == INT_MAX ? std::make_pair(-1, -1) : std::make_pair(static_cast<int>(ink.left), static_cast<int>(ink.right));
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    UINT format = c.format | DT_SINGLELINE;
    PatBlt(dc_, 0, 0, 200, 80, WHITENESS);
    RECT top{0, 0, 200, 20}, bottom{0, 40, 200, 60};
    // The characters drawn are the shown text's, placed where it places them.
    DrawTextA(dc_, c.text, -1, &top, format | DT_HIDEPREFIX);
    DrawTextA(dc_, c.shown, -1, &bottom, DT_SINGLELINE | DT_NOPREFIX);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 200; ++x) ASSERT_EQ(GetPixel(dc_, x, y), GetPixel(dc_, x, y + 40)) << x << "," << y;
    EXPECT_EQ(Calc(c.text, format).right, Calc(c.shown, DT_SINGLELINE | DT_NOPREFIX).right);
    // The underline alone, under the marked character.
    PatBlt(dc_, 0, 0, 200, 80, WHITENESS);
    DrawTextA(dc_, c.text, -1, &top, format | DT_PREFIXONLY);
    EXPECT_EQ(columns(0, 20), std::make_pair(c.underlineLeft, c.underlineRight));
  }
}

TEST_F(GdiDrawText, WordBreaksAtSpacesAndBetweenDoubleByteCharacters) {
  RECT r = Calc("aaa bbb ccc", DT_WORDBREAK, 45);
  EXPECT_EQ(r.bottom, 24);
  EXPECT_EQ(r.right, 42);  // "aaa bbb" without the space after it
  // A word longer than the line breaks where it no longer fits.
  r = Calc("abcdefghij", DT_WORDBREAK, 30);
  EXPECT_EQ(r.bottom, 24);
  EXPECT_EQ(r.right, 30);
  // Japanese breaks between characters, and never inside one.
  r = Calc("あいう", DT_WORDBREAK, 30);
  EXPECT_EQ(r.bottom, 24);
  EXPECT_EQ(r.right, 24);
  r = Calc("ab あいうえ", DT_WORDBREAK, 40);
  EXPECT_EQ(r.right, 36);  // "ab あ" (30), then "いうえ" (36)
  EXPECT_EQ(r.bottom, 24);
  // Without DT_WORDBREAK nothing breaks.
  r = Calc("aaa bbb ccc", 0, 45);
  EXPECT_EQ(r.bottom, 12);
  EXPECT_EQ(r.right, 66);
}

TEST_F(GdiDrawText, EllipsesShortenTooWideLines) {
  char buf[64];
  auto shorten = [&](const char* text, UINT format, int width) {
    std::strcpy(buf, text);
    RECT r{0, 0, width, 20};
    DrawTextExA(dc_, buf, -1, &r, format | DT_SINGLELINE | DT_MODIFYSTRING, nullptr);
    return std::string(buf);
  };
  EXPECT_EQ(shorten("abcdefghij", DT_END_ELLIPSIS, 40), "abc...");
  EXPECT_EQ(shorten("abcdefghij", DT_END_ELLIPSIS, 60), "abcdefghij");
  // "..." takes 18 pixels, leaving 22: one double-byte character, not one and a half.
  EXPECT_EQ(shorten("あいうえお", DT_END_ELLIPSIS, 40), "あ...");
  EXPECT_EQ(shorten("c:\\dir\\sub\\file.txt", DT_PATH_ELLIPSIS, 90), "c:\\...\\file.txt");
  RECT r{0, 0, 40, 20};
  DrawTextA(dc_, "abcdefghij", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
  EXPECT_EQ(r.right, 36);
}

TEST_F(GdiDrawText, TabsExpandToStops) {
  EXPECT_EQ(Calc("a\tb", DT_SINGLELINE | DT_EXPANDTABS).right, 54);
  // DT_TABSTOP takes the tab size from the high byte, where DT_CALCRECT would be, so
  // the result is drawn.
  RECT box{0, 0, 100, 20};
  DrawTextA(dc_, "a\tb", -1, &box, DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (4 << 8));
  RECT ink = Ink();
  EXPECT_GE(ink.right, 26);
  EXPECT_LE(ink.right, 30);
  EXPECT_FALSE(RowHasInk(5, 7, 24));
  // Without DT_EXPANDTABS a tab is a character of its own width.
  EXPECT_EQ(Calc("a\tb", DT_SINGLELINE).right, 18);
  DRAWTEXTPARAMS p{sizeof(p), 2, 5, 0, 0};
  RECT r{0, 0, 1000, 0};
  char text[] = "a\tb";
  DrawTextExA(dc_, text, -1, &r, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT, &p);
  EXPECT_EQ(r.right, 5 + 18);
  EXPECT_EQ(p.uiLengthDrawn, 3u);
}

TEST_F(GdiDrawText, ClipsToTheRectangleUnlessNoClip) {
  RECT r{10, 10, 22, 30};
  DrawTextA(dc_, "WWWWWW", -1, &r, DT_SINGLELINE);
  RECT ink = Ink();
  EXPECT_GE(ink.left, 10);
  EXPECT_LE(ink.right, 22);
  PatBlt(dc_, 0, 0, 200, 80, WHITENESS);
  DrawTextA(dc_, "WWWWWW", -1, &r, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_GT(Ink().right, 40);
  EXPECT_EQ(DrawTextA(reinterpret_cast<HDC>(0x12), "a", 1, &r, 0), 0);
  EXPECT_EQ(DrawTextA(dc_, "a", 1, nullptr, 0), 0);
}

}  // namespace
