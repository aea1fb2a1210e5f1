// What the clipboard needs of its viewer chain.
#pragma once

namespace user {

// Sends WM_DRAWCLIPBOARD to the first viewer of the chain; passing it on is each
// viewer's own job.
void DrawClipboardViewers();

}  // namespace user
