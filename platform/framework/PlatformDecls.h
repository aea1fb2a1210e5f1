// Declarations of other parts of the platform that the framework calls, with the values
// and signatures those parts document. Private to platform/framework: each section goes
// when the part's own header is there.
#pragma once

#include "base/wintypes.h"

// ---- Dropped files ----
typedef struct _DROPFILES {
  DWORD pFiles;  // offset of the file list from the start of the block
  POINT pt;
  BOOL fNC;
  BOOL fWide;
} DROPFILES, *LPDROPFILES;
