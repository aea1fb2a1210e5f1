// The non-client area of windows: frame sizes, hit-testing, drawing the frame and
// caption, and the caption buttons.
#include <algorithm>

#include "base/winbase.h"
#include "user/UserInternal.h"

namespace user {

// Lays out, hit-tests and paints the border area around a window's client area, and runs the press
// of a caption button. Layout, hit-testing and painting share the same size helpers and go inward
// in one order: frame, caption, menu bar, client edge, scroll bars. A change to one of the three
// must be matched in the others, or clicks and drawing stop agreeing with the client rectangle.
// Positions are in window coordinates, with (0, 0) at the window's top-left corner; screen points
// are converted first. Menus and scroll bars are reached through function pointers that may be
// null when measuring or painting.
int (*g_menuBarHeight)(HWND hwnd, int width) = nullptr;
void (*g_paintMenuBar)(HWND hwnd, HDC hdc, const RECT& bar) = nullptr;
LRESULT (*g_menuSysCommand)(HWND hwnd, WPARAM command, LPARAM lParam) = nullptr;
void (*g_clipboardChanged)(backend::Event& ev) = nullptr;
void (*g_paintScrollBars)(HWND hwnd, HDC hdc) = nullptr;
void (*g_trackScrollBar)(HWND hwnd, int hit, POINT screen) = nullptr;

namespace {

// WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be set. A plain nonzero test
// would give a caption to a window that has just a border.
bool HasCaption(const Window* w) { return (w->style & WS_CAPTION) == WS_CAPTION; }

// A minimized top-level window, or a child shown minimized in its parent, is all
// caption, in a fixed frame.
bool MinimizedBar(const Window* w) {
  return (w->style & WS_MINIMIZE) && (w->parent == Desktop() || w->desktopIcon);
}

// The first matching style wins. Since WS_CAPTION contains WS_DLGFRAME, a captioned window without
// WS_THICKFRAME gets the dialog frame and never reaches the WS_BORDER case. PaintNonClient repeats
// these tests in the same order and has to stay in step.
int FrameWidth(const Window* w, bool vertical) {
  int f = 0;
  if (MinimizedBar(w) || (w->exStyle & WS_EX_DLGMODALFRAME) ||
      ((w->style & WS_DLGFRAME) && !(w->style & WS_THICKFRAME)))
    f = GetSystemMetrics(vertical ? SM_CYDLGFRAME : SM_CXDLGFRAME);
  else if (w->style & WS_THICKFRAME)
    f = GetSystemMetrics(vertical ? SM_CYFRAME : SM_CXFRAME);
  else if (w->style & WS_BORDER)
    f = GetSystemMetrics(vertical ? SM_CYBORDER : SM_CXBORDER);
  return f;
}

// The two edge styles add up: with an edge metric of 2 and a border metric of 1, a window with
// both loses 3 pixels on each side.
int EdgeWidth(const Window* w) {
  int e = 0;
  if (w->exStyle & WS_EX_CLIENTEDGE) e += GetSystemMetrics(SM_CXEDGE);
  if (w->exStyle & WS_EX_STATICEDGE) e += GetSystemMetrics(SM_CXBORDER);
  return e;
}

int CaptionHeight(const Window* w) {
  if (!HasCaption(w)) return 0;
  // The caption fills what the frame leaves: a bar 24 high with a frame of 3 gives 18. The result
  // is held at zero for a window lower than its two frames.
  if (MinimizedBar(w)) return std::max(0, static_cast<int>(w->rect.bottom - w->rect.top) - 2 * FrameWidth(w, true));
  return GetSystemMetrics((w->exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

// A flash turns the caption to the other state and back, three times.
const UINT_PTR kFlashTimer = 0xFFF9;
// The count should be even, so that the first step already shows the opposite state. From 6, the
// steps leave 5, 4, 3, 2, 1, 0: odd counts show the caption flipped, even ones show it as it is,
// and zero ends on the true state.
const int kFlashTurns = 6;
const UINT kFlashMs = 70;

void CALLBACK FlashStep(HWND hwnd, UINT, UINT_PTR, DWORD) {
  Window* w = Get(hwnd);
  if (!w) return;
  // The count goes down even while the window is hidden, so the timer still ends.
  if (--w->flashTurns <= 0) {
    w->flashTurns = 0;
    KillTimer(hwnd, kFlashTimer);
  }
  // Comparing with != flips ncActive for odd counts without changing it: an active window is
  // painted inactive at 5 and active again at 4.
  if (IsVisibleChain(w)) PaintNonClient(w, w->ncActive != ((w->flashTurns & 1) != 0));
}

int MenuHeight(const Window* w, int width) {
  // A child window is excluded before its id is looked at, so an id on a child never counts as a
  // menu bar here.
  if ((w->style & WS_CHILD) || !w->id || !w->handle || MinimizedBar(w)) return 0;
  return g_menuBarHeight ? g_menuBarHeight(w->handle, width) : 0;
}

}  // namespace

// Turns a window rectangle into its client rectangle in place, in whatever coordinates the caller
// used.
void CalcNonClient(Window* w, RECT* r) {
  if (MinimizedBar(w)) {
    r->right = r->left;
    r->bottom = r->top;
    return;
  }
  int fx = FrameWidth(w, false), fy = FrameWidth(w, true);
  r->left += fx;
  r->right -= fx;
  r->top += fy;
  r->bottom -= fy;
  r->top += CaptionHeight(w);
  // The menu is measured at the width between the side frames, before the client edge is taken
  // off. HitTest and PaintNonClient pass the same width; another width could give another height
  // and shift what lies below.
  r->top += MenuHeight(w, r->right - r->left);
  int e = EdgeWidth(w);
  r->left += e;
  r->top += e;
  r->right -= e;
  r->bottom -= e;
  // A scroll bar takes space only where it fits. With a bar 16 wide, a client area of 10 keeps its
  // 10 pixels, and ScrollBarRect then finds no gap and reports no bar.
  if ((w->style & WS_VSCROLL) && r->right - r->left >= GetSystemMetrics(SM_CXVSCROLL))
    r->right -= GetSystemMetrics(SM_CXVSCROLL);
  if ((w->style & WS_HSCROLL) && r->bottom - r->top >= GetSystemMetrics(SM_CYHSCROLL))
    r->bottom -= GetSystemMetrics(SM_CYHSCROLL);
  // A window smaller than its own frame would end up inside out; it gets an empty client area
  // instead, never a negative size.
  if (r->right < r->left) r->right = r->left;
  if (r->bottom < r->top) r->bottom = r->top;
}

// Finds a bar from the gap that CalcNonClient left beside clientRect, so clientRect must be up to
// date. For a width of 200, a frame of 4, an edge of 2 and a bar of 16, inner is 194; a client
// area ending at 178 leaves exactly 16, and the bar spans 178 to 194. An empty rectangle means no
// bar.
RECT ScrollBarRect(Window* w, bool vertical) {
  RECT none{0, 0, 0, 0};
  if (w->style & WS_MINIMIZE) return none;
  RECT c = w->clientRect;
  int e = EdgeWidth(w);
  if (vertical) {
    int cx = GetSystemMetrics(SM_CXVSCROLL);
    int inner = w->rect.right - w->rect.left - FrameWidth(w, false) - e;
    if (!(w->style & WS_VSCROLL) || inner - c.right < cx) return none;
    return RECT{c.right, c.top, c.right + cx, c.bottom};
  }
  int cy = GetSystemMetrics(SM_CYHSCROLL);
  int inner = w->rect.bottom - w->rect.top - FrameWidth(w, true) - e;
  if (!(w->style & WS_HSCROLL) || inner - c.bottom < cy) return none;
  return RECT{c.left, c.bottom, c.right, c.bottom + cy};
}

// Places the buttons from the right: close, a gap of 2, maximize, then minimize touching it. With
// a width of 200, a frame of 4 and a size metric of 18, they span 178-194, 160-176 and 144-160. An
// empty rectangle means the window lacks that button.
RECT CaptionButtonRect(Window* w, int hit) {
  RECT none{0, 0, 0, 0};
  if (!HasCaption(w) || !(w->style & WS_SYSMENU)) return none;
  int fx = FrameWidth(w, false), fy = FrameWidth(w, true);
  int width = w->rect.right - w->rect.left;
  bool tool = (w->exStyle & WS_EX_TOOLWINDOW) != 0;
  int bw = GetSystemMetrics(tool ? SM_CXSMSIZE : SM_CXSIZE) - 2;
  // The caption's last row is a separator line, so taking off 5 leaves 2 pixels free above the
  // button and 2 above that line.
  int bh = CaptionHeight(w) - 5;
  int top = fy + 2;
  int right = width - fx - 2;
  RECT close{right - bw, top, right, top + bh};
  if (hit == HTCLOSE) return close;
  // Either box style brings both buttons; the one whose style is missing is painted inactive and
  // ignores presses.
  if (tool || !(w->style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) return none;
  RECT max{close.left - 2 - bw, top, close.left - 2, top + bh};
  RECT min{max.left - bw, top, max.left, top + bh};
  if (hit == HTMAXBUTTON) return max;
  if (hit == HTMINBUTTON) return min;
  return none;
}

LRESULT HitTest(Window* w, POINT screen) {
  RECT wr = ScreenRect(w);
  if (screen.x < wr.left || screen.x >= wr.right || screen.y < wr.top || screen.y >= wr.bottom)
    return HTNOWHERE;
  POINT p{screen.x - wr.left, screen.y - wr.top};
  // The whole bar, its frame included, acts as caption, so a minimized window offers no sizing
  // borders.
  if (MinimizedBar(w)) {
    for (int hit : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON}) {
      RECT b = CaptionButtonRect(w, hit);
      if (PtInRect(&b, p)) return hit;
    }
    if (HasCaption(w) && (w->style & WS_SYSMENU) && p.x < FrameWidth(w, false) + GetSystemMetrics(SM_CXSIZE))
      return HTSYSMENU;
    return HTCAPTION;
  }
  if (w->style & WS_MINIMIZE) return HTCAPTION;
  RECT c = w->clientRect;
  if (p.x >= c.left && p.x < c.right && p.y >= c.top && p.y < c.bottom) return HTCLIENT;
  int width = wr.right - wr.left, height = wr.bottom - wr.top;
  int fx = FrameWidth(w, false), fy = FrameWidth(w, true);
  if ((w->style & WS_THICKFRAME) && !(w->style & WS_MAXIMIZE)) {
    // Corners reach along the frame by a caption height plus the frame. With 18 and 4 that is 22:
    // the points (10, 1) and (1, 10) both give HTTOPLEFT, while (30, 1) gives HTTOP. The corner
    // tests must come before the plain sides, which would otherwise take those points.
    int corner = GetSystemMetrics(SM_CYCAPTION) + fy;
    bool left = p.x < fx, right = p.x >= width - fx, top = p.y < fy, bottom = p.y >= height - fy;
    if (left || right || top || bottom) {
      bool nearLeft = p.x < corner, nearRight = p.x >= width - corner;
      bool nearTop = p.y < corner, nearBottom = p.y >= height - corner;
      if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
      if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
      if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
      if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
      if (left) return HTLEFT;
      if (right) return HTRIGHT;
      if (top) return HTTOP;
      return HTBOTTOM;
    }
  } else if (p.x < fx || p.x >= width - fx || p.y < fy || p.y >= height - fy) {
    return HTBORDER;
  }
  int capTop = fy, capBottom = fy + CaptionHeight(w);
  if (p.y >= capTop && p.y < capBottom) {
    for (int hit : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON}) {
      RECT b = CaptionButtonRect(w, hit);
      // The right and bottom sides are outside, so the empty rectangle of a missing button never
      // matches.
      if (p.x >= b.left && p.x < b.right && p.y >= b.top && p.y < b.bottom) return hit;
    }
    if ((w->style & WS_SYSMENU) && !(w->exStyle & WS_EX_TOOLWINDOW) &&
        p.x < fx + GetSystemMetrics(SM_CXSIZE))
      return HTSYSMENU;
    return HTCAPTION;
  }
  int menu = MenuHeight(w, width - 2 * fx);
  if (menu && p.y >= capBottom && p.y < capBottom + menu) return HTMENU;
  int e = EdgeWidth(w);
  if ((w->style & WS_VSCROLL) && p.x >= c.right && p.x < c.right + GetSystemMetrics(SM_CXVSCROLL) + e) {
    // Where both bars meet, the corner resizes a window with a thick frame and is a plain grow box
    // on others.
    if ((w->style & WS_HSCROLL) && p.y >= c.bottom) return (w->style & WS_THICKFRAME) ? HTBOTTOMRIGHT : HTGROWBOX;
    if (p.y >= c.top && p.y < c.bottom) return HTVSCROLL;
  }
  if ((w->style & WS_HSCROLL) && p.y >= c.bottom && p.y < c.bottom + GetSystemMetrics(SM_CYHSCROLL) + e &&
      p.x >= c.left && p.x < c.right)
    return HTHSCROLL;
  return HTBORDER;
}

// Paints from the outside in, shrinking r past each layer, so every step relies on the ones before
// it. The active state is passed in rather than read from the window, which lets FlashStep show
// the opposite one.
void PaintNonClient(Window* w, BOOL active) {
  HWND hwnd = w->handle;
  RECT whole{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  if (gfx::RectEmpty(whole)) return;
  HDC dc = GetDCEx(hwnd, nullptr, DCX_WINDOW);
  if (!dc) return;
  RECT c = w->clientRect;
  // Keeps the fills and edges below off the client area, whose contents are not redrawn here.
  ExcludeClipRect(dc, c.left, c.top, c.right, c.bottom);
  RECT r = whole;
  if (MinimizedBar(w) || (w->exStyle & WS_EX_DLGMODALFRAME) ||
      ((w->style & WS_DLGFRAME) && !(w->style & WS_THICKFRAME))) {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    // DrawEdge has already used 2 pixels of the frame and moved r inward; the rest is filled with
    // one-pixel rings, two of them for a frame of 4.
    int rest = FrameWidth(w, false) - 2;
    for (int i = 0; i < rest; ++i) {
      FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      InflateRect(&r, -1, -1);
    }
  } else if (w->style & WS_THICKFRAME) {
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    int rest = FrameWidth(w, false) - 2;
    for (int i = 0; i < rest; ++i) {
      FrameRect(dc, &r, GetSysColorBrush(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
      InflateRect(&r, -1, -1);
    }
  } else if (w->style & WS_BORDER) {
    FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&r, -1, -1);
  }
  if (HasCaption(w)) {
    int ch = CaptionHeight(w);
    RECT cap{r.left, r.top, r.right, r.top + ch - 1};
    FillRect(dc, &cap, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    RECT line{r.left, r.top + ch - 1, r.right, r.top + ch};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNFACE));
    int textLeft = cap.left + 2;
    bool tool = (w->exStyle & WS_EX_TOOLWINDOW) != 0;
    if ((w->style & WS_SYSMENU) && !tool) {
      // The window's own icons come before those of its class, and small before big within each.
      HICON icon = w->iconSmall ? w->iconSmall : (w->iconBig ? w->iconBig : (w->cls->iconSmall ? w->cls->iconSmall : w->cls->icon));
      int sz = GetSystemMetrics(SM_CXSMICON);
      if (icon) DrawIconEx(dc, cap.left + 1, cap.top + (ch - 1 - sz) / 2, icon, sz, sz, 0, nullptr, DI_NORMAL);
      textLeft = cap.left + 1 + sz + 2;
    }
    int right = cap.right;
    for (int hit : {HTCLOSE, HTMAXBUTTON, HTMINBUTTON}) {
      RECT b = CaptionButtonRect(w, hit);
      if (gfx::RectEmpty(b)) continue;
      // Tracks the leftmost button drawn, so that the title is cut off with an ellipsis before it.
      right = std::min<int>(right, b.left);
      UINT state = hit == HTCLOSE       ? DFCS_CAPTIONCLOSE
                   : hit == HTMINBUTTON ? ((w->style & WS_MINIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMIN)
                                        : ((w->style & WS_MAXIMIZE) ? DFCS_CAPTIONRESTORE : DFCS_CAPTIONMAX);
      if (w->pressedButton == hit) state |= DFCS_PUSHED;
      if ((hit == HTMINBUTTON && !(w->style & WS_MINIMIZEBOX)) || (hit == HTMAXBUTTON && !(w->style & WS_MAXIMIZEBOX)) ||
          (hit == HTCLOSE && (w->cls->style & CS_NOCLOSE)))
        state |= DFCS_INACTIVE;
      DrawFrameControl(dc, &b, DFC_CAPTION, state);
    }
    NONCLIENTMETRICSA ncm{};
    ncm.cbSize = sizeof(ncm);
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(ncm), &ncm, 0);
    HFONT font = CreateFontIndirectA(tool ? &ncm.lfSmCaptionFont : &ncm.lfCaptionFont);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    RECT tr{textLeft, cap.top, right - 2, cap.bottom};
    DrawTextA(dc, w->text.c_str(), static_cast<int>(w->text.size()), &tr,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    // The font is made anew for each painting. It must be out of the DC before it is deleted.
    SelectObject(dc, oldFont);
    DeleteObject(font);
    r.top += ch;
  }
  if (MinimizedBar(w)) {
    ReleaseDC(hwnd, dc);
    return;
  }
  int menu = MenuHeight(w, r.right - r.left);
  if (menu) {
    RECT bar{r.left, r.top, r.right, r.top + menu};
    if (g_paintMenuBar) g_paintMenuBar(hwnd, dc, bar);
    else FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
    r.top += menu;
  }
  if (w->exStyle & WS_EX_CLIENTEDGE) DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (w->exStyle & WS_EX_STATICEDGE) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
  // Scroll bars draw themselves over this; the corner between two stays face-coloured.
  if ((w->style & (WS_VSCROLL | WS_HSCROLL)) == (WS_VSCROLL | WS_HSCROLL)) {
    // By now r has shrunk past the edges, so the space between it and the client area's lower
    // right corner is just the square between the bars.
    RECT corner{c.right, c.bottom, r.right, r.bottom};
    FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }
  if (g_paintScrollBars) g_paintScrollBars(hwnd, dc);
  ReleaseDC(hwnd, dc);
}

// A call during a flash restarts the count. The first step runs at once instead of after the first
// timer interval.
void FlashCaption(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w || !HasCaption(w)) return;
  w->flashTurns = kFlashTurns;
  SetTimer(hwnd, kFlashTimer, kFlashMs, FlashStep);
  FlashStep(hwnd, WM_TIMER, kFlashTimer, 0);
}

// Runs a message loop of its own until the button is released or the press is cancelled.
// Dispatched messages may destroy the window, so it is looked up again by handle after each one
// instead of keeping the old pointer.
void TrackCaptionButton(HWND hwnd, int hit) {
  Window* w = Get(hwnd);
  if (!w) return;
  if ((hit == HTMINBUTTON && !(w->style & WS_MINIMIZEBOX)) || (hit == HTMAXBUTTON && !(w->style & WS_MAXIMIZEBOX)))
    return;
  SetCapture(hwnd);
  w->pressedButton = hit;
  PaintNonClient(w, w->ncActive);
  bool over = true;
  MSG m;
  for (;;) {
    if (!GetMessageFiltered(&m, nullptr, 0, 0, "the caption button loop")) {
      // The quit message was taken by this loop, so it is posted again for the loop outside.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    w = Get(hwnd);
    if (!w) return;
    if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
      RECT b = CaptionButtonRect(w, hit);
      RECT sr = ScreenRect(w);
      POINT p{m.pt.x - sr.left, m.pt.y - sr.top};
      over = p.x >= b.left && p.x < b.right && p.y >= b.top && p.y < b.bottom;
      // The button comes up when the pointer leaves it and goes down again on return; it is
      // repainted only when that changes.
      int want = over ? hit : 0;
      if (want != w->pressedButton) {
        w->pressedButton = want;
        PaintNonClient(w, w->ncActive);
      }
      if (m.message == WM_LBUTTONUP) break;
    } else if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) {
      over = false;
      break;
    } else {
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
    // Losing the capture to another window cancels the press.
    if (GetCapture() != hwnd) {
      over = false;
      break;
    }
  }
  if (GetCapture() == hwnd) ReleaseCapture();
  w = Get(hwnd);
  if (!w) return;
  w->pressedButton = 0;
  PaintNonClient(w, w->ncActive);
  if (!over) return;
  // Chosen from the window's state after the loop: the same button restores a window that is
  // already minimized or maximized.
  WPARAM cmd = hit == HTCLOSE       ? SC_CLOSE
               : hit == HTMINBUTTON ? ((w->style & WS_MINIMIZE) ? SC_RESTORE : SC_MINIMIZE)
                                    : ((w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE);
  Send(hwnd, WM_SYSCOMMAND, cmd, MAKELPARAM(m.pt.x, m.pt.y));
}

}  // namespace user
