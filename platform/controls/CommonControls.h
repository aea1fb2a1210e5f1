// The common controls library as a module of its own, "COMCTL32.DLL", found with
// GetModuleHandle and asked for its version through its export "DllGetVersion".
#pragma once

#include "base/wintypes.h"

namespace controls {

// The version DllGetVersion answers: 4.71 unless set otherwise.
void SetCommonControlsVersion(DWORD major, DWORD minor);
// Takes the export away, as a library too old to have one; SetCommonControlsVersion
// gives it back.
void RemoveCommonControlsVersion();

}  // namespace controls
