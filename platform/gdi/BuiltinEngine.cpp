/*
 * Hands out built-in fonts and lists the families on offer. Open looks in a cache guarded by a
 * mutex, so equal requests share one face along with the glyphs it has rendered. Families builds
 * short-lived faces just to read their metrics and leaves the cache alone.
 */
#include "gdi/BuiltinEngine.h"

#include <cstddef>
#include <cstring>

#include "gdi/BuiltinFace.h"

namespace gdi {

std::shared_ptr<FontFace> BuiltinEngine::Open(const LOGFONTA& lf) {
  // The key is the raw bytes of the fields before the name, then the name up to its terminator, so
  // leftover bytes after the terminator do not create a second face.
  std::string key(reinterpret_cast<const char*>(&lf), offsetof(LOGFONTA, lfFaceName));
  key.append(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
  // Held across lookup and creation, so two threads asking for the same font cannot each build
  // one.
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = faces_.find(key);
  if (it != faces_.end()) return it->second;
  auto face = std::make_shared<BuiltinFace>(lf);
  faces_.emplace(key, face);
  return face;
}

std::vector<FontFamily> BuiltinEngine::Families() {
  static const char* const kFaces[] = {"ＭＳ Ｐゴシック", "ＭＳ ゴシック", "MS UI Gothic", "System"};
  std::vector<FontFamily> out;
  for (const char* name : kFaces) {
    FontFamily f;
    std::strncpy(f.logFont.lfFaceName, name, LF_FACESIZE - 1);
    f.logFont.lfHeight = 12;
    f.logFont.lfWeight = FW_NORMAL;
    f.logFont.lfCharSet = SHIFTJIS_CHARSET;
    f.logFont.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    f.fontType = RASTER_FONTTYPE;
    f.style = "Regular";
    BuiltinFace face(f.logFont);
    const FontMetrics& m = face.Metrics();
    f.metrics.tmHeight = m.height;
    f.metrics.tmAscent = m.ascent;
    f.metrics.tmDescent = m.descent;
    f.metrics.tmAveCharWidth = m.aveCharWidth;
    f.metrics.tmMaxCharWidth = m.maxCharWidth;
    f.metrics.tmWeight = FW_NORMAL;
    f.metrics.tmDigitizedAspectX = f.metrics.tmDigitizedAspectY = 96;
    f.metrics.tmFirstChar = 0x20;
    f.metrics.tmLastChar = 0xFC;
    f.metrics.tmDefaultChar = 0x1F;
    f.metrics.tmBreakChar = 0x20;
    f.metrics.tmCharSet = SHIFTJIS_CHARSET;
    f.metrics.ntmFlags = NTM_REGULAR;
    f.metrics.ntmSizeEM = m.height;
    f.metrics.ntmCellHeight = m.height;
    f.metrics.ntmAvgWidth = m.aveCharWidth;
    out.push_back(f);
  }
  return out;
}

}  // namespace gdi
