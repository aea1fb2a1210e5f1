// The text of a disabled control, embossed as the classic look draws it: a highlight
// copy one pixel down and right under the text in the gray text colour.
#pragma once

#include "win32.h"

namespace controls {

void DrawDisabledText(HDC dc, const char* text, int length, const RECT& rect, UINT format);

}  // namespace controls
