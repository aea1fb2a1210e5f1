// The menu bar of a frame, in its non-client area below the caption.
#pragma once

#include "user/Menu.h"

namespace user {

// The window's menu bar; null when it has none or is a child window.
HMENU BarMenuOf(HWND hwnd);
// The menu bar in window coordinates, laid out for the window's present width.
bool BarRect(HWND hwnd, RECT* windowCoords);
// The title under a screen point, -1 for none.
int BarItemAt(HWND hwnd, POINT screen);
bool BarItemScreenRect(HWND hwnd, int index, RECT* screen);
// Draws the menu bar again at once (titles highlighted by the menu loop).
void RedrawMenuBar(HWND hwnd);

// The window menu (system menu), as the menu loop shows it.
HMENU SystemMenuOf(HWND hwnd);
// Enables and grays its items to match the window's state.
void PrepareSystemMenu(HWND hwnd, HMENU menu);
// Whether the menu is the window's own system menu (not another window's shown in its bar).
bool IsSystemMenuOf(HWND hwnd, HMENU menu);
// Whether the command belongs to the window's system menu.
bool IsSystemCommand(HWND hwnd, UINT id);

}  // namespace user
