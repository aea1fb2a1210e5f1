// The menu window class: paints its menu and never takes the activation.
#include "user/MenuWindow.h"

#include "user/Menu.h"
#include "user/MenuPainter.h"
#include "user/MenuTracker.h"
#include "user/UserInternal.h"

namespace user {
namespace {

// Shows a menu in its own popup window. CreateMenuWindow registers the class on demand and hands
// the menu and its owner through the creation parameters to WM_NCCREATE, which keeps them in the
// window's extra bytes for WM_PAINT to read back. The window starts hidden with zero size, and
// MenuWindowFrame measures the frame with the same styles, so a caller can work out the outer size
// from the client size.
constexpr char kClassName[] = "#32768";
constexpr DWORD kStyle = WS_POPUP | WS_CLIPSIBLINGS;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_DLGMODALFRAME;
constexpr int kMenuIndex = 0;
// Byte offset of the second slot, 8 where LONG_PTR has 8 bytes. RegisterMenuClass must reserve
// both slots in cbWndExtra.
constexpr int kOwnerIndex = sizeof(LONG_PTR);

struct CreateParams {
  HMENU menu;
  HWND owner;
};

LRESULT CALLBACK MenuWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      auto* p = static_cast<CreateParams*>(cs->lpCreateParams);
      // The CreateParams live on CreateMenuWindow's stack, so their values are copied, not the
      // pointer.
      SetWindowLongPtrA(hwnd, kMenuIndex, reinterpret_cast<LONG_PTR>(p->menu));
      SetWindowLongPtrA(hwnd, kOwnerIndex, reinterpret_cast<LONG_PTR>(p->owner));
      break;
    }
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(reinterpret_cast<HDC>(wParam), &r, GetSysColorBrush(COLOR_MENU));
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc)
        PaintPopup(dc, reinterpret_cast<HMENU>(GetWindowLongPtrA(hwnd, kMenuIndex)),
                   reinterpret_cast<HWND>(GetWindowLongPtrA(hwnd, kOwnerIndex)));
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CANCELMODE:
      if (MenuTracker* t = MenuTracker::Active()) t->Cancel();
      return 0;
  }
  // WM_NCCREATE comes here too: its default answer is TRUE, without which creation would stop.
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void RegisterMenuClass() {
  static bool done = false;
  if (done) return;
  done = true;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = MenuWindowProc;
  wc.cbWndExtra = 2 * sizeof(LONG_PTR);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_MENU + 1);
  wc.lpszClassName = kClassName;
  RegisterSystemClass(wc);
}

}  // namespace

HWND CreateMenuWindow(HMENU menu, HWND owner) {
  RegisterSystemClasses();
  RegisterMenuClass();
  CreateParams p{menu, owner};
  return CreateWindowExA(kExStyle, kClassName, "", kStyle, 0, 0, 0, 0, owner, nullptr, nullptr, &p);
}

RECT MenuWindowFrame() {
  RECT r{0, 0, 0, 0};
  AdjustWindowRectEx(&r, kStyle, FALSE, kExStyle);
  return r;
}

}  // namespace user
