// The FreeType engine: faces found through fontconfig (the Japanese face names the
// program uses mapped by an own alias table), grayscale glyphs turned by the
// escapement, per-character fallback to a face that has the character, a glyph cache.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "gdi/FontEngine.h"

namespace gdi {

// The FreeType library and the faces opened from it, shared by every FreeType face.
class FreeTypeLibrary {
 public:
  static std::shared_ptr<FreeTypeLibrary> Create();
  ~FreeTypeLibrary();
  // Opens a face (owned by the library, kept open); null when the file is unusable.
  FT_Face OpenFace(const std::string& file, int index);
  std::mutex& Mutex() { return mutex_; }

 private:
  FT_Library library_ = nullptr;
  std::mutex mutex_;
  std::vector<FT_Face> faces_;
};

class FreeTypeFace : public FontFace {
 public:
  FreeTypeFace(std::shared_ptr<FreeTypeLibrary> library, const LOGFONTA& lf);
  ~FreeTypeFace() override;
  bool Ok() const { return primary_.face != nullptr; }

  const FontMetrics& Metrics() const override { return metrics_; }
  int Advance(unsigned code) override;
  const Glyph* GlyphOf(unsigned code) override;
  std::string FaceName() const override { return name_; }

 private:
  struct Source {
    FT_Face face = nullptr;
    bool bold = false;    // the file is bold already
    bool italic = false;  // the file is slanted already
  };
  struct Resolved {
    const Source* source;
    FT_UInt index;
  };

  Resolved Resolve(unsigned code);
  void Size(const Source& s);
  void Metric();

  std::shared_ptr<FreeTypeLibrary> library_;
  LOGFONTA logFont_;
  std::string name_;
  FcPattern* pattern_ = nullptr;
  FcFontSet* fallbackSet_ = nullptr;
  Source primary_;
  std::vector<std::unique_ptr<Source>> fallbacks_;
  int ppem_ = 12;
  FontMetrics metrics_;
  std::mutex mutex_;
  std::unordered_map<unsigned, int> advances_;
  std::unordered_map<unsigned, std::unique_ptr<Glyph>> glyphs_;
  std::unordered_map<unsigned, Resolved> resolved_;
};

class FreeTypeEngine : public FontEngine {
 public:
  explicit FreeTypeEngine(std::shared_ptr<FreeTypeLibrary> library) : library_(std::move(library)) {}
  FontEngineKind Kind() const override { return FontEngineKind::FreeType; }
  std::shared_ptr<FontFace> Open(const LOGFONTA& lf) override;
  std::vector<FontFamily> Families() override;

 private:
  std::shared_ptr<FreeTypeLibrary> library_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<FontFace>> faces_;
};

}  // namespace gdi
