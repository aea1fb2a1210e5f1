// The drag-and-drop loop inside the process, and what the drag classes share.
#pragma once

#include "ole/DataObject.h"

class COleDropSource;

namespace ole {

// Runs the drag until the source drops or cancels: tracks the pointer over the
// registered drop targets, telling them as it enters, moves over and leaves them, and
// shows the effect through the source. DRAGDROP_S_DROP with the effect the target
// performed (DROPEFFECT_NONE when the pointer was over no target that accepted), or
// DRAGDROP_S_CANCEL with DROPEFFECT_NONE.
HRESULT RunDragLoop(DataObject* data, COleDropSource* source, DWORD allowedEffects, DWORD* effect);

// The one effect a drag asks another program's window for: a move with Shift, a link
// with Ctrl and Shift, else a copy, as far as the source allows them.
DWORD RequestedEffect(DWORD keys, DWORD allowed);
// The mouse buttons and modifier keys held now, as MK_ bits with MK_ALT.
DWORD DragKeyState();
// The window the drag loops capture the mouse with: the one that holds the capture, else
// the one under the pointer, else the focus or the active window, of this thread.
HWND DragCaptureWindow();
// The standard cursor for an effect (DROPEFFECT_SCROLL aside).
HCURSOR DragCursor(DROPEFFECT effect);

}  // namespace ole
