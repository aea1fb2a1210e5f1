/*
 * Draws the text twice on a transparent background, so the gray copy leaves the highlight showing,
 * then restores the DC's text colour and background mode.
 */
#include "controls/DisabledText.h"

namespace controls {

void DrawDisabledText(HDC dc, const char* text, int length, const RECT& rect, UINT format) {
  int mode = SetBkMode(dc, TRANSPARENT);
  COLORREF old = SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
  RECT lit = rect;
  OffsetRect(&lit, 1, 1);
  DrawTextA(dc, text, length, &lit, format);
  SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  RECT r = rect;
  DrawTextA(dc, text, length, &r, format);
  SetTextColor(dc, old);
  SetBkMode(dc, mode);
}

}  // namespace controls
