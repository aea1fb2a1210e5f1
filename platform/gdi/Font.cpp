/*
 * Opens a font's face on first use and again after an engine change.
 */
#include "gdi/Font.h"

namespace gdi {

FontFace& Font::Face() {
  int generation = FontEngineGeneration();
  if (!face_ || generation_ != generation) {
    face_ = CurrentEngine().Open(logFont);
    generation_ = generation;
  }
  return *face_;
}

}  // namespace gdi
