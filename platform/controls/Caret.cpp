// The caret: drawn by inverting its rectangle, so that drawing it twice leaves the window
// as it was, and blinking on a timer of its window. Hiding is counted: a caret shows
// when every HideCaret (and its creation) has been matched by a ShowCaret.
#include "controls/Caret.h"

#include "win32.h"

namespace {

// Shares the timer numbers of the caret's window, so that window must not use this value for a
// timer of its own.
const UINT_PTR kBlinkTimer = 0xFFFA;
// A marker value, not a real bitmap, so it must be singled out before any drawing call receives
// it.
const HBITMAP kGreyCaret = reinterpret_cast<HBITMAP>(1);

struct CaretState {
  HWND hwnd = nullptr;
  HBITMAP bitmap = nullptr;
  int width = 0;
  int height = 0;
  POINT pos{};
  int hidden = 0;
  bool drawn = false;
};

// One caret for each thread, which is why CreateCaret refuses windows belonging to another thread.
thread_local CaretState t_caret;

void Invert(CaretState& c) {
  HDC dc = GetDC(c.hwnd);
  if (!dc) return;
  if (c.bitmap && c.bitmap != kGreyCaret) {
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, c.bitmap);
    BitBlt(dc, c.pos.x, c.pos.y, c.width, c.height, mem, 0, 0, SRCINVERT);
    SelectObject(mem, old);
    DeleteDC(mem);
  } else if (c.bitmap == kGreyCaret) {
    HGDIOBJ old = SelectObject(dc, GetStockObject(GRAY_BRUSH));
    PatBlt(dc, c.pos.x, c.pos.y, c.width, c.height, PATINVERT);
    SelectObject(dc, old);
  } else {
    PatBlt(dc, c.pos.x, c.pos.y, c.width, c.height, DSTINVERT);
  }
  ReleaseDC(c.hwnd, dc);
  // Flipped only after drawing. If no DC was available, the flag still matches the screen.
  c.drawn = !c.drawn;
}

void Erase(CaretState& c) {
  if (c.drawn && IsWindow(c.hwnd)) Invert(c);
  c.drawn = false;
}

void CALLBACK Blink(HWND hwnd, UINT, UINT_PTR, DWORD) {
  CaretState& c = t_caret;
  if (c.hwnd != hwnd || c.hidden > 0) return;
  Invert(c);
}

// Shows the caret at once and starts its blinking from there.
void Restart(CaretState& c) {
  if (!c.drawn) Invert(c);
  // Setting the same timer again restarts its period, so a caret that has just moved stays visible
  // for a full blink interval.
  SetTimer(c.hwnd, kBlinkTimer, GetCaretBlinkTime(), Blink);
}

// A null hwnd stands for whichever window has this thread's caret.
bool Owns(const CaretState& c, HWND hwnd) {
  return c.hwnd && IsWindow(c.hwnd) && (!hwnd || hwnd == c.hwnd);
}

}  // namespace

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height) {
  if (!IsWindow(hwnd) || GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) return FALSE;
  // Comes before the bitmap is checked, so a bad bitmap leaves the thread with no caret.
  DestroyCaret();
  CaretState& c = t_caret;
  if (bitmap && bitmap != kGreyCaret) {
    BITMAP bm{};
    if (!GetObjectA(bitmap, sizeof bm, &bm)) return FALSE;
    width = bm.bmWidth;
    height = bm.bmHeight;
  }
  c.hwnd = hwnd;
  c.bitmap = bitmap;
  c.width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
  c.height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
  c.pos = POINT{0, 0};
  c.hidden = 1;
  c.drawn = false;
  return TRUE;
}

BOOL DestroyCaret() {
  CaretState& c = t_caret;
  if (!c.hwnd) return FALSE;
  Erase(c);
  if (IsWindow(c.hwnd)) KillTimer(c.hwnd, kBlinkTimer);
  c = CaretState{};
  return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
  CaretState& c = t_caret;
  if (!Owns(c, hwnd) || c.hidden == 0) return FALSE;
  // After creation and one HideCaret the count is 2: the first call brings it to 1 and draws
  // nothing, the second reaches 0 and shows the caret.
  if (--c.hidden == 0) Restart(c);
  return TRUE;
}

BOOL HideCaret(HWND hwnd) {
  CaretState& c = t_caret;
  if (!Owns(c, hwnd)) return FALSE;
  // Only the step from 0 to 1 touches the screen and timer; deeper calls just count.
  if (c.hidden++ == 0) {
    Erase(c);
    KillTimer(c.hwnd, kBlinkTimer);
  }
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  CaretState& c = t_caret;
  if (!Owns(c, nullptr)) return FALSE;
  if (c.pos.x == x && c.pos.y == y) return TRUE;
  // Must use the old position. Inverting after the move would leave the old image behind.
  Erase(c);
  c.pos = POINT{x, y};
  if (c.hidden == 0) Restart(c);
  return TRUE;
}

BOOL GetCaretPos(LPPOINT pt) {
  CaretState& c = t_caret;
  if (!pt || !c.hwnd) return FALSE;
  *pt = c.pos;
  return TRUE;
}
