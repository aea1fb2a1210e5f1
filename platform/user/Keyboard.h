// The US keyboard layout as the input code needs it: set-1 scan codes with the
// extended flag a PC keyboard sets (the editing block, the arrows, the right Ctrl and
// Alt, Num Enter, Num /, Num Lock, Print Screen, Break, the Windows and Application
// keys).
#pragma once

#include "base/wintypes.h"

namespace user {

// The key that produces `vk`: for VK_HOME and its kin the editing block (extended),
// for VK_NUMPAD0..9 and VK_DECIMAL the keypad. VK_SHIFT, VK_CONTROL and VK_MENU give
// the left key. 0 for a virtual key no key produces. `extended` may be null.
UINT ScanCodeFromVk(UINT vk, bool* extended);

// The virtual key a key message carries for this key: one code for both Shift, Ctrl
// and Alt keys, and for the keypad digits their meaning with Num Lock off (VK_HOME for
// Num 7). 0 for an unknown key.
UINT VkFromScanCode(UINT scan, bool extended);

}  // namespace user
