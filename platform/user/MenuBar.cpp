// Menu bars: attaching menus to frames, their height and painting in the non-client
// area, and the system commands that open the menu loop from the keyboard or mouse.
#include "user/MenuBar.h"

#include "base/winbase.h"
#include "user/MenuLayout.h"
#include "user/MenuPainter.h"
#include "user/MenuTracker.h"
#include "user/UserInternal.h"

namespace user {
namespace {

// Puts a menu into a window's frame and keeps its height, painting and mouse geometry in
// agreement. The handle sits in the id field of a window that isn't a child, and the layout is
// cached in the menu, valid for one width. Asking for the height lays the bar out when that cache
// is stale, so it must come before item rectangles are read. Those are relative to the bar; adding
// the bar's place in the window and the window's origin makes them screen coordinates. Setting or
// redrawing a menu drops the cache and has the frame computed again.
int BarHeight(HWND hwnd, int width) {
  HMENU bar = BarMenuOf(hwnd);
  Menu* m = MenuOf(bar);
  if (!m) return 0;
  m->barWindow = hwnd;
  if (m->layoutValid && m->laidOutWidth == width) return m->size.cy;
  return LayoutBar(bar, hwnd, width);
}

void PaintBarHook(HWND hwnd, HDC hdc, const RECT& bar) {
  HMENU menu = BarMenuOf(hwnd);
  // Called for its side effect: the items must be laid out for this width before they are painted.
  // The height itself isn't needed.
  BarHeight(hwnd, bar.right - bar.left);
  PaintBar(hdc, menu, bar, hwnd);
}

LRESULT MenuSysCommand(HWND hwnd, WPARAM command, LPARAM lParam) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  // The low four bits of a system command carry the hit-test code, so they are masked off here and
  // read separately below.
  if ((command & 0xFFF0) == SC_MOUSEMENU) {
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    int hit = static_cast<int>(command & 0x000F);
    if (hit == HTSYSMENU && (w->style & WS_SYSMENU)) MenuTracker(hwnd, MenuTracker::Kind::System, 0).TrackSystem(true);
    else if (hit == HTMENU && MenuOf(BarMenuOf(hwnd))) MenuTracker(hwnd, MenuTracker::Kind::Bar, 0).TrackBar(&pt, 0);
    return 0;
  }
  // What isn't a mouse command is handled as a keyboard one, with the typed character in lParam,
  // or 0 when the menu key was pressed alone. Space means the system menu.
  unsigned key = static_cast<unsigned>(lParam & 0xFF);
  if (key == ' ') {
    if (w->style & WS_SYSMENU) MenuTracker(hwnd, MenuTracker::Kind::System, 0).TrackSystem(false);
    else MessageBeep(0);
    return 0;
  }
  if (!MenuOf(BarMenuOf(hwnd))) {
    // Beeps for a character that has no bar to go to, but stays quiet when no character was typed.
    if (key) MessageBeep(0);
    return 0;
  }
  MenuTracker(hwnd, MenuTracker::Kind::Bar, 0).TrackBar(nullptr, key);
  return 0;
}

// The window core asks through these once the menu code is part of the program.
struct InstallHooks {
  InstallHooks() {
    g_menuBarHeight = BarHeight;
    g_paintMenuBar = PaintBarHook;
    g_menuSysCommand = MenuSysCommand;
  }
} g_installHooks;

// Nothing moves or resizes; the call is made for SWP_FRAMECHANGED, which has the client area
// computed again around the new bar height.
void RecalcFrame(HWND hwnd) {
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

HMENU BarMenuOf(HWND hwnd) {
  Window* w = Get(hwnd);
  // In a child window the same field holds the control's id, which must not be read as a menu.
  if (!w || (w->style & WS_CHILD)) return nullptr;
  HMENU menu = reinterpret_cast<HMENU>(w->id);
  return MenuOf(menu) ? menu : nullptr;
}

bool BarRect(HWND hwnd, RECT* out) {
  Window* w = Get(hwnd);
  if (!w || !MenuOf(BarMenuOf(hwnd))) return false;
  RECT frame{0, 0, 0, 0};
  // Growing an empty rectangle gives the frame's thickness, with left and top negative. Scroll
  // bars and client edges lie inside the bar's area, so their styles are removed. With {-4, -23,
  // 4, 4}, a window 200 wide has a bar 192 wide at (4, 23).
  AdjustWindowRectEx(&frame, w->style & ~(WS_VSCROLL | WS_HSCROLL), FALSE,
                     w->exStyle & ~(WS_EX_CLIENTEDGE | WS_EX_STATICEDGE));
  int width = (w->rect.right - w->rect.left) + frame.left - frame.right;
  int height = BarHeight(hwnd, width);
  *out = RECT{-frame.left, -frame.top, -frame.left + width, -frame.top + height};
  return true;
}

bool BarItemScreenRect(HWND hwnd, int index, RECT* screen) {
  RECT bar;
  // Comes before the item is read, because it brings the layout up to date.
  if (!BarRect(hwnd, &bar)) return false;
  Menu* m = MenuOf(BarMenuOf(hwnd));
  MenuItem* it = m ? m->At(index) : nullptr;
  if (!it) return false;
  POINT o = WindowOrigin(Get(hwnd));
  *screen = it->rect;
  OffsetRect(screen, o.x + bar.left, o.y + bar.top);
  return true;
}

int BarItemAt(HWND hwnd, POINT screen) {
  Menu* m = MenuOf(BarMenuOf(hwnd));
  if (!m) return -1;
  for (int i = 0; i < m->Count(); ++i) {
    RECT r;
    if (BarItemScreenRect(hwnd, i, &r) && PtInRect(&r, screen)) return i;
  }
  return -1;
}

void RedrawMenuBar(HWND hwnd) {
  Window* w = Get(hwnd);
  RECT bar;
  // Paints straight into the window's DC, so a hidden or minimized window is skipped. The frame
  // isn't computed again.
  if (!w || !IsVisibleChain(w) || (w->style & WS_MINIMIZE) || !BarRect(hwnd, &bar)) return;
  HDC dc = GetDCEx(hwnd, nullptr, DCX_WINDOW);
  if (!dc) return;
  PaintBar(dc, BarMenuOf(hwnd), bar, hwnd);
  ReleaseDC(hwnd, dc);
}

HMENU InitialMenu(HMENU given, const WindowClass* cls, HINSTANCE instance) {
  // A handle that was given but is invalid yields no menu; it doesn't fall back to the class menu.
  if (given) return MenuOf(given) ? given : nullptr;
  if (!cls) return nullptr;
  if (cls->menuId) return LoadMenuA(instance, reinterpret_cast<LPCSTR>(cls->menuId));
  if (!cls->menuName.empty()) return LoadMenuA(instance, cls->menuName.c_str());
  return nullptr;
}

}  // namespace user

using namespace user;

BOOL SetMenu(HWND hwnd, HMENU menu) {
  Window* w = Get(hwnd);
  if (!w || (w->style & WS_CHILD)) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // A null menu is a valid request and takes the bar away. The previous menu is detached, not
  // destroyed.
  Menu* m = nullptr;
  if (menu && !(m = MenuOf(menu))) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (Menu* old = MenuOf(BarMenuOf(hwnd)))
    if (old->barWindow == hwnd) old->barWindow = nullptr;
  w->id = reinterpret_cast<UINT_PTR>(menu);
  if (m) {
    m->barWindow = hwnd;
    // A cached layout may come from another window that had the same width.
    m->Changed();
  }
  RecalcFrame(hwnd);
  return TRUE;
}

HMENU GetMenu(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w || (w->style & WS_CHILD)) return nullptr;
  // Gives the stored handle as it is, even after its menu was destroyed, where BarMenuOf would
  // give null.
  return reinterpret_cast<HMENU>(w->id);
}

BOOL DrawMenuBar(HWND hwnd) {
  if (!IsWindow(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Menu* m = MenuOf(BarMenuOf(hwnd));
  if (!m) return FALSE;
  // Without this an unchanged width would bring back the old height, even if items had been added.
  m->Changed();
  RecalcFrame(hwnd);
  return TRUE;
}

BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, LPRECT rect) {
  Menu* m = MenuOf(menu);
  if (!m || !rect || !m->At(static_cast<int>(item))) return FALSE;
  // An open popup comes first: its item rectangles are in client coordinates. Otherwise the menu
  // has to be the bar of the given window or, for a null window, of the one it was last attached
  // to.
  if (IsWindow(m->popupWindow) && m->layoutValid) {
    POINT o{0, 0};
    ClientToScreen(m->popupWindow, &o);
    *rect = m->items[item].rect;
    OffsetRect(rect, o.x, o.y);
    return TRUE;
  }
  HWND bar = hwnd ? hwnd : m->barWindow;
  if (BarMenuOf(bar) != menu) return FALSE;
  return BarItemScreenRect(bar, static_cast<int>(item), rect) ? TRUE : FALSE;
}

int MenuItemFromPoint(HWND hwnd, HMENU menu, POINT screen) {
  Menu* m = MenuOf(menu);
  if (!m) return -1;
  for (int i = 0; i < m->Count(); ++i) {
    RECT r;
    if (GetMenuItemRect(hwnd, menu, static_cast<UINT>(i), &r) && PtInRect(&r, screen)) return i;
  }
  return -1;
}
