/*
 * Classifies a region by its shape, counting one equal to its own bounding box as simple, and
 * wraps regions in handle table objects.
 */
#include "gdi/GdiRegion.h"

#include <memory>

#include "gdi/wingdi.h"

namespace gdi {

int RegionComplexity(const gfx::Region& r) {
  if (r.Empty()) return NULLREGION;
  if (r.Rects().size() == 1 || r == gfx::Region(r.Bounds())) return SIMPLEREGION;
  return COMPLEXREGION;
}

HRGN NewRegion(const gfx::Region& r) {
  auto g = std::make_unique<GdiRegion>();
  g->region = r;
  return HandleAs<HRGN>(HandleTable::Add(std::move(g)));
}

}  // namespace gdi
