// The system's own pictures of menu-bar items (HBMMENU_*): the window icon of the item's
// window (its item data) and the caption buttons of a maximized document window.
#include "base/winbase.h"
#include "user/MenuLayout.h"
#include "user/UserInternal.h"

namespace user {

bool IsPredefinedBitmap(HBITMAP bitmap) {
  uintptr_t v = reinterpret_cast<uintptr_t>(bitmap);
  return v >= reinterpret_cast<uintptr_t>(HBMMENU_SYSTEM) && v <= reinterpret_cast<uintptr_t>(HBMMENU_MBAR_MINIMIZE_D);
}

SIZE PredefinedBitmapSize(HBITMAP bitmap) {
  if (bitmap == HBMMENU_SYSTEM) return SIZE{GetSystemMetrics(SM_CXSMICON) + 4, GetSystemMetrics(SM_CYSMICON)};
  return SIZE{GetSystemMetrics(SM_CXMENUSIZE), GetSystemMetrics(SM_CYMENUSIZE) - 4};
}

static HICON WindowIcon(HWND hwnd) {
  HICON icon = reinterpret_cast<HICON>(SendMessageA(hwnd, WM_GETICON, ICON_SMALL, 0));
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrA(hwnd, GCL_HICONSM));
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrA(hwnd, GCL_HICON));
  if (!icon) icon = LoadIconA(nullptr, IDI_WINLOGO);
  return icon;
}

void DrawPredefinedBitmap(HDC dc, const RECT& area, HBITMAP bitmap, ULONG_PTR data, bool pushed) {
  int cx = area.right - area.left, cy = area.bottom - area.top;
  if (bitmap == HBMMENU_SYSTEM) {
    HWND hwnd = reinterpret_cast<HWND>(data);
    if (!IsWindow(hwnd)) return;
    int sx = GetSystemMetrics(SM_CXSMICON), sy = GetSystemMetrics(SM_CYSMICON);
    DrawIconEx(dc, area.left + (cx - sx) / 2, area.top + (cy - sy) / 2, WindowIcon(hwnd), sx, sy, 0, nullptr, DI_NORMAL);
    return;
  }
  SIZE s = PredefinedBitmapSize(bitmap);
  RECT button{area.left + (cx - s.cx + 2) / 2, area.top + (cy - s.cy) / 2, 0, 0};
  button.right = button.left + s.cx - 2;
  button.bottom = button.top + s.cy;
  UINT state = bitmap == HBMMENU_MBAR_RESTORE                                        ? DFCS_CAPTIONRESTORE
               : (bitmap == HBMMENU_MBAR_MINIMIZE || bitmap == HBMMENU_MBAR_MINIMIZE_D) ? DFCS_CAPTIONMIN
                                                                                       : DFCS_CAPTIONCLOSE;
  if (bitmap == HBMMENU_MBAR_CLOSE_D || bitmap == HBMMENU_MBAR_MINIMIZE_D) state |= DFCS_INACTIVE;
  if (pushed) state |= DFCS_PUSHED;
  DrawFrameControl(dc, &button, DFC_CAPTION, state);
}

}  // namespace user
