// How the window system gets device contexts onto pixel buffers it owns (window
// surfaces, the desktop overlay). Not for use above the platform layer.
#pragma once

#include "base/wintypes.h"
#include "seam/Region.h"
#include "seam/Surface.h"

namespace gdi_internal {

// A device context drawing into `target`: logical (0,0) lies at `origin` in target
// pixels, and nothing outside `clip` (target coordinates) is touched, whatever clip
// the caller selects later. `hwnd` is what WindowFromDC answers.
HDC CreateSurfaceDC(gfx::Surface* target, POINT origin, const gfx::Region& clip, HWND hwnd);
void DeleteSurfaceDC(HDC hdc);
bool IsSurfaceDC(HDC hdc);
HWND SurfaceDCWindow(HDC hdc);
// The bounding box (target coordinates) of everything drawn since creation.
RECT SurfaceDCDirty(HDC hdc);
// ... and forgets it, for a device context whose drawing is handed on while it is held.
RECT TakeSurfaceDCDirty(HDC hdc);

}  // namespace gdi_internal
