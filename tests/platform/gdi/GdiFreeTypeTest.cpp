// The FreeType engine with the IPA Gothic fonts: the face alias table, metrics that
// agree with drawing, antialiased glyphs, per-character fallback, turned text, and the
// System face.
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "gdi/FontEngine.h"
#include "win32.h"

namespace {

// Runs Win32 text calls with FreeType as the current engine, and in one test opens faces on an
// engine of its own. The fixture switches the engine before it makes the DC, hands each test a
// white 200x200 bitmap and goes back to the built-in engine afterwards. A typical test selects a
// font with Use, measures a string, draws it and reads the pixels back, often through Ink, so
// measuring and rendering are checked against each other. Tests that need further fonts skip
// themselves when the file cannot be read.
const char kIpaP[] = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
const char kIpa[] = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

class GdiFreeType : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip leaves SetUp before a DC exists. GoogleTest still runs TearDown, which is why the
    // handles start as null and are tested there.
    if (access(kIpaP, R_OK) != 0) GTEST_SKIP() << "fonts-ipafont-gothic is not installed (" << kIpaP << ")";
    gdi::SetFontEngine(gdi::FontEngineKind::FreeType);
    // SetFontEngine is judged by what is current afterwards, so a machine on which FreeType cannot
    // start skips the tests instead of failing them.
    if (gdi::CurrentFontEngine() != gdi::FontEngineKind::FreeType) GTEST_SKIP() << "FreeType did not start";
    dc_ = CreateCompatibleDC(nullptr);
    bmp_ = CreateBitmap(200, 200, 1, 32, nullptr);
    oldBmp_ = SelectObject(dc_, bmp_);
    // White is the colour Ink treats as empty, so the bitmap has to be filled before text is
    // drawn.
    PatBlt(dc_, 0, 0, 200, 200, WHITENESS);
    SetBkMode(dc_, TRANSPARENT);
  }
  void TearDown() override {
    if (dc_) {
      // The last font chosen by Use is still selected. A stock font takes its place first, so that
      // the loop below can delete the fonts.
      SelectObject(dc_, GetStockObject(SYSTEM_FONT));
      SelectObject(dc_, oldBmp_);
      DeleteObject(bmp_);
      DeleteDC(dc_);
    }
    for (HFONT f : fonts_) DeleteObject(f);
    // The engine setting outlives the fixture, so it is put back for the tests that run later.
    gdi::SetFontEngine(gdi::FontEngineKind::Builtin);
  }
  // Creates a font, selects it and keeps it in fonts_ until TearDown, so callers must not delete
  // it. The one angle serves as both escapement and orientation, which turns the glyphs together
  // with the line. A negative height gives the character height without internal leading, a
  // positive one the whole cell.
  HFONT Use(int height, int escapement, const char* face) {
    HFONT f = CreateFontA(height, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, face);
    fonts_.push_back(f);
    SelectObject(dc_, f);
    return f;
  }
  RECT Ink() {
    // Starts inside out, so a blank bitmap returns left greater than right. Tests check left <
    // right before they subtract, as the extreme values would overflow.
    RECT r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x)
        if (GetPixel(dc_, x, y) != RGB(255, 255, 255)) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          // The + 1 makes right and bottom exclusive: a single pixel at (10, 12) gives {10, 12,
          // 11, 13}, and right - left is the width.
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return r;
  }
  HDC dc_ = nullptr;
  HBITMAP bmp_ = nullptr;
  HGDIOBJ oldBmp_ = nullptr;
  std::vector<HFONT> fonts_;
};

TEST_F(GdiFreeType, JapaneseFaceNamesMapToIpaFonts) {
  Use(-16, 0, "ＭＳ Ｐゴシック");
  TEXTMETRIC tm{};
  ASSERT_TRUE(GetTextMetricsA(dc_, &tm));
  EXPECT_GE(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  // The font was asked for with -16, so 16 pixels are the characters themselves and what the cell
  // has beyond that is internal leading.
  EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 16);
  EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
  char face[LF_FACESIZE];
  // The program gets back the name it asked for, not the family name of the font that stands in
  // for it.
  GetTextFaceA(dc_, sizeof(face), face);
  EXPECT_STREQ(face, "ＭＳ Ｐゴシック");
  SIZE narrow{}, wide{};
  GetTextExtentPoint32A(dc_, "iiii", 4, &narrow);
  GetTextExtentPoint32A(dc_, "MMMM", 4, &wide);
  // The proportional face: "i" is narrower than "M".
  EXPECT_LT(narrow.cx, wide.cx);
  Use(-16, 0, "ＭＳ ゴシック");
  GetTextExtentPoint32A(dc_, "iiii", 4, &narrow);
  GetTextExtentPoint32A(dc_, "MMMM", 4, &wide);
  // The fixed-pitch face: all half-width letters alike, full-width ones twice as wide.
  EXPECT_EQ(narrow.cx, wide.cx);
  SIZE kana{};
  // The length counts bytes, not characters: two kana of two bytes each make 4.
  GetTextExtentPoint32A(dc_, "ああ", 4, &kana);
  EXPECT_EQ(kana.cx, wide.cx);  // two full-width characters, four half-width ones
  // A positive height is the cell height.
  Use(20, 0, "");
  // The requested 20 is the cell height, but scaling to whole pixels may miss it by one.
  GetTextMetricsA(dc_, &tm);
  EXPECT_NEAR(tm.tmHeight, 20, 1);
}

TEST_F(GdiFreeType, DrawingAgreesWithMeasuring) {
  Use(-16, 0, "MS UI Gothic");
  const char* text = "Hello, 日本語のテキスト";
  SIZE size{};
  GetTextExtentPoint32A(dc_, text, static_cast<int>(std::strlen(text)), &size);
  // An opaque background fills the whole text cell with blue, so Ink returns the cell and not just
  // the strokes. Its box must then be the measured size moved to (10, 10).
  SetBkMode(dc_, OPAQUE);
  SetBkColor(dc_, RGB(0, 0, 255));
  TextOutA(dc_, 10, 10, text, static_cast<int>(std::strlen(text)));
  RECT ink = Ink();
  EXPECT_EQ(ink.left, 10);
  EXPECT_EQ(ink.top, 10);
  EXPECT_EQ(ink.right, 10 + size.cx);
  EXPECT_EQ(ink.bottom, 10 + size.cy);
}

TEST_F(GdiFreeType, AccessKeyUnderlinesLieInsideTheTextCell) {
  struct Case {
    const char* face;
    int height;
  } cases[] = {{"MS UI Gothic", -12}, {"ＭＳ Ｐゴシック", -12}, {"ＭＳ Ｐゴシック", -13}, {"ＭＳ ゴシック", -16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height));
    Use(c.height, 0, c.face);
    // A label's rectangle is often exactly one line high; the underline must show in it.
    RECT cell{10, 10, 10, 10};
    // DT_CALCRECT draws nothing and grows the empty rectangle to the size of the text. The next
    // drawing call then has exactly that cell to work in.
    DrawTextA(dc_, "&H", -1, &cell, DT_SINGLELINE | DT_CALCRECT);
    PatBlt(dc_, 0, 0, 200, 200, WHITENESS);
    // DrawTextA gets a copy, so the loops below still scan the cell as it was measured.
    RECT r = cell;
    DrawTextA(dc_, "&H", -1, &r, DT_SINGLELINE);
    int underlined = 0;
    for (int y = cell.top; y < cell.bottom; ++y) {
      int run = 0;
      for (int x = cell.left; x < cell.right; ++x) run += GetPixel(dc_, x, y) != RGB(255, 255, 255);
      // A row counts as an underline when it is inked across the full width of the cell. Had the
      // line been placed below the cell, it would be clipped and no such row would be found.
      if (run == cell.right - cell.left) ++underlined;
    }
    EXPECT_GE(underlined, 1);
  }
}

TEST_F(GdiFreeType, GlyphsAreAntialiased) {
  Use(-24, 0, "ＭＳ Ｐゴシック");
  SetTextColor(dc_, RGB(0, 0, 0));
  TextOutA(dc_, 10, 10, "O", 1);
  int black = 0, gray = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) {
      COLORREF c = GetPixel(dc_, x, y);
      // Pixels strictly between black and white are the partly covered edges. Asking for more than
      // ten of each rules out both a pure two-colour glyph and a faint one with no solid stroke.
      if (c == RGB(0, 0, 0)) ++black;
      else if (c != RGB(255, 255, 255)) ++gray;
    }
  EXPECT_GT(black, 10);
  EXPECT_GT(gray, 10);
}

TEST_F(GdiFreeType, TextTurnedByTheEscapementRunsDownward) {
  // The angle is in tenths of a degree, counted anticlockwise, so -900 is a quarter turn
  // clockwise.
  Use(-16, -900, "ＭＳ Ｐゴシック");
  const char* text = "ABCDEFGH";
  SIZE size{};
  // The extent is measured along the line of text whatever the angle, so size.cx has to match the
  // height of the turned ink.
  GetTextExtentPoint32A(dc_, text, 8, &size);
  TextOutA(dc_, 100, 20, text, 8);
  RECT ink = Ink();
  ASSERT_LT(ink.left, ink.right);
  // It runs down from the reference point as far as it is long, its tops to the right.
  EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));
  EXPECT_NEAR(ink.bottom - ink.top, size.cx, 4);
  EXPECT_GE(ink.top, 19);
  EXPECT_LE(ink.right, 101);
  // After the turn the tops of the letters face right, and the cell stretches left from x = 100 by
  // its height size.cy. One pixel of slack allows for antialiasing.
  EXPECT_GE(ink.left, 100 - size.cy - 1);
  // Upward text (900) lies above and to the right of its reference point.
  PatBlt(dc_, 0, 0, 200, 200, WHITENESS);
  Use(-16, 900, "ＭＳ Ｐゴシック");
  TextOutA(dc_, 100, 180, text, 8);
  ink = Ink();
  // Upward text starts at (100, 180) and its cell stretches to the right, so the ink must stay
  // above y = 181 and not begin left of x = 99.
  EXPECT_LE(ink.bottom, 181);
  EXPECT_GE(ink.left, 99);
  EXPECT_NEAR(ink.bottom - ink.top, size.cx, 4);
}

TEST_F(GdiFreeType, CharactersMissingFromTheFaceComeFromAnother) {
  if (access("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", R_OK) != 0) GTEST_SKIP() << "no DejaVu Sans";
  // DejaVu Sans has Latin letters but no kana.
  Use(-16, 0, "DejaVu Sans");
  SIZE kana{}, latin{};
  GetTextExtentPoint32A(dc_, "あ", 2, &kana);
  GetTextExtentPoint32A(dc_, "a", 1, &latin);
  // At 16 pixels a full-width character should take most of the em, so the limit of 12 tells a
  // kana from another face apart from a narrow substitute.
  EXPECT_GE(kana.cx, 12);
  EXPECT_GT(kana.cx, latin.cx);
  TextOutA(dc_, 10, 10, "あ", 2);
  RECT ink = Ink();
  ASSERT_LT(ink.left, ink.right);
  EXPECT_GT(ink.right - ink.left, 8);
  // The ink must fit the measured advance, which holds when drawing and measuring pick the same
  // fallback face.
  EXPECT_LE(ink.right, 10 + kana.cx);
}

// The face a program gets for "system" at height 0, as a point font of size 0 asks.
LOGFONTA SystemAtItsDefault() {
  // lfHeight stays 0, which leaves the size to the font mapper, and the name is written in lower
  // case as a program may pass it.
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  std::strcpy(lf.lfFaceName, "system");
  return lf;
}

TEST_F(GdiFreeType, TheSystemFaceDrawsBothScriptsFromOneJapaneseFaceAtTheSystemFontsSize) {
  if (access(kIpa, R_OK) != 0) GTEST_SKIP() << "no IPAGothic (" << kIpa << ")";
  TEXTMETRIC stock{}, tm{};
  // The stock font is measured first, since its height and average width are what the "system"
  // face must reproduce.
  SelectObject(dc_, GetStockObject(SYSTEM_FONT));
  GetTextMetricsA(dc_, &stock);
  LOGFONTA lf = SystemAtItsDefault();
  HFONT system = CreateFontIndirectA(&lf);
  // This font does not come from Use, so it is added to fonts_ by hand for TearDown to delete.
  fonts_.push_back(system);
  SelectObject(dc_, system);
  GetTextMetricsA(dc_, &tm);
  EXPECT_EQ(tm.tmHeight, stock.tmHeight);
  EXPECT_EQ(tm.tmAveCharWidth, stock.tmAveCharWidth);
  EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);

  // Letters and kanji fill one line's cell, the capitals two thirds of the kanji's
  // height or more, as in one Japanese face.
  struct Glyph {
    const char* text;
    RECT ink;
  } glyphs[] = {{"H", {}}, {"日", {}}};
  for (Glyph& g : glyphs) {
    // Each glyph is drawn alone on a cleared bitmap, so Ink measures that one and nothing left
    // from the other.
    PatBlt(dc_, 0, 0, 200, 200, WHITENESS);
    TextOutA(dc_, 10, 10, g.text, static_cast<int>(std::strlen(g.text)));
    g.ink = Ink();
    ASSERT_LT(g.ink.top, g.ink.bottom) << g.text;
    EXPECT_GE(g.ink.top, 10) << g.text;
    EXPECT_LE(g.ink.bottom, 10 + tm.tmHeight) << g.text;
  }
  const RECT& latin = glyphs[0].ink;
  const RECT& kanji = glyphs[1].ink;
  // Multiplying both sides avoids the rounding of an integer division. For a kanji 15 pixels high
  // the capital needs at least 10.
  EXPECT_GE(3 * (latin.bottom - latin.top), 2 * (kanji.bottom - kanji.top));

  // Pixel for pixel the line that face draws at the System font's cell height.
  const char* line = "Hello 日本語 123";
  const int n = static_cast<int>(std::strlen(line));
  PatBlt(dc_, 0, 0, 200, 200, WHITENESS);
  TextOutA(dc_, 0, 0, line, n);
  // The positive height asks for the same cell height as the stock font. The second line starts at
  // y = 40, so each pixel of the upper band is compared with the one 40 rows below it.
  Use(stock.tmHeight, 0, "IPAGothic");
  TextOutA(dc_, 0, 40, line, n);
  int unlike = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x) unlike += GetPixel(dc_, x, y) != GetPixel(dc_, x, y + 40);
  EXPECT_EQ(unlike, 0);
}

TEST_F(GdiFreeType, WithoutAJapaneseFaceTheSystemFaceIsTheBuiltInOne) {
  const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (access(kDejaVu, R_OK) != 0) GTEST_SKIP() << "no DejaVu Sans";
  // Fontconfig as on a system with one Latin face and nothing else.
  FcConfig* installed = FcConfigReference(nullptr);
  // A new configuration starts without fonts, and the single file added next is all that a lookup
  // can find in it. The reference to the installed one, taken above, keeps that alive while it is
  // not current.
  FcConfig* latinOnly = FcConfigCreate();
  ASSERT_TRUE(FcConfigAppFontAddFile(latinOnly, reinterpret_cast<const FcChar8*>(kDejaVu)));
  ASSERT_TRUE(FcConfigSetCurrent(latinOnly));
  // This engine is separate from the fixture's current one. It is created and opens both faces
  // while the Latin-only configuration is in force, so their lookups see just that font.
  std::unique_ptr<gdi::FontEngine> engine = gdi::CreateFreeTypeEngine();
  ASSERT_NE(engine, nullptr);
  std::shared_ptr<gdi::FontFace> system = engine->Open(SystemAtItsDefault());
  LOGFONTA lf{};
  lf.lfHeight = -16;
  std::strcpy(lf.lfFaceName, "DejaVu Sans");
  std::shared_ptr<gdi::FontFace> latin = engine->Open(lf);
  // The installed configuration becomes current again before the references are given up and
  // before any check can end the test early, because later tests share it.
  FcConfigSetCurrent(installed);
  FcConfigDestroy(installed);
  FcConfigDestroy(latinOnly);

  EXPECT_FALSE(system->Metrics().trueType);
  EXPECT_EQ(system->Metrics().height, 16);
  const auto* kanji = reinterpret_cast<const unsigned char*>("日");
  // A double-byte character is looked up by its first byte times 256 plus its second. A
  // single-byte one such as 'H' is passed as it is.
  const gdi::Glyph* glyphs[] = {system->GlyphOf('H'), system->GlyphOf(kanji[0] * 256u + kanji[1])};
  for (const gdi::Glyph* g : glyphs) {
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->height, 16);
    // At least one fully covered pixel shows that the glyph is more than an empty cell.
    EXPECT_GT(std::count(g->coverage.begin(), g->coverage.end(), 255), 0);
  }
  // Other faces still come from fontconfig.
  EXPECT_TRUE(latin->Metrics().trueType);
}

TEST_F(GdiFreeType, FamiliesIncludeTheAliases) {
  struct Found {
    bool pgothic = false;
    bool ipa = false;
  } found;
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  // The callback captures nothing, so it can be passed as a plain function pointer. It reports
  // through found, whose address travels in the LPARAM, and returns 1 because zero would end the
  // enumeration.
  EnumFontFamiliesExA(
      dc_, &lf,
      [](const LOGFONTA* l, const TEXTMETRICA* tm, DWORD type, LPARAM p) -> int {
        auto* f = reinterpret_cast<Found*>(p);
        if (std::strcmp(l->lfFaceName, "ＭＳ Ｐゴシック") == 0) f->pgothic = true;
        // The IPA family may be listed once per character set, so it counts only when it is
        // offered for Shift-JIS.
        if (std::strcmp(l->lfFaceName, "IPAPGothic") == 0 && l->lfCharSet == SHIFTJIS_CHARSET) f->ipa = true;
        EXPECT_EQ(type, static_cast<DWORD>(TRUETYPE_FONTTYPE));
        EXPECT_GT(tm->tmHeight, 0);
        return 1;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  EXPECT_TRUE(found.pgothic);
  EXPECT_TRUE(found.ipa);
}

}  // namespace
