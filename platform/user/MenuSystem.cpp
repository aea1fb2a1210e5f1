// The window menu (system menu): a copy per window, made on first use.
#include <map>
#include <mutex>

#include "base/winbase.h"
#include "user/MenuBar.h"
#include "user/UserInternal.h"

namespace user {
namespace {

// Builds a window's system menu on first request, keeps the handle in a map keyed by window, and
// grays its commands to suit the window's current state. SystemMenuOf looks the copy up and makes
// one when none is left; PrepareSystemMenu must run before the menu is shown, since the copy
// outlives changes of state. Copies is reached only under MapLock. When a menu has to go, its
// entry leaves the map first and the handle is destroyed after.
struct SystemItem {
  UINT id;
  const char* text;
};

const SystemItem kSystemItems[] = {
    {SC_RESTORE, "元のサイズに戻す(&R)"}, {SC_MOVE, "移動(&M)"},     {SC_SIZE, "サイズ変更(&S)"},
    {SC_MINIMIZE, "最小化(&N)"},          {SC_MAXIMIZE, "最大化(&X)"}, {0, nullptr},
    {SC_CLOSE, "閉じる(&C)\tAlt+F4"},
};

// A document window of an MDI frame closes with Ctrl+F4 and leads to the next one.
const SystemItem kMdiChildItems[] = {
    {SC_RESTORE, "元のサイズに戻す(&R)"}, {SC_MOVE, "移動(&M)"},     {SC_SIZE, "サイズ変更(&S)"},
    {SC_MINIMIZE, "最小化(&N)"},          {SC_MAXIMIZE, "最大化(&X)"}, {0, nullptr},
    {SC_CLOSE, "閉じる(&C)\tCtrl+F4"},    {0, nullptr},               {SC_NEXTWINDOW, "次のウィンドウ(&T)\tCtrl+F6"},
};

std::mutex& MapLock() {
  static std::mutex lock;
  return lock;
}

std::map<HWND, HMENU>& Copies() {
  static std::map<HWND, HMENU> copies;
  return copies;
}

// Only what the window can do is listed: a window without a sizing frame cannot be
// sized, one without the boxes cannot be minimized or maximized.
bool Offers(const Window* w, UINT id) {
  // Restoring undoes either minimizing or maximizing, so one of the two boxes is enough.
  bool boxes = (w->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0;
  switch (id) {
    case SC_RESTORE: return boxes;
    case SC_SIZE: return (w->style & WS_THICKFRAME) != 0;
    case SC_MINIMIZE: return (w->style & WS_MINIMIZEBOX) != 0;
    case SC_MAXIMIZE: return (w->style & WS_MAXIMIZEBOX) != 0;
  }
  // Commands without a condition, such as moving and closing, are offered to all windows.
  return true;
}

HMENU MakeSystemMenu(const Window* w) {
  HMENU menu = CreatePopupMenu();
  Menu* m = MenuOf(menu);
  if (!m) return nullptr;
  m->system = true;
  // MenuTracker reads this to prepare the menu for the right window when it is shown from another
  // window's bar.
  m->systemWindow = w->handle;
  auto append = [&](const auto& items) {
    for (const SystemItem& s : items) {
      if (!s.text) AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
      else if (Offers(w, s.id)) AppendMenuA(menu, MF_STRING, s.id, s.text);
    }
  };
  if (w->exStyle & WS_EX_MDICHILD) append(kMdiChildItems);
  else append(kSystemItems);
  // FALSE makes SC_CLOSE a command id rather than a position.
  SetMenuDefaultItem(menu, SC_CLOSE, FALSE);
  return menu;
}

// A program may have destroyed the menu behind the map's back. Such an entry no longer resolves
// through MenuOf, so it is erased and SystemMenuOf builds a new copy.
HMENU ExistingCopy(HWND hwnd) {
  std::lock_guard<std::mutex> lock(MapLock());
  auto it = Copies().find(hwnd);
  if (it == Copies().end()) return nullptr;
  if (MenuOf(it->second)) return it->second;
  Copies().erase(it);
  return nullptr;
}

// Ownership passes to the caller, who destroys the menu after the lock is released.
HMENU TakeCopy(HWND hwnd) {
  std::lock_guard<std::mutex> lock(MapLock());
  auto it = Copies().find(hwnd);
  if (it == Copies().end()) return nullptr;
  HMENU menu = it->second;
  Copies().erase(it);
  return menu;
}

}  // namespace

HMENU SystemMenuOf(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return nullptr;
  if (HMENU existing = ExistingCopy(hwnd)) return existing;
  HMENU menu = MakeSystemMenu(w);
  std::lock_guard<std::mutex> lock(MapLock());
  Copies()[hwnd] = menu;
  return menu;
}

void PrepareSystemMenu(HWND hwnd, HMENU menu) {
  Window* w = Get(hwnd);
  if (!w || !MenuOf(menu)) return;
  bool minimized = (w->style & WS_MINIMIZE) != 0;
  bool maximized = (w->style & WS_MAXIMIZE) != 0;
  auto set = [&](UINT id, bool enabled) { EnableMenuItem(menu, id, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED)); };
  set(SC_RESTORE, minimized || maximized);
  set(SC_MOVE, !maximized);
  set(SC_SIZE, (w->style & WS_THICKFRAME) && !minimized && !maximized);
  set(SC_MINIMIZE, (w->style & WS_MINIMIZEBOX) && !minimized);
  set(SC_MAXIMIZE, (w->style & WS_MAXIMIZEBOX) && !maximized);
  set(SC_CLOSE, !(w->cls->style & CS_NOCLOSE));
}

bool IsSystemMenuOf(HWND hwnd, HMENU menu) { return menu && ExistingCopy(hwnd) == menu; }

// An existing copy decides, because the program may have added or removed items in it. Without one
// the standard ids count, plus SC_NEXTWINDOW for an MDI child.
bool IsSystemCommand(HWND hwnd, UINT id) {
  if (HMENU copy = ExistingCopy(hwnd)) {
    int pos = 0;
    return FindMenuItem(copy, id, MF_BYCOMMAND, &pos) != nullptr;
  }
  for (const SystemItem& s : kSystemItems)
    if (s.text && s.id == id) return true;
  return id == SC_NEXTWINDOW && (GetWindowLongPtrA(hwnd, GWL_EXSTYLE) & WS_EX_MDICHILD);
}

void DestroyWindowMenus(Window* w) {
  // The loop is told to stop before the menus it may be showing are destroyed.
  CancelMenuOf(w->handle);
  // In a child window this field is a control id; only in other windows does it hold a menu
  // handle.
  if (!(w->style & WS_CHILD)) {
    HMENU bar = reinterpret_cast<HMENU>(w->id);
    if (MenuOf(bar)) DestroyMenu(bar);
    w->id = 0;
  }
  if (HMENU copy = TakeCopy(w->handle)) DestroyMenu(copy);
}

}  // namespace user

using namespace user;

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // Reverting just drops the copy; the next request without `revert` builds a fresh one.
  if (revert) {
    if (HMENU copy = TakeCopy(hwnd)) DestroyMenu(copy);
    return nullptr;
  }
  return SystemMenuOf(hwnd);
}
