#include "gdi/Font.h"

#include <mutex>

namespace gdi {

FontFace& Font::Face() {
  // Stock fonts are realised by whichever thread draws with them first.
  static std::mutex realising;
  std::lock_guard<std::mutex> lock(realising);
  int generation = FontEngineGeneration();
  if (!face_ || generation_ != generation) {
    face_ = CurrentEngine().Open(logFont);
    generation_ = generation;
  }
  return *face_;
}

}  // namespace gdi
