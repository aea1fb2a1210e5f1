// Where the items of a popup menu or a menu bar lie, and the fonts they are drawn in.
#pragma once

#include "user/Menu.h"

namespace user {

// Space around check marks and submenu arrows, and between an item's text and its
// accelerator text.
constexpr int kMarkMargin = 2;
constexpr int kTabGap = 12;
// Horizontal space on each side of a menu-bar title.
constexpr int kBarPadding = 6;
// The gap that holds the line of a column break (MFT_MENUBARBREAK).
constexpr int kBarBreakGap = 2;

// The menu font from the non-client metrics; bold for default items.
HFONT MenuFont(bool bold);
int ArrowColumnWidth();

// Lays out a popup: item rectangles in client coordinates, the client size and the
// check-mark column. Owner-drawn items are measured by the owner (WM_MEASUREITEM).
void LayoutPopup(HMENU menu, HWND owner);
// Lays out a menu bar `width` pixels wide, wrapping titles to more rows when they do
// not fit; returns its height.
int LayoutBar(HMENU menu, HWND owner, int width);

// The width and height of a bitmap; zero for none.
SIZE BitmapSize(HBITMAP bitmap);
// The system's own pictures (HBMMENU_SYSTEM and the HBMMENU_MBAR_ buttons) in a menu
// bar: whether a bitmap is one, the room it takes, and drawing it; `data` is the item's
// data, the window whose icon HBMMENU_SYSTEM shows.
bool IsPredefinedBitmap(HBITMAP bitmap);
SIZE PredefinedBitmapSize(HBITMAP bitmap);
void DrawPredefinedBitmap(HDC dc, const RECT& area, HBITMAP bitmap, ULONG_PTR data, bool pushed);
// The text of an item before and after its tab.
void SplitItemText(const std::string& text, std::string* label, std::string* accel);

}  // namespace user
