// A font of the built-in engine: fixed metrics for every size (each single-byte
// character one width, each double-byte character twice it), glyphs scaled from a
// pixel font.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "gdi/FontEngine.h"

namespace gdi {

class BuiltinFace : public FontFace {
 public:
  explicit BuiltinFace(const LOGFONTA& lf);

  const FontMetrics& Metrics() const override { return metrics_; }
  int Advance(unsigned code) override;
  const Glyph* GlyphOf(unsigned code) override;
  std::string FaceName() const override { return face_; }

 private:
  Glyph Render(unsigned code) const;

  FontMetrics metrics_;
  std::string face_;
  int narrow_;
  std::mutex mutex_;
  std::unordered_map<unsigned, std::unique_ptr<Glyph>> glyphs_;
};

}  // namespace gdi
