// What the rest of the window system needs of the system metrics and parameters.
#pragma once

#include "base/wintypes.h"

namespace user {

// How many times MessageBeep and Beep have sounded in this process.
int BeepCount();

// Called after SystemParametersInfo changed a setting with SPIF_SENDCHANGE, with the
// action that changed it, so that top-level windows can be sent WM_SETTINGCHANGE.
// Null stops the calls.
void SetSettingChangeNotifier(void (*notify)(UINT action));

}  // namespace user
