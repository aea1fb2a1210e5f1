// Reading the options from the settings file. A value outside its range (a file edited
// by hand) counts as its nearest bound, and a flag is 0 or 1, so that whatever the file
// holds the options stay ones the pages would have accepted.
#pragma once

#include "base/wintypes.h"

int GetRangedProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault, int nMin, int nMax);
int GetProfileFlag(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
