// The one lock of what ends up on the display. Drawing holds it while it reads or writes
// pixels; the window system holds it while it changes which pixels belong to which
// window (positions, the tree, surface sizes) and while it hands pixels to the backend,
// and a thread drawing into another thread's window holds it from GetDC to ReleaseDC.
// It is recursive. Whoever holds it takes no lock but the leaf locks of the drawing
// objects, the fonts and the backend, and waits for no other thread.
#pragma once

#include <mutex>

namespace gdi_internal {

std::recursive_mutex& DisplayLock();

}  // namespace gdi_internal
