/*
 * Realises one LOGFONT with FreeType, using fontconfig to find the font files. The constructor
 * turns the face name into queries, opens the first match as the primary face, settles the pixel
 * size and fills the metrics; if nothing opens, primary_.face stays null and the metrics keep
 * their defaults. After that, character codes are resolved to a face and glyph index, going to
 * fallback faces when the primary one lacks the character. Advances and rendered glyphs are cached
 * under one mutex, which also protects the size and transform state of the FreeType faces.
 */
#include "gdi/FreeTypeFace.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>

#include "gdi/Charset.h"
#include "gdi/GlyphRotation.h"

namespace gdi {

namespace {

// The face names programs use, and the installed faces that stand in for them, best
// first. A name not listed is asked of fontconfig as it is.
struct Alias {
  // Unused name slots are null, which SameName treats as no match. Both candidates are queried in
  // the order given, and the first one installed wins.
  const char* names[3];
  const char* candidates[2];
};

const Alias kAliases[] = {
    {{"MS PGothic", "ＭＳ Ｐゴシック", "MS UI Gothic"}, {"IPAPGothic", "Noto Sans CJK JP"}},
    {{"MS Gothic", "ＭＳ ゴシック", nullptr}, {"IPAGothic", "Noto Sans Mono CJK JP"}},
};
// The System font draws both scripts from one face of fixed cells, as the Japanese
// System font did; the built-in glyphs stand in when no Japanese face is installed.
const char* const kSystemCandidates[] = {"IPAGothic", "Noto Sans Mono CJK JP"};
// Holds a property besides the family, so it has to go through FcNameParse (parse = true); as a
// plain family name it would match nothing.
const char kGeneric[] = "sans-serif:lang=ja";

bool SameName(const std::string& a, const char* b) {
  // Lengths are compared first, so a name that merely begins with `b` does not match. Case is
  // ignored for ASCII letters.
  return b && a.size() == std::strlen(b) && strncasecmp(a.c_str(), b, a.size()) == 0;
}

// The length is bounded because a name may fill the whole array with no terminating null.
std::string FaceOfLogFont(const LOGFONTA& lf) { return std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)); }

int Scale(long units, int ppem, int upem) {
  // Font units to pixels, rounded to nearest: 880 units at 16 pixels per em of 1000 units are
  // 14.08, so 14. Faces without an em size give 0 instead of dividing by zero.
  return upem > 0 ? static_cast<int>(std::lround(static_cast<double>(units) * ppem / upem)) : 0;
}

int FcWeightOf(LONG weight) {
  if (weight == FW_DONTCARE) weight = FW_NORMAL;
  return FcWeightFromOpenType(static_cast<int>(weight));
}

// A fontconfig pattern asking for `query` (a family, or a name with properties) in
// Japanese, with the LOGFONT's weight and slant, substituted and ready to match.
FcPattern* PatternFor(const std::string& query, bool parse, const LOGFONTA& lf, int ppem) {
  FcPattern* p;
  // A plain family is added as a value instead of being parsed, because characters such as ':' and
  // '-' in a name have a meaning in fontconfig's pattern syntax.
  if (parse) {
    p = FcNameParse(reinterpret_cast<const FcChar8*>(query.c_str()));
  } else {
    p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(query.c_str()));
  }
  if (!p) return nullptr;
  FcPatternAddString(p, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddDouble(p, FC_PIXEL_SIZE, ppem);
  FcPatternAddInteger(p, FC_WEIGHT, FcWeightOf(lf.lfWeight));
  FcPatternAddInteger(p, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(p, FC_SCALABLE, FcTrue);
  // Both substitutions must come after the properties are set and before any match or sort, which
  // expect a completed pattern. The caller owns the answer and destroys it.
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  return p;
}

bool HoldsJapanese(FcPattern* font) {
  FcLangSet* langs = nullptr;
  return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
         FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
}

bool HasFamily(FcPattern* font, const char* family) {
  // A font may list several family names, for instance one per language, so each is compared.
  FcChar8* value;
  for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &value) == FcResultMatch; ++i)
    if (strcasecmp(reinterpret_cast<const char*>(value), family) == 0) return true;
  return false;
}

}  // namespace

FreeTypeFace::FreeTypeFace(std::shared_ptr<FreeTypeLibrary> library, const LOGFONTA& lf)
    : library_(std::move(library)), logFont_(lf) {
  escapement = static_cast<int>(lf.lfEscapement);
  std::string face = FaceOfLogFont(lf);
  name_ = face.empty() ? "System" : face;
  // Provisional for a positive lfHeight: good enough for the fontconfig patterns, and corrected
  // below once the face's proportions are known.
  ppem_ = RequestedHeight(lf);
  const bool system = IsSystemFace(lf);

  // Pairs of query and whether to parse it, best first. The name itself is asked for just when
  // neither the System list nor an alias applies, converted because fontconfig works in UTF-8.
  std::vector<std::pair<std::string, bool>> queries;
  if (system)
    for (const char* c : kSystemCandidates) queries.emplace_back(c, false);
  for (const Alias& a : kAliases)
    for (const char* n : a.names)
      if (SameName(face, n))
        for (const char* c : a.candidates) queries.emplace_back(c, false);
  if (queries.empty()) queries.emplace_back(Utf8FromCp932(face), false);

  // Patterns live no longer than a call: fontconfig's internal offsets hide what they
  // own from leak checkers.
  FcPattern* chosen = nullptr;
  for (auto& [query, parse] : queries) {
    FcPattern* p = PatternFor(query, parse, lf, ppem_);
    if (!p) continue;
    FcResult result;
    FcPattern* font = FcFontMatch(nullptr, p, &result);
    FcPatternDestroy(p);
    // FcFontMatch answers its nearest font even when the family is not installed. Without this
    // check the first candidate would win every time and the later ones would never be tried.
    if (font && HasFamily(font, query.c_str())) {
      chosen = font;
      query_ = query;
      parseQuery_ = parse;
      break;
    }
    if (font) FcPatternDestroy(font);
  }
  if (!chosen) {
    // The query that succeeded is kept in members because Resolve repeats it later to list
    // fallback fonts.
    query_ = kGeneric;
    parseQuery_ = true;
    FcPattern* p = PatternFor(query_, true, lf, ppem_);
    FcResult result;
    chosen = p ? FcFontMatch(nullptr, p, &result) : nullptr;
    if (p) FcPatternDestroy(p);
    // A face without kanji would leave them to fallbacks of other sizes and weights.
    if (chosen && system && !HoldsJapanese(chosen)) {
      FcPatternDestroy(chosen);
      chosen = nullptr;
    }
  }
  if (!chosen) return;
  FcChar8* file = nullptr;
  int index = 0;
  FcPatternGetString(chosen, FC_FILE, 0, &file);
  FcPatternGetInteger(chosen, FC_INDEX, 0, &index);
  // The file name belongs to `chosen`, so the face has to be opened before the pattern is
  // destroyed.
  if (file) primary_.face = library_->OpenFace(reinterpret_cast<const char*>(file), index);
  FcPatternDestroy(chosen);
  if (!primary_.face) return;
  // The file's own style: fontconfig reports the style asked for when it would
  // synthesise it.
  primary_.bold = primary_.face->style_flags & FT_STYLE_FLAG_BOLD;
  primary_.italic = primary_.face->style_flags & FT_STYLE_FLAG_ITALIC;

  if (LONG height = RealisedHeight(lf); height > 0) {
    // A positive height is the cell height: ascent and descent together.
    TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(primary_.face, FT_SFNT_OS2));
    long cell = os2 && os2->usWinAscent + os2->usWinDescent > 0 ? os2->usWinAscent + os2->usWinDescent
                                                                 : primary_.face->ascender - primary_.face->descender;
    // Scale is used in reverse, height * em / cell: a height of 16 with an em of 1000 and a cell
    // of 1200 units gives 13 pixels per em, whose cell is again about 16. A negative height is
    // already the em size and skips this.
    if (cell > 0) ppem_ = std::max(1, Scale(height, primary_.face->units_per_EM, static_cast<int>(cell)));
  }
  // The size must be final here. Metric may load a glyph for the average width, and that needs the
  // face sized.
  Size(primary_);
  Metric();
}

// A width of 0 means the same as the height.
void FreeTypeFace::Size(const Source& s) { FT_Set_Pixel_Sizes(s.face, 0, static_cast<FT_UInt>(ppem_)); }

void FreeTypeFace::Metric() {
  FT_Face f = primary_.face;
  int upem = f->units_per_EM;
  TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
  // The Windows ascent and descent from the OS/2 table come first, the face's general values stand
  // in when they are missing or zero. FreeType's descender is negative below the baseline, hence
  // the sign change.
  long ascent = os2 && os2->usWinAscent ? os2->usWinAscent : f->ascender;
  long descent = os2 && os2->usWinDescent ? os2->usWinDescent : -f->descender;
  FontMetrics& m = metrics_;
  m.ascent = Scale(ascent, ppem_, upem);
  m.descent = Scale(descent, ppem_, upem);
  m.height = m.ascent + m.descent;
  m.internalLeading = std::max(0, m.height - ppem_);
  long gap = f->height - (f->ascender - f->descender);
  // The line gap less whatever the Windows cell already takes beyond ascender and descender. A gap
  // of 100 units with a cell 50 units taller leaves 50, which is 1 pixel at 20 pixels per em of
  // 1000. Negative results become 0.
  long external = gap - ((ascent + descent) - (f->ascender - f->descender));
  m.externalLeading = std::max(0, Scale(external, ppem_, upem));
  m.maxCharWidth = Scale(f->max_advance_width, ppem_, upem);
  m.weight = logFont_.lfWeight == FW_DONTCARE ? FW_NORMAL : static_cast<int>(logFont_.lfWeight);
  m.fixedPitch = FT_IS_FIXED_WIDTH(f);
  m.trueType = true;
  m.charSet = logFont_.lfCharSet == DEFAULT_CHARSET ? SHIFTJIS_CHARSET : logFont_.lfCharSet;
  m.italic = logFont_.lfItalic != 0;
  m.underline = logFont_.lfUnderline != 0;
  m.strikeOut = logFont_.lfStrikeOut != 0;
  // Needed before the underline position: FreeType gives the centre of the line, and half the
  // thickness is taken off to reach its top.
  m.lineThickness = std::max(1, Scale(f->underline_thickness, ppem_, upem));
  // Kept inside the descent: text drawn in a rectangle one line high still shows it.
  m.underlinePos = std::clamp(Scale(-f->underline_position, ppem_, upem) - m.lineThickness / 2, 0,
                              std::max(0, m.descent - m.lineThickness));
  m.strikeOutPos = os2 && os2->yStrikeoutPosition ? Scale(os2->yStrikeoutPosition, ppem_, upem) : m.ascent / 3;
  int ave = os2 ? Scale(os2->xAvgCharWidth, ppem_, upem) : 0;
  // Advance reads metrics_.weight and locks mutex_, so the weight must be set by now and the lock
  // must not be held.
  m.aveCharWidth = ave > 0 ? ave : Advance('x');
}

bool FreeTypeFace::Candidate::Has(uint32_t cp) const {
  // Each page covers 256 characters as eight 32-bit words. For U+3042 the page is 0x3000, the word
  // 0x42 >> 5 = 2 and the bit 0x3042 & 31 = 2.
  auto it = pages.find(cp & ~0xFFu);
  return it != pages.end() && (it->second[(cp & 0xFF) >> 5] >> (cp & 31)) & 1;
}

// Finds the face and glyph index for a character code; the caller must hold mutex_. A character
// found nowhere resolves to index 0 of the primary face, its missing-glyph shape, and that answer
// is cached too, so the search is not repeated.
FreeTypeFace::Resolved FreeTypeFace::Resolve(unsigned code) {
  auto it = resolved_.find(code);
  if (it != resolved_.end()) return it->second;
  uint32_t cp = UnicodeFromCode(code);
  if (!cp && code < 0x80) cp = code;
  Resolved r{&primary_, FT_Get_Char_Index(primary_.face, cp)};
  if (r.index == 0 && cp) {
    if (!listed_) {
      // Fontconfig's list for the same request, kept as file names and character
      // maps: nothing of fontconfig's is held past the call.
      listed_ = true;
      FcPattern* p = PatternFor(query_, parseQuery_, logFont_, ppem_);
      FcResult result;
      // Trimming (FcTrue) drops fonts that add no characters to those listed before them. The list
      // is built once, on the first character the primary face lacks.
      FcFontSet* set = p ? FcFontSort(nullptr, p, FcTrue, nullptr, &result) : nullptr;
      for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        Candidate c{reinterpret_cast<const char*>(file), index, {}};
        FcCharSet* cs = nullptr;
        // A font without a character map stays in the list with no pages, so Has answers false and
        // it is never opened.
        if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &cs) == FcResultMatch) {
          FcChar32 map[FC_CHARSET_MAP_SIZE];
          FcChar32 next;
          for (FcChar32 base = FcCharSetFirstPage(cs, map, &next); base != FC_CHARSET_DONE;
               base = FcCharSetNextPage(cs, map, &next))
            std::copy(map, map + FC_CHARSET_MAP_SIZE, c.pages[base].begin());
        }
        candidates_.push_back(std::move(c));
      }
      if (set) FcFontSetDestroy(set);
      if (p) FcPatternDestroy(p);
    }
    // Faces opened so far first, then further down the list until one has it.
    for (auto& f : fallbacks_)
      if (FT_UInt gi = FT_Get_Char_Index(f->face, cp)) {
        r = Resolved{f.get(), gi};
        break;
      }
    for (Candidate& c : candidates_) {
      if (r.index != 0) break;
      // An opened candidate has already been tried through fallbacks_, or failed to open, so it is
      // not opened again.
      if (c.opened || !c.Has(cp)) continue;
      c.opened = true;
      FT_Face face = library_->OpenFace(c.file, c.index);
      if (!face) continue;
      auto src = std::make_unique<Source>();
      src->face = face;
      src->bold = face->style_flags & FT_STYLE_FLAG_BOLD;
      src->italic = face->style_flags & FT_STYLE_FLAG_ITALIC;
      Size(*src);
      if (FT_UInt gi = FT_Get_Char_Index(face, cp)) r = Resolved{src.get(), gi};
      // Kept even if this character was not in it after all, since later ones may be. Sources are
      // held by pointer, so the addresses stored in resolved_ survive the vector growing.
      fallbacks_.push_back(std::move(src));
    }
  }
  resolved_.emplace(code, r);
  return r;
}

int FreeTypeFace::Advance(unsigned code) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = advances_.find(code);
  if (it != advances_.end()) return it->second;
  Resolved r = Resolve(code);
  int adv = 0;
  // FreeType's transform turns the advance along with the outline, so it is cleared to measure
  // along the text direction.
  FT_Set_Transform(r.source->face, nullptr, nullptr);
  if (FT_Load_Glyph(r.source->face, r.index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0)
    adv = static_cast<int>((r.source->face->glyph->advance.x + 32) >> 6);
  bool embolden = metrics_.weight >= FW_SEMIBOLD && !r.source->bold;
  // Widens the advance by the same amount GlyphOf thickens the outline: 2 pixels at 48 pixels per
  // em, at least 1. Characters with no advance keep 0, so they still add no width.
  if (embolden && adv > 0) adv += std::max(1, ppem_ / 24);
  advances_.emplace(code, adv);
  return adv;
}

const Glyph* FreeTypeFace::GlyphOf(unsigned code) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = glyphs_.find(code);
    if (it != glyphs_.end()) return it->second.get();
  }
  // Called between the two locks because Advance takes the same non-recursive mutex.
  Advance(code);
  std::lock_guard<std::mutex> lock(mutex_);
  Resolved r = Resolve(code);
  FT_Face face = r.source->face;
  TextAxes ax = AxesOf(escapement);
  // FreeType's y axis points up: the matrix turns by the escapement, after a slant when
  // the face has no italic of its own.
  double c = ax.ux, s = -ax.uy;
  double shear = metrics_.italic && !r.source->italic ? 0.2 : 0.0;
  // Entries are 16.16 fixed point. With no rotation (c = 1, s = 0) and a shear of 0.2, xy is
  // 13107, so a point 10 pixels above the baseline moves 2 pixels right.
  FT_Matrix m;
  m.xx = static_cast<FT_Fixed>(std::lround(c * 65536));
  m.xy = static_cast<FT_Fixed>(std::lround((c * shear - s) * 65536));
  m.yx = static_cast<FT_Fixed>(std::lround(s * 65536));
  m.yy = static_cast<FT_Fixed>(std::lround((s * shear + c) * 65536));
  FT_Set_Transform(face, &m, nullptr);
  // Stays null when loading or rendering fails or the bitmap is empty, as for a space. The null is
  // cached like any other result.
  std::unique_ptr<Glyph> g;
  if (FT_Load_Glyph(face, r.index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
    FT_GlyphSlot slot = face->glyph;
    if (metrics_.weight >= FW_SEMIBOLD && !r.source->bold && slot->format == FT_GLYPH_FORMAT_OUTLINE)
      FT_Outline_Embolden(&slot->outline, std::max(1, ppem_ / 24) * 64);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.width > 0 && slot->bitmap.rows > 0) {
      const FT_Bitmap& bm = slot->bitmap;
      g = std::make_unique<Glyph>();
      g->width = static_cast<int>(bm.width);
      g->height = static_cast<int>(bm.rows);
      g->left = slot->bitmap_left;
      // FreeType measures bitmap_top upwards from the baseline, while Glyph counts downwards.
      g->top = -slot->bitmap_top;
      g->coverage.resize(static_cast<size_t>(g->width) * g->height);
      // Rows may be padded, so the pitch steps through the source while just `width` bytes of each
      // row are copied into the packed coverage.
      int pitch = std::abs(bm.pitch);
      for (int y = 0; y < g->height; ++y) {
        // A negative pitch stores the rows bottom-up.
        const unsigned char* row = bm.buffer + static_cast<size_t>(bm.pitch < 0 ? g->height - 1 - y : y) * pitch;
        std::memcpy(g->coverage.data() + static_cast<size_t>(y) * g->width, row, g->width);
      }
    }
  }
  FT_Set_Transform(face, nullptr, nullptr);
  const Glyph* out = g.get();
  glyphs_.emplace(code, std::move(g));
  return out;
}

}  // namespace gdi
