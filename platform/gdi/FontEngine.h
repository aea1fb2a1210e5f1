// The font engines behind text drawing and measuring: the built-in one with fixed
// metrics, and FreeType with fontconfig. Both measure and draw through this interface,
// so measuring and drawing always agree.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gdi/wingdi.h"

namespace gdi {

enum class FontEngineKind { Builtin, FreeType };

// Chooses the engine for fonts realised from now on. Without a call, PLATFORM_FONTS
// (builtin or freetype) decides, else builtin on the headless backend and FreeType
// elsewhere.
void SetFontEngine(FontEngineKind kind);
FontEngineKind CurrentFontEngine();

struct FontMetrics {
  int height = 0;
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int weight = FW_NORMAL;
  int overhang = 0;
  bool fixedPitch = false;
  bool trueType = false;
  BYTE charSet = SHIFTJIS_CHARSET;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int underlinePos = 0;  // below the baseline
  int strikeOutPos = 0;  // above the baseline
  int lineThickness = 1;
};

// A glyph's coverage, already rotated by the font's escapement. The bitmap's top-left
// pixel lies at (left, top) from the pen position on the baseline (y downwards).
struct Glyph {
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  std::vector<uint8_t> coverage;  // 0 (none) to 255 (full)
};

// A font as realised for one LOGFONT. Character codes are single bytes or
// lead * 256 + trail.
class FontFace {
 public:
  virtual ~FontFace() = default;
  virtual const FontMetrics& Metrics() const = 0;
  // The advance along the text direction, in pixels.
  virtual int Advance(unsigned code) = 0;
  // Null for a character that draws nothing. The glyph stays valid as long as the face.
  virtual const Glyph* GlyphOf(unsigned code) = 0;
  // The face name GetTextFace answers (CP932).
  virtual std::string FaceName() const = 0;
  int escapement = 0;  // tenths of a degree, counterclockwise
};

struct FontFamily {
  LOGFONTA logFont{};        // face, charset, pitch and family
  NEWTEXTMETRICA metrics{};  // of a typical size
  DWORD fontType = TRUETYPE_FONTTYPE;
  std::string style;         // "Regular"
};

class FontEngine {
 public:
  virtual ~FontEngine() = default;
  virtual FontEngineKind Kind() const = 0;
  virtual std::shared_ptr<FontFace> Open(const LOGFONTA& lf) = 0;
  // The families installed, each once per character set.
  virtual std::vector<FontFamily> Families() = 0;
};

// The engine fonts are realised with now.
FontEngine& CurrentEngine();
// Bumps whenever the engine changes, so that fonts realise themselves again.
int FontEngineGeneration();

std::unique_ptr<FontEngine> CreateBuiltinEngine();
// Null when FreeType or fontconfig cannot start.
std::unique_ptr<FontEngine> CreateFreeTypeEngine();

// The System font has one size: a cell this many pixels high (the stock SYSTEM_FONT).
constexpr LONG kSystemFontCell = 16;

// Whether a LOGFONT names the System font.
bool IsSystemFace(const LOGFONTA& lf);
// The height a LOGFONT is realised at, with the LOGFONT's sign (positive for a cell,
// negative for a character height). 0 asks for the face's default: the System font's
// one cell, or a character height of 12 pixels for any other face.
LONG RealisedHeight(const LOGFONTA& lf);
// The size of RealisedHeight in pixels.
int RequestedHeight(const LOGFONTA& lf);

}  // namespace gdi
