// Making menus and changing their items.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "base/mbstring.h"
#include "base/winbase.h"
#include "user/Menu.h"
#include "user/MenuBar.h"

namespace user {
namespace {

// Implements the Win32 calls that create, edit and query menus. An item is addressed by position
// in the given menu or by command, and a command search can end in a submenu, so an edit goes to
// the menu the search returned, not to the handle passed in. New contents are built and checked in
// a separate item before they replace or join the stored ones, so a rejected call leaves the menu
// as it was. Inserting, erasing or replacing an item also drops the cached layout, and the first
// two keep the highlighted index on the same item.
UINT ByPosition(BOOL byPosition) { return byPosition ? MF_BYPOSITION : MF_BYCOMMAND; }

// Reports why an item was not found: a bad handle or a missing item.
void NotFound(HMENU menu) {
  SetLastError(MenuOf(menu) ? ERROR_MENU_ITEM_NOT_FOUND : ERROR_INVALID_MENU_HANDLE);
}

// What idNew and newItem mean depends on the flags: a command id or a submenu handle, and a
// string, a bitmap or an owner's value. Returns false, with the last error set, just for an
// invalid submenu.
bool ItemFromFlags(MenuItem& it, UINT flags, UINT_PTR idNew, LPCSTR newItem) {
  it = MenuItem{};
  it.state = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT);
  it.type = flags & (MF_BITMAP | MF_OWNERDRAW | MF_SEPARATOR | MF_MENUBARBREAK | MF_MENUBREAK |
                     MF_RIGHTJUSTIFY | MF_USECHECKBITMAPS);
  if (flags & MF_POPUP) {
    HMENU sub = reinterpret_cast<HMENU>(idNew);
    if (!MenuOf(sub)) {
      SetLastError(ERROR_INVALID_MENU_HANDLE);
      return false;
    }
    it.submenu = sub;
  }
  // For a popup item this is the low half of the submenu's handle: 0x4D00020005 leaves the id
  // 0x20005.
  it.id = static_cast<UINT>(idNew);
  if (flags & MF_SEPARATOR) return true;
  if (flags & (MF_BITMAP | MF_OWNERDRAW)) {
    // The pointer is kept as given and nothing is copied, unlike a string, which MenuText copies
    // and cuts to length.
    it.typeData = const_cast<LPSTR>(newItem);
    if (flags & MF_OWNERDRAW) it.data = reinterpret_cast<ULONG_PTR>(newItem);
    return true;
  }
  it.text = MenuText(newItem);
  return true;
}

// By position, an index past the end is cut to the count: 9 in a menu of three items appends. By
// command, the item goes in front of the one found, perhaps inside a submenu.
BOOL InsertItem(HMENU menu, UINT position, UINT flags, MenuItem item) {
  Menu* target = nullptr;
  int pos = 0;
  if (flags & MF_BYPOSITION) {
    target = MenuOf(menu);
    if (target) pos = std::min<UINT>(position, static_cast<UINT>(target->Count()));
  } else {
    target = FindMenuItem(menu, position, MF_BYCOMMAND, &pos);
    // A command of -1 that no item carries means the end of the given menu.
    if (!target && position == static_cast<UINT>(-1) && (target = MenuOf(menu))) pos = target->Count();
  }
  if (!target) {
    NotFound(menu);
    return FALSE;
  }
  target->items.insert(target->items.begin() + pos, std::move(item));
  // With item 2 highlighted, an insertion at 1 moves the highlight to 3. No highlight, -1, is
  // below every position and stays.
  if (target->selected >= pos) ++target->selected;
  target->Changed();
  return TRUE;
}

BOOL EraseItem(HMENU menu, UINT position, UINT flags, bool destroySubmenu) {
  int pos = 0;
  Menu* m = FindMenuItem(menu, position, flags, &pos);
  if (!m) {
    NotFound(menu);
    return FALSE;
  }
  // Read before the erase, which destroys the item. The submenu is freed last, and just for
  // DeleteMenu; after RemoveMenu its handle remains valid.
  HMENU sub = m->items[pos].submenu;
  m->items.erase(m->items.begin() + pos);
  if (m->selected == pos) m->selected = -1;
  else if (m->selected > pos) --m->selected;
  m->Changed();
  if (destroySubmenu && sub) FreeMenu(sub, true);
  return TRUE;
}

// Accepts the full structure and the shorter one that ends before hbmpItem. With the shorter one
// that field lies outside the caller's memory, so both reading and writing it depend on cbSize.
bool ValidInfoSize(UINT size) {
  return size == sizeof(MENUITEMINFOA) || size == offsetof(MENUITEMINFOA, hbmpItem);
}

void CopyText(const std::string& text, LPMENUITEMINFOA info) {
  // Without a buffer the caller is asking for the length, which excludes the terminator.
  if (!info->dwTypeData || info->cch == 0) {
    info->cch = static_cast<UINT>(text.size());
    return;
  }
  size_t n = 0;
  const char* end = text.data() + text.size();
  while (n < text.size()) {
    size_t step = mbcs::CharLength(text.data() + n, end);
    // One byte is held back for the terminator, and cch can't be 0 here, so the subtraction
    // doesn't wrap. With cch 6, "Options" gives "Optio" and cch becomes 5. A double-byte character
    // that doesn't fit is left out whole.
    if (n + step > info->cch - 1) break;
    n += step;
  }
  std::memcpy(info->dwTypeData, text.data(), n);
  info->dwTypeData[n] = 0;
  info->cch = static_cast<UINT>(n);
}

// Copies the fields the mask selects and leaves the rest. Both checks come before the first
// assignment, so a false result means the item is unchanged.
bool ApplyInfo(MenuItem& it, LPCMENUITEMINFOA info) {
  UINT mask = info->fMask;
  bool full = info->cbSize == sizeof(MENUITEMINFOA);
  // MIIM_TYPE sets type and content together, so it can't be combined with the flags that set them
  // one by one.
  if ((mask & MIIM_TYPE) && (mask & (MIIM_FTYPE | MIIM_STRING | MIIM_BITMAP))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  // A null submenu is allowed and detaches the present one, which isn't destroyed.
  if ((mask & MIIM_SUBMENU) && info->hSubMenu && !MenuOf(info->hSubMenu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return false;
  }
  if (mask & MIIM_TYPE) {
    it.type = info->fType;
    // For these types dwTypeData isn't text, so the pointer is stored and the old string dropped.
    if (info->fType & (MFT_BITMAP | MFT_OWNERDRAW | MFT_SEPARATOR)) {
      it.text.clear();
      it.typeData = info->dwTypeData;
    } else {
      it.text = MenuText(info->dwTypeData);
      it.typeData = nullptr;
    }
  }
  if (mask & MIIM_FTYPE) it.type = info->fType;
  if (mask & MIIM_STRING) it.text = MenuText(info->dwTypeData);
  if ((mask & MIIM_BITMAP) && full) it.bitmap = info->hbmpItem;
  if (mask & MIIM_STATE) it.state = info->fState;
  if (mask & MIIM_ID) it.id = info->wID;
  if (mask & MIIM_SUBMENU) it.submenu = info->hSubMenu;
  if (mask & MIIM_CHECKMARKS) {
    it.checkedBitmap = info->hbmpChecked;
    it.uncheckedBitmap = info->hbmpUnchecked;
  }
  if (mask & MIIM_DATA) it.data = info->dwItemData;
  return true;
}

}  // namespace
}  // namespace user

using namespace user;

HMENU CreateMenu() { return NewMenu(); }

HMENU CreatePopupMenu() { return NewMenu(); }

BOOL DestroyMenu(HMENU menu) {
  if (!MenuOf(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  // Submenus go too, at every depth, and their handles become invalid with this one.
  FreeMenu(menu, true);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return MenuOf(menu) != nullptr; }

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
  MenuItem it;
  if (!MenuOf(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (!ItemFromFlags(it, flags, idNewItem, newItem)) return FALSE;
  // The largest position is cut to the item count, which appends. The caller's flags don't affect
  // the place.
  return InsertItem(menu, static_cast<UINT>(-1), MF_BYPOSITION, std::move(it));
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
  MenuItem it;
  if (!MenuOf(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (!ItemFromFlags(it, flags, idNewItem, newItem)) return FALSE;
  return InsertItem(menu, position, flags & MF_BYPOSITION, std::move(it));
}

BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idNewItem, LPCSTR newItem) {
  int pos = 0;
  // The same flags word describes the new item, so just the addressing bit is passed to the
  // search.
  Menu* m = FindMenuItem(menu, position, flags & MF_BYPOSITION, &pos);
  if (!m) {
    NotFound(menu);
    return FALSE;
  }
  MenuItem it;
  if (!ItemFromFlags(it, flags, idNewItem, newItem)) return FALSE;
  // The submenu the item opened goes with it, unless the new item opens it again.
  HMENU old = m->items[pos].submenu;
  // The new item starts out blank; the check-mark bitmaps are carried over because the flags have
  // no way to give them.
  it.checkedBitmap = m->items[pos].checkedBitmap;
  it.uncheckedBitmap = m->items[pos].uncheckedBitmap;
  m->items[pos] = std::move(it);
  m->Changed();
  // Compared after the replacement, so modifying an item with its own submenu handle keeps that
  // submenu alive.
  if (old && old != m->items[pos].submenu) FreeMenu(old, true);
  return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  return EraseItem(menu, position, flags & MF_BYPOSITION, false);
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  return EraseItem(menu, position, flags & MF_BYPOSITION, true);
}

BOOL GetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFOA info) {
  if (!info || !ValidInfoSize(info->cbSize)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int pos = 0;
  Menu* m = FindMenuItem(menu, item, ByPosition(byPosition), &pos);
  if (!m) {
    NotFound(menu);
    return FALSE;
  }
  const MenuItem& it = m->items[pos];
  UINT mask = info->fMask;
  if (mask & MIIM_TYPE) {
    info->fType = it.type;
    // Gives back the stored pointer itself. The caller's buffer, if there was one, isn't written
    // to.
    if (it.type & (MFT_BITMAP | MFT_OWNERDRAW)) {
      info->dwTypeData = it.typeData;
      info->cch = 0;
    } else if (it.type & MFT_SEPARATOR) {
      // A separator has no text, and dwTypeData is left as the caller set it.
      info->cch = 0;
    } else {
      CopyText(it.text, info);
    }
  }
  if (mask & MIIM_FTYPE) info->fType = it.type;
  if (mask & MIIM_STRING) CopyText(it.text, info);
  if ((mask & MIIM_BITMAP) && info->cbSize == sizeof(MENUITEMINFOA)) info->hbmpItem = it.bitmap;
  if (mask & MIIM_STATE) info->fState = it.state;
  if (mask & MIIM_ID) info->wID = it.id;
  if (mask & MIIM_SUBMENU) info->hSubMenu = it.submenu;
  if (mask & MIIM_CHECKMARKS) {
    info->hbmpChecked = it.checkedBitmap;
    info->hbmpUnchecked = it.uncheckedBitmap;
  }
  if (mask & MIIM_DATA) info->dwItemData = it.data;
  return TRUE;
}

BOOL SetMenuItemInfoA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
  if (!info || !ValidInfoSize(info->cbSize)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int pos = 0;
  Menu* m = FindMenuItem(menu, item, ByPosition(byPosition), &pos);
  if (!m) {
    NotFound(menu);
    return FALSE;
  }
  // Changes go into a copy, so a refused mask or submenu handle leaves the stored item intact.
  MenuItem changed = m->items[pos];
  if (!ApplyInfo(changed, info)) return FALSE;
  m->items[pos] = std::move(changed);
  m->Changed();
  return TRUE;
}

BOOL InsertMenuItemA(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFOA info) {
  if (!info || !ValidInfoSize(info->cbSize)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!MenuOf(menu)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  // Fields outside the mask keep the defaults of a new item: a string type, id 0 and no submenu.
  MenuItem it;
  if (!ApplyInfo(it, info)) return FALSE;
  return InsertItem(menu, item, ByPosition(byPosition), std::move(it));
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR text, int max, UINT flags) {
  int pos = 0;
  Menu* m = FindMenuItem(menu, item, flags & MF_BYPOSITION, &pos);
  if (!m) {
    NotFound(menu);
    // Leaves an empty string in the buffer, so a caller that ignores the result doesn't read old
    // contents.
    if (text && max > 0) *text = 0;
    return 0;
  }
  const std::string& s = m->items[pos].text;
  // Without a usable buffer the result is the full length, terminator excluded.
  if (!text || max <= 0) return static_cast<int>(s.size());
  // Borrows CopyText for its cutting rules; cch goes in as the buffer size and comes out as the
  // number of bytes copied.
  MENUITEMINFOA copy{};
  copy.dwTypeData = text;
  copy.cch = static_cast<UINT>(max);
  CopyText(s, &copy);
  return static_cast<int>(copy.cch);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  int pos = 0;
  Menu* m = FindMenuItem(menu, item, flags & MF_BYPOSITION, &pos);
  if (!m) {
    NotFound(menu);
    return static_cast<UINT>(-1);
  }
  const MenuItem& it = m->items[pos];
  UINT f = it.Flags();
  // A popup item reports its submenu's item count above the low byte: three items behind an
  // enabled popup give 0x310. Flags beyond the low byte are lost in this form.
  if (Menu* sub = MenuOf(it.submenu)) return (static_cast<UINT>(sub->Count()) << 8) | (f & 0xFF);
  return f;
}

HMENU GetSubMenu(HMENU menu, int position) {
  Menu* m = MenuOf(menu);
  MenuItem* it = m ? m->At(position) : nullptr;
  // The handle is checked again, because the submenu may have been destroyed while the item still
  // names it.
  return it && MenuOf(it->submenu) ? it->submenu : nullptr;
}

UINT GetMenuItemID(HMENU menu, int position) {
  Menu* m = MenuOf(menu);
  MenuItem* it = m ? m->At(position) : nullptr;
  // A popup item has no command to report, so it gives -1 just like a missing item.
  if (!it || it->submenu) return static_cast<UINT>(-1);
  return it->id;
}

int GetMenuItemCount(HMENU menu) {
  Menu* m = MenuOf(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    // Tells an invalid handle from an empty menu, which returns 0.
    return -1;
  }
  return m->Count();
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  int pos = 0;
  Menu* m = FindMenuItem(menu, item, check & MF_BYPOSITION, &pos);
  if (!m) return static_cast<DWORD>(-1);
  MenuItem& it = m->items[pos];
  // Taken before the change, since the result is the previous state; -1 means there was no such
  // item.
  DWORD old = it.state & MF_CHECKED;
  if (check & MF_CHECKED) it.state |= MFS_CHECKED;
  else it.state &= ~MFS_CHECKED;
  return old;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  // The range must be in order and contain the item to check; otherwise nothing changes.
  if (first > last || check < first || check > last) return FALSE;
  Menu* m = nullptr;
  if (flags & MF_BYPOSITION) {
    m = MenuOf(menu);
    if (!m || last >= static_cast<UINT>(m->Count())) return FALSE;
  } else {
    int pos = 0;
    // The checked item decides which menu is meant, and items of other menus are left alone even
    // if their ids are in the range.
    m = FindMenuItem(menu, check, MF_BYCOMMAND, &pos);
    if (!m) return FALSE;
  }
  for (int i = 0; i < m->Count(); ++i) {
    MenuItem& it = m->items[i];
    UINT key = (flags & MF_BYPOSITION) ? static_cast<UINT>(i) : it.id;
    // With range 100 to 103 and check 102, item 102 gets the mark and 100, 101 and 103 lose
    // theirs. Popup items are passed over: they open a menu, and their id may be part of a handle.
    if (key < first || key > last || it.submenu) continue;
    if (key == check) {
      it.type |= MFT_RADIOCHECK;
      it.state |= MFS_CHECKED;
    } else {
      it.type &= ~MFT_RADIOCHECK;
      it.state &= ~MFS_CHECKED;
    }
  }
  return TRUE;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  int pos = 0;
  Menu* m = FindMenuItem(menu, item, enable & MF_BYPOSITION, &pos);
  // The failure value differs from the old states, which are combinations of the gray and disabled
  // bits, 0 for enabled.
  if (!m) return -1;
  MenuItem& it = m->items[pos];
  UINT old = it.state & (MF_GRAYED | MF_DISABLED);
  // Both bits are replaced together, so MF_ENABLED, which is 0, clears them.
  it.state = (it.state & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return static_cast<BOOL>(old);
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT hilite) {
  int pos = 0;
  Menu* m = FindMenuItem(menu, item, hilite & MF_BYPOSITION, &pos);
  if (!m || !IsWindow(hwnd)) return FALSE;
  MenuItem& it = m->items[pos];
  UINT old = it.state & MFS_HILITE;
  if (hilite & MF_HILITE) it.state |= MFS_HILITE;
  else it.state &= ~MFS_HILITE;
  // Redraws when the bit really changed and the item lies directly in this window's bar; an item
  // in a submenu isn't drawn there.
  if (old != (it.state & MFS_HILITE) && m->barWindow == hwnd) RedrawMenuBar(hwnd);
  return TRUE;
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition) {
  Menu* m = MenuOf(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  // An item of -1 keeps this value, which no index equals, so the loop clears the default without
  // setting another.
  int pos = -1;
  if (item != static_cast<UINT>(-1)) {
    // The search may move on to a submenu. The loop then works on that menu, and the default of
    // the menu passed in stays.
    m = FindMenuItem(menu, item, ByPosition(byPosition), &pos);
    if (!m) {
      NotFound(menu);
      return FALSE;
    }
  }
  for (int i = 0; i < m->Count(); ++i) {
    if (i == pos) m->items[i].state |= MFS_DEFAULT;
    else m->items[i].state &= ~MFS_DEFAULT;
  }
  m->Changed();
  return TRUE;
}

UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT flags) {
  Menu* m = MenuOf(menu);
  if (!m) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return static_cast<UINT>(-1);
  }
  for (int i = 0; i < m->Count(); ++i) {
    const MenuItem& it = m->items[i];
    if (!(it.state & MFS_DEFAULT)) continue;
    // A disabled default ends the search unless the caller accepts one; later items aren't tried.
    if (it.Disabled() && !(flags & GMDI_USEDISABLED)) return static_cast<UINT>(-1);
    if ((flags & GMDI_GOINTOPOPUPS) && MenuOf(it.submenu)) {
      // If the submenu has no usable default, this item is the answer instead. A position found
      // inside counts within that submenu, not this menu.
      UINT inner = GetMenuDefaultItem(it.submenu, byPosition, flags);
      if (inner != static_cast<UINT>(-1)) return inner;
    }
    return byPosition ? static_cast<UINT>(i) : it.id;
  }
  return static_cast<UINT>(-1);
}

BOOL SetMenuItemBitmaps(HMENU menu, UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked) {
  int pos = 0;
  Menu* m = FindMenuItem(menu, position, flags & MF_BYPOSITION, &pos);
  if (!m) {
    NotFound(menu);
    return FALSE;
  }
  // The handles are stored as given and no bitmap is copied. Note the order of the parameters:
  // unchecked first.
  m->items[pos].uncheckedBitmap = unchecked;
  m->items[pos].checkedBitmap = checked;
  m->Changed();
  return TRUE;
}

LONG GetMenuCheckMarkDimensions() {
  // Width in the low word, height in the high word: 15 by 13 would be 0x000D000F.
  return MAKELONG(GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK));
}
