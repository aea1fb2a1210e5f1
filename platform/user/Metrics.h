// What the rest of the window system needs of the system metrics and parameters.
#pragma once

#include <string>

#include "base/wintypes.h"

namespace user {

// How many times MessageBeep and Beep have sounded in this process.
int BeepCount();

// Called after SystemParametersInfo changed a setting with SPIF_SENDCHANGE, with the
// action that changed it, so that top-level windows can be sent WM_SETTINGCHANGE.
// Null stops the calls.
void SetSettingChangeNotifier(void (*notify)(UINT action));

// The desktop's font, as a font description ("Sans 10", "Noto Sans CJK JP Bold 12"): its
// size in points becomes the height of every font of the non-client metrics, whose faces
// stay. False, changing nothing, when the description names no size.
bool ApplyDesktopFont(const std::string& description);

}  // namespace user
