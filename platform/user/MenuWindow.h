// The popup window that shows a menu during the menu loop (class "#32768").
#pragma once

#include "base/wintypes.h"

namespace user {

// A hidden popup window for `menu`; owner-drawn items are drawn by `owner`.
HWND CreateMenuWindow(HMENU menu, HWND owner);
// What the window's frame adds around its client area (left and top negative).
RECT MenuWindowFrame();

}  // namespace user
