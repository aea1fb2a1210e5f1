// Scroll bars: the state and drawing of one bar, the scroll-bar functions of the window
// system, the tracking loop a press on a bar runs, and the "SCROLLBAR" control.
#include "controls/ScrollBar.h"

#include <algorithm>
#include <climits>

#include "base/winbase.h"
#include "user/UserInternal.h"

namespace controls {
namespace {

// A thumb sized to a small page never shrinks below this.
const int kMinThumb = 8;

// Computes a * b / c rounded to the nearest whole number, for values that are not negative:
// Scale(3, 84, 10) is (252 + 5) / 10 = 25. The product is 64 bits wide because ranges and
// positions can be large. A divisor of zero or less gives 0.
int Scale(long long a, long long b, long long c) {
  if (c <= 0) return 0;
  return static_cast<int>((a * b + c / 2) / c);
}

// Turns two offsets along the bar into a rectangle across its full width, so the layout code can
// ignore the orientation. Reversed offsets give an empty rectangle.
RECT Span(const RECT& bar, bool vertical, int from, int to) {
  if (to < from) to = from;
  if (vertical) return RECT{bar.left, bar.top + from, bar.right, bar.top + to};
  return RECT{bar.left + from, bar.top, bar.left + to, bar.bottom};
}

// The classic page area: a checker of the button face and the highlight.
HBRUSH HalftoneBrush() {
  static HBRUSH brush = [] {
    static const BYTE bits[16] = {0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0, 0xAA, 0, 0x55, 0};
    // One bit per pixel: such a pattern brush takes its two colours from the device context at the
    // time of filling, so the brush can be kept for good even if the system colours change.
    HBITMAP bmp = CreateBitmap(8, 8, 1, 1, bits);
    return CreatePatternBrush(bmp);
  }();
  return brush;
}

// A held area is drawn dark. Otherwise a brush supplied by the owner is used, and null or the
// system scroll bar brush means that the owner made no choice, which gives the checker.
void FillPage(HDC dc, const RECT& r, HBRUSH page, bool pressed) {
  if (IsRectEmpty(&r)) return;
  if (pressed) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_3DDKSHADOW));
    return;
  }
  if (page && page != GetSysColorBrush(COLOR_SCROLLBAR)) {
    FillRect(dc, &r, page);
    return;
  }
  // These are the colours the checker is drawn with. The old ones are put back because the context
  // belongs to the caller.
  COLORREF text = SetTextColor(dc, GetSysColor(COLOR_BTNFACE));
  COLORREF back = SetBkColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
  FillRect(dc, &r, HalftoneBrush());
  SetTextColor(dc, text);
  SetBkColor(dc, back);
}

}  // namespace

// The last position that still shows a full page: a range of 0 to 99 with a page of 10 ends at 90.
// A page of 0 or 1 takes nothing off, and the result never falls below min_.
int ScrollBar::MaxPos() const {
  long long m = static_cast<long long>(max_) - std::max<long long>(static_cast<long long>(page_) - 1, 0);
  return static_cast<int>(std::max<long long>(m, min_));
}

// False when the page covers the whole range, as with 0 to 99 and a page of 100. The arithmetic is
// 64 bits wide since the full int range has more values than an int can hold.
bool ScrollBar::Scrollable() const {
  long long range = static_cast<long long>(max_) - min_ + 1;
  return max_ > min_ && static_cast<long long>(page_) < range;
}

// The order matters: the page is limited by the new range, and the position by both. With a range
// of 0 to 9 and a page of 50, the page becomes 10 and the only position left is 0. The position is
// clamped even when SIF_POS is absent, because a smaller range can leave it outside. Returns the
// position actually set.
int ScrollBar::SetInfo(const SCROLLINFO& info) {
  if (info.fMask & SIF_RANGE) {
    min_ = info.nMin;
    max_ = std::max(info.nMax, info.nMin);
  }
  if (info.fMask & SIF_PAGE) page_ = info.nPage;
  long long range = static_cast<long long>(max_) - min_ + 1;
  if (static_cast<long long>(page_) > range) page_ = static_cast<UINT>(range);
  if (info.fMask & SIF_POS) pos_ = info.nPos;
  pos_ = std::clamp(pos_, min_, MaxPos());
  return pos_;
}

// Fields that fMask does not ask for stay untouched. During a drag nTrackPos follows the thumb
// while nPos keeps the position last set.
void ScrollBar::GetInfo(SCROLLINFO* info) const {
  if (info->fMask & SIF_RANGE) {
    info->nMin = min_;
    info->nMax = max_;
  }
  if (info->fMask & SIF_PAGE) info->nPage = page_;
  if (info->fMask & SIF_POS) info->nPos = pos_;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = dragging ? trackPos : pos_;
}

// Returns whether anything changed, which callers use to decide on redrawing and as the result of
// EnableScrollBar.
bool ScrollBar::SetDisabledArrows(UINT arrows) {
  arrows &= ESB_DISABLE_BOTH;
  if (arrows == disabled_) return false;
  disabled_ = arrows;
  return true;
}

// The one place where positions become pixels; drawing, hit testing and dragging all rely on it. A
// thumbLength of 0 means that no thumb is shown, because the bar is disabled, cannot scroll or is
// too short. Example: a length of 200 with arrows of 16 leaves a track of 168. A range of 100 with
// a page of 25 gives a thumb of 42, and position 30 of 75 puts it at 16 + 30 * 126 / 75, rounded
// to 66.
ScrollBar::Layout ScrollBar::LayoutIn(const RECT& bar, bool vertical) const {
  Layout l;
  l.length = std::max<int>(0, vertical ? bar.bottom - bar.top : bar.right - bar.left);
  // On a short bar the arrows share the length and leave no track.
  l.arrow = std::min(GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL), l.length / 2);
  int track = l.length - 2 * l.arrow;
  if (disabled_ == ESB_DISABLE_BOTH || !Scrollable() || track <= 0) return l;
  long long range = static_cast<long long>(max_) - min_ + 1;
  int thumb = page_ == 0 ? GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB)
                         : std::max(kMinThumb, Scale(track, page_, range));
  if (thumb > track) return l;
  int span = MaxPos() - min_;
  // While dragging, the thumb follows the pointer's position and not the one stored by the owner.
  int p = std::clamp(dragging ? trackPos : pos_, min_, MaxPos());
  l.thumbStart = l.arrow + (span > 0 ? Scale(p - min_, track - thumb, span) : 0);
  l.thumbLength = thumb;
  return l;
}

// Without a thumb the page areas and the thumb are empty rectangles, and only the arrows have a
// place.
RECT ScrollBar::PartRect(const RECT& bar, bool vertical, ScrollPart part) const {
  Layout l = LayoutIn(bar, vertical);
  switch (part) {
    case ScrollPart::LineUp: return Span(bar, vertical, 0, l.arrow);
    case ScrollPart::LineDown: return Span(bar, vertical, l.length - l.arrow, l.length);
    case ScrollPart::None: break;
    default:
      if (!l.thumbLength) break;
      if (part == ScrollPart::PageUp) return Span(bar, vertical, l.arrow, l.thumbStart);
      if (part == ScrollPart::Thumb) return Span(bar, vertical, l.thumbStart, l.thumbStart + l.thumbLength);
      return Span(bar, vertical, l.thumbStart + l.thumbLength, l.length - l.arrow);
  }
  return RECT{0, 0, 0, 0};
}

// A disabled arrow counts as no part, so a press on it does nothing. Each part includes its first
// pixel but not its end: with a thumb from 66 to 108, offset 65 is PageUp, 66 is Thumb and 108 is
// PageDown.
ScrollPart ScrollBar::HitTest(const RECT& bar, bool vertical, POINT pt) const {
  if (!PtInRect(&bar, pt)) return ScrollPart::None;
  Layout l = LayoutIn(bar, vertical);
  int along = vertical ? pt.y - bar.top : pt.x - bar.left;
  if (along < l.arrow) return (disabled_ & ESB_DISABLE_LTUP) ? ScrollPart::None : ScrollPart::LineUp;
  if (along >= l.length - l.arrow) return (disabled_ & ESB_DISABLE_RTDN) ? ScrollPart::None : ScrollPart::LineDown;
  if (!l.thumbLength) return ScrollPart::None;
  if (along < l.thumbStart) return ScrollPart::PageUp;
  if (along < l.thumbStart + l.thumbLength) return ScrollPart::Thumb;
  return ScrollPart::PageDown;
}

// The inverse of LayoutIn: takes the offset where the thumb should start and finds the nearest
// position. With 126 free pixels and a last position of 75, a start of 66 behind an arrow of 16
// gives 50 * 75 / 126, rounded to 30. Offsets beyond the track are pulled to its ends, and without
// room to move the stored position is returned.
int ScrollBar::PosForThumbAt(const RECT& bar, bool vertical, int thumbStart) const {
  Layout l = LayoutIn(bar, vertical);
  int free = l.length - 2 * l.arrow - l.thumbLength;
  if (!l.thumbLength || free <= 0) return pos_;
  int offset = std::clamp(thumbStart - l.arrow, 0, free);
  return std::clamp(min_ + Scale(offset, MaxPos() - min_, free), min_, MaxPos());
}

// Draws from the current state alone, including pressed and dragging, so the tracking loop changes
// those fields and then calls for a redraw.
void ScrollBar::Draw(HDC dc, const RECT& bar, bool vertical, HBRUSH page) const {
  Layout l = LayoutIn(bar, vertical);
  auto arrowState = [&](ScrollPart part, UINT kind, UINT off) {
    UINT s = kind;
    if (pressed == part && pressedOver) s |= DFCS_PUSHED;
    if (disabled_ & off) s |= DFCS_INACTIVE;
    return s;
  };
  RECT up = Span(bar, vertical, 0, l.arrow);
  RECT down = Span(bar, vertical, l.length - l.arrow, l.length);
  DrawFrameControl(dc, &up, DFC_SCROLL,
                   arrowState(ScrollPart::LineUp, vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT, ESB_DISABLE_LTUP));
  DrawFrameControl(dc, &down, DFC_SCROLL,
                   arrowState(ScrollPart::LineDown, vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT, ESB_DISABLE_RTDN));
  // With no thumb the whole track is one plain page area.
  if (!l.thumbLength) {
    FillPage(dc, Span(bar, vertical, l.arrow, l.length - l.arrow), page, false);
    return;
  }
  // A page area is dark only while it is held and the pointer is over it.
  bool held = pressedOver && !dragging;
  FillPage(dc, Span(bar, vertical, l.arrow, l.thumbStart), page, held && pressed == ScrollPart::PageUp);
  FillPage(dc, Span(bar, vertical, l.thumbStart + l.thumbLength, l.length - l.arrow), page,
           held && pressed == ScrollPart::PageDown);
  RECT thumb = Span(bar, vertical, l.thumbStart, l.thumbStart + l.thumbLength);
  DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

}  // namespace controls

using controls::ScrollBar;
using controls::ScrollPart;

namespace {

// Auto-repeat of a held arrow or page area.
const UINT_PTR kRepeatTimer = 0xFFF5;
// In milliseconds. The first pause is four times the later ones, so that a short click makes a
// single step.
const UINT kFirstDelay = 200;
const UINT kRepeatDelay = 50;

// The state is made on first use. A window that never dealt with scroll bars has a null pointer,
// which IsControl and GetScrollInfo test for.
user::ScrollBars& StateOf(user::Window* w) {
  if (!w->scrollBars) w->scrollBars = std::make_shared<user::ScrollBars>();
  return *w->scrollBars;
}

bool IsControl(user::Window* w) { return w->scrollBars && w->scrollBars->control; }

// The structure is accepted with or without its last int, nTrackPos.
bool ValidSize(UINT cbSize) {
  return cbSize == sizeof(SCROLLINFO) || cbSize == sizeof(SCROLLINFO) - sizeof(int);
}

DWORD StyleBit(bool vertical) { return vertical ? WS_VSCROLL : WS_HSCROLL; }

// What a redraw of a bar would change.
struct Look {
  int thumbStart = 0;
  int thumbLength = 0;
  UINT disabled = 0;
  bool operator!=(const Look& o) const {
    return thumbStart != o.thumbStart || thumbLength != o.thumbLength || disabled != o.disabled;
  }
};

// Taken before and after a change to see whether a redraw is worthwhile. In a long document a
// position can change by one without moving the thumb a pixel, and then nothing is drawn.
Look LookOf(const ScrollBar& b, const RECT& bar, bool vertical) {
  ScrollBar::Layout l = b.LayoutIn(bar, vertical);
  return Look{l.thumbStart, l.thumbLength, b.DisabledArrows()};
}

void InvalidateWindowBar(user::Window* w, bool vertical) {
  RECT r = user::ScrollBarRect(w, vertical);
  if (IsRectEmpty(&r)) return;
  // The bar's rectangle is relative to the window, but RedrawWindow expects client coordinates.
  // The result can lie outside the client area, which is why RDW_FRAME is needed below.
  RECT inClient = gfx::RectOffset(r, -w->clientRect.left, -w->clientRect.top);
  RedrawWindow(w->handle, &inClient, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
}

// Changes the style bits directly and then has the frame recalculated, since a bar that comes or
// goes changes the client area. Nothing happens if the bits are already as wanted.
void ShowWindowBars(user::Window* w, DWORD bits, bool show) {
  DWORD style = show ? (w->style | bits) : (w->style & ~bits);
  if (style == w->style) return;
  w->style = style;
  SetWindowPos(w->handle, nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// Stores the values and then decides whether the bar should be visible. A bar that can scroll is
// shown. One that cannot is hidden, or with SIF_DISABLENOSCROLL kept with both arrows disabled. A
// range of 0 to 9 with a page of 10 is such a case. A change of position alone does not show or
// hide anything.
int SetWindowBarInfo(user::Window* w, bool vertical, const SCROLLINFO& info, BOOL redraw) {
  ScrollBar& b = vertical ? StateOf(w).vert : StateOf(w).horz;
  RECT area = user::ScrollBarRect(w, vertical);
  Look before = LookOf(b, area, vertical);
  int pos = b.SetInfo(info);
  if (info.fMask & (SIF_RANGE | SIF_PAGE)) {
    bool shown = (w->style & StyleBit(vertical)) != 0;
    if (b.Scrollable()) {
      if (info.fMask & SIF_DISABLENOSCROLL) b.SetDisabledArrows(ESB_ENABLE_BOTH);
      if (!shown) {
        ShowWindowBars(w, StyleBit(vertical), true);
        // Showing the bar redraws the frame and makes area out of date, so the comparison below is
        // skipped.
        return pos;
      }
    } else if (info.fMask & SIF_DISABLENOSCROLL) {
      b.SetDisabledArrows(ESB_DISABLE_BOTH);
    } else if (shown) {
      ShowWindowBars(w, StyleBit(vertical), false);
      return pos;
    }
  }
  if (redraw && LookOf(b, area, vertical) != before) InvalidateWindowBar(w, vertical);
  return pos;
}

// Unlike a bar in a window's frame, a control does not hide itself when there is nothing to
// scroll; SIF_DISABLENOSCROLL only switches its arrows. Returns 0 for a window that is not a
// scroll bar control.
int SetControlInfo(HWND hwnd, const SCROLLINFO& info, BOOL redraw) {
  user::Window* w = user::Get(hwnd);
  if (!w || !IsControl(w)) return 0;
  ScrollBar& b = w->scrollBars->ctl;
  RECT c;
  GetClientRect(hwnd, &c);
  bool vertical = (w->style & SBS_VERT) != 0;
  Look before = LookOf(b, c, vertical);
  int pos = b.SetInfo(info);
  if ((info.fMask & (SIF_RANGE | SIF_PAGE)) && (info.fMask & SIF_DISABLENOSCROLL))
    b.SetDisabledArrows(b.Scrollable() ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
  if (redraw && LookOf(b, c, vertical) != before) InvalidateRect(hwnd, nullptr, FALSE);
  return pos;
}

// The parent chooses the brush for the page area by answering WM_CTLCOLORSCROLLBAR. A control
// without a parent gets the default answer.
HBRUSH AskControlBrush(HWND hwnd, HDC dc) {
  HWND parent = GetParent(hwnd);
  WPARAM wp = reinterpret_cast<WPARAM>(dc);
  LPARAM lp = reinterpret_cast<LPARAM>(hwnd);
  LRESULT r = parent ? SendMessageA(parent, WM_CTLCOLORSCROLLBAR, wp, lp)
                     : DefWindowProcA(hwnd, WM_CTLCOLORSCROLLBAR, wp, lp);
  return reinterpret_cast<HBRUSH>(r);
}

void PaintControl(HWND hwnd, HDC dc) {
  user::Window* w = user::Get(hwnd);
  if (!w || !IsControl(w)) return;
  RECT c;
  GetClientRect(hwnd, &c);
  if (w->style & (SBS_SIZEBOX | SBS_SIZEGRIP)) {
    FillRect(dc, &c, GetSysColorBrush(COLOR_BTNFACE));
    if (w->style & SBS_SIZEGRIP) DrawFrameControl(dc, &c, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    return;
  }
  HBRUSH page = AskControlBrush(hwnd, dc);
  // The parent's handler ran in between and may have destroyed the window, so the pointer is
  // fetched again.
  w = user::Get(hwnd);
  if (!w) return;
  // A copy, so that a disabled control looks disabled without losing its own arrow settings.
  ScrollBar shown = w->scrollBars->ctl;
  if (!IsWindowEnabled(hwnd)) shown.SetDisabledArrows(ESB_DISABLE_BOTH);
  shown.Draw(dc, c, (w->style & SBS_VERT) != 0, page);
}

// Draws a bar at once: the tracking loop shows every change as it happens.
void DrawNow(HWND hwnd, int bar) {
  user::Window* w = user::Get(hwnd);
  if (!w) return;
  if (bar == SB_CTL) {
    HDC dc = GetDC(hwnd);
    PaintControl(hwnd, dc);
    ReleaseDC(hwnd, dc);
    return;
  }
  bool vertical = bar == SB_VERT;
  RECT r = user::ScrollBarRect(w, vertical);
  if (IsRectEmpty(&r)) return;
  // A window context is needed because the bar lies outside the client area, and its origin
  // matches the rectangle's.
  HDC dc = GetDCEx(hwnd, nullptr, DCX_WINDOW);
  (vertical ? StateOf(w).vert : StateOf(w).horz).Draw(dc, r, vertical, nullptr);
  ReleaseDC(hwnd, dc);
}

// The pointer leads into the window's own state and dies with it. Callers must fetch it again
// after sending or dispatching messages.
ScrollBar* BarOf(HWND hwnd, int bar) {
  user::Window* w = user::Get(hwnd);
  if (!w) return nullptr;
  if (bar == SB_CTL) return IsControl(w) ? &w->scrollBars->ctl : nullptr;
  return bar == SB_VERT ? &StateOf(w).vert : &StateOf(w).horz;
}

// The bar's rectangle on the screen.
bool ScreenBarRect(HWND hwnd, int bar, RECT* out) {
  user::Window* w = user::Get(hwnd);
  if (!w) return false;
  if (bar == SB_CTL) {
    *out = user::ScreenClientRect(w);
  } else {
    POINT o = user::WindowOrigin(w);
    *out = gfx::RectOffset(user::ScrollBarRect(w, bar == SB_VERT), o.x, o.y);
  }
  return !IsRectEmpty(out);
}

int CodeFor(ScrollPart part) {
  switch (part) {
    case ScrollPart::LineUp: return SB_LINEUP;
    case ScrollPart::PageUp: return SB_PAGEUP;
    case ScrollPart::PageDown: return SB_PAGEDOWN;
    case ScrollPart::LineDown: return SB_LINEDOWN;
    default: return SB_THUMBTRACK;
  }
}

// Runs its own message loop from the press until the button is released, the capture is lost, the
// window goes away or the application quits. The bar only reports what the user does: it is up to
// the receiver of the scroll messages to set a new position. press is in screen coordinates, as
// are the rectangles used here.
void Track(HWND hwnd, int bar, POINT press) {
  user::Window* w = user::Get(hwnd);
  ScrollBar* b = BarOf(hwnd, bar);
  RECT r;
  if (!w || !b || !ScreenBarRect(hwnd, bar, &r)) return;
  bool vertical = bar == SB_CTL ? (w->style & SBS_VERT) != 0 : bar == SB_VERT;
  ScrollPart part = b->HitTest(r, vertical, press);
  if (part == ScrollPart::None) return;
  // A control reports to its parent and names itself in lParam; a window's own bars report to the
  // window with lParam 0.
  HWND target = bar == SB_CTL ? GetParent(hwnd) : hwnd;
  LPARAM from = bar == SB_CTL ? reinterpret_cast<LPARAM>(hwnd) : 0;
  UINT msg = vertical ? WM_VSCROLL : WM_HSCROLL;
  auto send = [&](int code, int pos) {
    // Only 16 bits of the position fit into the message, so 70000 arrives as 4464. During a drag
    // the receiver can get the whole value from nTrackPos.
    if (IsWindow(target)) SendMessageA(target, msg, MAKEWPARAM(code, pos), from);
  };
  auto along = [&](POINT p) { return vertical ? p.y - r.top : p.x - r.left; };

  SetCapture(hwnd);
  b->pressed = part;
  b->pressedOver = true;
  int grab = 0;
  if (part == ScrollPart::Thumb) {
    // The distance from the thumb's start to the pointer is kept so the thumb does not jump when
    // taken. A press at 80 on a thumb starting at 66 gives 14; moving to 90 then puts the start at
    // 76.
    grab = along(press) - b->LayoutIn(r, vertical).thumbStart;
    b->dragging = true;
    b->trackPos = b->Pos();
  }
  DrawNow(hwnd, bar);
  if (part != ScrollPart::Thumb) {
    // The first step happens at once, and the timer brings the others.
    send(CodeFor(part), 0);
    SetTimer(hwnd, kRepeatTimer, kFirstDelay, nullptr);
  }
  POINT last = press;
  MSG m;
  for (;;) {
    // Another window taking the capture also ends the tracking.
    if (!IsWindow(hwnd) || GetCapture() != hwnd) break;
    if (!user::GetMessageFiltered(&m, nullptr, 0, 0, "the scroll bar loop")) {
      // The quit message has been taken from the queue here, so it is posted again for the outer
      // loop.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (user::CallFilterHooks(&m, MSGF_SCROLLBAR)) continue;
    // Earlier messages may have destroyed or moved the window, so state and rectangle are read
    // anew for each one.
    b = BarOf(hwnd, bar);
    if (!b || !ScreenBarRect(hwnd, bar, &r)) break;
    if (m.message == WM_LBUTTONUP) break;
    if (m.message == WM_MOUSEMOVE) {
      last = m.pt;
      if (part == ScrollPart::Thumb) {
        int pos = b->PosForThumbAt(r, vertical, along(last) - grab);
        // Several pixels can map to one position, and the owner hears only of real changes.
        if (pos != b->trackPos) {
          b->trackPos = pos;
          DrawNow(hwnd, bar);
          send(SB_THUMBTRACK, pos);
        }
      } else {
        // Moving off the pressed part releases it visually and pauses the repeat; moving back
        // presses it again.
        bool over = b->HitTest(r, vertical, last) == part;
        if (over != b->pressedOver) {
          b->pressedOver = over;
          DrawNow(hwnd, bar);
        }
      }
      continue;
    }
    if (m.message == WM_TIMER && m.hwnd == hwnd && m.wParam == kRepeatTimer) {
      // A page area stops repeating once the thumb reaches the pointer.
      bool over = b->HitTest(r, vertical, last) == part;
      if (over != b->pressedOver) {
        b->pressedOver = over;
        DrawNow(hwnd, bar);
      }
      if (over) send(CodeFor(part), 0);
      // Setting the same timer again replaces the long first delay with the short one.
      if (IsWindow(hwnd)) SetTimer(hwnd, kRepeatTimer, kRepeatDelay, nullptr);
      continue;
    }
    // Everything else is dispatched, so that other windows keep painting and working during the
    // drag.
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
  if (IsWindow(hwnd)) KillTimer(hwnd, kRepeatTimer);
  if (GetCapture() == hwnd) ReleaseCapture();
  b = BarOf(hwnd, bar);
  if (!b) return;
  // Saved before the receiver runs again. With dragging off, the thumb returns to the stored
  // position unless the owner has followed the drag.
  int released = b->trackPos;
  b->pressed = ScrollPart::None;
  b->pressedOver = false;
  b->dragging = false;
  DrawNow(hwnd, bar);
  // The bar's state is already reset and drawn, so the handlers find it at rest. SB_ENDSCROLL
  // comes last, after the final thumb position.
  if (part == ScrollPart::Thumb) send(SB_THUMBPOSITION, released);
  send(SB_ENDSCROLL, 0);
}

// Draws the bars in the window's frame with the default page area, as no owner is asked for a
// brush. A bar that is not shown has an empty rectangle and is skipped.
void PaintWindowScrollBars(HWND hwnd, HDC dc) {
  user::Window* w = user::Get(hwnd);
  if (!w) return;
  for (bool vertical : {true, false}) {
    RECT r = user::ScrollBarRect(w, vertical);
    if (IsRectEmpty(&r)) continue;
    (vertical ? StateOf(w).vert : StateOf(w).horz).Draw(dc, r, vertical, nullptr);
  }
}

void TrackWindowScrollBar(HWND hwnd, int hit, POINT screen) {
  Track(hwnd, hit == HTVSCROLL ? SB_VERT : SB_HORZ, screen);
}

// Arrow keys that run across the bar give -1, while the page, Home and End keys work in both
// directions.
int KeyCode(WPARAM vk, bool vertical) {
  switch (vk) {
    case VK_UP: return vertical ? SB_LINEUP : -1;
    case VK_DOWN: return vertical ? SB_LINEDOWN : -1;
    case VK_LEFT: return vertical ? -1 : SB_LINELEFT;
    case VK_RIGHT: return vertical ? -1 : SB_LINERIGHT;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
  }
  return -1;
}

// Standard-width bars and boxes align themselves inside the rectangle they are given.
void Align(HWND hwnd, const CREATESTRUCTA& cs) {
  DWORD s = static_cast<DWORD>(cs.style);
  int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  int x = cs.x, y = cs.y, w = cs.cx, h = cs.cy;
  // The same bits also mean left and right alignment for vertical bars, and the two corners for
  // size boxes.
  bool first = (s & SBS_TOPALIGN) != 0, last = (s & SBS_BOTTOMALIGN) != 0;
  if (!first && !last) return;
  if (s & (SBS_SIZEBOX | SBS_SIZEGRIP)) {
    if (last) {
      x += w - cx;
      y += h - cy;
    }
    w = cx;
    h = cy;
  } else if (s & SBS_VERT) {
    // With x 10, a width of 100 and a standard bar of 16, right alignment gives x 94 and width 16.
    if (last) x += w - cx;
    w = cx;
  } else {
    if (last) y += h - cy;
    h = cy;
  }
  MoveWindow(hwnd, x, y, w, h, FALSE);
}

LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  user::Window* w = user::Get(hwnd);
  if (!w) return 0;
  switch (msg) {
    case WM_NCCREATE:
      // Set in the first message that matters here. The SBM_ cases below use w->scrollBars without
      // a test and depend on it.
      StateOf(w).control = true;
      // Cursors cannot be made while the library loads, so the class gets its arrow here.
      if (!GetClassLongPtrA(hwnd, GCLP_HCURSOR))
        SetClassLongPtrA(hwnd, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_ARROW)));
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_CREATE:
      if (lParam) Align(hwnd, *reinterpret_cast<CREATESTRUCTA*>(lParam));
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (dc) PaintControl(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintControl(hwnd, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      // Painting covers the whole client area, so erasing first would only flicker.
      return 1;
    case WM_LBUTTONDOWN:
    // The class asks for double clicks, so a quick second press arrives as one and has to act like
    // any other press.
    case WM_LBUTTONDBLCLK: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(hwnd, &p);
      if (w->style & (SBS_SIZEBOX | SBS_SIZEGRIP)) {
        if (HWND parent = GetParent(hwnd))
          SendMessageA(parent, WM_SYSCOMMAND, SC_SIZE + WMSZ_BOTTOMRIGHT, MAKELPARAM(p.x, p.y));
        return 0;
      }
      if (w->style & WS_TABSTOP) SetFocus(hwnd);
      Track(hwnd, SB_CTL, p);
      return 0;
    }
    case WM_SETCURSOR:
      if (w->style & (SBS_SIZEBOX | SBS_SIZEGRIP)) {
        SetCursor(LoadCursorA(nullptr, IDC_SIZENWSE));
        return TRUE;
      }
      return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_KEYDOWN:
    case WM_KEYUP: {
      int code = KeyCode(wParam, (w->style & SBS_VERT) != 0);
      HWND parent = GetParent(hwnd);
      if (code < 0 || !parent || (w->style & (SBS_SIZEBOX | SBS_SIZEGRIP))) return 0;
      UINT scroll = (w->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
      // The keyboard moves nothing itself; the parent is told, and releasing the key ends the
      // scroll.
      SendMessageA(parent, scroll, msg == WM_KEYDOWN ? code : SB_ENDSCROLL, reinterpret_cast<LPARAM>(hwnd));
      return 0;
    }
    case WM_GETDLGCODE:
      // Keeps a dialog from using the arrow keys to move the focus.
      return DLGC_WANTARROWS;
    case WM_ENABLE:
    case WM_SIZE:
      InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    case SBM_SETPOS: {
      int old = w->scrollBars->ctl.Pos();
      SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
      SetControlInfo(hwnd, si, static_cast<BOOL>(lParam));
      // This message and the range messages return the previous position, while SBM_SETSCROLLINFO
      // returns the new one.
      return old;
    }
    case SBM_GETPOS:
      return w->scrollBars->ctl.Pos();
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      int old = w->scrollBars->ctl.Pos();
      SCROLLINFO si{sizeof(si), SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
      SetControlInfo(hwnd, si, msg == SBM_SETRANGEREDRAW);
      return old;
    }
    case SBM_GETRANGE: {
      SCROLLINFO si{sizeof(si), SIF_RANGE, 0, 0, 0, 0, 0};
      w->scrollBars->ctl.GetInfo(&si);
      if (wParam) *reinterpret_cast<LPINT>(wParam) = si.nMin;
      if (lParam) *reinterpret_cast<LPINT>(lParam) = si.nMax;
      return 0;
    }
    case SBM_SETSCROLLINFO: {
      auto* si = reinterpret_cast<const SCROLLINFO*>(lParam);
      if (!si || !ValidSize(si->cbSize)) return 0;
      return SetControlInfo(hwnd, *si, static_cast<BOOL>(wParam));
    }
    case SBM_GETSCROLLINFO: {
      auto* si = reinterpret_cast<SCROLLINFO*>(lParam);
      // A request that names no known field fails.
      if (!si || !ValidSize(si->cbSize) || !(si->fMask & SIF_ALL)) return FALSE;
      w->scrollBars->ctl.GetInfo(si);
      return TRUE;
    }
    case SBM_ENABLE_ARROWS:
      if (!w->scrollBars->ctl.SetDisabledArrows(static_cast<UINT>(wParam))) return FALSE;
      InvalidateRect(hwnd, nullptr, FALSE);
      return TRUE;
  }
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The value itself does not matter: its initialiser runs while the library loads, connects the two
// functions through which the window system draws and tracks frame bars, and registers the control
// class.
[[maybe_unused]] const bool g_installed = [] {
  user::g_paintScrollBars = PaintWindowScrollBars;
  user::g_trackScrollBar = TrackWindowScrollBar;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ControlProc;
  wc.lpszClassName = "SCROLLBAR";
  return user::RegisterSystemClass(wc) != 0;
}();

}  // namespace

// Returns the position after clamping, or 0 on failure, which looks the same as position 0. A
// control is reached by message so that a subclassed window procedure sees the change too.
int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
  if (!info || !ValidSize(info->cbSize)) return 0;
  user::Window* w = user::Get(hwnd);
  if (!w) return 0;
  if (bar == SB_CTL) {
    if (!IsControl(w)) return 0;
    return static_cast<int>(SendMessageA(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
  }
  if (bar != SB_HORZ && bar != SB_VERT) return 0;
  return SetWindowBarInfo(w, bar == SB_VERT, *info, redraw);
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
  if (!info || !ValidSize(info->cbSize)) return FALSE;
  user::Window* w = user::Get(hwnd);
  if (!w) return FALSE;
  if (bar == SB_CTL) {
    if (!IsControl(w)) return FALSE;
    return static_cast<BOOL>(SendMessageA(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
  }
  if (bar != SB_HORZ && bar != SB_VERT) return FALSE;
  bool vertical = bar == SB_VERT;
  // A window that has neither the style nor any stored state has no such bar. With the style
  // alone, the state is created and its initial values are returned.
  if (!w->scrollBars && !(w->style & StyleBit(vertical))) return FALSE;
  if (!(info->fMask & SIF_ALL)) return FALSE;
  (vertical ? StateOf(w).vert : StateOf(w).horz).GetInfo(info);
  return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
  SCROLLINFO old{sizeof(old), SIF_POS, 0, 0, 0, 0, 0};
  // Read before the change, because the old position is the result. A bar that cannot be read
  // counts as 0.
  if (!GetScrollInfo(hwnd, bar, &old)) old.nPos = 0;
  SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, pos, 0};
  if (!IsWindow(hwnd)) return 0;
  SetScrollInfo(hwnd, bar, &si, redraw);
  return old.nPos;
}

int GetScrollPos(HWND hwnd, int bar) {
  SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, 0, 0};
  return GetScrollInfo(hwnd, bar, &si) ? si.nPos : 0;
}

// The difference is taken in 64 bits: -2000000000 to 2000000000 spans 4000000000, more than
// INT_MAX, and is refused. Because it sets a range, this call can also show or hide a window's
// bar; equal ends hide it while the page is at most 1.
BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
  if (!IsWindow(hwnd)) return FALSE;
  if (static_cast<long long>(maxPos) - minPos > INT_MAX) return FALSE;
  SCROLLINFO si{sizeof(si), SIF_RANGE, minPos, maxPos, 0, 0, 0};
  SetScrollInfo(hwnd, bar, &si, redraw);
  return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos) {
  if (!minPos || !maxPos || !IsWindow(hwnd)) return FALSE;
  SCROLLINFO si{sizeof(si), SIF_RANGE, 0, 0, 0, 0, 0};
  // A window without the bar still succeeds and reports 0 to 0.
  if (!GetScrollInfo(hwnd, bar, &si)) si.nMin = si.nMax = 0;
  *minPos = si.nMin;
  *maxPos = si.nMax;
  return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
  user::Window* w = user::Get(hwnd);
  if (!w) return FALSE;
  if (bar == SB_CTL) {
    ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
    return TRUE;
  }
  DWORD bits = bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : 0;
  if (!bits) return FALSE;
  // Creates the state even when hiding, so that GetScrollInfo works for this window afterwards.
  StateOf(w);
  ShowWindowBars(w, bits, show != FALSE);
  return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
  user::Window* w = user::Get(hwnd);
  if (!w) return FALSE;
  if (bar == SB_CTL) {
    if (!IsControl(w)) return FALSE;
    return static_cast<BOOL>(SendMessageA(hwnd, SBM_ENABLE_ARROWS, arrows, 0));
  }
  if (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH) return FALSE;
  bool changed = false;
  for (bool vertical : {false, true}) {
    // For a single bar the pass for the other direction is skipped; SB_BOTH takes both passes.
    if (bar != SB_BOTH && (bar == SB_VERT) != vertical) continue;
    ScrollBar& b = vertical ? StateOf(w).vert : StateOf(w).horz;
    if (!b.SetDisabledArrows(arrows)) continue;
    changed = true;
    InvalidateWindowBar(w, vertical);
  }
  // True if at least one bar changed, so repeating the same call returns FALSE.
  return changed;
}
