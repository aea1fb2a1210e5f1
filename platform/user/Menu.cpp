// Menu handles and the items they hold.
#include "user/Menu.h"

#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>

#include "base/mbstring.h"

namespace user {
namespace {

// A handle is kTag | (generation << 16) | slot: never a window handle, and a stale
// handle never names a newer menu.
constexpr uintptr_t kTag = uintptr_t{0x4D} << 32;

// The generation belongs to the slot and outlives the menus that pass through it. A free slot has
// a null menu.
struct Slot {
  std::unique_ptr<Menu> menu;
  WORD generation = 1;
};

// Guards the slots and the free list, not the contents of a menu. It isn't recursive, so code
// holding it must not call MenuOf or FreeMenu.
std::mutex& TableLock() {
  static std::mutex lock;
  return lock;
}

std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);  // slot 0 is never used
  return slots;
}

std::vector<size_t>& FreeSlots() {
  static std::vector<size_t> free;
  return free;
}

// Splits 0x4D00020005 into generation 2 and slot 5. A foreign handle gives 0, the unused slot, and
// leaves *generation alone.
size_t SlotOf(HMENU menu, WORD* generation) {
  uintptr_t v = reinterpret_cast<uintptr_t>(menu);
  if ((v & ~uintptr_t{0xFFFFFFFF}) != kTag) return 0;
  *generation = static_cast<WORD>((v >> 16) & 0xFFFF);
  return v & 0xFFFF;
}

// Searches depth first, an item's submenu before the item itself. *pos counts within the returned
// menu, which may be a nested one.
Menu* FindByCommand(Menu* m, UINT id, int* pos, int depth) {
  if (depth > 32) return nullptr;  // a menu that contains itself
  for (int i = 0; i < m->Count(); ++i) {
    MenuItem& it = m->items[i];
    if (it.submenu) {
      if (Menu* sub = MenuOf(it.submenu))
        if (Menu* found = FindByCommand(sub, id, pos, depth + 1)) return found;
    }
    if (it.id == id) {
      *pos = i;
      return m;
    }
  }
  return nullptr;
}

}  // namespace

HMENU NewMenu() {
  std::lock_guard<std::mutex> lock(TableLock());
  std::vector<Slot>& slots = Slots();
  size_t slot;
  if (!FreeSlots().empty()) {
    slot = FreeSlots().back();
    FreeSlots().pop_back();
  } else {
    // The slot number has 16 bits in the handle, so the table stops at 65,536 entries, slot 0
    // included.
    if (slots.size() > 0xFFFF) return nullptr;
    slots.emplace_back();
    slot = slots.size() - 1;
  }
  slots[slot].menu = std::make_unique<Menu>();
  HMENU h = reinterpret_cast<HMENU>(kTag | (static_cast<uintptr_t>(slots[slot].generation) << 16) | slot);
  slots[slot].menu->handle = h;
  return h;
}

// The lock covers the lookup alone. The pointer stays good while the table grows, because slots
// hold menus by pointer, and ends with FreeMenu.
Menu* MenuOf(HMENU menu) {
  std::lock_guard<std::mutex> lock(TableLock());
  WORD gen = 0;
  size_t slot = SlotOf(menu, &gen);
  std::vector<Slot>& slots = Slots();
  if (slot == 0 || slot >= slots.size() || slots[slot].generation != gen) return nullptr;
  return slots[slot].menu.get();
}

void FreeMenu(HMENU menu, bool withSubmenus) {
  std::unique_ptr<Menu> gone;
  {
    std::lock_guard<std::mutex> lock(TableLock());
    WORD gen = 0;
    size_t slot = SlotOf(menu, &gen);
    std::vector<Slot>& slots = Slots();
    if (slot == 0 || slot >= slots.size() || slots[slot].generation != gen || !slots[slot].menu) return;
    gone = std::move(slots[slot].menu);
    // Makes old handles stale. The count runs from 1 to 0xFFFF and back to 1, skipping 0.
    slots[slot].generation = static_cast<WORD>(slots[slot].generation % 0xFFFF + 1);
    FreeSlots().push_back(slot);
  }
  if (!withSubmenus) return;
  // Runs after the lock is released, since each call takes it again. A menu that contains itself
  // ends here, its handle being stale already.
  for (const MenuItem& it : gone->items)
    if (it.submenu) FreeMenu(it.submenu, true);
}

size_t LiveMenuCount() {
  std::lock_guard<std::mutex> lock(TableLock());
  size_t n = 0;
  for (const Slot& slot : Slots()) n += slot.menu != nullptr;
  return n;
}

Menu* FindMenuItem(HMENU menu, UINT item, UINT flags, int* pos) {
  Menu* m = MenuOf(menu);
  if (!m) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= static_cast<UINT>(m->Count())) return nullptr;
    *pos = static_cast<int>(item);
    return m;
  }
  return FindByCommand(m, item, pos, 0);
}

std::string MenuText(LPCSTR text) {
  if (!text) return std::string();
  size_t len = std::strlen(text);
  if (len <= kMaxMenuText) return std::string(text, len);
  size_t cut = 0;
  while (cut < len) {
    size_t n = mbcs::CharLength(text + cut, text + len);
    // Stops before a character that would cross the limit: if a two-byte character starts at byte
    // 255, 254 bytes are kept.
    if (cut + n > kMaxMenuText) break;
    cut += n;
  }
  return std::string(text, cut);
}

UINT MenuItem::Flags() const {
  UINT f = (state & (MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT)) |
           (type & (MFT_BITMAP | MFT_OWNERDRAW | MFT_SEPARATOR | MFT_MENUBARBREAK | MFT_MENUBREAK |
                    MFT_RIGHTJUSTIFY | MFT_RADIOCHECK));
  // Derived from the handle at each call, so it can't disagree with the submenu.
  if (submenu) f |= MF_POPUP;
  return f;
}

unsigned MenuItem::AccessKey() const {
  const char* p = text.c_str();
  const char* end = p + text.size();
  while (p < end) {
    // A tab starts the accelerator text, where '&' marks nothing.
    if (*p == '\t') break;
    if (*p == '&') {
      if (p + 1 >= end) break;
      if (p[1] != '&') {
        unsigned char c = static_cast<unsigned char>(p[1]);
        if (_ismbblead(c)) return 0;
        return c < 0x80 ? static_cast<unsigned>(std::tolower(c)) : c;
      }
      // "&&" stands for a literal ampersand, so "Save && E&xit" gives 'x'.
      p += 2;
      continue;
    }
    p += mbcs::CharLength(p, end);
  }
  return 0;
}

}  // namespace user
