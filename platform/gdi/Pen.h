// A pen object: cosmetic (width 0 or 1) or wide, solid or styled.
#pragma once

#include "gdi/HandleTable.h"
#include "gdi/wingdi.h"

namespace gdi {

class Pen : public GdiObject {
 public:
  static bool Is(const GdiObject& o) { return o.Kind() == ObjectKind::Pen || o.Kind() == ObjectKind::ExtPen; }
  ObjectKind Kind() const override { return extended ? ObjectKind::ExtPen : ObjectKind::Pen; }

  int Style() const { return static_cast<int>(style & PS_STYLE_MASK); }
  // Width in pixels, at least 1.
  int Pixels() const { return width > 1 ? width : 1; }

  DWORD style = PS_SOLID;
  int width = 0;
  COLORREF color = 0;
  bool extended = false;
};

}  // namespace gdi
