/*
 * Hands out one shared face per distinct LOGFONT and lists the families programs can choose from.
 * Open looks in the cache first, then builds a FreeTypeFace, and falls back to the built-in engine
 * when no font file can be used. Families measures each entry through Open, so enumerating fonts
 * also fills the cache. One mutex guards the cache, and all faces share the engine's FreeType
 * library.
 */
#include "gdi/FreeTypeEngine.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "gdi/Charset.h"
#include "gdi/FreeTypeFace.h"

namespace gdi {

std::shared_ptr<FontFace> FreeTypeEngine::Open(const LOGFONTA& lf) {
  // The key is the raw bytes of the fields before the name, then the name up to its terminator, so
  // leftover bytes behind the terminator cannot split one font into two entries.
  std::string key(reinterpret_cast<const char*>(&lf), offsetof(LOGFONTA, lfFaceName));
  key.append(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  // Held while the face is built too, so two threads asking for the same font do not both create
  // it.
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = faces_.find(key);
  if (it != faces_.end()) return it->second;
  auto face = std::make_shared<FreeTypeFace>(library_, lf);
  std::shared_ptr<FontFace> result;
  if (face->Ok()) {
    result = face;
  } else {
    // Without any usable font file text still measures and draws.
    result = CreateBuiltinEngine()->Open(lf);
  }
  // The built-in fallback is cached as well, so a font that failed is not searched for again.
  faces_.emplace(key, result);
  return result;
}

std::vector<FontFamily> FreeTypeEngine::Families() {
  std::vector<FontFamily> out;
  auto add = [&](const std::string& cp932Name, BYTE charSet, bool fixed) {
    FontFamily f;
    std::strncpy(f.logFont.lfFaceName, cp932Name.c_str(), LF_FACESIZE - 1);
    f.logFont.lfHeight = -12;
    f.logFont.lfWeight = FW_NORMAL;
    f.logFont.lfCharSet = charSet;
    f.logFont.lfOutPrecision = OUT_STROKE_PRECIS;
    f.logFont.lfClipPrecision = CLIP_STROKE_PRECIS;
    f.logFont.lfQuality = DRAFT_QUALITY;
    f.logFont.lfPitchAndFamily = static_cast<BYTE>((fixed ? FIXED_PITCH : VARIABLE_PITCH) | FF_SWISS);
    f.fontType = TRUETYPE_FONTTYPE;
    f.style = "Regular";
    // Open locks mutex_, which is not recursive, so Families must not hold it here.
    std::shared_ptr<FontFace> face = Open(f.logFont);
    const FontMetrics& m = face->Metrics();
    NEWTEXTMETRICA& t = f.metrics;
    t.tmHeight = m.height;
    t.tmAscent = m.ascent;
    t.tmDescent = m.descent;
    t.tmInternalLeading = m.internalLeading;
    t.tmExternalLeading = m.externalLeading;
    t.tmAveCharWidth = m.aveCharWidth;
    t.tmMaxCharWidth = m.maxCharWidth;
    t.tmWeight = FW_NORMAL;
    t.tmDigitizedAspectX = t.tmDigitizedAspectY = 96;
    t.tmFirstChar = 0x20;
    t.tmLastChar = 0xFC;
    t.tmDefaultChar = 0x1F;
    t.tmBreakChar = 0x20;
    // TMPF_FIXED_PITCH means the reverse of its name in Windows text metrics: it is set for
    // variable-pitch fonts.
    t.tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : TMPF_FIXED_PITCH) | TMPF_TRUETYPE | TMPF_VECTOR | FF_SWISS);
    t.tmCharSet = charSet;
    t.ntmFlags = NTM_REGULAR;
    t.ntmSizeEM = 2048;
    t.ntmCellHeight = 2048;
    t.ntmAvgWidth = 1024;
    out.push_back(f);
  };
  add("ＭＳ Ｐゴシック", SHIFTJIS_CHARSET, false);
  add("ＭＳ ゴシック", SHIFTJIS_CHARSET, true);
  add("MS UI Gothic", SHIFTJIS_CHARSET, false);
  FcPattern* all = FcPatternCreate();
  FcPatternAddBool(all, FC_SCALABLE, FcTrue);
  FcObjectSet* props = FcObjectSetBuild(FC_FAMILY, FC_LANG, FC_SPACING, nullptr);
  FcFontSet* set = FcFontList(nullptr, all, props);
  std::vector<std::string> seen;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
    std::string name = Cp932FromUtf8(reinterpret_cast<const char*>(family));
    // Fontconfig lists a family once per differing style or language set, so repeats are dropped.
    // A name must also leave room for its terminator in lfFaceName.
    if (std::find(seen.begin(), seen.end(), name) != seen.end() || name.size() >= LF_FACESIZE) continue;
    seen.push_back(name);
    FcLangSet* langs = nullptr;
    bool japanese = FcPatternGetLangSet(set->fonts[i], FC_LANG, 0, &langs) == FcResultMatch &&
                    FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
    int spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(set->fonts[i], FC_SPACING, 0, &spacing);
    // A Japanese family is listed twice, once per character set; others appear under ANSI only.
    if (japanese) add(name, SHIFTJIS_CHARSET, spacing == FC_MONO);
    add(name, ANSI_CHARSET, spacing == FC_MONO);
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(props);
  FcPatternDestroy(all);
  return out;
}

std::unique_ptr<FontEngine> CreateFreeTypeEngine() {
  std::shared_ptr<FreeTypeLibrary> lib = FreeTypeLibrary::Create();
  if (!lib) return nullptr;
  return std::make_unique<FreeTypeEngine>(std::move(lib));
}

}  // namespace gdi
