// The FreeType engine: FreeTypeFace fonts, one per LOGFONT, kept for reuse, and the
// families fontconfig knows.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "gdi/FontEngine.h"
#include "gdi/FreeTypeLibrary.h"

namespace gdi {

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
