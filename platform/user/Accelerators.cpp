// Keyboard accelerator tables and TranslateAccelerator.
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "base/winbase.h"
#include "user/Menu.h"
#include "user/MenuBar.h"
#include "user/UserInternal.h"

namespace user {
namespace {

// As menu handles: kTag | (generation << 16) | slot.
constexpr uintptr_t kTag = uintptr_t{0x41} << 32;
// Set in the flags word of a resource's last entry. It is outside kKnownFlags, so the mask in
// LoadAcceleratorsA keeps it out of the table.
constexpr WORD kLastEntry = 0x80;
constexpr BYTE kKnownFlags = FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT;

// A null table marks a free slot. The generation outlives the table, so a handle kept after
// destruction no longer matches once the slot is used again.
struct Slot {
  std::unique_ptr<std::vector<ACCEL>> table;
  WORD generation = 1;
};

std::mutex& TableLock() {
  static std::mutex lock;
  return lock;
}

// Slot 0 is a placeholder that holds no table, which lets SlotOf return 0 for "not an accelerator
// handle".
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);
  return slots;
}

std::vector<size_t>& FreeSlots() {
  static std::vector<size_t> free;
  return free;
}

// Splits a handle without checking that the slot exists; callers compare range, generation and
// table under TableLock. 0x4100030005 gives generation 3 and slot 5. For a foreign handle
// *generation is left as it was.
size_t SlotOf(HACCEL h, WORD* generation) {
  uintptr_t v = reinterpret_cast<uintptr_t>(h);
  if ((v & ~uintptr_t{0xFFFFFFFF}) != kTag) return 0;
  *generation = static_cast<WORD>((v >> 16) & 0xFFFF);
  return v & 0xFFFF;
}

HACCEL NewTable(std::vector<ACCEL> entries) {
  std::lock_guard<std::mutex> lock(TableLock());
  std::vector<Slot>& slots = Slots();
  size_t slot;
  if (!FreeSlots().empty()) {
    slot = FreeSlots().back();
    FreeSlots().pop_back();
  } else {
    // The slot number has to fit the handle's low 16 bits, so 0xFFFF is the last index given out.
    if (slots.size() > 0xFFFF) return nullptr;
    slots.emplace_back();
    slot = slots.size() - 1;
  }
  slots[slot].table = std::make_unique<std::vector<ACCEL>>(std::move(entries));
  return reinterpret_cast<HACCEL>(kTag | (static_cast<uintptr_t>(slots[slot].generation) << 16) | slot);
}

// A copy of the table's entries; false for an invalid handle.
bool EntriesOf(HACCEL h, std::vector<ACCEL>* out) {
  std::lock_guard<std::mutex> lock(TableLock());
  WORD gen = 0;
  size_t slot = SlotOf(h, &gen);
  std::vector<Slot>& slots = Slots();
  if (slot == 0 || slot >= slots.size() || slots[slot].generation != gen || !slots[slot].table) return false;
  // Callers get a copy because the lock is released before they use it. A command handler may then
  // destroy the table while TranslateAcceleratorA is still inside its loop.
  if (out) *out = *slots[slot].table;
  return true;
}

// The popup that holds `holder` inside `root`, and the item's position in its parent.
bool ParentOf(HMENU root, HMENU holder, int* index, int depth = 0) {
  Menu* m = MenuOf(root);
  // The depth limit ends the recursion when a menu contains itself, directly or through its
  // submenus.
  if (!m || depth > 32) return false;
  for (int i = 0; i < m->Count(); ++i) {
    HMENU sub = m->items[i].submenu;
    if (!sub) continue;
    if (sub == holder) {
      *index = i;
      return true;
    }
    // Depth first: *index is written just at the level where the holder is found, so it is the
    // position in the immediate parent, not in root.
    if (ParentOf(sub, holder, index, depth + 1)) return true;
  }
  return false;
}

// Sends the accelerator's command, after letting the window update its menu.
void Fire(HWND hwnd, WORD cmd) {
  bool system = IsSystemCommand(hwnd, cmd);
  HMENU menu = system ? SystemMenuOf(hwnd) : BarMenuOf(hwnd);
  if (system) PrepareSystemMenu(hwnd, menu);
  int pos = 0;
  Menu* holder = menu ? FindMenuItem(menu, cmd, MF_BYCOMMAND, &pos) : nullptr;
  bool minimized = IsIconic(hwnd) != FALSE;
  // A disabled window, one working under mouse capture, or a minimized one (system commands aside)
  // gets no menu messages. The command itself may still go out below.
  if (holder && IsWindowEnabled(hwnd) && !GetCapture() && !(minimized && !system)) {
    // The handle is saved because the handlers of the messages below may change the menu and leave
    // the holder pointer stale. For the same reason the item is looked up again afterwards, and
    // its disabled state is read from that second lookup.
    HMENU holderMenu = holder->handle;
    Send(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    int index = 0;
    if (holderMenu != menu && ParentOf(menu, holderMenu, &index))
      Send(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(holderMenu), MAKELPARAM(index, 0));
    else if (system)
      Send(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, TRUE));
    if (!IsWindow(hwnd)) return;
    holder = FindMenuItem(menu, cmd, MF_BYCOMMAND, &pos);
  }
  // A command of a disabled item, or of the menu of a minimized window, is not sent.
  if (holder && (holder->items[pos].Disabled() || (minimized && !system))) return;
  // The high word 1 tells the window that the command came from an accelerator. A command found in
  // no menu is sent as well, since there is no item to disable it.
  Send(hwnd, system ? WM_SYSCOMMAND : WM_COMMAND, MAKEWPARAM(cmd, 1), 0);
}

}  // namespace
}  // namespace user

using namespace user;

HACCEL CreateAcceleratorTableA(LPACCEL entries, int count) {
  if (!entries || count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return NewTable(std::vector<ACCEL>(entries, entries + count));
}

HACCEL LoadAcceleratorsA(HINSTANCE instance, LPCSTR name) {
  HRSRC res = FindResourceA(instance, name, RT_ACCELERATOR);
  if (!res) return nullptr;
  HGLOBAL global = LoadResource(instance, res);
  const BYTE* data = static_cast<const BYTE*>(global ? LockResource(global) : nullptr);
  DWORD size = SizeofResource(instance, res);
  if (!data) return nullptr;
  // Entries of eight bytes: flags, key, command, padding; the last one is marked.
  std::vector<ACCEL> entries;
  bool ended = false;
  // Reading stops at the marked entry, so entries behind it are ignored. The bound off + 8 <= size
  // keeps a truncated entry from being read.
  for (DWORD off = 0; off + 8 <= size && !ended; off += 8) {
    WORD field[3];
    std::memcpy(field, data + off, sizeof field);
    ended = (field[0] & kLastEntry) != 0;
    // Flags 0x91 become 0x11: FVIRTKEY and FALT stay, the end mark goes.
    entries.push_back(ACCEL{static_cast<BYTE>(field[0] & kKnownFlags), field[1], field[2]});
  }
  // Without an end mark the data is rejected, which covers an empty resource too. A 20-byte
  // resource fails on its size even if its second entry is marked.
  if (!ended || size % 8 != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return NewTable(std::move(entries));
}

int CopyAcceleratorTableA(HACCEL table, LPACCEL entries, int count) {
  std::vector<ACCEL> all;
  if (!EntriesOf(table, &all)) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return 0;
  }
  // A null buffer asks for the number of entries. With a buffer, a negative count is treated as 0
  // and copies nothing.
  if (!entries) return static_cast<int>(all.size());
  int n = std::min<int>(std::max(count, 0), static_cast<int>(all.size()));
  std::copy(all.begin(), all.begin() + n, entries);
  return n;
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  std::lock_guard<std::mutex> lock(TableLock());
  WORD gen = 0;
  size_t slot = SlotOf(table, &gen);
  std::vector<Slot>& slots = Slots();
  if (slot == 0 || slot >= slots.size() || slots[slot].generation != gen || !slots[slot].table) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return FALSE;
  }
  slots[slot].table.reset();
  // Steps from 1 to 0xFFFF and back to 1, skipping 0: 1 gives 2, and 0xFFFF % 0xFFFF + 1 gives 1.
  slots[slot].generation = static_cast<WORD>(slots[slot].generation % 0xFFFF + 1);
  FreeSlots().push_back(slot);
  return TRUE;
}

int TranslateAcceleratorA(HWND hwnd, HACCEL table, LPMSG msg) {
  if (!msg) return 0;
  std::vector<ACCEL> entries;
  if (!EntriesOf(table, &entries)) {
    SetLastError(ERROR_INVALID_ACCEL_HANDLE);
    return 0;
  }
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  UINT m = msg->message;
  bool virtualKey = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
  if (!virtualKey && m != WM_CHAR && m != WM_SYSCHAR) return 0;
  bool shift = GetKeyState(VK_SHIFT) < 0;
  bool ctrl = GetKeyState(VK_CONTROL) < 0;
  bool alt = GetKeyState(VK_MENU) < 0;
  // The first matching entry wins. TRUE is returned even if Fire held the command back because its
  // item is disabled, so the key counts as used and is not handled again as ordinary input.
  for (const ACCEL& a : entries) {
    if (((a.fVirt & FVIRTKEY) != 0) != virtualKey || a.key != msg->wParam) continue;
    if (virtualKey) {
      // Virtual keys match the modifiers exactly.
      if (((a.fVirt & FSHIFT) != 0) != shift || ((a.fVirt & FCONTROL) != 0) != ctrl ||
          ((a.fVirt & FALT) != 0) != alt)
        continue;
    } else if (((a.fVirt & FALT) != 0) != (m == WM_SYSCHAR)) {
      // A character entry with FALT answers Alt+character, which arrives as WM_SYSCHAR.
      continue;
    }
    Fire(hwnd, a.cmd);
    return TRUE;
  }
  return 0;
}
