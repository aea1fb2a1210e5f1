// Arranging the child windows of a parent: tiled, cascaded, and minimized ones in rows
// of icons along the bottom. The MDI client arranges its document windows with these.
#include <algorithm>
#include <cmath>
#include <vector>

#include "controls/mdiapi.h"
#include "win32.h"

namespace {

bool Minimized(HWND hwnd) { return IsIconic(hwnd) != FALSE; }

// The windows to arrange: those given, else the parent's visible children in z-order,
// topmost first; minimized ones, and disabled ones when asked, stay where they are.
std::vector<HWND> Arranged(HWND parent, UINT how, UINT count, const HWND* kids) {
  std::vector<HWND> all;
  if (kids && count) all.assign(kids, kids + count);
  else
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) all.push_back(c);
  std::vector<HWND> out;
  for (HWND c : all)
    if (IsWindow(c) && IsWindowVisible(c) && !Minimized(c) && !((how & MDITILE_SKIPDISABLED) && !IsWindowEnabled(c)))
      out.push_back(c);
  return out;
}

RECT Area(HWND parent, const RECT* rect) {
  RECT r;
  if (rect) return *rect;
  GetClientRect(parent, &r);
  // A row of icons along the bottom stays uncovered.
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (IsWindowVisible(c) && Minimized(c)) {
      r.bottom = std::max<LONG>(r.top, r.bottom - GetSystemMetrics(SM_CYMINSPACING));
      break;
    }
  return r;
}

// A maximized window gives up its state before the others are arranged around it.
void RestoreMaximized(const std::vector<HWND>& windows) {
  for (HWND c : windows)
    if (IsZoomed(c)) ShowWindow(c, SW_SHOWNOACTIVATE);
}

}  // namespace

UINT ArrangeIconicWindows(HWND parent) {
  if (!IsWindow(parent)) return 0;
  RECT r;
  GetClientRect(parent, &r);
  int cx = GetSystemMetrics(SM_CXMINSPACING), cy = GetSystemMetrics(SM_CYMINSPACING);
  int width = GetSystemMetrics(SM_CXMINIMIZED), height = GetSystemMetrics(SM_CYMINIMIZED);
  int columns = std::max(1, static_cast<int>(r.right - r.left) / cx);
  int n = 0;
  std::vector<HWND> icons;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (IsWindowVisible(c) && Minimized(c)) icons.push_back(c);
  // Bottom left first, going right, then a row higher.
  std::reverse(icons.begin(), icons.end());
  for (HWND c : icons) {
    int x = r.left + (n % columns) * cx, y = r.bottom - (n / columns + 1) * cy + (cy - height);
    SetWindowPos(c, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
    ++n;
  }
  return n ? static_cast<UINT>(cy) : 0;
}

WORD CascadeWindows(HWND parent, UINT how, const RECT* rect, UINT count, const HWND* kids) {
  if (!parent) parent = GetDesktopWindow();
  std::vector<HWND> windows = Arranged(parent, how, count, kids);
  if (windows.empty()) return 0;
  RestoreMaximized(windows);
  RECT area = Area(parent, rect);
  int w = area.right - area.left, h = area.bottom - area.top;
  int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
  int n = static_cast<int>(windows.size());
  int cx = std::max({w - step * (n - 1), w * 2 / 3, GetSystemMetrics(SM_CXMINTRACK)});
  int cy = std::max({h - step * (n - 1), h * 2 / 3, GetSystemMetrics(SM_CYMINTRACK)});
  int fit = std::max(1, std::min(w - cx, h - cy) / std::max(1, step) + 1);
  // The topmost window lies in front, furthest down and right.
  for (int i = 0; i < n; ++i) {
    HWND c = windows[static_cast<size_t>(n - 1 - i)];
    int k = i % fit;
    SetWindowPos(c, HWND_TOP, area.left + k * step, area.top + k * step, cx, cy, SWP_NOACTIVATE);
  }
  return static_cast<WORD>(n);
}

WORD TileWindows(HWND parent, UINT how, const RECT* rect, UINT count, const HWND* kids) {
  if (!parent) parent = GetDesktopWindow();
  std::vector<HWND> windows = Arranged(parent, how, count, kids);
  if (windows.empty()) return 0;
  RestoreMaximized(windows);
  RECT area = Area(parent, rect);
  int n = static_cast<int>(windows.size());
  // Lines side by side (vertical tiling) or one above another (horizontal), the later
  // lines taking one window more when the number does not divide.
  int lines = n <= 3 ? n : static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  bool horizontal = (how & MDITILE_HORIZONTAL) != 0;
  int across = horizontal ? area.bottom - area.top : area.right - area.left;
  int along = horizontal ? area.right - area.left : area.bottom - area.top;
  int base = n / lines, extra = n % lines;
  size_t next = 0;
  for (int line = 0; line < lines; ++line) {
    int inLine = base + (line >= lines - extra ? 1 : 0);
    int a0 = across * line / lines, a1 = across * (line + 1) / lines;
    for (int j = 0; j < inLine && next < windows.size(); ++j, ++next) {
      int b0 = along * j / inLine, b1 = along * (j + 1) / inLine;
      RECT r = horizontal ? RECT{area.left + b0, area.top + a0, area.left + b1, area.top + a1}
                          : RECT{area.left + a0, area.top + b0, area.left + a1, area.top + b1};
      SetWindowPos(windows[next], nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }
  return static_cast<WORD>(n);
}
