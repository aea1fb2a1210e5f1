// The windows registered as drop targets.
#pragma once

#include "base/wintypes.h"

class COleDropTarget;

namespace ole {

// The registration Register makes; FALSE when the window is not one or already has a
// target, or the target has a window.
bool RegisterTarget(COleDropTarget* target, HWND hwnd);
void RevokeTarget(COleDropTarget* target);
// The target of the window or of its nearest ancestor that has one, and that window.
// Targets whose windows were destroyed are revoked on the way.
COleDropTarget* FindTarget(HWND hwnd, HWND* targetWindow);

}  // namespace ole
