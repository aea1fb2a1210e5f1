// The window that owns the clipboard for the data sources this process puts there.
#pragma once

class COleDataSource;

namespace ole {

// Empties the clipboard and offers each of the source's formats, rendered from it when
// a reader asks. The clipboard then holds the source's reference. False when the
// clipboard could not be opened.
bool PutOnClipboard(COleDataSource* source);
// The source on the clipboard, NULL when none of this process is.
COleDataSource* ClipboardSource();
// Renders every format the source offers onto the clipboard and lets go of it.
void FlushClipboardSource();

}  // namespace ole
