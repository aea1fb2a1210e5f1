// A font of the FreeType engine: the face fontconfig finds for the LOGFONT (the
// Japanese face names programs use mapped by an own alias table), grayscale glyphs
// turned by the escapement, per-character fallback to a face that has the character,
// and a glyph cache.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "gdi/FontEngine.h"
#include "gdi/FreeTypeLibrary.h"

namespace gdi {

class FreeTypeFace : public FontFace {
 public:
  FreeTypeFace(std::shared_ptr<FreeTypeLibrary> library, const LOGFONTA& lf);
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
  // What was asked of fontconfig, to ask again for the fallback list when needed.
  std::string query_;
  bool parseQuery_ = false;
  // Fontconfig's further choices, best first, opened as characters need them.
  struct Candidate {
    std::string file;
    int index;
    // The characters it has: pages of 256 as bit maps, copied out of fontconfig.
    std::map<uint32_t, std::array<uint32_t, 8>> pages;
    bool opened = false;
    bool Has(uint32_t cp) const;
  };
  std::vector<Candidate> candidates_;
  bool listed_ = false;
  Source primary_;
  std::vector<std::unique_ptr<Source>> fallbacks_;
  int ppem_ = 12;
  FontMetrics metrics_;
  std::mutex mutex_;
  std::unordered_map<unsigned, int> advances_;
  std::unordered_map<unsigned, std::unique_ptr<Glyph>> glyphs_;
  std::unordered_map<unsigned, Resolved> resolved_;
};

}  // namespace gdi
