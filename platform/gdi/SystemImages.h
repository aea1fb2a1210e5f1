// The images the system itself provides: the standard icons and cursors, and the
// OBM_ bitmaps, drawn as simple own artwork.
#pragma once

#include <memory>

#include "gdi/Icon.h"
#include "seam/Surface.h"

namespace gdi {

// IDI_ numbers; null for an unknown one.
std::unique_ptr<Icon> SystemIcon(int id);
// IDC_ numbers; null for an unknown one.
std::unique_ptr<Icon> SystemCursor(int id);
// OBM_ numbers; false for an unknown one.
bool SystemBitmap(int id, gfx::Surface& out);

}  // namespace gdi
