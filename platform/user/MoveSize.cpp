// The modal loop that moves or sizes a window with the mouse or the keyboard.
#include <algorithm>

#include "base/winbase.h"
#include "user/UserInternal.h"

namespace user {
namespace {

// The outline shown while dragging without full-window drag: a halftone frame drawn by
// exclusive-or on the desktop, so drawing it again removes it.
void DrawOutline(const RECT& r, int thickness) {
  // The null window gives a desktop DC, so the outline goes on the backend's overlay and leaves
  // window surfaces alone.
  HDC dc = GetDCEx(nullptr, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
  if (!dc) return;
  static const WORD kHalftone[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  HBITMAP bits = CreateBitmap(8, 8, 1, 1, kHalftone);
  HBRUSH brush = CreatePatternBrush(bits);
  HGDIOBJ old = SelectObject(dc, brush);
  int w = r.right - r.left, h = r.bottom - r.top;
  PatBlt(dc, r.left, r.top, w, thickness, PATINVERT);
  PatBlt(dc, r.left, r.bottom - thickness, w, thickness, PATINVERT);
  // The side strips skip the corners, which the top and bottom strips have already inverted;
  // inverting them twice would wipe them out. With height 50 and thickness 4, the sides cover rows
  // 4 to 45.
  PatBlt(dc, r.left, r.top + thickness, thickness, h - 2 * thickness, PATINVERT);
  PatBlt(dc, r.right - thickness, r.top + thickness, thickness, h - 2 * thickness, PATINVERT);
  SelectObject(dc, old);
  DeleteObject(brush);
  DeleteObject(bits);
  ReleaseDC(nullptr, dc);
}

// Works from the rectangle at the start of the drag and the total offset, so a clamp at one mouse
// position does not carry into the next.
RECT Sized(const RECT& orig, int edge, int dx, int dy, const MINMAXINFO& mmi) {
  RECT r = orig;
  bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
  bool right = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
  bool top = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
  bool bottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
  if (left) r.left += dx;
  if (right) r.right += dx;
  if (top) r.top += dy;
  if (bottom) r.bottom += dy;
  // The moved side gives way and the opposite side stays put: left 100, right 300 and dx 150 leave
  // a span of 50, and a minimum of 112 then puts left at 188. The inner max keeps the bounds in
  // order for std::clamp.
  auto clampSpan = [](LONG& lo, LONG& hi, bool moveLo, int minS, int maxS) {
    int s = hi - lo;
    int c = std::clamp(s, minS, std::max(minS, maxS));
    if (c == s) return;
    if (moveLo) lo = hi - c;
    else hi = lo + c;
  };
  clampSpan(r.left, r.right, left, mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
  clampSpan(r.top, r.bottom, top, mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
  return r;
}

}  // namespace

void RunMoveSizeLoop(HWND hwnd, WPARAM command) {
  Window* w = Get(hwnd);
  // The low four bits of a system command carry extra data, so they are masked off: 0xF012 still
  // compares as SC_MOVE, and 0xF008 is SC_SIZE with edge 8.
  if (!w || (w->style & WS_MAXIMIZE && (command & 0xFFF0) == SC_MOVE)) return;
  bool moving = (command & 0xFFF0) == SC_MOVE;
  int edge = moving ? 0 : static_cast<int>(command & 0x000F);
  if (!moving && !(w->style & WS_THICKFRAME)) return;
  MINMAXINFO mmi;
  GetMinMaxInfo(w, &mmi);
  w = Get(hwnd);
  if (!w) return;
  BOOL full = TRUE;
  SystemParametersInfoA(SPI_GETDRAGFULLWINDOWS, 0, &full, 0);
  const char* name = moving ? "the move loop" : "the size loop";
  int code = moving ? MSGF_MOVE : MSGF_SIZE;
  bool byMouse = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;

  Send(hwnd, WM_ENTERSIZEMOVE, 0, 0);
  SetCapture(hwnd);
  POINT start;
  GetCursorPos(&start);
  RECT origScreen = ScreenRect(Get(hwnd));
  RECT current = origScreen;
  // SetWindowPos takes parent client coordinates while the loop works on the screen, so this is
  // subtracted at each move: screen left 350 under a parent origin of 300 becomes 50.
  POINT parentOrigin = ClientOrigin(Get(hwnd)->parent);
  int thickness = std::max(1, GetSystemMetrics(SM_CXFRAME));
  if (!full) DrawOutline(current, thickness);
  bool cancel = false;
  POINT pos = start;

  auto follow = [&](POINT p) {
    int dx = p.x - start.x, dy = p.y - start.y;
    RECT next = moving ? gfx::RectOffset(origScreen, dx, dy) : Sized(origScreen, edge, dx, dy, mmi);
    // The window may change the proposed rectangle through the pointer, and whatever it leaves
    // there is used. Its handler may also destroy the window, hence the check that follows.
    Send(hwnd, moving ? WM_MOVING : WM_SIZING, moving ? 0 : edge, reinterpret_cast<LPARAM>(&next));
    if (!IsWindow(hwnd)) return;
    if (next.left == current.left && next.top == current.top && next.right == current.right &&
        next.bottom == current.bottom)
      return;
    if (full) {
      SetWindowPos(hwnd, nullptr, next.left - parentOrigin.x, next.top - parentOrigin.y, next.right - next.left,
                   next.bottom - next.top, SWP_NOZORDER | SWP_NOACTIVATE);
      UpdateWindow(hwnd);
    } else {
      // The first call erases the old outline and the second draws the new one, so `current` must
      // match what is on the screen.
      DrawOutline(current, thickness);
      DrawOutline(next, thickness);
    }
    current = next;
  };

  MSG m;
  for (;;) {
    if (!GetMessageFiltered(&m, nullptr, 0, 0, name)) {
      // The quit message is posted again so that the caller's own message loop also sees it and
      // ends.
      PostQuitMessage(static_cast<int>(m.wParam));
      cancel = true;
      break;
    }
    if (CallFilterHooks(&m, code)) continue;
    if (!IsWindow(hwnd)) return;
    if (m.message == WM_MOUSEMOVE) {
      pos = m.pt;
      follow(pos);
    } else if (m.message == WM_LBUTTONUP || (!byMouse && m.message == WM_LBUTTONDOWN)) {
      break;
    } else if (m.message == WM_KEYDOWN) {
      if (m.wParam == VK_ESCAPE) {
        cancel = true;
        break;
      }
      if (m.wParam == VK_RETURN) break;
      int step = 8;
      POINT p = pos;
      if (m.wParam == VK_LEFT) p.x -= step;
      else if (m.wParam == VK_RIGHT) p.x += step;
      else if (m.wParam == VK_UP) p.y -= step;
      else if (m.wParam == VK_DOWN) p.y += step;
      else continue;
      pos = p;
      // The pointer moves along with the arrow key, so later mouse moves carry on from the same
      // place.
      SetCursorPos(p.x, p.y);
      follow(pos);
    } else if (m.message == WM_KEYUP || m.message == WM_CHAR || m.message == WM_SYSKEYDOWN ||
               m.message == WM_SYSKEYUP || m.message == WM_SYSCHAR) {
      continue;
    } else {
      DispatchMessageA(&m);
    }
    // Losing the capture to another window ends the drag as a cancel, like Escape.
    if (GetCapture() != hwnd) {
      cancel = true;
      break;
    }
  }
  if (!full) DrawOutline(current, thickness);
  if (IsWindow(hwnd)) {
    // With full-window drag a cancel moves the window back; with the outline, this is where an
    // accepted move is first applied.
    RECT target = cancel ? origScreen : current;
    RECT now = ScreenRect(Get(hwnd));
    if (now.left != target.left || now.top != target.top || now.right != target.right || now.bottom != target.bottom)
      SetWindowPos(hwnd, nullptr, target.left - parentOrigin.x, target.top - parentOrigin.y,
                   target.right - target.left, target.bottom - target.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  if (IsWindow(hwnd)) Send(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

}  // namespace user
