// What the rest of the window system needs of the clipboard.
#pragma once

namespace user {

// Called after the clipboard's contents changed, by this process (at CloseClipboard) or
// by another program (reported by the backend).
void NotifyClipboardChanged();

}  // namespace user
