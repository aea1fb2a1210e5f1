// A brush object: solid, hatched, a pattern bitmap, or hollow.
#pragma once

#include "gdi/HandleTable.h"
#include "seam/Surface.h"
#include "gdi/wingdi.h"

namespace gdi {

class Brush : public GdiObject {
 public:
  static bool Is(const GdiObject& o) { return o.Kind() == ObjectKind::Brush; }
  ObjectKind Kind() const override { return ObjectKind::Brush; }

  UINT style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  gfx::Surface pattern;  // BS_PATTERN and BS_DIBPATTERN: a copy taken at creation
  HBITMAP patternBitmap = nullptr;  // what GetObject reports for BS_PATTERN
  // The system colour this brush follows (GetSysColorBrush), -1 for none.
  int sysColor = -1;
};

HBRUSH NewBrush(UINT style, COLORREF color, int hatch);

}  // namespace gdi
