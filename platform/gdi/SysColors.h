// Hook for the window system: SetSysColors calls it after changing colours, so that
// WM_SYSCOLORCHANGE can be sent to the top-level windows.
#pragma once

namespace gdi {

typedef void (*SysColorsNotifier)();
// Answers the notifier it replaces.
SysColorsNotifier SetSysColorsNotifier(SysColorsNotifier notifier);

// The number of system colour indices (0 to kSysColorCount - 1).
constexpr int kSysColorCount = 31;

}  // namespace gdi
