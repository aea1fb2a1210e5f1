// The built-in font engine: BuiltinFace fonts, one per LOGFONT, kept for reuse.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "gdi/FontEngine.h"

namespace gdi {

class BuiltinEngine : public FontEngine {
 public:
  FontEngineKind Kind() const override { return FontEngineKind::Builtin; }
  std::shared_ptr<FontFace> Open(const LOGFONTA& lf) override;
  std::vector<FontFamily> Families() override;

 private:
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<FontFace>> faces_;
};

}  // namespace gdi
