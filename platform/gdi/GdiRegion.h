// A region object (HRGN) over gfx::Region.
#pragma once

#include "gdi/HandleTable.h"
#include "seam/Region.h"

namespace gdi {

class GdiRegion : public GdiObject {
 public:
  static bool Is(const GdiObject& o) { return o.Kind() == ObjectKind::Region; }
  ObjectKind Kind() const override { return ObjectKind::Region; }

  gfx::Region region;
};

// NULLREGION, SIMPLEREGION or COMPLEXREGION.
int RegionComplexity(const gfx::Region& r);
HRGN NewRegion(const gfx::Region& r);

}  // namespace gdi
