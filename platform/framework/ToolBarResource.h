// The toolbar resource (RT_TOOLBAR) and the bitmap beside it. The resource holds
// little-endian 16-bit words: a version, the width and height of one image, the number
// of buttons, and each button's command, 0 for a separator (which has no image). The
// bitmap of the same id holds the images side by side.
#pragma once

#include <vector>

#include "base/wintypes.h"

struct AFX_TOOLBARRESOURCE {
  WORD wVersion = 0;
  WORD wWidth = 0;
  WORD wHeight = 0;
  std::vector<UINT> items;
};

// Reads a resource's bytes; FALSE, with nothing read, when the header or the count of
// buttons runs past the end. The version is left to the caller to judge.
BOOL AfxReadToolBarResource(const void* pData, DWORD cbData, AFX_TOOLBARRESOURCE& toolbar);
// The toolbar resource of that name, from the first module of the chain that has one.
BOOL AfxLoadToolBarResource(LPCTSTR lpszResourceName, AFX_TOOLBARRESOURCE& toolbar);

// A bitmap resource whose black, dark gray, light gray and white are replaced by the
// system's button text, shadow, face and highlight colours (bMono: by black and white).
HBITMAP AfxLoadSysColorBitmap(HINSTANCE hInst, HRSRC hRsrc, BOOL bMono = FALSE);
