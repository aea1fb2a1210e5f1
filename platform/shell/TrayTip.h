// The tip of a notification-area icon, where the desktop's tray shows none of its own:
// it appears once the pointer has rested on the icon for the tooltip delay, below the
// pointer (above it at the screen's bottom), and goes when the pointer leaves or
// presses, or after ten times the delay.
#pragma once

#include <string>

#include "base/wintypes.h"

namespace shell {

// The pointer moved on an icon with this tip (CP932; empty: no tip).
void TrayTipHover(const std::string& tip, POINT screen);
void TrayTipHide();

}  // namespace shell
