// Invalidation, painting messages and device contexts on window surfaces.
#include <algorithm>
#include <map>

#include "base/winbase.h"
#include "gdi/GdiRegion.h"
#include "gdi/SurfaceDC.h"
#include "user/UserInternal.h"

namespace user {
namespace {

// Tracks which parts of windows need painting, hands out device contexts clipped to what is
// visible, and passes finished drawing to the backend. Windows draw into the surface of their
// top-level window, so positions are shifted from client or window coordinates to surface
// coordinates on the way. Invalidation collects in a window's update region, and BeginPaint turns
// that into the clip of a DC. Releasing the DC adds what it drew to the top-level window's dirty
// region, which FlushPresent later presents. The table of live DCs is used under the display lock,
// which also protects surfaces while another thread draws.
struct DcRecord {
  HWND hwnd;        // null for the desktop
  bool desktop;
  // Taken by a thread other than the window's: it holds the display lock until it
  // releases the DC, so the window cannot move or change size under its drawing.
  DWORD pinnedBy;
};

std::map<HDC, DcRecord>& Dcs() {
  static std::map<HDC, DcRecord> dcs;
  return dcs;
}

// At most one window is locked at a time; null means none.
HWND g_locked = nullptr;

RECT WholeWindow(Window* w) { return RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top}; }

// Offset of a window's top-left corner inside its top-level window's surface.
POINT SurfaceOffset(Window* w) {
  Window* top = TopLevel(w);
  POINT a = WindowOrigin(w), b = WindowOrigin(top);
  return POINT{a.x - b.x, a.y - b.y};
}

// Walks up through the parents, so locking a window also stops drawing in everything inside it.
bool Locked(Window* w) {
  if (!g_locked) return false;
  for (; w; w = w->parent)
    if (w->handle == g_locked) return true;
  return false;
}

}  // namespace

// The part of a window that drawing may touch, in surface coordinates. `client` limits it
// to the client area; `clipChildren` leaves out visible children.
gfx::Region VisibleRegion(Window* w, bool client, bool clipChildren, bool clipSiblings, bool ignoreLock) {
  gfx::Region none;
  if (!IsVisibleChain(w) || (!ignoreLock && Locked(w))) return none;
  Window* top = TopLevel(w);
  if (!top || !top->surface) return none;
  POINT off = SurfaceOffset(w);
  RECT area = client ? gfx::RectOffset(w->clientRect, off.x, off.y)
                     : RECT{off.x, off.y, off.x + w->rect.right - w->rect.left, off.y + w->rect.bottom - w->rect.top};
  gfx::Region region(area);
  // Each ancestor's client area cuts the region further, up to the top-level window. That one is
  // not cut by other top-level windows, as it has its own surface.
  for (Window* cur = w; cur != top; cur = cur->parent) {
    Window* p = cur->parent;
    POINT po = SurfaceOffset(p);
    region.Intersect(gfx::RectOffset(p->clientRect, po.x, po.y));
    // The caller's clipSiblings applies to w alone; an ancestor clips its siblings only by its own
    // style.
    if ((cur->style & WS_CLIPSIBLINGS) || (cur == w && clipSiblings)) {
      for (Window* s : p->children) {
        // The children list runs from front to back, so the siblings ahead of cur lie over it and
        // those after it are left alone.
        if (s == cur) break;
        if (!(s->style & WS_VISIBLE)) continue;
        POINT so = SurfaceOffset(s);
        region.Subtract(RECT{so.x, so.y, so.x + s->rect.right - s->rect.left, so.y + s->rect.bottom - s->rect.top});
      }
    }
  }
  // A surface may not match the window's size at the moment, and drawing must stay inside its
  // pixels.
  region.Intersect(RECT{0, 0, top->surface->Width(), top->surface->Height()});
  if (clipChildren) {
    for (Window* c : w->children) {
      if (!(c->style & WS_VISIBLE)) continue;
      POINT co = SurfaceOffset(c);
      region.Subtract(RECT{co.x, co.y, co.x + c->rect.right - c->rect.left, co.y + c->rect.bottom - c->rect.top});
    }
  }
  return region;
}

// Adds to the update regions of w and of its children; `beneath` also adds what w will
// draw over to the siblings below it that do not clip the others. Windows are painted
// top down, so such a sibling is drawn again after w: a property page beneath its tab
// control never vanishes under the tab control's drawing. Siblings of the children need
// nothing more: every child in the area is added anyway.
static void Invalidate(Window* w, const RECT* windowCoords, bool erase, bool children, bool frame, bool beneath) {
  if (!w || !IsVisibleChain(w)) return;
  RECT r = windowCoords ? *windowCoords : WholeWindow(w);
  r = gfx::RectIntersect(r, WholeWindow(w));
  // Without `frame`, the border area is cut off, so a client repaint does not make BeginPaint send
  // WM_NCPAINT.
  if (!frame) r = gfx::RectIntersect(r, w->clientRect);
  if (!gfx::RectEmpty(r)) {
    w->update.Add(r);
    // Set but never cleared here: an earlier request to erase outlasts a later one that does not
    // ask for it.
    if (erase) w->erase = true;
  }
  Window* p = w->parent;
  if (beneath && !gfx::RectEmpty(r) && p && p != Desktop()) {
    RECT inParent = gfx::RectOffset(r, w->rect.left, w->rect.top);
    // Starting at w leaves out the siblings above it.
    auto it = std::find(p->children.begin(), p->children.end(), w);
    for (; it != p->children.end(); ++it) {
      Window* s = *it;
      if (s == w || !(s->style & WS_VISIBLE) || (s->style & WS_CLIPSIBLINGS)) continue;
      RECT hit = gfx::RectIntersect(inParent, s->rect);
      if (gfx::RectEmpty(hit)) continue;
      // From the parent's client coordinates to the sibling's own. If w lies at 10,10 to 110,60
      // and the sibling at 50,0 to 200,100, they share 50,10 to 110,60, which is 0,10 to 60,60 in
      // the sibling.
      RECT inSibling = gfx::RectOffset(hit, -s->rect.left, -s->rect.top);
      // Passing false for `beneath` keeps this to one round, as the loop already visits all the
      // siblings below.
      Invalidate(s, &inSibling, erase, true, true, false);
    }
  }
  if (!children) return;
  // Taken from the area passed in, not from r, and cut to the client area, since children live
  // only there.
  RECT inClient = gfx::RectIntersect(windowCoords ? *windowCoords : WholeWindow(w), w->clientRect);
  for (Window* c : w->children) {
    if (!(c->style & WS_VISIBLE)) continue;
    // Child rectangles are in this window's client coordinates.
    RECT cr = gfx::RectOffset(c->rect, w->clientRect.left, w->clientRect.top);
    RECT hit = gfx::RectIntersect(cr, inClient);
    if (gfx::RectEmpty(hit)) continue;
    RECT inChild = gfx::RectOffset(hit, -cr.left, -cr.top);
    // A child's frame lies within its parent's client area, so it is invalidated along with the
    // rest of the child.
    Invalidate(c, &inChild, erase, true, true, false);
  }
}

void InvalidateWindow(Window* w, const RECT* windowCoords, bool erase, bool children, bool frame) {
  Invalidate(w, windowCoords, erase, children, frame, true);
}

// Searches depth first and gives a parent before its children, so backgrounds are painted before
// what lies on them. A hidden window hides its whole subtree, while a window of another thread is
// passed over but its children are still searched.
static Window* FindPaintIn(Window* w, DWORD threadId) {
  if (!(w->style & WS_VISIBLE)) return nullptr;
  if (w->threadId == threadId && (!w->update.Empty() || w->internalPaint)) return w;
  for (Window* c : w->children)
    if (Window* f = FindPaintIn(c, threadId)) return f;
  return nullptr;
}

Window* FindPaintWindow(DWORD threadId, HWND filter) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  // A filter of -1 is treated like null: all top-level windows are searched. Any other filter
  // limits the search to that window and its descendants.
  if (filter && filter != reinterpret_cast<HWND>(-1)) {
    Window* f = Get(filter);
    return f ? FindPaintIn(f, threadId) : nullptr;
  }
  for (Window* top : Desktop()->children)
    if (Window* f = FindPaintIn(top, threadId)) return f;
  return nullptr;
}

// Only marks the whole surface as dirty; the pixels go out with the next FlushPresent.
void PresentAll(Window* top) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  if (top->surface) top->dirty = gfx::Region(RECT{0, 0, top->surface->Width(), top->surface->Height()});
}

static void NoteDirty(HDC hdc, const DcRecord& rec);

void FlushPresent() {
  // Another thread may be drawing into these surfaces: their pixels are read under the
  // display lock.
  std::lock_guard<std::recursive_mutex> lock(Lock());
  // What a window DC this thread still holds has drawn shows now, as a drag's outline
  // drawn through one DC for the whole drag must.
  for (const auto& [hdc, rec] : Dcs())
    if (!rec.desktop && !rec.pinnedBy) NoteDirty(hdc, rec);
  std::vector<WindowRef> all = AllWindows();
  backend::Backend& b = backend::Current();
  for (const WindowRef& w : all) {
    if (!w->native || !w->surface || w->dirty.Empty()) continue;
    // Skipped windows keep their dirty region, so what was drawn meanwhile is presented once they
    // are shown.
    if (!w->nativeShown || ((w->style & WS_MINIMIZE) && !w->desktopIcon)) continue;
    const std::vector<RECT>& rects = w->dirty.Rects();
    b.Present(w->handle, *w->surface, rects.data(), static_cast<int>(rects.size()));
    // Cleared after Present, because rects may refer to the region's own storage.
    w->dirty.Clear();
  }
}

// Moves what a DC has drawn to where it will be presented from. For a window it joins the
// top-level window's dirty region; for the desktop the backend is told at once. If the window is
// gone by then, the area is dropped.
static void NoteDirty(HDC hdc, const DcRecord& rec) {
  RECT dirty = gdi_internal::TakeSurfaceDCDirty(hdc);
  if (gfx::RectEmpty(dirty)) return;
  if (rec.desktop) {
    backend::Current().DesktopOverlayChanged(dirty);
    return;
  }
  if (Window* w = Get(rec.hwnd))
    if (Window* top = TopLevel(w)) top->dirty.Add(dirty);
}

// With `window` set, the DC's origin is the window's corner, otherwise that of its client area.
// extraClip is in the DC's own coordinates and can only narrow the visible region. Each DC made
// here is recorded and must go back through ReleaseDC.
HDC MakeWindowDC(Window* w, bool window, const gfx::Region* extraClip, DWORD flags) {
  std::lock_guard<std::recursive_mutex> lock(Lock());
  if (w == Desktop() || !w) {
    backend::Backend& b = backend::Current();
    gfx::Surface& overlay = b.DesktopOverlay();
    gfx::Region clip(RECT{0, 0, overlay.Width(), overlay.Height()});
    if (extraClip) clip.Intersect(*extraClip);
    HDC dc = gdi_internal::CreateSurfaceDC(&overlay, POINT{0, 0}, clip, Desktop()->handle);
    if (dc) Dcs()[dc] = DcRecord{nullptr, true, 0};
    return dc;
  }
  Window* top = TopLevel(w);
  // The window's own WS_CLIPCHILDREN counts for client DCs only; a window DC leaves children out
  // just when the flag asks for it.
  bool clipChildren = (flags & DCX_CLIPCHILDREN) || (!window && (w->style & WS_CLIPCHILDREN));
  gfx::Region clip = VisibleRegion(w, !window, clipChildren, (flags & DCX_CLIPSIBLINGS) != 0,
                                   (flags & DCX_LOCKWINDOWUPDATE) != 0);
  POINT off = SurfaceOffset(w);
  if (!window) off = POINT{off.x + w->clientRect.left, off.y + w->clientRect.top};
  if (extraClip) {
    // The shift is made on a copy, as the caller's region must stay as it is.
    gfx::Region e = *extraClip;
    e.Offset(off.x, off.y);
    clip.Intersect(e);
  }
  // A window without a surface still gets a working DC, whose clip is empty. The surface is static
  // because the DC outlives this call.
  static gfx::Surface empty;
  gfx::Surface* target = top && top->surface ? top->surface.get() : &empty;
  HDC dc = gdi_internal::CreateSurfaceDC(target, off, clip, w->handle);
  if (!dc) return nullptr;
  DWORD self = GetCurrentThreadId();
  bool pin = w->threadId != self;
  Dcs()[dc] = DcRecord{w->handle, false, pin ? self : 0};
  // Takes the recursive lock once more than the guard does, so it stays held when the guard goes.
  // ReleaseDC gives it back. This comes after the DC was made, so a failure leaves nothing locked.
  if (pin) Lock().lock();
  return dc;
}

}  // namespace user

using namespace user;

// The rectangle is in client coordinates, and null stands for the whole client area. A null window
// invalidates all top-level windows, frames included.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    for (Window* top : Desktop()->children) InvalidateWindow(top, nullptr, erase, true, true);
    return TRUE;
  }
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  RECT r;
  if (rect) r = gfx::RectOffset(*rect, w->clientRect.left, w->clientRect.top);
  // Children that the parent's drawing would cover are invalidated too; with WS_CLIPCHILDREN the
  // parent does not draw over them, so they are left alone.
  InvalidateWindow(w, rect ? &r : &w->clientRect, erase, !(w->style & WS_CLIPCHILDREN), false);
  return TRUE;
}

static const gfx::Region* RegionOf(HRGN rgn) {
  gdi::GdiRegion* r = gdi::HandleTable::Find<gdi::GdiRegion>(rgn);
  return r ? &r->region : nullptr;
}

// The region is applied one rectangle at a time. A null region means the whole client area, while
// an empty one changes nothing and still succeeds.
BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  if (!rgn) return InvalidateRect(hwnd, nullptr, erase);
  const gfx::Region* r = RegionOf(rgn);
  if (!r) return FALSE;
  for (const RECT& part : r->Rects()) InvalidateRect(hwnd, &part, erase);
  return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN rgn) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  if (!rgn) return ValidateRect(hwnd, nullptr);
  const gfx::Region* r = RegionOf(rgn);
  if (!r) return FALSE;
  for (const RECT& part : r->Rects()) ValidateRect(hwnd, &part);
  return TRUE;
}

int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  Window* w = Get(hwnd);
  gdi::GdiRegion* out = gdi::HandleTable::Find<gdi::GdiRegion>(rgn);
  if (!w || !out) return 0;  // ERROR
  RECT ignored;
  // Called for its erasing, not its rectangle. The update region is read afterwards, so it
  // includes changes made while the background was erased.
  GetUpdateRect(hwnd, &ignored, erase);
  gfx::Region u = w->update;
  u.Intersect(w->clientRect);
  u.Offset(-w->clientRect.left, -w->clientRect.top);
  out->region = u;
  return gdi::RegionComplexity(u);
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  if (!rect) {
    // Only the client part is validated. If the frame still needs painting, the region is not
    // empty and the erase flag stays.
    w->update.Subtract(w->clientRect);
    if (w->update.Empty()) w->erase = false;
    w->internalPaint = false;
    return TRUE;
  }
  w->update.Subtract(gfx::RectOffset(*rect, w->clientRect.left, w->clientRect.top));
  if (w->update.Empty()) w->erase = false;
  return TRUE;
}

static void SendPaint(HWND hwnd) {
  // The reference keeps the window object alive while its procedure runs, even if WM_PAINT
  // destroys the window.
  if (WindowRef w = GetRef(hwnd)) {
    CallWindowProcA(w->proc, hwnd, WM_PAINT, 0, 0);
    if (Window* still = Get(hwnd)) {
      // A procedure that never calls BeginPaint would otherwise leave the region pending and be
      // asked to paint over and over.
      still->update.Clear();
      still->internalPaint = false;
    }
  }
}

BOOL UpdateWindow(HWND hwnd) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  if (!w->update.Empty() || w->internalPaint) SendPaint(hwnd);
  return TRUE;
}

static void UpdateNow(HWND hwnd, bool children) {
  UpdateWindow(hwnd);
  Window* w = Get(hwnd);
  if (!w || !children) return;
  // Paints the parent first, then its children. Handles are copied because a paint handler may
  // create or destroy children; a handle that died is skipped without harm.
  std::vector<HWND> kids;
  for (Window* c : w->children) kids.push_back(c->handle);
  for (HWND k : kids) UpdateNow(k, true);
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags) {
  Window* w = hwnd ? Get(hwnd) : Desktop();
  if (!w) return FALSE;
  if (rgn && !rect) {
    const gfx::Region* r = RegionOf(rgn);
    if (!r) return FALSE;
    if (r->Empty()) return TRUE;
    // The update flags are held back until all parts are invalidated, so the window paints once
    // and not once per rectangle. The call after the loop does the painting and keeps the flags
    // that choose children.
    for (const RECT& part : r->Rects()) RedrawWindow(hwnd, &part, nullptr, flags & ~(RDW_UPDATENOW | RDW_ERASENOW));
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) RedrawWindow(hwnd, nullptr, nullptr, flags & (RDW_UPDATENOW | RDW_ERASENOW | RDW_ALLCHILDREN | RDW_NOCHILDREN));
    return TRUE;
  }
  // If neither child flag is given, the window's style decides: children of a WS_CLIPCHILDREN
  // window are left out.
  bool children = (flags & RDW_ALLCHILDREN) ||
                  (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
  RECT r = rect ? gfx::RectOffset(*rect, w->clientRect.left, w->clientRect.top)
                : ((flags & RDW_FRAME) ? RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top}
                                       : w->clientRect);
  if (flags & RDW_INVALIDATE) {
    if (w == Desktop()) {
      // For the desktop the rectangle is not used; all top-level windows are redrawn whole.
      for (Window* top : w->children) InvalidateWindow(top, nullptr, (flags & RDW_ERASE) != 0, true, true);
    } else {
      InvalidateWindow(w, &r, (flags & RDW_ERASE) != 0, children, (flags & RDW_FRAME) != 0);
    }
  }
  if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
  if (flags & RDW_VALIDATE) {
    w->update.Subtract(r);
    if (flags & RDW_NOERASE) w->erase = false;
    if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
  }
  // Comes last, so that it paints what the invalidating and validating above have left.
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateNow(w->handle, children);
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
  Window* w = Get(hwnd);
  if (!w) return FALSE;
  gfx::Region u = w->update;
  u.Intersect(w->clientRect);
  RECT b = u.Bounds();
  // The bounds of the client part alone, in client coordinates; an update that touches just the
  // frame gives an empty rectangle and FALSE.
  if (rect) *rect = u.Empty() ? RECT{0, 0, 0, 0} : gfx::RectOffset(b, -w->clientRect.left, -w->clientRect.top);
  if (erase && w->erase && !u.Empty()) {
    HDC dc = GetDC(hwnd);
    // A handler that returns zero has not erased, so the flag stays and BeginPaint will ask again.
    w->erase = !Send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(hwnd, dc);
  }
  return !u.Empty();
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  WindowRef ref = GetRef(hwnd);
  if (!ref || !ps) return nullptr;
  Window* w = ref.get();
  gfx::Region frame = w->update;
  frame.Subtract(w->clientRect);
  if (!frame.Empty()) {
    // The frame is painted before the client area. The handler may destroy the window, which is
    // why `destroyed` is tested through the reference held above.
    Send(hwnd, WM_NCPAINT, 1, 0);
    if (w->destroyed) return nullptr;
  }
  gfx::Region u = w->update;
  u.Intersect(w->clientRect);
  bool erase = w->erase;
  // Cleared before WM_ERASEBKGND is sent, so an area that its handler invalidates counts as new.
  // What was pending lives on in u, which becomes the DC's clip and rcPaint.
  w->update.Clear();
  w->erase = false;
  w->internalPaint = false;
  u.Offset(-w->clientRect.left, -w->clientRect.top);
  HDC dc = MakeWindowDC(w, false, &u, 0);
  *ps = PAINTSTRUCT{};
  ps->hdc = dc;
  RECT b = u.Bounds();
  ps->rcPaint = u.Empty() ? RECT{0, 0, 0, 0} : b;
  ps->fErase = TRUE;
  if (erase && dc) ps->fErase = !Send(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  ReleaseDC(hwnd, ps->hdc);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  if (!hwnd) return MakeWindowDC(Desktop(), true, nullptr, 0);
  Window* w = Get(hwnd);
  if (!w) return nullptr;
  return MakeWindowDC(w, w == Desktop(), nullptr, 0);
}

HDC GetWindowDC(HWND hwnd) {
  Window* w = hwnd ? Get(hwnd) : Desktop();
  if (!w) return nullptr;
  return MakeWindowDC(w, true, nullptr, 0);
}

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
  Window* w = hwnd ? Get(hwnd) : Desktop();
  if (!w) return nullptr;
  bool window = (flags & DCX_WINDOW) != 0 || w == Desktop();
  const gfx::Region* r = clip ? RegionOf(clip) : nullptr;
  // A region given without either of these flags has no effect.
  if (r && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
    // The region is in the coordinates of what the DC draws: window or client area.
    gfx::Region extra;
    if (flags & DCX_INTERSECTRGN) {
      extra = *r;
    } else {
      SIZE s{w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
      // An excluded region becomes an allowed one by cutting it out of a larger rectangle. For a
      // window of 100 by 50 that is -100,-50 to 200,100, which covers the window whether the
      // origin is its corner or its client area.
      extra = gfx::Region(RECT{-s.cx, -s.cy, 2 * s.cx, 2 * s.cy});
      extra.Subtract(*r);
    }
    return MakeWindowDC(w, window, &extra, flags);
  }
  return MakeWindowDC(w, window, nullptr, flags);
}

int ReleaseDC(HWND, HDC hdc) {
  DWORD owner = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    auto it = Dcs().find(hdc);
    if (it == Dcs().end()) return 0;
    // Copied, because the record is needed after its entry is erased.
    DcRecord rec = it->second;
    // A pinned DC goes back to the thread that took it.
    if (rec.pinnedBy && rec.pinnedBy != GetCurrentThreadId()) return 0;
    // Must come before the DC is deleted, since the drawn area is read from it.
    NoteDirty(hdc, rec);
    gdi_internal::DeleteSurfaceDC(hdc);
    Dcs().erase(it);
    if (rec.pinnedBy) {
      // Matches the extra lock taken in MakeWindowDC. The guard still holds the lock once, so
      // looking up the owner stays protected; the wake-up follows after the guard is gone.
      Lock().unlock();
      if (Window* w = Get(rec.hwnd)) owner = w->threadId;
    }
  }
  // What another thread drew reaches the screen when the window's thread next waits,
  // which this wakes it for; no message is sent.
  if (owner)
    if (ThreadQueue* q = QueueOf(owner)) WakeQueue(*q);
  return 1;
}

HWND WindowFromDC(HDC hdc) {
  if (!gdi_internal::IsSurfaceDC(hdc)) return nullptr;
  return gdi_internal::SurfaceDCWindow(hdc);
}

BOOL LockWindowUpdate(HWND hwnd) {
  if (hwnd) {
    // A second lock fails until the first is lifted by a call with null.
    if (g_locked || !IsWindow(hwnd)) return FALSE;
    g_locked = hwnd;
    return TRUE;
  }
  HWND was = g_locked;
  g_locked = nullptr;
  // DCs made during the lock had an empty clip unless they asked to ignore it, so the whole window
  // is painted again to make up for lost drawing.
  if (Window* w = Get(was)) InvalidateWindow(w, nullptr, true, true, true);
  return TRUE;
}

// No pixels are moved: children take their new positions and the scrolled area is invalidated for
// repainting. The result is 0 for a bad window, 1 for an empty area and 2 for a single rectangle,
// the codes for region kinds.
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN,
                   LPRECT updateRect, UINT flags) {
  Window* w = Get(hwnd);
  if (!w) return 0;
  RECT client{0, 0, w->clientRect.right - w->clientRect.left, w->clientRect.bottom - w->clientRect.top};
  RECT area = scroll ? gfx::RectIntersect(*scroll, client) : client;
  if (clip) area = gfx::RectIntersect(area, *clip);
  if (flags & SW_SCROLLCHILDREN) {
    // Handles are copied first, since moving a child sends messages that may change the list of
    // children.
    std::vector<HWND> kids;
    for (Window* c : w->children) kids.push_back(c->handle);
    for (HWND k : kids)
      if (Window* c = Get(k))
        SetWindowPos(k, nullptr, c->rect.left + dx, c->rect.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Everything in the scrolled area is drawn again: simple and always right.
  if (updateRect) *updateRect = area;
  if (flags & SW_INVALIDATE) {
    RECT r = gfx::RectOffset(area, w->clientRect.left, w->clientRect.top);
    InvalidateWindow(w, &r, (flags & SW_ERASE) != 0, !(w->style & WS_CLIPCHILDREN), false);
  }
  return gfx::RectEmpty(area) ? 1 : 2;
}

// Children move along only when the whole client area scrolls. An empty area still counts as
// success, as its result is 1.
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
  return ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr, nullptr,
                        SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN)) != 0;
}

// Presents nothing: surfaces reach the screen through FlushPresent.
BOOL GdiFlush() { return TRUE; }
