// A menu: its items, the handle that names it and the layout it was last given. Private
// to platform/user.
#pragma once

#include <string>
#include <vector>

#include "user/winuser.h"

namespace user {

// Texts longer than this are cut, as the menu manager keeps them.
constexpr size_t kMaxMenuText = 255;

struct MenuItem {
  UINT type = MFT_STRING;  // MFT_ flags
  UINT state = 0;          // MFS_ flags
  UINT id = 0;
  HMENU submenu = nullptr;
  HBITMAP checkedBitmap = nullptr;
  HBITMAP uncheckedBitmap = nullptr;
  ULONG_PTR data = 0;
  LPSTR typeData = nullptr;  // the bitmap of an MFT_BITMAP item, or an owner-drawn item's value
  HBITMAP bitmap = nullptr;  // hbmpItem
  std::string text;

  // Layout: popup client or menu-bar coordinates, and where the accelerator text starts.
  RECT rect{};
  int tabX = 0;

  bool Separator() const { return (type & MFT_SEPARATOR) != 0; }
  bool OwnerDrawn() const { return (type & MFT_OWNERDRAW) != 0; }
  bool Disabled() const { return (state & MFS_GRAYED) != 0; }
  // The flags GetMenuState and WM_MENUSELECT report for the item.
  UINT Flags() const;
  // The character after the item's '&', lower-cased; 0 when it has none.
  unsigned AccessKey() const;
};

class Menu {
 public:
  HMENU handle = nullptr;
  std::vector<MenuItem> items;
  bool system = false;           // a window's system menu
  HWND systemWindow = nullptr;   // ... and that window
  HWND barWindow = nullptr;      // the window that shows it as its menu bar
  HWND popupWindow = nullptr;    // the popup window that shows it during a menu loop
  int selected = -1;             // the highlighted item, -1 for none
  bool barPushed = false;        // the highlighted title has its popup open

  // Layout: a popup's client size and check-mark column, or a menu bar's size and the
  // width it was laid out for.
  SIZE size{};
  int checkColumn = 0;
  int laidOutWidth = -1;
  bool layoutValid = false;

  int Count() const { return static_cast<int>(items.size()); }
  MenuItem* At(int pos) { return pos >= 0 && pos < Count() ? &items[pos] : nullptr; }
  void Changed() { layoutValid = false; }
};

// ---- The handle table ----
HMENU NewMenu();
Menu* MenuOf(HMENU menu);  // null for an invalid or destroyed handle
void FreeMenu(HMENU menu, bool withSubmenus);
size_t LiveMenuCount();

// Where an item is: by position in `menu`, or by command in `menu` and its submenus.
// Returns the menu that holds it, with *pos set; null when there is no such item.
Menu* FindMenuItem(HMENU menu, UINT item, UINT flags, int* pos);

// The text as a menu keeps it: at most kMaxMenuText bytes, never half a character.
std::string MenuText(LPCSTR text);

}  // namespace user
