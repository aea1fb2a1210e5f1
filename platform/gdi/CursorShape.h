// For the window system's SetCursor: what a cursor handle shows.
#pragma once

#include "seam/Event.h"
#include "base/wintypes.h"

namespace gdi_internal {

// A standard cursor answers its IDC_ id; any other its image, mask and hot spot,
// which stay valid as long as the cursor. False for an invalid handle.
bool CursorShapeOf(HCURSOR cursor, backend::CursorShape& out);

}  // namespace gdi_internal
