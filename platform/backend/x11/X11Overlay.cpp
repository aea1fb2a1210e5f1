/*
 * Shows the non-zero pixels of a surface on the screen through small windows laid over them. A
 * caller draws into the surface, then passes the touched rectangle to Changed, which cuts the area
 * into rectangles with Pieces, finds a window for each and has Paint fill it. Mapped windows are
 * kept in shown_ with their rectangles, unmapped ones in spare_ for later use.
 */
#include "backend/x11/X11Overlay.h"

#include <algorithm>
#include <cstdlib>

#include "seam/Region.h"

namespace backend {
namespace {

// Zero pixels this wide inside a run, or rows this many between runs, do not split it:
// a halftone outline is one piece.
constexpr int kGap = 2;
// Beyond this the rest of the area is shown as one piece.
constexpr size_t kMaxPieces = 32;
constexpr size_t kMaxSpare = 8;

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

X11Overlay::X11Overlay(Display* dpy, Window root, Visual* visual, int depth, Colormap colormap,
                       int width, int height, const X11ErrorLog& errors)
    : dpy_(dpy), root_(root), visual_(visual), depth_(depth), colormap_(colormap),
      errors_(errors) {
  pixels_.Resize(width, height);
}

X11Overlay::~X11Overlay() {
  if (errors_.lost) return;
  for (const Piece& p : shown_) XDestroyWindow(dpy_, p.window);
  for (Window w : spare_) XDestroyWindow(dpy_, w);
  if (gc_) XFreeGC(dpy_, gc_);
}

std::vector<RECT> X11Overlay::Shown() const {
  std::vector<RECT> out;
  for (const Piece& p : shown_) out.push_back(p.rect);
  return out;
}

std::vector<RECT> X11Overlay::Pieces(const gfx::Surface& pixels, const RECT& area) {
  std::vector<RECT> done;
  std::vector<RECT> open;
  bool overflow = false;
  RECT rest{0, 0, 0, 0};
  for (int y = area.top; y < area.bottom; ++y) {
    const gfx::Pixel* row = pixels.Row(y);
    // Close the pieces the previous rows stopped feeding.
    for (size_t i = 0; i < open.size();) {
      // `bottom` is exclusive: a piece whose last row is 9 has bottom 10 and stays open through y
      // = 12, so rows 10 and 11 may be blank; at y = 13 it is closed.
      if (open[i].bottom + kGap < y) {
        done.push_back(open[i]);
        open.erase(open.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
    int x = area.left;
    while (x < area.right) {
      while (x < area.right && (row[x] & 0xFFFFFF) == 0) ++x;
      if (x >= area.right) break;
      int start = x, end = x;
      while (x < area.right) {
        if (row[x] & 0xFFFFFF) {
          // `end` stays just past the last non-zero pixel. After a pixel at 5 it is 6: zeros at 6
          // and 7 are stepped over, a zero at 8 ends the run, and the run still ends at 6.
          end = ++x;
        } else if (x - end < kGap) {
          ++x;
        } else {
          break;
        }
      }
      RECT run{start, y, end, y + 1};
      if (overflow) {
        rest = gfx::RectUnion(rest, run);
        continue;
      }
      bool merged = false;
      for (RECT& o : open) {
        // Both edges must fit, overlap is not enough: the top side of a frame, 0 to 100, does not
        // take in the left side below it, 0 to 1, so no piece covers the frame's hollow inside.
        if (std::abs(o.left - run.left) <= kGap && std::abs(o.right - run.right) <= kGap) {
          o.left = std::min(o.left, run.left);
          o.right = std::max(o.right, run.right);
          o.bottom = y + 1;
          merged = true;
          break;
        }
      }
      if (!merged) {
        // From here on each run goes into `rest`, even one that would continue an open piece, so
        // at most kMaxPieces + 1 rectangles come back.
        if (open.size() + done.size() >= kMaxPieces) {
          overflow = true;
          rest = run;
        } else {
          open.push_back(run);
        }
      }
    }
  }
  done.insert(done.end(), open.begin(), open.end());
  if (overflow) done.push_back(rest);
  return done;
}

Window X11Overlay::NewWindow() {
  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.background_pixel = 0;
  // Border and colormap are set because taking them from the root fails when the depth or visual
  // differs from the root's.
  a.border_pixel = 0;
  a.colormap = colormap_;
  a.save_under = True;
  Window w = XCreateWindow(dpy_, root_, 0, 0, 1, 1, 0, depth_, InputOutput, visual_,
                           CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWColormap |
                               CWSaveUnder,
                           &a);
  // Pointer input passes through to whatever is below.
  XShapeCombineRectangles(dpy_, w, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
  return w;
}

void X11Overlay::Paint(const Piece& piece) {
  int w = piece.rect.right - piece.rect.left, h = piece.rect.bottom - piece.rect.top;
  std::vector<gfx::Pixel> data(static_cast<size_t>(w) * h);
  // There is nothing to combine with on a real screen; exclusive-or against white
  // shows a white outline as black and keeps a pattern's shape.
  for (int y = 0; y < h; ++y) {
    const gfx::Pixel* src = pixels_.Row(piece.rect.top + y) + piece.rect.left;
    // White, 0xFFFFFF, becomes 0; a zero pixel inside the rectangle becomes 0xFFFFFF.
    for (int x = 0; x < w; ++x) data[static_cast<size_t>(y) * w + x] = ~src[x] & 0xFFFFFF;
  }
  Pixmap pm = XCreatePixmap(dpy_, piece.window, w, h, depth_);
  if (!gc_) gc_ = XCreateGC(dpy_, pm, 0, nullptr);
  XImage* image = XCreateImage(dpy_, visual_, depth_, ZPixmap, 0,
                               reinterpret_cast<char*>(data.data()), w, h, 32,
                               w * static_cast<int>(sizeof(gfx::Pixel)));
  if (image) {
    XPutImage(dpy_, pm, gc_, image, 0, 0, 0, 0, w, h);
    // The pixels belong to `data`; XDestroyImage would free them as well.
    image->data = nullptr;
    XDestroyImage(image);
  }
  // The server repaints a background by itself after an exposure, and holds on to the pixmap while
  // the window uses it, so our reference can go at once.
  XSetWindowBackgroundPixmap(dpy_, piece.window, pm);
  XFreePixmap(dpy_, pm);
  XClearWindow(dpy_, piece.window);
}

void X11Overlay::Changed(const RECT& dirty) {
  RECT area = gfx::RectIntersect(dirty, RECT{0, 0, pixels_.Width(), pixels_.Height()});
  if (gfx::RectEmpty(area)) return;
  // Pieces that reach into the area are rebuilt with it.
  std::vector<Piece> kept, dropped;
  bool grew = true;
  std::vector<Piece> candidates = shown_;
  // The area grows with each piece it takes in and may then reach one already passed over, so
  // passes repeat until one adds nothing. No kept piece overlaps the area after that.
  while (grew) {
    grew = false;
    kept.clear();
    for (const Piece& p : candidates) {
      if (!gfx::RectEmpty(gfx::RectIntersect(p.rect, area))) {
        area = gfx::RectUnion(area, p.rect);
        dropped.push_back(p);
        grew = true;
      } else {
        kept.push_back(p);
      }
    }
    candidates = kept;
  }
  std::vector<RECT> pieces = Pieces(pixels_, area);

  std::vector<Piece> reusable = dropped;
  std::vector<Piece> next = kept;
  for (const RECT& r : pieces) {
    Piece p{r, None};
    bool wasMapped = false;
    // A window already at this rectangle is the first choice, then any other dropped one, which is
    // still mapped, then a spare, then a new one.
    auto same = std::find_if(reusable.begin(), reusable.end(),
                             [&](const Piece& d) { return SameRect(d.rect, r); });
    if (same == reusable.end() && !reusable.empty()) same = reusable.begin();
    if (same != reusable.end()) {
      p.window = same->window;
      wasMapped = true;
      reusable.erase(same);
    } else if (!spare_.empty()) {
      p.window = spare_.back();
      spare_.pop_back();
    } else {
      p.window = NewWindow();
    }
    XMoveResizeWindow(dpy_, p.window, r.left, r.top, r.right - r.left, r.bottom - r.top);
    Paint(p);
    if (wasMapped)
      XRaiseWindow(dpy_, p.window);
    else
      XMapRaised(dpy_, p.window);
    next.push_back(p);
  }
  for (const Piece& p : reusable) {
    XUnmapWindow(dpy_, p.window);
    if (spare_.size() < kMaxSpare)
      spare_.push_back(p.window);
    else
      XDestroyWindow(dpy_, p.window);
  }
  shown_ = std::move(next);
  XFlush(dpy_);
}

}  // namespace backend
