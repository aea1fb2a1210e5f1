// Text output, measurement, metrics and fonts.
#include <strings.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gdi/Charset.h"
#include "gdi/DeviceContext.h"
#include "gdi/Font.h"
#include "gdi/GlyphRotation.h"
#include "gdi/Raster.h"
#include "gdi/TextRun.h"

using gdi::DeviceContext;

// Computes number * numerator / denominator in 64 bits, rounding halves away from zero. The sign
// is set aside first so that both directions round alike: 7 * 1 / 2 gives (7 + 1) / 2 = 4, and -7
// gives -4. A zero denominator or a result outside 32 bits answers -1, which a caller cannot tell
// from a true -1.
int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  long long p = static_cast<long long>(number) * numerator;
  long long half = (denominator < 0 ? -static_cast<long long>(denominator) : denominator) / 2;
  bool negative = (p < 0) != (denominator < 0);
  long long a = p < 0 ? -p : p;
  long long d = denominator < 0 ? -static_cast<long long>(denominator) : denominator;
  long long q = (a + half) / d;
  if (negative) q = -q;
  if (q > INT32_MAX || q < INT32_MIN) return -1;
  return static_cast<int>(q);
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx) {
  auto dc = DeviceContext::ForPixels(hdc);
  // Null text is accepted when count is 0, so a call may serve just to fill the rectangle.
  if (!dc || (count > 0 && !text)) return FALSE;
  RECT box{};
  if (rect) box = dc->ToTarget(*rect);
  // The fill comes before the text, which would otherwise be painted over.
  if ((options & ETO_OPAQUE) && rect)
    gdi::FillTargetRect(*dc, box, gdi::SolidPaint(*dc, dc->st.bkColor), 0xF0);
  bool updateCp = dc->st.textAlign & TA_UPDATECP;
  // With TA_UPDATECP the text starts at the current position, and the x and y passed in are
  // ignored.
  POINT refLogical = updateCp ? dc->st.current : POINT{x, y};
  POINT ref = dc->ToTarget(refLogical.x, refLogical.y);
  gdi::TextRunOptions o;
  o.align = dc->st.textAlign;
  o.dx = dx;
  o.clip = (options & ETO_CLIPPED) && rect ? &box : nullptr;
  o.background = dc->st.bkMode == OPAQUE;
  int width = gdi::DrawTextRun(*dc, ref, text, static_cast<int>(count), o);
  // The current position moves along the text's own direction, which follows the font's
  // escapement. Left-aligned text moves it forward by the width, right-aligned text back by the
  // width, and centred text leaves it alone. TA_CENTER includes the TA_RIGHT bit, so the whole
  // mask has to be compared.
  if (updateCp) {
    gdi::TextAxes ax = gdi::AxesOf(gdi::FaceOf(*dc).escapement);
    double along = (o.align & TA_CENTER) == TA_CENTER ? 0 : (o.align & TA_CENTER) == TA_RIGHT ? -width : width;
    dc->st.current.x += static_cast<LONG>(std::lround(along * ax.ux));
    dc->st.current.y += static_cast<LONG>(std::lround(along * ax.uy));
  }
  return TRUE;
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int count) {
  // A negative count must stop here, as the cast to UINT would make it huge.
  if (count < 0) return FALSE;
  return ExtTextOutA(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

namespace {

// Tab stops: none means every eight average characters; one means every that many
// pixels; more are positions from the tab origin.
int NextTab(int pos, int tabCount, const INT* tabStops, int aveWidth) {
  if (tabCount <= 0 || !tabStops) {
    // Moves to the next multiple strictly beyond pos: with an average width of 6 the step is 48,
    // so 20 goes to 48 and 48 goes to 96.
    int step = 8 * aveWidth;
    return step > 0 ? (pos / step + 1) * step : pos;
  }
  if (tabCount == 1) {
    // A single stop of zero or less falls back to the default step.
    int step = tabStops[0] > 0 ? tabStops[0] : 8 * aveWidth;
    return step > 0 ? (pos / step + 1) * step : pos;
  }
  // The first stop beyond pos wins, so the list must ascend. With stops 40 and 90, position 40
  // goes to 90; past the last stop a tab adds no space.
  for (int i = 0; i < tabCount; ++i)
    if (tabStops[i] > pos) return tabStops[i];
  return pos;
}

// Walks text split at tabs: `run` gets each piece and its x offset.
template <class Run>
int Tabbed(DeviceContext& dc, LPCSTR text, int count, int tabCount, const INT* tabStops, int originOffset,
           Run run) {
  int ave = gdi::FaceOf(dc).Metrics().aveCharWidth;
  int x = 0;
  int start = 0;
  // Runs to i == count inclusive so that the piece after the last tab is handed out too. Pieces
  // may be empty, as between two tabs in a row.
  for (int i = 0; i <= count;) {
    if (i == count || text[i] == '\t') {
      run(text + start, i - start, x);
      x += gdi::TextWidth(dc, text + start, i - start);
      if (i == count) break;
      // Stops are measured from the tab origin while x is measured from the text's start, so the
      // offset is added and taken off again. With x 14, offset 10 and a step of 48, 24 goes to 48
      // and x becomes 38.
      x = NextTab(x + originOffset, tabCount, tabStops, ave) - originOffset;
      start = ++i;
      continue;
    }
    // Steps over whole characters, so the second byte of a double-byte one is not looked at by
    // itself.
    i += gdi::CharBytes(text, count, i);
  }
  return x;
}

}  // namespace

LONG TabbedTextOutA(HDC hdc, int x, int y, LPCSTR text, int count, int tabCount, const INT* tabStops,
                    int tabOrigin) {
  auto dc = DeviceContext::ForPixels(hdc);
  if (!dc || count < 0 || (count && !text)) return 0;
  POINT ref = dc->ToTarget(x, y);
  gdi::TextRunOptions o;
  // Clears the horizontal alignment bits, because each piece is placed by its left edge; the
  // vertical alignment is kept.
  o.align = dc->st.textAlign & ~TA_CENTER;
  o.background = dc->st.bkMode == OPAQUE;
  int width = Tabbed(*dc, text, count, tabCount, tabStops, x - tabOrigin, [&](const char* s, int n, int at) {
    gdi::DrawTextRun(*dc, POINT{ref.x + at, ref.y}, s, n, o);
  });
  // Width goes in the low word and height in the high word, so each keeps only its low 16 bits.
  return MAKELONG(width, gdi::FaceOf(*dc).Metrics().height);
}

DWORD GetTabbedTextExtentA(HDC hdc, LPCSTR text, int count, int tabCount, const INT* tabStops) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc || count < 0 || (count && !text)) return 0;
  // Measures through the same walk with nothing drawn. The tab origin is the text's start, so the
  // width agrees with TabbedTextOutA when its x equals its tabOrigin.
  int width = Tabbed(*dc, text, count, tabCount, tabStops, 0, [](const char*, int, int) {});
  return MAKELONG(width, gdi::FaceOf(*dc).Metrics().height);
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, LPSIZE size) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc || !size || count < 0 || (count && !text)) return FALSE;
  size->cx = gdi::TextWidth(*dc, text, count);
  size->cy = gdi::FaceOf(*dc).Metrics().height;
  return TRUE;
}

BOOL GetTextExtentPointA(HDC hdc, LPCSTR text, int count, LPSIZE size) {
  return GetTextExtentPoint32A(hdc, text, count, size);
}

BOOL GetTextExtentExPointA(HDC hdc, LPCSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc || !size || count < 0 || (count && !text)) return FALSE;
  gdi::FontFace& face = gdi::FaceOf(*dc);
  int x = 0;
  int fits = 0;
  // Once one character fails to fit, later ones no longer count, even if negative extra spacing
  // brings x back under the limit.
  bool full = false;
  for (int i = 0; i < count;) {
    int n = gdi::CharBytes(text, count, i);
    // x is a running total, so dx receives cumulative extents. With advances of 8 and a limit of
    // 20, the third character reaches 24 and fit is 2. fit counts bytes, and a negative limit lets
    // everything fit.
    x += face.Advance(gdi::CharCode(text, count, i)) + dc->st.charExtra;
    if (!full && (maxExtent < 0 || x <= maxExtent))
      fits = i + n;
    else
      full = true;
    // Both bytes of a double-byte character share its extent.
    for (int k = 0; k < n; ++k)
      if (dx) dx[i + k] = x;
    i += n;
  }
  if (fit) *fit = fits;
  // The size covers the whole string, not just the part that fits.
  size->cx = x;
  size->cy = face.Metrics().height;
  return TRUE;
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA tm) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc || !tm) return FALSE;
  const gdi::FontMetrics& m = gdi::FaceOf(*dc).Metrics();
  *tm = TEXTMETRICA{};
  tm->tmHeight = m.height;
  tm->tmAscent = m.ascent;
  tm->tmDescent = m.descent;
  tm->tmInternalLeading = m.internalLeading;
  tm->tmExternalLeading = m.externalLeading;
  tm->tmAveCharWidth = m.aveCharWidth;
  tm->tmMaxCharWidth = m.maxCharWidth;
  tm->tmWeight = m.weight;
  tm->tmOverhang = m.overhang;
  tm->tmDigitizedAspectX = 96;
  tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFC;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = m.italic ? 255 : 0;
  tm->tmUnderlined = m.underline ? 255 : 0;
  tm->tmStruckOut = m.strikeOut ? 255 : 0;
  // The family bits come from the font as it was asked for, while the pitch and type bits come
  // from the face in use.
  const LOGFONTA& lf = dc->CurrentFont()->logFont;
  // The low bit is set for variable pitch, as the structure defines it.
  tm->tmPitchAndFamily = static_cast<BYTE>((lf.lfPitchAndFamily & 0xF0) | (m.fixedPitch ? 0 : TMPF_FIXED_PITCH) |
                                           (m.trueType ? TMPF_TRUETYPE | TMPF_VECTOR : 0));
  tm->tmCharSet = m.charSet;
  return TRUE;
}

int GetTextFaceA(HDC hdc, int count, LPSTR face) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc) return 0;
  std::string name = gdi::FaceOf(*dc).FaceName();
  // Without a buffer the answer is the size needed, including the terminator; with one it is the
  // number of bytes copied, without it.
  if (!face) return static_cast<int>(name.size()) + 1;
  if (count <= 0) return 0;
  // Leaves room for the terminator: "System" with a count of 4 gives "Sys" and answers 3.
  int n = static_cast<int>(name.size()) < count - 1 ? static_cast<int>(name.size()) : count - 1;
  std::memcpy(face, name.data(), n);
  face[n] = 0;
  return n;
}

BOOL GetCharWidthA(HDC hdc, UINT first, UINT last, LPINT widths) {
  DeviceContext* dc = DeviceContext::From(hdc);
  if (!dc || !widths || last < first || last - first > 0xFFFF) return FALSE;
  gdi::FontFace& face = gdi::FaceOf(*dc);
  // Both ends are included, so widths needs last - first + 1 entries. The context's extra
  // character spacing is not added here, unlike in GetTextExtentExPointA.
  for (UINT c = first; c <= last; ++c) widths[c - first] = face.Advance(c);
  return TRUE;
}

BOOL GetCharWidth32A(HDC hdc, UINT first, UINT last, LPINT widths) { return GetCharWidthA(hdc, first, last, widths); }

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
  if (!lf) return nullptr;
  LOGFONTA copy = *lf;
  // The caller's face name may fill its array without a terminator, so one is forced in the copy.
  copy.lfFaceName[LF_FACESIZE - 1] = 0;
  return gdi::HandleAs<HFONT>(gdi::HandleTable::Add(std::make_unique<gdi::Font>(copy)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
  LOGFONTA lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic ? 1 : 0);
  lf.lfUnderline = static_cast<BYTE>(underline ? 1 : 0);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut ? 1 : 0);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}

namespace {

const char* ScriptName(BYTE charSet) {
  switch (charSet) {
    case SHIFTJIS_CHARSET: return "日本語";
    case SYMBOL_CHARSET: return "Symbol";
    case OEM_CHARSET: return "OEM/DOS";
    default: return "Western";
  }
}

// Ignores case when filtering by name, whereas the once-per-family check in Enumerate compares
// names exactly.
bool SameFace(const char* a, const char* b) { return strncasecmp(a, b, LF_FACESIZE) == 0; }

// Calls `proc` for the families that match; answers the last callback's result.
int Enumerate(HDC hdc, const char* face, BYTE charSet, bool oncePerFamily, FONTENUMPROCA proc, LPARAM lParam) {
  if (!DeviceContext::From(hdc) || !proc) return 0;
  std::vector<gdi::FontFamily> families = gdi::CurrentEngine().Families();
  // Stays 1 when no family matches, so that case differs from the 0 given for a bad device context
  // or a missing callback.
  int result = 1;
  std::vector<std::string> seen;
  for (const gdi::FontFamily& f : families) {
    if (face && face[0] && !SameFace(face, f.logFont.lfFaceName)) continue;
    if (charSet != DEFAULT_CHARSET && charSet != f.logFont.lfCharSet) continue;
    // A family listed under several character sets is reported only for its first entry that
    // passes the filters.
    if (oncePerFamily) {
      std::string key = f.logFont.lfFaceName;
      bool dup = false;
      for (const std::string& s : seen) dup = dup || s == key;
      if (dup) continue;
      seen.push_back(key);
    }
    ENUMLOGFONTEXA elf{};
    elf.elfLogFont = f.logFont;
    std::strncpy(reinterpret_cast<char*>(elf.elfFullName), f.logFont.lfFaceName, LF_FULLFACESIZE - 1);
    std::strncpy(reinterpret_cast<char*>(elf.elfStyle), f.style.c_str(), LF_FACESIZE - 1);
    std::strncpy(reinterpret_cast<char*>(elf.elfScript), ScriptName(f.logFont.lfCharSet), LF_FACESIZE - 1);
    NEWTEXTMETRICEXA ntm{};
    ntm.ntmTm = f.metrics;
    ntm.ntmTm.tmCharSet = f.logFont.lfCharSet;
    if (f.logFont.lfCharSet == SHIFTJIS_CHARSET) ntm.ntmFontSig.fsCsb[0] = 0x00020000;
    else ntm.ntmFontSig.fsCsb[0] = 0x00000001;
    // Each structure is passed by its leading member, so a callback can cast back to the extended
    // type. Both live on this loop's stack and must be copied to be kept. A callback answer of 0
    // ends the enumeration.
    result = proc(&elf.elfLogFont, reinterpret_cast<const TEXTMETRICA*>(&ntm), f.fontType, lParam);
    if (result == 0) break;
  }
  return result;
}

}  // namespace

// An empty face name matches every family and DEFAULT_CHARSET every character set. Repeated names
// are kept, so one family can arrive once per character set.
int EnumFontFamiliesExA(HDC hdc, LPLOGFONTA lf, FONTENUMPROCA proc, LPARAM lParam, DWORD) {
  if (!lf) return 0;
  return Enumerate(hdc, lf->lfFaceName, lf->lfCharSet, false, proc, lParam);
}

// Passing DEFAULT_CHARSET turns the character set filter off, and each family name is reported
// once; a null or empty name lists them all.
int EnumFontFamiliesA(HDC hdc, LPCSTR family, FONTENUMPROCA proc, LPARAM lParam) {
  return Enumerate(hdc, family, DEFAULT_CHARSET, true, proc, lParam);
}

int EnumFontsA(HDC hdc, LPCSTR face, FONTENUMPROCA proc, LPARAM lParam) {
  return Enumerate(hdc, face, DEFAULT_CHARSET, true, proc, lParam);
}
