// A font object: the LOGFONT it was made from, realised by the current engine on use.
#pragma once

#include <memory>

#include "gdi/FontEngine.h"
#include "gdi/HandleTable.h"

namespace gdi {

class Font : public GdiObject {
 public:
  explicit Font(const LOGFONTA& lf) : logFont(lf) {}
  static bool Is(const GdiObject& o) { return o.Kind() == ObjectKind::Font; }
  ObjectKind Kind() const override { return ObjectKind::Font; }

  FontFace& Face();

  LOGFONTA logFont;

 private:
  std::shared_ptr<FontFace> face_;
  int generation_ = -1;
};

}  // namespace gdi
