// Window handles, the atom table of class names and registered messages, and window
// classes.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "base/winbase.h"
#include "gdi/DisplayLock.h"
#include "user/UserInternal.h"

namespace user {
namespace {

// A handle is (generation << 16) | slot, so a stale handle never names a newer window.
struct Slot {
  // Empty while the slot is free. While set, this reference keeps the window alive even if nobody
  // else holds one.
  WindowRef window;
  // Runs from 1 to 0x7FFF and is never 0, so a handle whose high word is 0 matches no slot.
  WORD generation = 1;
};

// Built on first use, so code running in another file's static constructors can already use the
// table. A reference into the vector is good only until AllocateHandle grows it.
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);  // slot 0 is never used
  return slots;
}
// Slots given back by ReleaseHandle. AllocateHandle takes the last one first, so a slot is often
// reused at once and only its generation tells the old window from the new.
std::vector<size_t>& FreeSlots() {
  static std::vector<size_t> free;
  return free;
}

// An entry is never removed, so its value stays 0xC000 plus its position in the list.
struct Atom {
  std::string name;
  ATOM value;
};
std::vector<Atom>& Atoms() {
  static std::vector<Atom> atoms;
  return atoms;
}

// Held by pointer because windows keep a raw WindowClass pointer in cls: growing the vector moves
// the pointers, not the classes.
std::vector<std::unique_ptr<WindowClass>>& Classes() {
  static std::vector<std::unique_ptr<WindowClass>> classes;
  return classes;
}

WindowRef& DesktopRef() {
  static WindowRef desktop;
  return desktop;
}

// Ignores case for class names, atoms and registered messages alike. Neither name may be null.
bool SameName(const std::string& a, LPCSTR b) { return strcasecmp(a.c_str(), b) == 0; }

}  // namespace

// The window table shares the display's lock: a thread drawing into a window reads the
// windows' places and must never see them half changed.
std::recursive_mutex& Lock() { return gdi_internal::DisplayLock(); }

// Splits a handle into its two halves: 0x00030005 gives generation 3 and slot 5. Returns 0, the
// slot that is never used, for a value that cannot be a handle, and then leaves *generation alone.
static size_t SlotOf(HWND hwnd, WORD* generation) {
  uintptr_t v = reinterpret_cast<uintptr_t>(hwnd);
  // Generations stop at 0x7FFF, so no handle is above 0x7FFFFFFF. Small negative numbers cast to
  // HWND fall out here too.
  if (v == 0 || v > 0x7FFFFFFF) return 0;
  *generation = static_cast<WORD>(v >> 16);
  return v & 0xFFFF;
}

// Null for a handle that is stale, malformed or of a window marked destroyed. The raw pointer does
// not keep the window alive once the lock is released; a caller that runs code which may destroy
// the window takes GetRef instead.
Window* Get(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  WORD gen = 0;
  size_t slot = SlotOf(hwnd, &gen);
  std::vector<Slot>& slots = Slots();
  if (slot == 0 || slot >= slots.size()) return nullptr;
  Slot& s = slots[slot];
  if (!s.window || s.generation != gen || s.window->destroyed) return nullptr;
  return s.window.get();
}

// Same checks as Get, but the result shares ownership, so the Window object outlives a
// ReleaseHandle made meanwhile.
WindowRef GetRef(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  WORD gen = 0;
  size_t slot = SlotOf(hwnd, &gen);
  std::vector<Slot>& slots = Slots();
  if (slot == 0 || slot >= slots.size()) return nullptr;
  Slot& s = slots[slot];
  if (!s.window || s.generation != gen || s.window->destroyed) return nullptr;
  return s.window;
}

// Puts the window in the table, which then shares its ownership until ReleaseHandle. Returns null,
// leaving w->handle as it was, when no slot is left.
HWND AllocateHandle(const WindowRef& w) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  std::vector<Slot>& slots = Slots();
  size_t slot;
  if (!FreeSlots().empty()) {
    slot = FreeSlots().back();
    FreeSlots().pop_back();
  } else {
    // The slot must fit in 16 bits: 0xFFFF is the last, and at 0x10000 entries the table is full.
    if (slots.size() > 0xFFFF) return nullptr;
    slots.emplace_back();
    slot = slots.size() - 1;
  }
  slots[slot].window = w;
  // The first window made gets slot 1 and generation 1, hence the handle 0x00010001.
  uintptr_t v = (static_cast<uintptr_t>(slots[slot].generation) << 16) | slot;
  w->handle = reinterpret_cast<HWND>(v);
  return w->handle;
}

void ReleaseHandle(HWND hwnd) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  WORD gen = 0;
  size_t slot = SlotOf(hwnd, &gen);
  std::vector<Slot>& slots = Slots();
  // The generation check also makes a second release of the same handle do nothing; otherwise the
  // slot would be listed free twice and given to two windows.
  if (slot == 0 || slot >= slots.size() || slots[slot].generation != gen) return;
  slots[slot].window.reset();
  // Makes every copy of the old handle stale. 1 becomes 2, 0x7FFE becomes 0x7FFF, and 0x7FFF wraps
  // to 1, which skips 0 and keeps the handle's top bit clear.
  slots[slot].generation = static_cast<WORD>(slots[slot].generation % 0x7FFF + 1);
  FreeSlots().push_back(slot);
}

// A snapshot in slot order, which is neither creation order nor Z order. It holds references, so a
// caller can walk it while windows are being destroyed, and it includes the desktop once that
// exists.
std::vector<WindowRef> AllWindows() {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  std::vector<WindowRef> all;
  for (Slot& s : Slots())
    if (s.window && !s.window->destroyed) all.push_back(s.window);
  return all;
}

// Creates the desktop window on the first call and refits it to the screen on later ones. The lock
// is recursive, which the nested calls to FindClass and AllocateHandle rely on.
Window* Desktop() {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  WindowRef& d = DesktopRef();
  if (!d) {
    // Must come before FindClass, or the class would not be there and cls would stay null.
    RegisterSystemClasses();
    d = std::make_shared<Window>();
    d->cls = FindClass("#32769", nullptr);
    d->proc = d->cls ? d->cls->proc : DefWindowProcA;
    d->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    SIZE s = backend::Current().ScreenSize();
    d->rect = RECT{0, 0, s.cx, s.cy};
    d->clientRect = d->rect;
    AllocateHandle(d);
  }
  SIZE s = backend::Current().ScreenSize();
  // Written only when the screen changed: other threads look the desktop up too.
  if (d->rect.right != s.cx || d->rect.bottom != s.cy) {
    d->rect = RECT{0, 0, s.cx, s.cy};
    d->clientRect = d->rect;
  }
  return d.get();
}

// Returns the value already given to the name in any letter case, or the next free one; the first
// spelling is the one kept. 0 means the table is full.
ATOM AddAtom(const std::string& name) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  for (const Atom& a : Atoms())
    if (SameName(a.name, name.c_str())) return a.value;
  // Caps the values at 0xC000 + 0x3FFE = 0xFFFE, so that they still fit an ATOM.
  if (Atoms().size() >= 0x3FFF) return 0;
  ATOM value = static_cast<ATOM>(0xC000 + Atoms().size());
  Atoms().push_back(Atom{name, value});
  return value;
}

// Takes no lock, so the caller must hold it. The pointer leads into the atom list and may dangle
// after the next AddAtom; both callers copy the string first.
static const std::string* AtomName(ATOM atom) {
  for (const Atom& a : Atoms())
    if (a.value == atom) return &a.name;
  return nullptr;
}


// Looks a class up by name or by atom. A null instance takes the first class of that name in order
// of registration. Otherwise the instance's own class wins, then the last global or system class,
// then the first one of any other module.
WindowClass* FindClass(LPCSTR name, HINSTANCE instance) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  if (!name) return nullptr;
  std::string wanted;
  // An atom arrives as a pointer whose value fits in 16 bits, for example 0xC001, and must not be
  // read as a string.
  if (IS_INTRESOURCE(name)) {
    const std::string* n = AtomName(static_cast<ATOM>(reinterpret_cast<uintptr_t>(name)));
    if (!n) return nullptr;
    wanted = *n;
  } else {
    wanted = name;
  }
  WindowClass* fallback = nullptr;
  for (auto& c : Classes()) {
    if (!SameName(c->name, wanted.c_str())) continue;
    // A module's own class wins over a global or system class of the same name.
    if (!instance || c->instance == instance) return c.get();
    // Replaces an earlier fallback, so a global or system class beats another module's private one
    // wherever it stands in the list.
    if (c->system || (c->style & CS_GLOBALCLASS)) fallback = c.get();
    else if (!fallback) fallback = c.get();
  }
  return fallback;
}

static LRESULT CALLBACK DesktopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Shared by programs' classes and system classes. Copies what it needs from wc, strings included,
// so the caller's structure and names may go away afterwards.
static ATOM AddClass(const WNDCLASSEXA& wc, bool system) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  if (!wc.lpszClassName || !wc.lpfnWndProc || wc.cbClsExtra < 0 || wc.cbWndExtra < 0 ||
      wc.cbClsExtra > 40000 || wc.cbWndExtra > 40000) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::string name;
  if (IS_INTRESOURCE(wc.lpszClassName)) {
    const std::string* n =
        AtomName(static_cast<ATOM>(reinterpret_cast<uintptr_t>(wc.lpszClassName)));
    if (!n) return 0;
    name = *n;
  } else {
    name = wc.lpszClassName;
  }
  // A duplicate needs the same name, instance and system flag. A program can thus register its own
  // class under a system class's name, and FindClass then prefers it for that instance.
  for (auto& c : Classes())
    if (SameName(c->name, name.c_str()) && c->instance == wc.hInstance && c->system == system) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  auto c = std::make_unique<WindowClass>();
  c->name = name;
  c->atom = AddAtom(name);
  c->style = wc.style;
  c->proc = wc.lpfnWndProc;
  c->clsExtra = wc.cbClsExtra;
  c->wndExtra = wc.cbWndExtra;
  c->instance = wc.hInstance;
  c->icon = wc.hIcon;
  c->iconSmall = wc.hIconSm;
  // Without a small icon the class takes the small size of its icon's resource.
  if (!c->iconSmall && c->icon) {
    // The copy is recorded in ownIconSmall, as UnregisterClassA destroys this one but not an icon
    // the caller supplied.
    c->iconSmall = static_cast<HICON>(CopyImage(c->icon, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                GetSystemMetrics(SM_CYSMICON), LR_COPYFROMRESOURCE));
    c->ownIconSmall = c->iconSmall;
  }
  c->cursor = wc.hCursor;
  c->background = wc.hbrBackground;
  if (wc.lpszMenuName) {
    if (IS_INTRESOURCE(wc.lpszMenuName))
      c->menuId = reinterpret_cast<ULONG_PTR>(wc.lpszMenuName);
    else
      c->menuName = wc.lpszMenuName;
  }
  c->extra.assign(wc.cbClsExtra, 0);
  c->system = system;
  // Read before the move below, which leaves c empty.
  ATOM atom = c->atom;
  Classes().push_back(std::move(c));
  return atom;
}

// Controls and other platform parts register their classes here for every module.
ATOM RegisterSystemClass(const WNDCLASSEXA& wc) { return AddClass(wc, true); }

void RegisterSystemClasses() {
  static bool done = false;
  if (done) return;
  // Set before the class is added, so a nested call returns at once.
  done = true;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DesktopProc;
  wc.lpszClassName = "#32769";
  // A background may be a system colour index plus one instead of a brush; the one keeps colour 0
  // apart from a null brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BACKGROUND + 1);
  AddClass(wc, true);
}

}  // namespace user

using namespace user;

ATOM RegisterClassExA(const WNDCLASSEXA* wc) {
  if (!wc || wc->cbSize != sizeof(WNDCLASSEXA)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  RegisterSystemClasses();
  return AddClass(*wc, false);
}

// Widens the older structure and leaves hIconSm null, so AddClass derives the small icon from
// hIcon.
ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (!wc) return 0;
  WNDCLASSEXA ex{};
  ex.cbSize = sizeof(ex);
  ex.style = wc->style;
  ex.lpfnWndProc = wc->lpfnWndProc;
  ex.cbClsExtra = wc->cbClsExtra;
  ex.cbWndExtra = wc->cbWndExtra;
  ex.hInstance = wc->hInstance;
  ex.hIcon = wc->hIcon;
  ex.hCursor = wc->hCursor;
  ex.hbrBackground = wc->hbrBackground;
  ex.lpszMenuName = wc->lpszMenuName;
  ex.lpszClassName = wc->lpszClassName;
  return RegisterClassExA(&ex);
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  WindowClass* c = FindClass(className, instance);
  // FindClass may fall back to another module's class, hence the second look at the instance.
  // System classes cannot be unregistered.
  if (!c || c->system || (instance && c->instance != instance)) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  for (const WindowRef& w : AllWindows())
    if (w->cls == c) return FALSE;  // still in use
  if (c->ownIconSmall) DestroyIcon(c->ownIconSmall);
  auto& classes = Classes();
  // Erasing the entry frees the WindowClass and so ends c. Its atom stays in the table, and
  // registering the name again yields the same value.
  classes.erase(std::remove_if(classes.begin(), classes.end(),
                               [c](const std::unique_ptr<WindowClass>& p) { return p.get() == c; }),
                classes.end());
  return TRUE;
}

// The name and menu strings handed out point into the class itself and last only until it is
// unregistered. Success is the class's atom, not TRUE.
BOOL GetClassInfoExA(HINSTANCE instance, LPCSTR className, LPWNDCLASSEXA wc) {
  RegisterSystemClasses();
  WindowClass* c = FindClass(className, instance);
  if (!c || !wc) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  wc->style = c->style;
  wc->lpfnWndProc = c->proc;
  wc->cbClsExtra = c->clsExtra;
  wc->cbWndExtra = c->wndExtra;
  wc->hInstance = c->instance;
  wc->hIcon = c->icon;
  wc->hIconSm = c->iconSmall;
  wc->hCursor = c->cursor;
  wc->hbrBackground = c->background;
  wc->lpszMenuName = c->menuId ? reinterpret_cast<LPCSTR>(c->menuId)
                               : (c->menuName.empty() ? nullptr : c->menuName.c_str());
  wc->lpszClassName = c->name.c_str();
  return c->atom;
}

BOOL GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA wc) {
  WNDCLASSEXA ex{};
  ex.cbSize = sizeof(ex);
  if (!wc || !GetClassInfoExA(instance, className, &ex)) return FALSE;
  wc->style = ex.style;
  wc->lpfnWndProc = ex.lpfnWndProc;
  wc->cbClsExtra = ex.cbClsExtra;
  wc->cbWndExtra = ex.cbWndExtra;
  wc->hInstance = ex.hInstance;
  wc->hIcon = ex.hIcon;
  wc->hCursor = ex.hCursor;
  wc->hbrBackground = ex.hbrBackground;
  wc->lpszMenuName = ex.lpszMenuName;
  wc->lpszClassName = ex.lpszClassName;
  return TRUE;
}

int GetClassNameA(HWND hwnd, LPSTR name, int max) {
  Window* w = Get(hwnd);
  if (!w || !name || max <= 0) return 0;
  // Cuts the name to max - 1 characters and a terminator: with max 5, "Button" gives "Butt" and
  // the result 4.
  lstrcpynA(name, w->cls->name.c_str(), max);
  return static_cast<int>(std::strlen(name));
}

ULONG_PTR GetClassLongPtrA(HWND hwnd, int index) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  WindowClass* c = w->cls;
  switch (index) {
    case GCL_MENUNAME: return c->menuId ? c->menuId : reinterpret_cast<ULONG_PTR>(c->menuName.c_str());
    case GCL_HBRBACKGROUND: return reinterpret_cast<ULONG_PTR>(c->background);
    case GCL_HCURSOR: return reinterpret_cast<ULONG_PTR>(c->cursor);
    case GCL_HICON: return reinterpret_cast<ULONG_PTR>(c->icon);
    case GCL_HICONSM: return reinterpret_cast<ULONG_PTR>(c->iconSmall);
    case GCL_HMODULE: return reinterpret_cast<ULONG_PTR>(c->instance);
    case GCL_CBWNDEXTRA: return c->wndExtra;
    case GCL_CBCLSEXTRA: return c->clsExtra;
    case GCL_WNDPROC: return reinterpret_cast<ULONG_PTR>(c->proc);
    case GCL_STYLE: return c->style;
    case GCW_ATOM: return c->atom;
  }
  // From 0 up, index is a byte offset into the class's extra bytes, and the whole value must fit:
  // with 16 bytes and an 8-byte ULONG_PTR, 8 is the last good index. It need not be aligned, hence
  // the memcpy.
  if (index >= 0 && index + static_cast<int>(sizeof(ULONG_PTR)) <= c->clsExtra) {
    ULONG_PTR v;
    std::memcpy(&v, c->extra.data() + index, sizeof v);
    return v;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

ULONG_PTR SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  WindowClass* c = w->cls;
  // Read before the switch overwrites it, since the old value is the result.
  ULONG_PTR old = GetClassLongPtrA(hwnd, index);
  switch (index) {
    case GCL_HBRBACKGROUND: c->background = reinterpret_cast<HBRUSH>(value); return old;
    case GCL_HCURSOR: c->cursor = reinterpret_cast<HCURSOR>(value); return old;
    case GCL_HICON: c->icon = reinterpret_cast<HICON>(value); return old;
    // Leaves ownIconSmall alone, so a copy made at registration is still destroyed with the class.
    case GCL_HICONSM: c->iconSmall = reinterpret_cast<HICON>(value); return old;
    case GCL_WNDPROC: c->proc = reinterpret_cast<WNDPROC>(value); return old;
    case GCL_STYLE: c->style = static_cast<UINT>(value); return old;
  }
  if (index >= 0 && index + static_cast<int>(sizeof(ULONG_PTR)) <= c->clsExtra) {
    std::memcpy(c->extra.data() + index, &value, sizeof value);
    return old;
  }
  // Also reached for the values that can be read but not set here, such as the atom, the module
  // and the extra sizes.
  SetLastError(ERROR_INVALID_PARAMETER);
  return 0;
}

// Message numbers come from the same atoms as class names: the same name in any case gives the
// same number, from 0xC000 up, and a class of that name shares it. 0 means a null or empty name or
// a full table.
UINT RegisterWindowMessageA(LPCSTR name) {
  if (!name || !*name) return 0;
  return AddAtom(name);
}
