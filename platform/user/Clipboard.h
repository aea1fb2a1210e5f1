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

// The text format a text format of the clipboard is made from: itself when the
// clipboard holds it as set, or as the whole of another program's text; another when it
// is a conversion, which holds nothing that one does not.
UINT ClipboardSourceFormat(UINT format);

}  // namespace user
