// Creating and destroying windows, the window tree, window data and text.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "base/mbstring.h"
#include "base/winbase.h"
#include "user/UserInternal.h"

namespace user {

// Recurses up the parent chain to the desktop, whose missing parent ends it at (0, 0). Each level
// adds the window's place in its parent's client area and its own client offset. A top-level
// window at (100, 50) with client offset (4, 24) and a frameless child at (10, 10) puts the
// child's client origin at (114, 84).
POINT ClientOrigin(Window* w) {
  if (!w || !w->parent) return POINT{0, 0};
  POINT p = ClientOrigin(w->parent);
  return POINT{p.x + w->rect.left + w->clientRect.left, p.y + w->rect.top + w->clientRect.top};
}

// Unlike ClientOrigin it leaves out the window's own client offset, since the frame begins at rect
// itself; the parent's offset still counts.
POINT WindowOrigin(Window* w) {
  if (!w || !w->parent) return POINT{0, 0};
  POINT p = ClientOrigin(w->parent);
  return POINT{p.x + w->rect.left, p.y + w->rect.top};
}

RECT ScreenRect(Window* w) {
  POINT o = WindowOrigin(w);
  return RECT{o.x, o.y, o.x + w->rect.right - w->rect.left, o.y + w->rect.bottom - w->rect.top};
}

RECT ScreenClientRect(Window* w) {
  POINT o = ClientOrigin(w);
  return RECT{o.x, o.y, o.x + w->clientRect.right - w->clientRect.left,
              o.y + w->clientRect.bottom - w->clientRect.top};
}

// A window without a parent, such as the desktop, is its own answer, and null gives null.
Window* TopLevel(Window* w) {
  while (w && w->parent && w->parent != Desktop()) w = w->parent;
  return w;
}

// The walk has to end at the desktop. A chain that breaks off at a null parent, as for a child
// detached by FreeWindow, counts as hidden even if each style bit is set.
bool IsVisibleChain(Window* w) {
  for (; w && w != Desktop(); w = w->parent)
    if (!(w->style & WS_VISIBLE)) return false;
  return w != nullptr;
}

// The window procedure shrinks the rectangle in place, in the parent's client coordinates, and the
// result is then made relative to the window's corner. A window at 100,50,300,250 answered with
// 104,74,296,246 gets the client rectangle 4,24,196,196. The message is sent before the lock is
// taken, because the lock must not be held during a send.
void RecalcClient(Window* w) {
  RECT r = w->rect;
  NCCALCSIZE_PARAMS p{};
  p.rgrc[0] = r;
  Send(w->handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&p.rgrc[0]));
  std::lock_guard<std::recursive_mutex> lock(Lock());
  // The max calls turn an inside-out answer, from a window smaller than its frame, into an empty
  // client area, never one of negative size.
  if (Window* still = Get(w->handle))
    still->clientRect = RECT{p.rgrc[0].left - r.left, p.rgrc[0].top - r.top,
                             std::max(p.rgrc[0].left, p.rgrc[0].right) - r.left,
                             std::max(p.rgrc[0].top, p.rgrc[0].bottom) - r.top};
}

// Climbs from the window for as long as each one reached is a child that allows notification. The
// first ancestor that is not a child still gets the message, then the climb stops.
static void NotifyParents(Window* w, UINT event) {
  if (!(w->style & WS_CHILD) || (w->exStyle & WS_EX_NOPARENTNOTIFY)) return;
  HWND child = w->handle;
  UINT_PTR id = w->id;
  for (Window* p = w->parent; p && p != Desktop(); p = p->parent) {
    HWND ph = p->handle;
    Send(ph, WM_PARENTNOTIFY, MAKEWPARAM(event, id), reinterpret_cast<LPARAM>(child));
    // The handler may have destroyed this ancestor, so its handle is looked up again before its
    // style and parent are read.
    Window* pp = Get(ph);
    if (!pp || !(pp->style & WS_CHILD) || (pp->exStyle & WS_EX_NOPARENTNOTIFY)) break;
    p = pp;
  }
}

static int g_cascade = 0;

// A default x replaces y too, and a default width replaces the height, whatever the caller gave
// for them. Popups and children get zeros in place of a computed default.
static void DefaultRect(DWORD style, int& x, int& y, int& cx, int& cy) {
  SIZE screen = backend::Current().ScreenSize();
  bool overlapped = !(style & (WS_POPUP | WS_CHILD));
  if (x == CW_USEDEFAULT) {
    if (overlapped) {
      // Each defaulted window lands one caption and frame further down and right, and the ninth
      // starts again at the corner. With a step of 30 the places are 0, 30 and so on to 210, then
      // 0.
      int step = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
      x = y = step * (g_cascade++ % 8);
    } else {
      x = y = 0;
    }
  }
  if (cx == CW_USEDEFAULT) {
    if (overlapped) {
      // The position is subtracted so that the far edges stay at three quarters of the screen. On
      // a 1000 by 800 screen at (30, 30) this gives 720 by 570; the minimums below hold on small
      // screens.
      cx = screen.cx * 3 / 4 - x;
      cy = screen.cy * 3 / 4 - y;
      if (cx < 200) cx = 200;
      if (cy < 150) cy = 150;
    } else {
      cx = cy = 0;
    }
  }
}

void DestroyTree(Window* w);

}  // namespace user

using namespace user;

// Links the record into the tree, then sends the creation messages in a fixed order: hook,
// WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, parent notification,
// and showing last. Any handler may destroy the window, so the code goes back to the handle after
// sends before it uses the window again.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
  RegisterSystemClasses();
  WindowClass* cls = FindClass(className, instance);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  Window* parentW = nullptr;
  Window* ownerW = nullptr;
  if (style & WS_CHILD) {
    parentW = Get(parent);
    if (!parentW) {
      SetLastError(ERROR_TLW_WITH_WSCHILD);
      return nullptr;
    }
  } else {
    parentW = Desktop();
    // For a window that is not a child, the parent argument names its owner, raised to a top-level
    // window. HWND_MESSAGE gives no owner, and the window is placed under the desktop like the
    // rest.
    if (parent && parent != HWND_MESSAGE) {
      ownerW = Get(parent);
      if (!ownerW) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
      }
      ownerW = TopLevel(ownerW);
    }
  }
  // Neither child nor popup means an overlapped window, which has a caption whether the caller
  // asked for one or not.
  if (!(style & (WS_CHILD | WS_POPUP))) {
    style |= WS_CLIPSIBLINGS | WS_CAPTION;
    exStyle |= WS_EX_WINDOWEDGE;
  }
  // WS_CAPTION is made of two bits, so the whole mask is compared; a plain border has just one of
  // them and does not count.
  if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME) ||
      (exStyle & WS_EX_DLGMODALFRAME))
    exStyle |= WS_EX_WINDOWEDGE;

  DefaultRect(style, x, y, width, height);
  if (width < 0) width = 0;
  if (height < 0) height = 0;

  ThreadQueue& q = CurrentQueue();
  if (!q.pumpsBackend) IsUiThread();

  // A topmost window's owned windows lie above it, so they are topmost too.
  if (parentW == Desktop() && ownerW && (ownerW->exStyle & WS_EX_TOPMOST)) exStyle |= WS_EX_TOPMOST;

  // This reference lasts to the end of the function, so w.get() stays valid even if the hook
  // destroys the window.
  auto w = std::make_shared<Window>();
  if (!AllocateHandle(w)) return nullptr;
  HWND hwnd = w->handle;
  w->cls = cls;
  w->proc = cls->proc;
  // The visible bit is held back until ShowWindow sets it at the end, so the window does not count
  // as shown while its creation messages run. The CREATESTRUCT still carries the style as asked
  // for.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->text = windowName && !IS_INTRESOURCE(windowName) ? windowName : "";
  w->instance = instance;
  // The menu argument of a child is its id and is stored as given; only other windows fall back to
  // the class menu.
  if (!(style & WS_CHILD)) menu = InitialMenu(menu, cls, instance);
  w->id = reinterpret_cast<UINT_PTR>(menu);
  w->extra.assign(cls->wndExtra, 0);
  w->threadId = q.threadId;
  w->parent = parentW;
  w->owner = ownerW;
  w->rect = RECT{x, y, x + width, y + height};
  w->normalRect = w->rect;
  {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    // The list runs from the topmost down: a new top-level window goes above its siblings, a new
    // child below them.
    if (parentW == Desktop())
      parentW->children.insert(parentW->children.begin(), w.get());
    else
      parentW->children.push_back(w.get());
  }

  CREATESTRUCTA cs{};
  cs.lpCreateParams = param;
  cs.hInstance = instance;
  cs.hMenu = menu;
  cs.hwndParent = parent;
  cs.cy = height;
  cs.cx = width;
  cs.y = y;
  cs.x = x;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = windowName;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;

  CBT_CREATEWNDA cbt{&cs, HWND_TOP};
  // A nonzero answer refuses the window, which is then unlinked and its handle released.
  if (CallCbtHook(HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt))) {
    DestroyTree(w.get());
    return nullptr;
  }
  if (!Get(hwnd)) return nullptr;

  if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
    MINMAXINFO mmi{};
    SIZE screen = backend::Current().ScreenSize();
    mmi.ptMaxSize = POINT{screen.cx, screen.cy};
    mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    Send(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    std::lock_guard<std::recursive_mutex> lock(Lock());
    // The capped size also goes into normalRect and the CREATESTRUCT, so that WM_NCCREATE and
    // WM_CREATE report the real size. A width of 5000 against a limit of 2000 becomes 2000 in all
    // three.
    if (Window* ww = Get(hwnd)) {
      int cw = std::min<int>(width, mmi.ptMaxTrackSize.x);
      int ch = std::min<int>(height, mmi.ptMaxTrackSize.y);
      ww->rect.right = ww->rect.left + cw;
      ww->rect.bottom = ww->rect.top + ch;
      ww->normalRect = ww->rect;
      cs.cx = cw;
      cs.cy = ch;
    }
  }

  // A refusal here frees the window without WM_DESTROY, as WM_CREATE has not been sent. A refusal
  // of WM_CREATE goes through DestroyWindow and its full sequence instead.
  if (!Send(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (Window* ww = Get(hwnd)) DestroyTree(ww);
    return nullptr;
  }
  Window* ww = Get(hwnd);
  if (!ww) return nullptr;
  RecalcClient(ww);
  ww = Get(hwnd);
  if (!ww) return nullptr;

  // Only windows directly under the desktop get a surface and a native window; children draw into
  // their top-level window's surface. Both are made before WM_CREATE, so its handler already finds
  // them.
  if (ww->parent == Desktop()) {
    backend::NativeWindowParams p;
    p.hwnd = hwnd;
    p.rect = ww->rect;
    p.popup = (style & WS_POPUP) && !(style & WS_CAPTION);
    p.owner = ww->owner ? ww->owner->handle : nullptr;
    p.toolWindow = (exStyle & WS_EX_TOOLWINDOW) != 0;
    p.topmost = (exStyle & WS_EX_TOPMOST) != 0;
    p.title = mbcs::Utf8FromAnsi(ww->text);
    {
      std::lock_guard<std::recursive_mutex> lock(Lock());
      ww->surface = std::make_unique<gfx::Surface>(ww->rect.right - ww->rect.left,
                                                    ww->rect.bottom - ww->rect.top);
    }
    ww->native = true;
    backend::Current().CreateNativeWindow(p);
  }

  if (Send(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  ww = Get(hwnd);
  if (!ww) return nullptr;
  // Size and position are copied before the sends, because the window may be gone once WM_SIZE has
  // been handled.
  RECT c = ww->clientRect;
  POINT org{ww->rect.left + c.left, ww->rect.top + c.top};
  Send(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
  Send(hwnd, WM_MOVE, 0, MAKELPARAM(org.x, org.y));
  ww = Get(hwnd);
  if (!ww) return nullptr;
  NotifyParents(ww, WM_CREATE);
  if (!IsWindow(hwnd)) return nullptr;

  if (style & WS_MINIMIZE) ShowWindow(hwnd, (style & WS_VISIBLE) ? SW_SHOWMINIMIZED : SW_MINIMIZE);
  else if (style & WS_MAXIMIZE) ShowWindow(hwnd, SW_SHOWMAXIMIZED);
  // Does nothing if the minimizing or maximizing above has already shown the window. A child of a
  // hidden parent still passes this test, since IsWindowVisible looks at the ancestors, and so
  // gets its own visible bit.
  if (IsWindow(hwnd) && (style & WS_VISIBLE) && !IsWindowVisible(hwnd)) ShowWindow(hwnd, SW_SHOW);
  return IsWindow(hwnd) ? hwnd : nullptr;
}

namespace user {

// Sends WM_DESTROY from the parent down, while the whole tree still exists. The child handles are
// copied first because a handler may change the list, and a child that is gone by its turn is
// skipped by the failed lookup.
static void SendDestroyMessages(HWND hwnd) {
  Send(hwnd, WM_DESTROY, 0, 0);
  Window* w = Get(hwnd);
  if (!w) return;
  std::vector<HWND> kids;
  for (Window* c : w->children) kids.push_back(c->handle);
  for (HWND k : kids) {
    // Marked first, so that a DestroyWindow on this child from within a handler returns at once
    // and does not start a second destruction.
    if (Window* kw = Get(k)) kw->destroying = true;
    SendDestroyMessages(k);
  }
}

// Works from the leaves up, the reverse of SendDestroyMessages: a window gets WM_NCDESTROY after
// its children have been freed.
static void FreeWindow(Window* w) {
  HWND hwnd = w->handle;
  std::vector<HWND> kids;
  for (Window* c : w->children) kids.push_back(c->handle);
  for (HWND k : kids)
    if (Window* kw = Get(k)) FreeWindow(kw);
  // Keeps the record alive through the handler and the release of the handle. It is null when a
  // child's handler has already brought about the end of this window.
  WindowRef ref = GetRef(hwnd);
  if (!ref) return;
  Send(hwnd, WM_NCDESTROY, 0, 0);
  DestroyWindowMenus(ref.get());
  KillWindowTimers(hwnd);
  WindowGone(ref.get());
  {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    if (ref->parent) {
      auto& sib = ref->parent->children;
      sib.erase(std::remove(sib.begin(), sib.end(), ref.get()), sib.end());
    }
    // Children still listed and windows owned by this one lose their pointers to it, which would
    // otherwise dangle once the record is freed.
    for (Window* c : ref->children) c->parent = nullptr;
    ref->children.clear();
    for (const WindowRef& o : AllWindows())
      if (o->owner == ref.get()) o->owner = nullptr;
    ref->destroyed = true;
  }
  // The native window goes after the lock is dropped, and the handle is released last because the
  // steps before it still use it.
  if (ref->native) backend::Current().DestroyNativeWindow(hwnd);
  ReleaseHandle(hwnd);
}

void DestroyTree(Window* w) { FreeWindow(w); }

}  // namespace user

// Only the thread that made a window may destroy it. The window is hidden and its owned windows
// are destroyed before its own WM_DESTROY; the reference taken here keeps the flags readable after
// handlers have run.
BOOL DestroyWindow(HWND hwnd) {
  WindowRef w = GetRef(hwnd);
  if (!w || w.get() == Desktop()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->threadId != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // A nested call, from a handler of the messages below, ends here and reports success.
  if (w->destroying) return TRUE;
  // Asked before the flag is set, so a window whose destruction the hook refuses can still be
  // destroyed later.
  if (CallCbtHook(HCBT_DESTROYWND, reinterpret_cast<WPARAM>(hwnd), 0)) return FALSE;
  w->destroying = true;
  NotifyParents(w.get(), WM_DESTROY);

  // Owned windows go first.
  std::vector<HWND> owned;
  // Handles are collected first because each destruction changes the window table. An owned window
  // of another thread refuses the call and lives on; FreeWindow then clears its owner.
  for (const WindowRef& o : AllWindows())
    if (o->owner == w.get() && !o->destroying) owned.push_back(o->handle);
  for (HWND o : owned) DestroyWindow(o);

  if (w->style & WS_VISIBLE) {
    UINT flags = SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
    // Activation may move on only if this window had it; hiding an inactive window leaves the
    // active one alone.
    if (!IsActiveWindow(w.get())) flags |= SWP_NOACTIVATE;
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags);
  }
  // A handler may have destroyed the parent and this window with it, so there may be nothing left
  // to send or free.
  if (w->destroyed) return TRUE;
  SendDestroyMessages(hwnd);
  if (!w->destroyed) FreeWindow(w.get());
  return TRUE;
}

BOOL IsWindow(HWND hwnd) { return Get(hwnd) != nullptr; }

// Climbs through child windows only, so ownership does not count, and a window is not its own
// child.
BOOL IsChild(HWND parent, HWND hwnd) {
  Window* p = Get(parent);
  Window* w = Get(hwnd);
  if (!p || !w) return FALSE;
  while (w && (w->style & WS_CHILD)) {
    w = w->parent;
    if (w == p) return TRUE;
  }
  return FALSE;
}

// A popup answers with its owner, not the desktop that is its parent in the tree. An overlapped
// window answers null even when it has an owner.
HWND GetParent(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return nullptr;
  if (w->style & WS_CHILD) return w->parent ? w->parent->handle : nullptr;
  if (w->style & WS_POPUP) return w->owner ? w->owner->handle : nullptr;
  return nullptr;
}

// The window keeps its rectangle, now read against the new parent: a child at (10, 10) stays at
// (10, 10) in the new client area. It goes to the top of its new siblings, and a null parent means
// the desktop.
HWND SetParent(HWND child, HWND newParent) {
  Window* w = Get(child);
  if (!w) return nullptr;
  Window* np = newParent ? Get(newParent) : Desktop();
  if (!np) return nullptr;
  Window* old = w->parent;
  HWND oldHandle = old ? old->handle : nullptr;
  bool visible = (w->style & WS_VISIBLE) != 0;
  if (visible) ShowWindow(child, SW_HIDE);
  {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    if (old) {
      auto& sib = old->children;
      sib.erase(std::remove(sib.begin(), sib.end(), w), sib.end());
    }
    w->parent = np;
    np->children.insert(np->children.begin(), w);
  }
  // Shown again without activation, so that changing the parent does not take the activation from
  // another window.
  if (visible) ShowWindow(child, SW_SHOWNA);
  return oldHandle == Desktop()->handle ? GetDesktopWindow() : oldHandle;
}

// GA_PARENT gives the parent in the tree, so a top-level window answers with the desktop where
// GetParent would give its owner or null.
HWND GetAncestor(HWND hwnd, UINT flags) {
  Window* w = Get(hwnd);
  if (!w || w == Desktop()) return nullptr;
  switch (flags) {
    case GA_PARENT:
      return w->parent ? w->parent->handle : nullptr;
    case GA_ROOT:
      return TopLevel(w)->handle;
    case GA_ROOTOWNER: {
      Window* r = TopLevel(w);
      while (r->owner) r = r->owner;
      return r->handle;
    }
  }
  return nullptr;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  Window* w = Get(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // Handled before the parent test because the desktop has no parent, and GetTopWindow asks for
  // its first child this way.
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->handle;
  if (cmd == GW_OWNER) return w->owner ? w->owner->handle : nullptr;
  if (!w->parent) return nullptr;
  auto& sib = w->parent->children;
  auto it = std::find(sib.begin(), sib.end(), w);
  switch (cmd) {
    case GW_HWNDFIRST: return sib.front()->handle;
    case GW_HWNDLAST: return sib.back()->handle;
    // Siblings are listed topmost first, so the next one lies below and the previous one above;
    // either end of the list gives null.
    case GW_HWNDNEXT: return (it == sib.end() || it + 1 == sib.end()) ? nullptr : (*(it + 1))->handle;
    case GW_HWNDPREV: return (it == sib.begin() || it == sib.end()) ? nullptr : (*(it - 1))->handle;
  }
  return nullptr;
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD); }
HWND GetNextWindow(HWND hwnd, UINT cmd) { return GetWindow(hwnd, cmd); }
HWND GetDesktopWindow() { return Desktop()->handle; }

// Looks at direct children only. Where several share an id, the one highest in z-order wins.
HWND GetDlgItem(HWND dialog, int id) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  Window* w = Get(dialog);
  if (!w) return nullptr;
  for (Window* c : w->children)
    if (static_cast<int>(c->id) == id) return c->handle;
  return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
  Window* w = Get(hwnd);
  // For a window that is not a child the id field holds its menu, so it is not returned as an id.
  if (!w || !(w->style & WS_CHILD)) return 0;
  return static_cast<int>(w->id);
}

// Looks at top-level windows from the top down, and a null argument matches anything. An unknown
// class gives null at once, so it is not mistaken for no class condition. Titles must match
// exactly, case included.
HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  WindowClass* cls = className ? FindClass(className, nullptr) : nullptr;
  if (className && !cls) return nullptr;
  for (Window* c : Desktop()->children) {
    if (cls && c->cls != cls) continue;
    if (windowName && c->text != windowName) continue;
    return c->handle;
  }
  return nullptr;
}

// Returns the topmost direct child that passes the filters. Right and bottom edges are exclusive,
// so of two children spanning 0 to 10 and 10 to 20 the point 10 belongs to the second.
static Window* ChildAt(Window* parent, POINT screen, UINT skip) {
  for (Window* c : parent->children) {
    if ((skip & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE)) continue;
    if ((skip & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
    if ((skip & CWP_SKIPTRANSPARENT) && (c->exStyle & WS_EX_TRANSPARENT)) continue;
    RECT r = ScreenRect(c);
    if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) return c;
  }
  return nullptr;
}

// The deepest enabled visible window under a screen point from w down.
static Window* DeepestAt(Window* w, POINT screen) {
  for (;;) {
    RECT cr = ScreenClientRect(w);
    // A point on the frame belongs to the window itself, so children are searched only when it
    // lies in the client area.
    if (!(screen.x >= cr.left && screen.x < cr.right && screen.y >= cr.top && screen.y < cr.bottom)) break;
    Window* c = ChildAt(w, screen, CWP_SKIPINVISIBLE);
    if (!c) break;
    // A disabled child is not entered, which leaves its parent to take the input.
    if (c->style & WS_DISABLED) break;
    w = c;
  }
  return w;
}

namespace user {

// The deepest visible window under a screen point, as input sees it.
Window* WindowAt(POINT screen) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  Window* top = nullptr;
  // Popups and topmost windows lie above the others.
  for (int pass = 0; pass < 3 && !top; ++pass)
    for (Window* c : Desktop()->children) {
      bool popup = (c->style & WS_POPUP) != 0 && !(c->style & WS_CAPTION);
      bool topmost = (c->exStyle & WS_EX_TOPMOST) != 0;
      // Each window is tested in just one pass: popups without a caption first, then other topmost
      // windows, then the rest. A captioned topmost window is skipped in passes 0 and 2 and tested
      // in pass 1.
      if ((pass == 0 && !popup) || (pass == 1 && (popup || !topmost)) || (pass == 2 && (popup || topmost))) continue;
      // A minimized window can be hit only while it is shown as a caption bar on the desktop.
      if (!(c->style & WS_VISIBLE) || ((c->style & WS_MINIMIZE) && !c->desktopIcon)) continue;
      RECT r = ScreenRect(c);
      if (screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom) {
        top = c;
        break;
      }
    }
  if (!top) return nullptr;
  return DeepestAt(top, screen);
}

Window* WindowBeneath(Window* w, POINT screen) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  if (!(w->style & WS_CHILD) || !w->parent) return nullptr;
  const std::vector<Window*>& siblings = w->parent->children;
  auto it = std::find(siblings.begin(), siblings.end(), w);
  if (it == siblings.end()) return w->parent;
  // The search starts just after w, so it only goes downward. If the window found is transparent
  // as well, the next search starts below that one and cannot come back to w.
  for (++it; it != siblings.end(); ++it) {
    Window* c = *it;
    if (!(c->style & WS_VISIBLE) || c->threadId != w->threadId) continue;
    RECT r = ScreenRect(c);
    if (!(screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom)) continue;
    // A disabled window takes no input: it goes to the parent.
    if (c->style & WS_DISABLED) break;
    return DeepestAt(c, screen);
  }
  return w->parent;
}

}  // namespace user

HWND WindowFromPoint(POINT pt) {
  Window* w = WindowAt(pt);
  return w ? w->handle : nullptr;
}

// The point comes in client coordinates, but the bounds test uses the whole window with its frame.
// Outside gives null, inside with no child there gives the parent itself, and grandchildren are
// not searched.
HWND ChildWindowFromPointEx(HWND parent, POINT pt, UINT flags) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  Window* p = Get(parent);
  if (!p) return nullptr;
  POINT o = ClientOrigin(p);
  POINT screen{pt.x + o.x, pt.y + o.y};
  RECT r = ScreenRect(p);
  if (!(screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom))
    return nullptr;
  Window* c = ChildAt(p, screen, flags);
  return c ? c->handle : parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT pt) { return ChildWindowFromPointEx(parent, pt, CWP_ALL); }

// The handles are copied under the lock and the callback runs without it, so the callback may
// create or destroy windows. One destroyed meanwhile is skipped, and a zero answer stops the walk
// with FALSE.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  std::vector<HWND> list;
  {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    for (Window* c : Desktop()->children) list.push_back(c->handle);
  }
  for (HWND h : list)
    if (IsWindow(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

// Lists each window before its own descendants. The caller holds the lock, since the tree is
// walked by raw pointers.
static void CollectChildren(Window* w, std::vector<HWND>& out) {
  for (Window* c : w->children) {
    out.push_back(c->handle);
    CollectChildren(c, out);
  }
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  std::vector<HWND> list;
  {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    Window* p = parent ? Get(parent) : Desktop();
    if (!p) return FALSE;
    CollectChildren(p, list);
  }
  for (HWND h : list)
    if (IsWindow(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

BOOL EnumThreadWindows(DWORD threadId, WNDENUMPROC proc, LPARAM lParam) {
  std::vector<HWND> list;
  {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    for (Window* c : Desktop()->children)
      if (c->threadId == threadId) list.push_back(c->handle);
  }
  for (HWND h : list)
    if (IsWindow(h) && !proc(h, lParam)) return FALSE;
  return TRUE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  if (processId) *processId = GetCurrentProcessId();
  return w->threadId;
}

static LONG_PTR ReadExtra(Window* w, int index, size_t size) {
  // The whole value must fit: with 8 extra bytes, index 4 works for a 4-byte read but fails for an
  // 8-byte one. A negative index that GetLong does not know also ends here.
  if (index < 0 || static_cast<size_t>(index) + size > w->extra.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (size == sizeof(LONG)) {
    LONG v;
    // Copied bytewise because the index need not be aligned for the type.
    std::memcpy(&v, w->extra.data() + index, sizeof v);
    return v;
  }
  LONG_PTR v;
  std::memcpy(&v, w->extra.data() + index, sizeof v);
  return v;
}

static LONG_PTR GetLong(HWND hwnd, int index, size_t size) {
  Window* w = Get(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // The named values have negative indexes and ignore size, which matters only for the extra
  // bytes.
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(GetParent(hwnd));
    // The cast to LONG sign-extends the value, so a style with WS_POPUP, the top bit, comes back
    // negative.
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWL_USERDATA: return w->userData;
    case GWL_ID: return static_cast<LONG_PTR>(w->id);
  }
  return ReadExtra(w, index, size);
}

// Returns the value from before the change. As that may itself be 0, a return of 0 does not by
// itself mean failure.
static LONG_PTR SetLong(HWND hwnd, int index, LONG_PTR value, size_t size) {
  Window* w = Get(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR old = GetLong(hwnd, index, size);
  switch (index) {
    case GWL_WNDPROC:
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWL_HINSTANCE:
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWL_HWNDPARENT: {
      Window* o = Get(reinterpret_cast<HWND>(value));
      // Sets the owner of a window that is not a child, raised to a top-level window; a child is
      // left as it was, and SetParent is what moves it in the tree.
      if (!(w->style & WS_CHILD)) w->owner = o ? TopLevel(o) : nullptr;
      return old;
    }
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      STYLESTRUCT ss{static_cast<DWORD>(old), static_cast<DWORD>(value)};
      // The handler gets the structure itself and may alter styleNew, which is why the value
      // stored below is read from there.
      Send(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
      {
        std::lock_guard<std::recursive_mutex> lock(Lock());
        w = Get(hwnd);
        if (!w) return 0;
        // The visible bit comes from the window's present state and not from the caller, so
        // setting WS_CHILD | WS_VISIBLE on a hidden window leaves it hidden. Showing and hiding go
        // through ShowWindow.
        if (index == GWL_STYLE)
          w->style = (ss.styleNew & ~WS_VISIBLE) | (w->style & WS_VISIBLE);
        else
          w->exStyle = ss.styleNew;
      }
      Send(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&ss));
      return old;
    }
    case GWL_USERDATA:
      w->userData = value;
      return old;
    case GWL_ID:
      w->id = static_cast<UINT_PTR>(value);
      return old;
  }
  if (index < 0 || static_cast<size_t>(index) + size > w->extra.size()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (size == sizeof(LONG)) {
    LONG v = static_cast<LONG>(value);
    std::memcpy(w->extra.data() + index, &v, sizeof v);
  } else {
    std::memcpy(w->extra.data() + index, &value, sizeof value);
  }
  return old;
}

LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) { return GetLong(hwnd, index, sizeof(LONG_PTR)); }
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
  return SetLong(hwnd, index, value, sizeof(LONG_PTR));
}
// System values are pointer-sized here as well; only extra bytes are read as 32 bits.
LONG_PTR GetWindowLongA(HWND hwnd, int index) { return GetLong(hwnd, index, sizeof(LONG)); }
LONG_PTR SetWindowLongA(HWND hwnd, int index, LONG_PTR value) {
  return SetLong(hwnd, index, value, sizeof(LONG));
}

WORD GetWindowWord(HWND hwnd, int index) {
  Window* w = Get(hwnd);
  if (!w || index < 0 || static_cast<size_t>(index) + 2 > w->extra.size()) return 0;
  WORD v;
  std::memcpy(&v, w->extra.data() + index, 2);
  return v;
}

// Folds only ASCII letters, so "Color" and "COLOR" are one property while other bytes must match
// exactly. The unsigned comparison puts bytes above 127 after ASCII.
bool user::PropNameLess::operator()(std::string_view a, std::string_view b) const {
  auto fold = [](char c) { return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); };
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [&](char x, char y) { return fold(x) < fold(y); });
}

namespace {

// The name a property is kept by: an atom's is "#" and its number.
struct PropName {
  // Atom 5 becomes "#5", the same key as the string "#5". The view points into this object or the
  // caller's string, so it must not outlive either.
  explicit PropName(LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
      int n = std::snprintf(atom, sizeof atom, "#%u", static_cast<unsigned>(reinterpret_cast<uintptr_t>(name)));
      view = std::string_view(atom, static_cast<size_t>(n));
    } else {
      view = name;
    }
  }
  // Integer names go up to 65535, so the longest is "#65535", seven bytes with its terminator.
  char atom[16];
  std::string_view view;
};

}  // namespace

BOOL SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
  Window* w = Get(hwnd);
  if (!w || !name) return FALSE;
  PropName key(name);
  auto it = w->props.find(key.view);
  if (it == w->props.end())
    w->props.emplace(std::string(key.view), data);
  else
    it->second = data;
  return TRUE;
}

HANDLE GetPropA(HWND hwnd, LPCSTR name) {
  Window* w = Get(hwnd);
  if (!w || !name) return nullptr;
  // The temporary lives to the end of this statement, long enough for the lookup; the iterator
  // refers to the map and not to the view.
  auto it = w->props.find(PropName(name).view);
  return it == w->props.end() ? nullptr : it->second;
}

HANDLE RemovePropA(HWND hwnd, LPCSTR name) {
  Window* w = Get(hwnd);
  if (!w || !name) return nullptr;
  auto it = w->props.find(PropName(name).view);
  if (it == w->props.end()) return nullptr;
  HANDLE h = it->second;
  // Only the entry is dropped; the handle goes back to the caller and is not closed here.
  w->props.erase(it);
  return h;
}

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
  if (!IsWindow(hwnd)) return FALSE;
  return static_cast<BOOL>(Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")));
}

int GetWindowTextA(HWND hwnd, LPSTR text, int max) {
  Window* w = Get(hwnd);
  if (!w || !text || max <= 0) return 0;
  // Another thread's window is read from its stored text, so the caller does not wait for that
  // thread to answer a message. The limit includes the terminator: "Hello" with max 4 gives "Hel"
  // and returns 3.
  if (w->threadId != GetCurrentThreadId()) {
    lstrcpynA(text, w->text.c_str(), max);
    return static_cast<int>(std::strlen(text));
  }
  return static_cast<int>(Send(hwnd, WM_GETTEXT, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthA(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  if (w->threadId != GetCurrentThreadId()) return static_cast<int>(w->text.size());
  return static_cast<int>(Send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SetWindowTextA(item, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int max) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) {
    // With no such item the buffer is emptied, so the caller does not read stale text.
    if (text && max > 0) *text = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextA(item, text, max));
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessageA(item, msg, wParam, lParam) : 0;
}

// Returns whether the window was disabled before the call. WM_ENABLE is sent only on a real
// change, and after the lock is dropped.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
  if (enable && wasDisabled) {
    {
      std::lock_guard<std::recursive_mutex> lock(Lock());
      w->style &= ~WS_DISABLED;
    }
    Send(hwnd, WM_ENABLE, TRUE, 0);
  } else if (!enable && !wasDisabled) {
    // Sent while the window is still enabled, so that it can end a capture or menu loop first. The
    // handler may destroy it, hence the new lookup.
    Send(hwnd, WM_CANCELMODE, 0, 0);
    if (Window* ww = Get(hwnd)) {
      {
        std::lock_guard<std::recursive_mutex> lock(Lock());
        ww->style |= WS_DISABLED;
      }
      HWND focus = GetFocus();
      // A disabled window takes no keyboard input, so the focus leaves it, and any child of it
      // that has the focus too.
      if (focus == hwnd || IsChild(hwnd, focus)) SetFocus(nullptr);
      Send(hwnd, WM_ENABLE, FALSE, 0);
    }
  }
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && !(w->style & WS_DISABLED);
}

BOOL IsWindowVisible(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && IsVisibleChain(w);
}

BOOL IsIconic(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
  Window* w = Get(hwnd);
  return w && (w->style & WS_MAXIMIZE);
}
