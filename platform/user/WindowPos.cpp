// Window positions: rectangles and coordinate mapping, moving, sizing, z-order, showing,
// minimizing and maximizing, placement.
#include <algorithm>

#include "base/winbase.h"
#include "user/UserInternal.h"

namespace user {

// Position, size, z-order and visibility changes made here go through SetPos, which stores the new
// state in the Window under Lock(), sends the messages around it, invalidates what must be
// repainted and passes the result to the native window. Minimize, Maximize and Restore set the
// style bits first and then call SetPos; Show picks among them by command, and ShowWindow and
// SetWindowPlacement build on Show. Window rects are relative to the parent, client rects to the
// window's own corner. Handlers run in the middle of these calls and may destroy the window, so it
// is checked or looked up again after messages are sent.
static const int kIconicX = -32000;
static const int kIconicY = -32000;

static void RaiseOwned(Window* w);

// Made topmost, a window takes the windows it owns along; made non-topmost, also the
// windows that own it. Those whose state changed are added to `changed`.
static void SpreadTopmost(Window* w, bool topmost, std::vector<Window*>& changed) {
  // Returns false when x already has the wanted state. That ends both the recursion and the walk
  // up the owners, so the window the caller starts from must have had its own bit changed
  // beforehand. Only the style bit changes here; places in the z-order stay as they are.
  auto set = [&](Window* x) {
    if (((x->exStyle & WS_EX_TOPMOST) != 0) == topmost) return false;
    x->exStyle = topmost ? (x->exStyle | WS_EX_TOPMOST) : (x->exStyle & ~WS_EX_TOPMOST);
    changed.push_back(x);
    return true;
  };
  for (Window* s : Desktop()->children)
    if (s->owner == w && set(s)) SpreadTopmost(s, topmost, changed);
  // The walk stops at the first owner that is already non-topmost; owners further up are not
  // looked at.
  if (!topmost)
    for (Window* o = w->owner; o != nullptr && set(o); o = o->owner) {
    }
}

// Puts w at its place among its siblings; topmost windows stay above the others.
static void PlaceInZOrder(Window* w, HWND after) {
  auto& sib = w->parent->children;
  // The front of the list is the top of the z-order. Taking w out first means the searches below
  // see only its siblings, and w can't end up in the list twice.
  sib.erase(std::remove(sib.begin(), sib.end(), w), sib.end());
  bool topLevel = w->parent == Desktop();
  auto firstNonTopmost = [&]() {
    return std::find_if(sib.begin(), sib.end(),
                        [](Window* s) { return !(s->exStyle & WS_EX_TOPMOST); });
  };
  if (after == HWND_TOPMOST) {
    w->exStyle |= WS_EX_TOPMOST;
    sib.insert(sib.begin(), w);
  } else if (after == HWND_NOTOPMOST) {
    w->exStyle &= ~WS_EX_TOPMOST;
    sib.insert(firstNonTopmost(), w);
  } else if (after == HWND_TOP || !after) {
    // A non-topmost top-level window goes just below the last topmost one: with T1 and T2 topmost,
    // raising B in T1, T2, A, B gives T1, T2, B, A. Children have no such group and go to the very
    // front.
    if (topLevel && !(w->exStyle & WS_EX_TOPMOST))
      sib.insert(firstNonTopmost(), w);
    else
      sib.insert(sib.begin(), w);
  } else if (after == HWND_BOTTOM) {
    // The end of the list lies below the non-topmost windows, so a top-level window sent there
    // must lose the topmost bit to keep the two groups apart.
    if (topLevel) w->exStyle &= ~WS_EX_TOPMOST;
    sib.push_back(w);
  } else {
    Window* a = Get(after);
    auto it = a ? std::find(sib.begin(), sib.end(), a) : sib.end();
    if (it == sib.end())
      sib.insert(sib.begin(), w);
    else
      sib.insert(it + 1, w);
  }
  if (topLevel) RaiseOwned(w);
}

// Owned windows stay above their owner.
static void RaiseOwned(Window* w) {
  auto& sib = w->parent->children;
  // Collected before anything moves, because the loop below erases from and inserts into the list
  // being searched.
  std::vector<Window*> owned;
  for (Window* s : sib)
    if (s->owner == w) owned.push_back(s);
  for (Window* o : owned) {
    auto pos = std::find(sib.begin(), sib.end(), w);
    auto cur = std::find(sib.begin(), sib.end(), o);
    // Only an owned window lying below its owner is moved, to the place directly above it. Their
    // order among themselves is kept: w, o1, o2 becomes o1, w, o2 and then o1, o2, w.
    if (cur > pos) {
      sib.erase(cur);
      pos = std::find(sib.begin(), sib.end(), w);
      sib.insert(pos, o);
    }
  }
}

// After a child took another place among its siblings, a sibling that clips the others
// and now lies above one it lay below shows what that one covered: it is painted there.
static void PaintUncovered(Window* w, const std::vector<Window*>& before) {
  // `before` is empty when the z-order was left alone or the window is top-level, and then there
  // is nothing to compare.
  if (before.empty() || !(w->style & WS_VISIBLE)) return;
  const std::vector<Window*>& now = w->parent->children;
  auto above = [w](const std::vector<Window*>& order, Window* s) {
    return std::find(order.begin(), order.end(), s) < std::find(order.begin(), order.end(), w);
  };
  for (Window* s : now) {
    // Only a sibling whose order relative to w was reversed matters; for the others neither window
    // uncovered anything of the other.
    if (s == w || !(s->style & WS_VISIBLE) || above(before, s) == above(now, s)) continue;
    Window* uncovered = above(now, s) ? s : w;
    if (!(uncovered->style & WS_CLIPSIBLINGS)) continue;
    RECT overlap = gfx::RectIntersect(w->rect, s->rect);
    if (gfx::RectEmpty(overlap)) continue;
    // Both rects are relative to the common parent, while InvalidateWindow is given one relative
    // to the window's corner. An overlap starting at (30,40) in a window placed at (20,30) becomes
    // one starting at (10,10).
    RECT inWindow = gfx::RectOffset(overlap, -uncovered->rect.left, -uncovered->rect.top);
    InvalidateWindow(uncovered, &inWindow, true, true, true);
  }
}

void SurfaceResized(Window* w) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  if (!w->surface) return;
  int cx = std::max<int>(0, w->rect.right - w->rect.left);
  int cy = std::max<int>(0, w->rect.bottom - w->rect.top);
  // A mere move leaves the surface and its content as they are. After a change of size the whole
  // surface is marked dirty, in its own coordinates starting at (0,0).
  if (w->surface->Width() != cx || w->surface->Height() != cy) {
    w->surface->Resize(cx, cy);
    w->dirty = gfx::Region(RECT{0, 0, cx, cy});
  }
}

// Brings the native window in line with the style bits. nativeShown remembers what the backend was
// last told, so repeated calls don't show or hide it again; code that needs a fresh show clears
// that field first.
static void SyncNative(Window* w, bool activate) {
  if (!w->native) return;
  backend::Backend& b = backend::Current();
  bool visible = (w->style & WS_VISIBLE) != 0;
  // A minimized window drawn as a caption bar on the desktop is handled like an ordinary visible
  // one. For a truly iconic one the rect is not passed on, since it then holds a parking position,
  // not a place on the screen.
  bool iconic = (w->style & WS_MINIMIZE) != 0 && !w->desktopIcon;
  if (!iconic) b.SetNativeRect(w->handle, w->rect);
  if (visible && !iconic) {
    if (!w->nativeShown) {
      b.ShowNativeWindow(w->handle, true, activate);
      w->nativeShown = true;
      PresentAll(w);
    }
  } else if (visible && iconic) {
    if (!w->nativeShown) {
      b.ShowNativeWindow(w->handle, true, false);
      w->nativeShown = true;
    }
    b.IconifyNativeWindow(w->handle);
  } else if (w->nativeShown) {
    b.ShowNativeWindow(w->handle, false, false);
    w->nativeShown = false;
  }
}

BOOL SetPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags) {
  // The reference is held to the end of the call, because w is still read after messages whose
  // handlers may have destroyed the window.
  WindowRef ref = GetRef(hwnd);
  if (!ref || ref.get() == Desktop()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Window* w = ref.get();
  bool visible = (w->style & WS_VISIBLE) != 0;
  // Requests that change nothing are dropped here, so that further down these flags stand for a
  // real change of visibility. Showing a window that is already visible therefore does not
  // activate it again.
  if ((flags & SWP_SHOWWINDOW) && visible) flags &= ~SWP_SHOWWINDOW;
  if ((flags & SWP_HIDEWINDOW) && !visible) flags &= ~SWP_HIDEWINDOW;
  // Topmost and non-topmost groups exist only among top-level windows; a child is simply brought
  // to the front.
  if (!(w->parent == Desktop()) && (after == HWND_TOPMOST || after == HWND_NOTOPMOST)) after = HWND_TOP;

  WINDOWPOS wp{hwnd, after, x, y, cx, cy, flags};
  // The handler of WM_WINDOWPOSCHANGING gets the real position and size even where the caller's
  // numbers are to be ignored.
  if (flags & SWP_NOMOVE) {
    wp.x = w->rect.left;
    wp.y = w->rect.top;
  }
  if (flags & SWP_NOSIZE) {
    wp.cx = w->rect.right - w->rect.left;
    wp.cy = w->rect.bottom - w->rect.top;
  }
  if (!(flags & SWP_NOSENDCHANGING)) {
    Send(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (w->destroyed) return FALSE;
  }
  // The handler may have changed flags, position and size in wp, so the values from there on
  // count, not the arguments.
  flags = wp.flags;
  if (wp.cx < 0) wp.cx = 0;
  if (wp.cy < 0) wp.cy = 0;

  RECT oldRect = w->rect;
  RECT oldScreen = ScreenRect(w);
  RECT newRect{wp.x, wp.y, wp.x + wp.cx, wp.y + wp.cy};
  // With SWP_NOMOVE or SWP_NOSIZE still set, the old corner or size wins over whatever wp holds
  // now.
  if (flags & SWP_NOMOVE) newRect = RECT{oldRect.left, oldRect.top, oldRect.left + wp.cx, oldRect.top + wp.cy};
  if (flags & SWP_NOSIZE)
    newRect.right = newRect.left + (oldRect.right - oldRect.left),
    newRect.bottom = newRect.top + (oldRect.bottom - oldRect.top);
  // Judged by the rects, not the flags: asking for the place and size the window already has
  // counts as neither moved nor sized.
  bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
  bool sized = (newRect.right - newRect.left) != (oldRect.right - oldRect.left) ||
               (newRect.bottom - newRect.top) != (oldRect.bottom - oldRect.top);

  RECT oldClient = w->clientRect;
  if (sized || moved || (flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS p{};
    // On entry the three rects are the new window, the old window and the old client area, each in
    // the parent's coordinates. On return the first one holds the new client area.
    p.rgrc[0] = newRect;
    p.rgrc[1] = oldRect;
    p.rgrc[2] = gfx::RectOffset(oldClient, oldRect.left, oldRect.top);
    p.lppos = &wp;
    {
      std::lock_guard<std::recursive_mutex> lock(Lock());
      // Stored before the message is sent, so that a handler asking for the window's rect already
      // gets the new one.
      w->rect = newRect;
    }
    Send(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
    if (w->destroyed) return FALSE;
    std::lock_guard<std::recursive_mutex> lock(Lock());
    // Converted from the parent's coordinates to the window's: a window at (100,50) whose handler
    // returns {104,74,496,346} gets {4,24,396,296}. The std::max calls turn an inverted rect into
    // an empty one, so width and height don't become negative.
    w->clientRect = RECT{p.rgrc[0].left - newRect.left, p.rgrc[0].top - newRect.top,
                         std::max(p.rgrc[0].left, p.rgrc[0].right) - newRect.left,
                         std::max(p.rgrc[0].top, p.rgrc[0].bottom) - newRect.top};
  }
  DWORD oldEx = w->exStyle;
  std::vector<Window*> spread;
  std::vector<Window*> siblingsBefore;
  {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    w->rect = newRect;
    // The normal rect follows the window only while it is neither minimized nor maximized. Code
    // that minimizes or maximizes must therefore set the style bit before calling SetPos, or the
    // rect to restore to would be overwritten.
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normalRect = newRect;
    // This copy must be taken before PlaceInZOrder changes the list, as PaintUncovered compares
    // the two orders.
    if (!(flags & SWP_NOZORDER) && w->parent != Desktop()) siblingsBefore = w->parent->children;
    if (!(flags & SWP_NOZORDER)) PlaceInZOrder(w, after);
    // PlaceInZOrder may have flipped the topmost bit of w; the windows tied to it by ownership
    // follow only in that case.
    if ((oldEx ^ w->exStyle) & WS_EX_TOPMOST) SpreadTopmost(w, (w->exStyle & WS_EX_TOPMOST) != 0, spread);
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
  }
  if (w->native && ((oldEx ^ w->exStyle) & WS_EX_TOPMOST))
    backend::Current().SetNativeTopmost(hwnd, (w->exStyle & WS_EX_TOPMOST) != 0);
  for (Window* x : spread)
    if (x->native) backend::Current().SetNativeTopmost(x->handle, (x->exStyle & WS_EX_TOPMOST) != 0);

  bool topLevel = w->parent == Desktop();
  // The surface takes its new size before anything is invalidated and before SyncNative may
  // present it.
  if (topLevel) SurfaceResized(w);
  bool clientChanged = oldClient.left != w->clientRect.left || oldClient.top != w->clientRect.top ||
                       oldClient.right != w->clientRect.right || oldClient.bottom != w->clientRect.bottom;
  if (!(flags & SWP_NOREDRAW)) {
    // What the window uncovered belongs to what lies below it.
    if (!topLevel && (moved || sized || (flags & SWP_HIDEWINDOW)) && visible) {
      Window* p = w->parent;
      POINT po = ClientOrigin(p);
      // The old screen rect is turned into the parent's client coordinates and then into its
      // window coordinates. With the parent's window at (100,100) and its client area at
      // (104,124), an old corner of (114,134) becomes (10,10) and then (14,34).
      RECT pr = gfx::RectOffset(oldScreen, -po.x, -po.y);
      POINT pw = WindowOrigin(p);
      RECT inParentWindow = gfx::RectOffset(pr, po.x - pw.x, po.y - pw.y);
      InvalidateWindow(p, &inParentWindow, true, true, false);
    }
    // A top-level window that only moved is not repainted, while a moved child is.
    if ((w->style & WS_VISIBLE) &&
        ((!topLevel && moved) || sized || clientChanged || (flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED))))
      InvalidateWindow(w, nullptr, true, true, true);
    PaintUncovered(w, siblingsBefore);
  }
  if (topLevel) SyncNative(w, (flags & SWP_SHOWWINDOW) && !(flags & SWP_NOACTIVATE));

  wp.x = w->rect.left;
  wp.y = w->rect.top;
  wp.cx = w->rect.right - w->rect.left;
  wp.cy = w->rect.bottom - w->rect.top;
  wp.flags = flags;
  // The flags report what really changed: a new frame may resize the client area.
  if (moved) wp.flags &= ~SWP_NOMOVE;
  else wp.flags |= SWP_NOMOVE;
  if (sized || clientChanged) wp.flags &= ~SWP_NOSIZE;
  else wp.flags |= SWP_NOSIZE;
  Send(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  // The change itself is done by now, so a window destroyed by its handler still counts as
  // success.
  if (!IsWindow(hwnd)) return TRUE;

  if (topLevel && (flags & SWP_SHOWWINDOW) && !(flags & SWP_NOACTIVATE)) ActivateTopLevel(hwnd, WA_ACTIVE);
  if ((flags & SWP_HIDEWINDOW) && IsWindow(hwnd)) {
    if (IsActiveWindow(w)) {
      // The window it belongs to takes over, as the user would expect after closing a
      // dialog; with none that can, no window of the program stays active.
      Window* owner = w->owner;
      bool ownerCan = owner && !owner->destroying && (owner->style & WS_VISIBLE) && !(owner->style & WS_DISABLED);
      ActivateTopLevel(ownerCan ? owner->handle : nullptr, ownerCan ? WA_ACTIVE : WA_INACTIVE);
    }
    // Read only now, since activating another window above may already have moved the focus. If it
    // is still in the hidden window or a descendant, it goes to the parent of a child, or to no
    // window for a top-level one.
    HWND focus = GetFocus();
    if (focus == hwnd || IsChild(hwnd, focus)) {
      if (topLevel) SetFocus(nullptr);
      else SetFocus(GetParent(hwnd));
    }
  }
  return TRUE;
}

// Fills in the default limits and then lets the window change them through WM_GETMINMAXINFO. As
// that handler may destroy the window, callers must look w up again before using it.
static void GetMinMax(Window* w, MINMAXINFO* mmi) {
  SIZE screen = backend::Current().ScreenSize();
  RECT r{0, 0, screen.cx, screen.cy};
  RECT client = r;
  CalcNonClient(w, &client);
  int fx = client.left - r.left;
  int fy = std::min<int>(client.left - r.left, client.top - r.top);
  if (w->style & WS_THICKFRAME) {
    fx = GetSystemMetrics(SM_CXFRAME);
    fy = GetSystemMetrics(SM_CYFRAME);
  } else if (w->style & (WS_DLGFRAME | WS_BORDER)) {
    fx = GetSystemMetrics((w->style & WS_DLGFRAME) ? SM_CXDLGFRAME : SM_CXBORDER);
    fy = GetSystemMetrics((w->style & WS_DLGFRAME) ? SM_CYDLGFRAME : SM_CYBORDER);
  } else {
    fx = fy = 0;
  }
  *mmi = MINMAXINFO{};
  // The frame is pushed beyond the screen edges: with a screen of 1920x1080 and a frame of 4, the
  // window becomes 1928x1088 at (-4,-4).
  mmi->ptMaxSize = POINT{screen.cx + 2 * fx, screen.cy + 2 * fy};
  mmi->ptMaxPosition = POINT{-fx, -fy};
  mmi->ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  mmi->ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  // A stored position of (-1,-1) means that none was set, and the computed one stays.
  if (w->maxPos.x != -1 || w->maxPos.y != -1) mmi->ptMaxPosition = w->maxPos;
  Send(w->handle, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(mmi));
}

void GetMinMaxInfo(Window* w, MINMAXINFO* mmi) { GetMinMax(w, mmi); }

// Where a minimized window shown as a caption bar goes: the first place, in the order
// SM_ARRANGE gives from its corner of the area, that no sibling shown so takes. The area
// is the work area for a top-level window, the parent's client area for a child.
static POINT IconPlace(Window* w, int arrange) {
  RECT work;
  if (w->parent == Desktop()) SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  else work = RECT{0, 0, w->parent->clientRect.right - w->parent->clientRect.left,
                   w->parent->clientRect.bottom - w->parent->clientRect.top};
  int cx = GetSystemMetrics(SM_CXMINSPACING), cy = GetSystemMetrics(SM_CYMINSPACING);
  int width = GetSystemMetrics(SM_CXMINIMIZED), height = GetSystemMetrics(SM_CYMINIMIZED);
  int start = arrange & ARW_STARTMASK;
  bool fromRight = start == ARW_BOTTOMRIGHT || start == ARW_TOPRIGHT;
  bool fromTop = start == ARW_TOPLEFT || start == ARW_TOPRIGHT;
  bool vertical = (arrange & ARW_UP) != 0;
  // At least one column and one row, so that an area smaller than a cell still gets one place
  // tried.
  int columns = std::max(1, static_cast<int>(work.right - work.left) / cx);
  int rows = std::max(1, static_cast<int>(work.bottom - work.top) / cy);
  int along = vertical ? rows : columns;
  for (int i = 0; i < columns * rows; ++i) {
    // i runs along a row first, or along a column if `vertical`. In an area of 800x600 with cells
    // of 160x30, starting bottom left, i = 6 gives column 1, row 1 and the cell {160,540,320,570}.
    int column = vertical ? i / along : i % along;
    int row = vertical ? i % along : i / along;
    int left = fromRight ? work.right - (column + 1) * cx : work.left + column * cx;
    int top = fromTop ? work.top + row * cy : work.bottom - (row + 1) * cy;
    RECT cell{left, top, left + cx, top + cy};
    bool taken = false;
    // Any overlap blocks a cell, so a bar lying across the grid blocks each cell it touches.
    for (Window* o : w->parent->children)
      if (o != w && o->desktopIcon && (o->style & WS_VISIBLE) &&
          !gfx::RectEmpty(gfx::RectIntersect(o->rect, cell)))
        taken = true;
    // The bar sits in the corner of its cell that faces the starting corner, since a cell may be
    // larger than the bar.
    if (!taken) return POINT{fromRight ? cell.right - width : cell.left, fromTop ? cell.top : cell.bottom - height};
  }
  // With every cell taken, the bar goes into the starting corner, on top of what is there.
  return POINT{fromRight ? work.right - width : work.left, fromTop ? work.top : work.bottom - height};
}

static void Minimize(Window* w, bool activate, bool show) {
  HWND hwnd = w->handle;
  // For a window already minimized this is skipped: WS_MAXIMIZE is gone by then, and reading it
  // again would lose the note that the window was maximized before.
  if (!(w->style & WS_MINIMIZE)) {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    w->restoreToMaximized = (w->style & WS_MAXIMIZE) != 0;
    w->style &= ~WS_MAXIMIZE;
    w->style |= WS_MINIMIZE;
  }
  int cx = GetSystemMetrics(SM_CXMINIMIZED), cy = GetSystemMetrics(SM_CYMINIMIZED);
  // Far off the screen, for a window of which nothing is to be seen while it is minimized.
  POINT pos{kIconicX, kIconicY};
  // A child with a caption stays in its parent as a caption bar; whether a top-level one
  // stays on the desktop depends on the window manager.
  bool child = w->parent != Desktop();
  int arrange = GetSystemMetrics(SM_ARRANGE);
  // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a child with
  // just a border has no caption and is hidden.
  if (child) arrange = (w->style & WS_CAPTION) == WS_CAPTION ? (arrange & ~ARW_HIDE) : ARW_HIDE;
  w->desktopIcon = !(arrange & ARW_HIDE);
  if (child && (w->minPos.x != -1 || w->minPos.y != -1)) {
    pos = w->minPos;
  } else if (w->desktopIcon) {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    pos = IconPlace(w, arrange);
  }
  // SWP_FRAMECHANGED makes SetPos calculate the client area anew even if the rect stays the same,
  // as the style bits have changed.
  UINT flags = SWP_FRAMECHANGED | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : 0) | (activate ? 0 : SWP_NOACTIVATE);
  SetPos(hwnd, nullptr, pos.x, pos.y, cx, cy, flags);
  if (Window* ww = Get(hwnd)) {
    if (IsActiveWindow(ww) && !activate) ActivateTopLevel(nullptr, WA_INACTIVE);
    if (ww->parent == Desktop() && (ww->style & WS_VISIBLE) && !ww->desktopIcon)
      backend::Current().IconifyNativeWindow(hwnd);
  }
}

static void Maximize(Window* w, bool activate) {
  HWND hwnd = w->handle;
  MINMAXINFO mmi;
  GetMinMax(w, &mmi);
  // The handler of WM_GETMINMAXINFO may have destroyed the window.
  w = Get(hwnd);
  if (!w) return;
  bool wasIconic = (w->style & WS_MINIMIZE) != 0;
  {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    // Set before SetPos, which otherwise would store the maximized rect as the one to restore to.
    w->style &= ~WS_MINIMIZE;
    w->style |= WS_MAXIMIZE;
  }
  w->desktopIcon = false;
  // Makes SyncNative show the native window again, which takes it out of its iconified state.
  if (wasIconic) w->nativeShown = false;
  UINT flags = SWP_FRAMECHANGED | SWP_SHOWWINDOW | (activate ? 0 : SWP_NOACTIVATE);
  if (w->style & WS_VISIBLE) flags &= ~SWP_SHOWWINDOW;
  SetPos(hwnd, HWND_TOP, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x, mmi.ptMaxSize.y,
         flags | (activate ? 0 : SWP_NOZORDER));
  if (Window* ww = Get(hwnd)) SyncNative(ww, activate);
}

static void Restore(Window* w, bool activate) {
  HWND hwnd = w->handle;
  // A window minimized while maximized goes back to maximized first; its normal rect stays stored
  // for the next restore.
  if ((w->style & WS_MINIMIZE) && w->restoreToMaximized) {
    w->nativeShown = false;
    Maximize(w, activate);
    return;
  }
  bool wasIconic = (w->style & WS_MINIMIZE) != 0;
  {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    // With both bits cleared before SetPos, the place the window gets is recorded as its normal
    // rect again.
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  }
  w->desktopIcon = false;
  if (wasIconic) w->nativeShown = false;
  RECT r = w->normalRect;
  UINT flags = SWP_FRAMECHANGED | (activate ? 0 : SWP_NOACTIVATE | SWP_NOZORDER);
  if (!(w->style & WS_VISIBLE)) flags |= SWP_SHOWWINDOW;
  SetPos(hwnd, HWND_TOP, r.left, r.top, r.right - r.left, r.bottom - r.top, flags);
  if (Window* ww = Get(hwnd)) SyncNative(ww, activate);
}

}  // namespace user

using namespace user;

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  Window* w = Get(hwnd);
  if (!w || !rect) return FALSE;
  *rect = w == Desktop() ? w->rect : ScreenRect(w);
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  Window* w = Get(hwnd);
  // The size alone is returned: clientRect is stored relative to the window's corner, but callers
  // expect a rect starting at (0,0).
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, w->clientRect.right - w->clientRect.left, w->clientRect.bottom - w->clientRect.top};
  return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT pt) {
  Window* w = Get(hwnd);
  if (!w || !pt) return FALSE;
  POINT o = ClientOrigin(w);
  pt->x += o.x;
  pt->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT pt) {
  Window* w = Get(hwnd);
  if (!w || !pt) return FALSE;
  POINT o = ClientOrigin(w);
  pt->x -= o.x;
  pt->y -= o.y;
  return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT count) {
  // A null handle stands for the desktop, so its coordinates are used on that side.
  Window* f = from ? Get(from) : Desktop();
  Window* t = to ? Get(to) : Desktop();
  if (!f || !t) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  POINT a = ClientOrigin(f), b = ClientOrigin(t);
  // One offset serves for each point: from a client area at (110,130) to one at (200,100) it is
  // (-90,30), and (5,5) becomes (-85,35).
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; pts && i < count; ++i) {
    pts[i].x += dx;
    pts[i].y += dy;
  }
  // The result is 0 also when both origins coincide. A caller can tell that from a failure only by
  // the last error, which is therefore cleared.
  SetLastError(0);
  return MAKELONG(static_cast<SHORT>(dx), static_cast<SHORT>(dy));
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  return SetPos(hwnd, nullptr, x, y, width, height,
                SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return SetPos(hwnd, insertAfter, x, y, cx, cy, flags);
}

// What an HDWP points to. It is created by BeginDeferWindowPos, filled by DeferWindowPos and
// deleted by EndDeferWindowPos, after which the handle must not be used.
struct DeferredPos {
  std::vector<WINDOWPOS> list;
};

HDWP BeginDeferWindowPos(int count) {
  if (count < 0) return nullptr;
  auto* d = new DeferredPos;
  d->list.reserve(count);
  return reinterpret_cast<HDWP>(d);
}

HDWP DeferWindowPos(HDWP info, HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  // Only collects the request; nothing moves and no message is sent until EndDeferWindowPos.
  if (!info || !IsWindow(hwnd)) return nullptr;
  reinterpret_cast<DeferredPos*>(info)->list.push_back(WINDOWPOS{hwnd, insertAfter, x, y, cx, cy, flags});
  return info;
}

BOOL EndDeferWindowPos(HDWP info) {
  if (!info) return FALSE;
  auto* d = reinterpret_cast<DeferredPos*>(info);
  // The requests are carried out one after another in the order they were added, each with its own
  // messages. For a window destroyed in the meantime SetPos just fails, and the rest go on.
  for (const WINDOWPOS& p : d->list) SetPos(p.hwnd, p.hwndInsertAfter, p.x, p.y, p.cx, p.cy, p.flags);
  delete d;
  return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) {
  // The zeros are ignored because of the two flags. SetPos activates only together with
  // SWP_SHOWWINDOW, so this changes the z-order but not the active window.
  return SetPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// Carries out a show command and returns whether the window was visible before it, not whether it
// worked. An unknown command changes nothing.
static BOOL Show(HWND hwnd, int cmd) {
  WindowRef ref = GetRef(hwnd);
  if (!ref) return FALSE;
  Window* w = ref.get();
  BOOL wasVisible = (w->style & WS_VISIBLE) != 0;
  bool child = w->parent != Desktop();
  switch (cmd) {
    case SW_HIDE:
      if (!wasVisible) return FALSE;
      // Sent while the window is still visible; its handler may destroy the window, hence the
      // check that follows.
      Send(hwnd, WM_SHOWWINDOW, FALSE, 0);
      if (!IsWindow(hwnd)) return wasVisible;
      SetPos(hwnd, nullptr, 0, 0, 0, 0,
             SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (IsActiveWindow(w) ? 0 : SWP_NOACTIVATE));
      return wasVisible;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWMINIMIZED:
    case SW_FORCEMINIMIZE: {
      if (!wasVisible) Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
      if (!IsWindow(hwnd)) return wasVisible;
      bool activate = cmd == SW_SHOWMINIMIZED;
      // A window already minimized and visible is left where it is; a hidden one is placed again
      // and shown.
      if (!(w->style & WS_MINIMIZE) || !wasVisible) Minimize(w, activate, true);
      if (cmd == SW_MINIMIZE && IsWindow(hwnd) && IsActiveWindow(w)) ActivateTopLevel(nullptr, WA_INACTIVE);
      return wasVisible;
    }
    case SW_SHOWMAXIMIZED:
      if (!wasVisible) Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
      if (!IsWindow(hwnd)) return wasVisible;
      Maximize(w, true);
      return wasVisible;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
    case SW_SHOWNOACTIVATE:
      if (!wasVisible) Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
      if (!IsWindow(hwnd)) return wasVisible;
      if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        // SW_SHOWNORMAL asks for the normal size, so the note that would lead Restore to Maximize
        // is dropped. SW_RESTORE keeps it, and a window minimized while maximized comes back
        // maximized.
        if (cmd == SW_SHOWNORMAL && (w->style & WS_MINIMIZE)) w->restoreToMaximized = false;
        Restore(w, cmd != SW_SHOWNOACTIVATE && !child);
        return wasVisible;
      }
      [[fallthrough]];
    case SW_SHOW:
    case SW_SHOWNA: {
      // The commands that fall through from above have already sent WM_SHOWWINDOW; they are left
      // out so that it isn't sent twice.
      if (!wasVisible && cmd != SW_SHOWNORMAL && cmd != SW_RESTORE && cmd != SW_SHOWDEFAULT &&
          cmd != SW_SHOWNOACTIVATE)
        Send(hwnd, WM_SHOWWINDOW, TRUE, 0);
      if (!IsWindow(hwnd)) return wasVisible;
      bool activate = !child && cmd != SW_SHOWNA && cmd != SW_SHOWNOACTIVATE;
      if (w->style & WS_MINIMIZE) {
        // Shown again while minimized: it stays minimized.
        UINT flags = SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        SetPos(hwnd, nullptr, 0, 0, 0, 0, flags);
        return wasVisible;
      }
      UINT flags = SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | (activate ? 0 : SWP_NOACTIVATE | SWP_NOZORDER);
      // A visible window needs no change of visibility, and SetPos would drop SWP_SHOWWINDOW and
      // not activate it, so that is done directly.
      if (wasVisible && activate) {
        ActivateTopLevel(hwnd, WA_ACTIVE);
        return wasVisible;
      }
      SetPos(hwnd, HWND_TOP, 0, 0, 0, 0, flags);
      return wasVisible;
    }
  }
  return wasVisible;
}

BOOL ShowWindow(HWND hwnd, int cmd) {
  BOOL was = Show(hwnd, cmd);
  // A child shown by a command that activates is told so, as a document window of an
  // MDI frame needs to become the active one.
  Window* w = Get(hwnd);
  bool activates = cmd == SW_SHOWNORMAL || cmd == SW_SHOW || cmd == SW_RESTORE || cmd == SW_SHOWMAXIMIZED ||
                   cmd == SW_SHOWDEFAULT || cmd == SW_SHOWMINIMIZED;
  if (w && w->parent != Desktop() && (w->style & WS_CHILD) && activates && (w->style & WS_VISIBLE))
    Send(hwnd, WM_CHILDACTIVATE, 0, 0);
  return was;
}

BOOL ShowOwnedPopups(HWND owner, BOOL show) {
  Window* o = Get(owner);
  if (!o) return FALSE;
  // Shown popups come up with SW_SHOWNA, so that none of them takes the activation.
  for (const WindowRef& w : AllWindows())
    if (w->owner == o && (w->style & WS_POPUP)) ShowWindow(w->handle, show ? SW_SHOWNA : SW_HIDE);
  return TRUE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
  Window* w = Get(hwnd);
  if (!w || !wp) return FALSE;
  wp->length = sizeof(WINDOWPLACEMENT);
  wp->flags = 0;
  if (w->style & WS_MINIMIZE) {
    wp->showCmd = SW_SHOWMINIMIZED;
    if (w->restoreToMaximized) wp->flags |= WPF_RESTORETOMAXIMIZED;
  } else if (w->style & WS_MAXIMIZE) {
    wp->showCmd = SW_SHOWMAXIMIZED;
  } else {
    wp->showCmd = SW_SHOWNORMAL;
  }
  wp->ptMinPosition = w->minPos;
  wp->ptMaxPosition = w->maxPos;
  // While minimized or maximized, the window's own rect is that of the icon or the maximized
  // window, so the stored normal rect is reported.
  wp->rcNormalPosition = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normalRect : w->rect;
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
  Window* w = Get(hwnd);
  if (!w || !wp) return FALSE;
  // Stored before any show command runs, so that a later restore goes to the new rect.
  w->normalRect = wp->rcNormalPosition;
  if (wp->flags & WPF_SETMINPOSITION) w->minPos = wp->ptMinPosition;
  // Taken over without a flag, unlike the minimized position; (-1,-1) brings back the computed
  // default of GetMinMax.
  w->maxPos = wp->ptMaxPosition;
  bool toMax = (wp->flags & WPF_RESTORETOMAXIMIZED) != 0;
  switch (wp->showCmd) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      ShowWindow(hwnd, wp->showCmd);
      // Must follow ShowWindow, because Minimize sets this field from the current style and would
      // overwrite it.
      if (Window* ww = Get(hwnd)) ww->restoreToMaximized = toMax;
      return TRUE;
    case SW_SHOWMAXIMIZED:
      ShowWindow(hwnd, SW_SHOWMAXIMIZED);
      return TRUE;
    case SW_HIDE:
      // A minimized or maximized window keeps its present place while it is hidden; the new normal
      // rect takes effect when it is restored.
      if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) {
        RECT r = wp->rcNormalPosition;
        SetPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
      }
      ShowWindow(hwnd, SW_HIDE);
      if (Window* ww = Get(hwnd)) ww->restoreToMaximized = toMax;
      return TRUE;
    default:
      if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        // Otherwise Restore would maximize a window that was minimized while maximized, instead of
        // giving it its normal rect.
        w->restoreToMaximized = false;
        ShowWindow(hwnd, SW_RESTORE);
      }
      if (Window* ww = Get(hwnd)) {
        RECT r = wp->rcNormalPosition;
        // Needed for a window that was neither minimized nor maximized, as no restore has put it
        // in its new place.
        SetPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
        if (wp->showCmd != SW_SHOWNA && wp->showCmd != SW_SHOWNOACTIVATE)
          ShowWindow(hwnd, wp->showCmd == SW_SHOWNORMAL ? SW_SHOW : wp->showCmd);
        else
          ShowWindow(hwnd, SW_SHOWNA);
        (void)ww;
      }
      return TRUE;
  }
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
  if (!rect) return FALSE;
  Window probe;
  // Scroll bars are left out, as the documented call leaves them: a caller that wants
  // them adds their metrics itself.
  probe.style = style & ~(WS_VSCROLL | WS_HSCROLL);
  probe.exStyle = exStyle;
  // A sample rect is used only to measure how much the frame takes on each side. If 1000x1000
  // leaves {4,24,996,996}, a client rect of {0,0,200,100} grows to {-4,-24,204,104}.
  RECT outer{0, 0, 1000, 1000};
  RECT inner = outer;
  CalcNonClient(&probe, &inner);
  rect->left -= inner.left - outer.left;
  rect->top -= inner.top - outer.top;
  rect->right += outer.right - inner.right;
  rect->bottom += outer.bottom - inner.bottom;
  // Room for one menu row is added; a menu that wraps into more rows is not accounted for.
  if (menu) rect->top -= GetSystemMetrics(SM_CYMENU);
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
  return AdjustWindowRectEx(rect, style, menu, 0);
}
