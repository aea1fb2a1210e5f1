// The kernel: code pages, modules and resources, threads and synchronisation, time,
// profile files.
#pragma once

#include "base/wintypes.h"

DWORD GetCurrentThreadId();
DWORD GetTickCount();
void SetLastError(DWORD error);
DWORD GetLastError();
