// Button bitmaps in the system colours, for the framework's AfxLoadSysColorBitmap.
#pragma once

#include "base/wintypes.h"

namespace gdi {

// Loads an RT_BITMAP resource with black, dark gray (128,128,128), light gray
// (192,192,192) and white replaced by COLOR_BTNTEXT, COLOR_BTNSHADOW, COLOR_BTNFACE and
// COLOR_BTNHIGHLIGHT; null when the resource is missing or unreadable.
HBITMAP LoadSysColorBitmap(HINSTANCE instance, LPCSTR name);
// The same for a resource already found; `mono` maps the four to black and white
// instead (text and shadow black, face and highlight white).
HBITMAP LoadSysColorBitmap(HINSTANCE instance, HRSRC resource, bool mono = false);

}  // namespace gdi
