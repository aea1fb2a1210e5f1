/*
 * A single popup window, created at the first hover that has text and then reused, shows the tip.
 * TrayTipHover stores the text and point in the globals and starts the show timer; TipProc answers
 * it with Show, which sizes and places the window and starts the hide timer. Paint reads g_text
 * again, so the text has to be set before Show runs. The globals have no lock and rely on calls
 * coming from the window's own thread.
 */
#include "shell/TrayTip.h"

#include <algorithm>

#include "gdi/wingdi.h"
#include "user/UserInternal.h"
#include "user/metricsapi.h"
#include "user/userapi.h"

namespace shell {
namespace {

const char kClass[] = "NotifyIconTip";
const UINT_PTR kShowTimer = 1;
const UINT_PTR kHideTimer = 2;
const int kPadding = 2;

HWND g_tip = nullptr;
std::string g_text;
POINT g_at{};
bool g_shown = false;

HFONT Font() {
  static HFONT font = [] {
    NONCLIENTMETRICSA ncm{};
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    return CreateFontIndirectA(&ncm.lfStatusFont);
  }();
  return font;
}

RECT TextRect(HDC dc) {
  RECT r{0, 0, 0, 0};
  HGDIOBJ old = SelectObject(dc, Font());
  DrawTextA(dc, g_text.c_str(), static_cast<int>(g_text.size()), &r, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
  SelectObject(dc, old);
  return r;
}

void Show() {
  HDC dc = GetDC(g_tip);
  RECT text = TextRect(dc);
  ReleaseDC(g_tip, dc);
  // One pixel of frame plus kPadding on each side: a text of 80 by 12 gives a window of 86 by 18,
  // and Paint insets by the same 3 pixels.
  int w = text.right + 2 * (1 + kPadding), h = text.bottom + 2 * (1 + kPadding);
  int x = g_at.x, y = g_at.y + GetSystemMetrics(SM_CYCURSOR) * 2 / 3;
  int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  if (y + h > cy) y = g_at.y - h - 2;
  // The outer max wins when the tip is wider than the screen, so the start of the text stays
  // visible.
  x = std::max(0, std::min(x, cx - w));
  y = std::max(0, y);
  SetWindowTextA(g_tip, g_text.c_str());
  SetWindowPos(g_tip, HWND_TOPMOST, x, y, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(g_tip, nullptr, TRUE);
  g_shown = true;
  // Setting a running timer again restarts it, so a text changed while shown gets the full time.
  SetTimer(g_tip, kHideTimer, 10 * GetDoubleClickTime(), nullptr);
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_INFOBK));
  FillRect(dc, &r, back);
  DeleteObject(back);
  FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HGDIOBJ old = SelectObject(dc, Font());
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  InflateRect(&r, -(1 + kPadding), -(1 + kPadding));
  DrawTextA(dc, g_text.c_str(), static_cast<int>(g_text.size()), &r, DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
  EndPaint(hwnd, &ps);
}

LRESULT CALLBACK TipProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_TIMER:
      // Timers repeat until killed; each of these is meant to fire once.
      KillTimer(hwnd, wParam);
      if (wParam == kShowTimer)
        Show();
      else
        TrayTipHide();
      return 0;
    case WM_NCHITTEST:
      return HTTRANSPARENT;
    case WM_DESTROY:
      g_tip = nullptr;
      // Left true, it would make the next hover with the same text return without showing the new
      // window.
      g_shown = false;
      break;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

bool Create() {
  static const ATOM atom = [] {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = TipProc;
    wc.lpszClassName = kClass;
    return user::RegisterSystemClass(wc);
  }();
  if (!atom) return false;
  g_tip = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                          nullptr, nullptr);
  return g_tip != nullptr;
}

}  // namespace

void TrayTipHover(const std::string& tip, POINT screen) {
  if (tip.empty()) {
    TrayTipHide();
    return;
  }
  if (!IsWindow(g_tip) && !Create()) return;
  g_at = screen;
  // With the text unchanged, a visible tip neither follows the pointer nor has its hide timer
  // extended.
  if (g_shown) {
    if (tip != g_text) {
      g_text = tip;
      Show();
    }
    return;
  }
  g_text = tip;
  // The wait starts again with each move: the tip comes when the pointer rests.
  SetTimer(g_tip, kShowTimer, GetDoubleClickTime(), nullptr);
}

void TrayTipHide() {
  if (!IsWindow(g_tip)) return;
  // Also cancels a tip still waiting to appear.
  KillTimer(g_tip, kShowTimer);
  KillTimer(g_tip, kHideTimer);
  if (g_shown) ShowWindow(g_tip, SW_HIDE);
  g_shown = false;
}

}  // namespace shell
