// Files dropped on a window, for the backends' drag-and-drop code.
#pragma once

#include <string>
#include <vector>

#include "base/wintypes.h"

namespace shell {

// A DROPFILES block of ANSI (CP932) names, as WM_DROPFILES and CF_HDROP carry it.
HDROP BuildDrop(const std::vector<std::string>& cp932Paths, POINT pt, bool nonClient);
// The names a DROPFILES block holds, in CP932 whichever form it stores.
std::vector<std::string> DropPaths(HGLOBAL drop);

// `window` or its nearest ancestor with WS_EX_ACCEPTFILES, among the window and its
// parents; null when none takes files.
HWND FilesWindow(HWND window);
// Posts WM_DROPFILES to `target` or its nearest ancestor with WS_EX_ACCEPTFILES, the
// point given in the target's client coordinates. False (and nothing posted) when no
// window there accepts files.
bool DeliverDroppedFiles(HWND target, const std::vector<std::string>& cp932Paths, POINT clientPt);

}  // namespace shell
