// Drawing popup menus and menu bars in the classic look.
#pragma once

#include "user/Menu.h"

namespace user {

// Every item of a laid-out popup, into a device context on its client area.
void PaintPopup(HDC dc, HMENU menu, HWND owner);
// One item; `action` is what an owner-drawn item is told (ODA_DRAWENTIRE, ODA_SELECT).
void PaintPopupItem(HDC dc, HMENU menu, int index, HWND owner, UINT action);
// A laid-out menu bar into `bar` (device-context coordinates).
void PaintBar(HDC dc, HMENU menu, const RECT& bar, HWND owner);

}  // namespace user
