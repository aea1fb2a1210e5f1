// What the rest of the window system needs of the clipboard.
#pragma once

#include "base/wintypes.h"

namespace user {

// Called after the clipboard's contents changed, by this process (at CloseClipboard) or
// by another program (reported by the backend).
void NotifyClipboardChanged();

// The clipboard's own block of a format, lent while the clipboard is open here, so that
// a reader of a large text needs no copy of it; null when the format is not on offer or
// is not a plain memory block. The block must only be read, and stays valid until it is
// handed back, even when the clipboard's contents change meanwhile.
HANDLE LendClipboardData(UINT format);
void ReturnClipboardData(HANDLE data);

}  // namespace user
