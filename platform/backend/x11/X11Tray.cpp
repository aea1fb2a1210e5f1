/*
 * Keeps one small X window for each icon and asks the tray, the owner of the selection, to embed
 * it. FindManager looks up that owner and picks the visual; Show docks new icons and repaints
 * known ones, and Handle draws when the tray exposes or resizes a window. The windows depend on
 * manager_, visual_ and colormap_, so when a new tray announces itself the icons are cleared
 * before FindManager replaces these. Once errors_.lost is set, Show refuses and Destroy leaves the
 * windows alone.
 */
#include "backend/x11/X11Tray.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "backend/x11/X11SelectionReader.h"

namespace backend {
namespace {

constexpr long kRequestDock = 0;
constexpr long kXEmbedMapped = 1;
constexpr long kIconEvents = ExposureMask | StructureNotifyMask | ButtonPressMask |
                             ButtonReleaseMask | PointerMotionMask | LeaveWindowMask;

// The image of a set that shows best in a square of `side` pixels: the smallest not
// smaller than it, else the largest, scaled to fit.
gfx::Surface Fit(const std::vector<gfx::Surface>& images, int side) {
  const gfx::Surface* best = nullptr;
  for (const gfx::Surface& s : images) {
    if (s.Empty()) continue;
    int size = std::min(s.Width(), s.Height());
    if (!best) {
      best = &s;
      continue;
    }
    int bestSize = std::min(best->Width(), best->Height());
    bool fits = size >= side, bestFits = bestSize >= side;
    // With images of 16, 32 and 48 pixels, a side of 22 picks 32 and a side of 64 picks 48.
    if ((fits && (!bestFits || size < bestSize)) || (!fits && !bestFits && size > bestSize)) best = &s;
  }
  gfx::Surface out;
  if (!best || side <= 0) return out;
  // The longer edge becomes `side` and the other keeps the proportion, but is at least 1: 48x24
  // for a side of 16 gives 16x8.
  int w = std::max(1, best->Width() * side / std::max(best->Width(), best->Height()));
  int h = std::max(1, best->Height() * side / std::max(best->Width(), best->Height()));
  out.Resize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.Row(y)[x] = best->Row(y * best->Height() / h)[x * best->Width() / w];
  return out;
}

// How far a colour mask sits above bit 0: 0xFF0000 gives 16. A zero mask gives 0 instead of
// looping for ever.
int Shift(unsigned long mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

}  // namespace

// An xid of None means that there is no window yet. width and height are the window's size as last
// seen, which Handle compares with each ConfigureNotify.
struct X11Tray::Icon {
  HWND hwnd = nullptr;
  UINT id = 0;
  Window xid = None;
  std::vector<gfx::Surface> images;
  std::string tip;
  int width = 1, height = 1;
};

X11Tray::X11Tray(Display* dpy, int screen, X11ErrorLog& errors, std::function<DWORD(Time)> clock)
    : dpy_(dpy), screen_(screen), root_(RootWindow(dpy, screen)), errors_(errors), clock_(std::move(clock)) {
  std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
  char* names[] = {selection.data(),
                   const_cast<char*>("_NET_SYSTEM_TRAY_OPCODE"),
                   const_cast<char*>("MANAGER"),
                   const_cast<char*>("_XEMBED_INFO"),
                   const_cast<char*>("_NET_SYSTEM_TRAY_VISUAL"),
                   const_cast<char*>("_NET_WM_NAME"),
                   const_cast<char*>("UTF8_STRING")};
  Atom atoms[7];
  XInternAtoms(dpy_, names, 7, False, atoms);
  selection_ = atoms[0];
  opcode_ = atoms[1];
  manager_atom_ = atoms[2];
  xembedInfo_ = atoms[3];
  visualAtom_ = atoms[4];
  netWmName_ = atoms[5];
  utf8_ = atoms[6];
  // A tray that starts announces itself on the root; other parts may listen there too.
  XWindowAttributes a;
  // XSelectInput replaces this client's whole mask for the window, so the bits already set are
  // read and kept.
  long mask = XGetWindowAttributes(dpy_, root_, &a) ? a.your_event_mask : 0;
  XSelectInput(dpy_, root_, mask | StructureNotifyMask);
  FindManager();
}

X11Tray::~X11Tray() {
  if (errors_.lost) return;
  Clear();
  if (ownColormap_) XFreeColormap(dpy_, colormap_);
}

void X11Tray::FindManager() {
  // Grabbed, the owner cannot go between the lookup and the selection of its events.
  XGrabServer(dpy_);
  manager_ = XGetSelectionOwner(dpy_, selection_);
  if (manager_ != None) XSelectInput(dpy_, manager_, StructureNotifyMask);
  XUngrabServer(dpy_);
  XFlush(dpy_);
  // This colormap was made for the previous tray's visual, and Handle has already destroyed the
  // windows that used it. The defaults set next are what every early return below leaves in force.
  if (ownColormap_) XFreeColormap(dpy_, colormap_);
  ownColormap_ = false;
  visual_ = DefaultVisual(dpy_, screen_);
  depth_ = DefaultDepth(dpy_, screen_);
  colormap_ = DefaultColormap(dpy_, screen_);
  if (manager_ == None) return;
  // A tray that composites offers a visual with alpha for its icons.
  Atom type = None;
  int format = 0;
  std::string bytes;
  if (!ReadX11Property(dpy_, manager_, visualAtom_, false, &type, &format, &bytes) || format != 32 ||
      bytes.size() < sizeof(long))
    return;
  XVisualInfo want{};
  want.visualid = static_cast<VisualID>(*reinterpret_cast<const long*>(bytes.data()));
  int n = 0;
  XVisualInfo* info = XGetVisualInfo(dpy_, VisualIDMask, &want, &n);
  // Paint puts alpha in the top byte, so only a 32-bit TrueColor visual is taken. Its windows need
  // a colormap of the same visual, or XCreateWindow fails with BadMatch.
  if (info && n > 0 && info->depth == 32 && info->c_class == TrueColor) {
    visual_ = info->visual;
    depth_ = 32;
    colormap_ = XCreateColormap(dpy_, root_, visual_, AllocNone);
    ownColormap_ = true;
  }
  if (info) XFree(info);
}

X11Tray::Icon* X11Tray::Find(HWND hwnd, UINT id) {
  for (auto& i : icons_)
    if (i->hwnd == hwnd && i->id == id) return i.get();
  return nullptr;
}

X11Tray::Icon* X11Tray::FindX(Window xid) {
  for (auto& i : icons_)
    if (i->xid == xid) return i.get();
  return nullptr;
}

// True means that the dock request or the update was sent, not that the tray has embedded the
// icon. A new icon is not painted here; that waits for its first Expose.
bool X11Tray::Show(const TrayIcon& t) {
  if (errors_.lost || manager_ == None) return false;
  Icon* icon = Find(t.hwnd, t.id);
  if (!icon) {
    icons_.push_back(std::make_unique<Icon>());
    icon = icons_.back().get();
    icon->hwnd = t.hwnd;
    icon->id = t.id;
  }
  icon->images = t.images;
  icon->tip = t.tip;
  if (icon->xid == None) {
    Dock(*icon);
  } else {
    SetName(*icon);
    Paint(*icon);
  }
  XFlush(dpy_);
  return true;
}

void X11Tray::Dock(Icon& icon) {
  // The window asks for 16 pixels, or less if an image is smaller: images of 22 and 32 give 16,
  // one of 12 gives 12. A size the tray chooses itself arrives later as a ConfigureNotify.
  int side = 16;
  for (const gfx::Surface& s : icon.images)
    if (!s.Empty()) side = std::min(side, std::min(s.Width(), s.Height()));
  icon.width = icon.height = side;
  XSetWindowAttributes a{};
  // The border pixel must be given: the default copies the parent's border, which fails with
  // BadMatch when the depth differs from the root's.
  unsigned long mask = CWEventMask | CWColormap | CWBorderPixel;
  a.event_mask = kIconEvents;
  a.colormap = colormap_;
  a.border_pixel = 0;
  if (depth_ == 32) {
    a.background_pixel = 0;
    mask |= CWBackPixel;
  } else {
    // The tray's own background shows through the transparent parts.
    a.background_pixmap = ParentRelative;
    mask |= CWBackPixmap;
  }
  icon.xid = XCreateWindow(dpy_, root_, 0, 0, side, side, 0, depth_, InputOutput, visual_, mask, &a);
  XSizeHints hints{};
  hints.flags = PMinSize | PBaseSize;
  hints.min_width = hints.base_width = side;
  hints.min_height = hints.base_height = side;
  XSetWMNormalHints(dpy_, icon.xid, &hints);
  char name[] = "quillet", cls[] = "Quillet";
  XClassHint classHint{name, cls};
  XSetClassHint(dpy_, icon.xid, &classHint);
  // The window is not mapped here; this flag asks the embedding tray to do it. The properties are
  // set before the dock request, so that the tray finds them when it looks.
  long info[2] = {0, kXEmbedMapped};
  XChangeProperty(dpy_, icon.xid, xembedInfo_, xembedInfo_, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(info), 2);
  SetName(icon);
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = manager_;
  ev.xclient.message_type = opcode_;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = CurrentTime;
  ev.xclient.data.l[1] = kRequestDock;
  ev.xclient.data.l[2] = static_cast<long>(icon.xid);
  XSendEvent(dpy_, manager_, False, NoEventMask, &ev);
}

void X11Tray::SetName(Icon& icon) {
  XChangeProperty(dpy_, icon.xid, netWmName_, utf8_, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(icon.tip.data()), static_cast<int>(icon.tip.size()));
  XStoreName(dpy_, icon.xid, icon.tip.c_str());
}

void X11Tray::Paint(Icon& icon) {
  if (icon.xid == None) return;
  // Clearing first removes the old picture, which would otherwise remain where the new one is
  // smaller or transparent.
  XClearWindow(dpy_, icon.xid);
  gfx::Surface image = Fit(icon.images, std::min(icon.width, icon.height));
  if (image.Empty()) return;
  int w = image.Width(), h = image.Height();
  int x0 = (icon.width - w) / 2, y0 = (icon.height - h) / 2;
  int rs = Shift(visual_->red_mask), gs = Shift(visual_->green_mask), bs = Shift(visual_->blue_mask);
  // XDestroyImage frees the pixel data along with the image, so it comes from malloc and is freed
  // by hand only when no image was made.
  char* data = static_cast<char*>(std::malloc(static_cast<size_t>(w) * h * 4));
  XImage* xi = XCreateImage(dpy_, visual_, depth_, ZPixmap, 0, data, w, h, 32, 0);
  if (!xi) {
    std::free(data);
    return;
  }
  // Without alpha in the visual, pixels are either the icon's or the tray's: a clip mask
  // leaves out the transparent ones.
  Pixmap clip = None;
  std::vector<unsigned char> bits;
  // One bit a pixel, rows padded to whole bytes: a width of 18 takes 3 bytes.
  int stride = (w + 7) / 8;
  if (depth_ != 32) bits.assign(static_cast<size_t>(stride) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      gfx::Pixel p = image.Row(y)[x];
      unsigned long a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      unsigned long pixel;
      if (depth_ == 32) {
        // A visual with alpha expects colours already multiplied by it: a red of 200 at alpha 128
        // becomes 100.
        pixel = (a << 24) | ((r * a / 255) << rs) | ((g * a / 255) << gs) | ((b * a / 255) << bs);
      } else {
        pixel = (r << rs) | (g << gs) | (b << bs);
        // Alpha of 128 or more counts as opaque. Bits run from the lowest up, as
        // XCreateBitmapFromData reads them: x = 10 is bit 2 of the row's second byte.
        if (a >= 128) bits[static_cast<size_t>(y) * stride + x / 8] |= static_cast<unsigned char>(1 << (x % 8));
      }
      XPutPixel(xi, x, y, pixel);
    }
  GC gc = XCreateGC(dpy_, icon.xid, 0, nullptr);
  if (depth_ != 32) {
    clip = XCreateBitmapFromData(dpy_, icon.xid, reinterpret_cast<const char*>(bits.data()), w, h);
    XSetClipMask(dpy_, gc, clip);
    // The mask has to start where the image does; by default it would start at the window's
    // corner.
    XSetClipOrigin(dpy_, gc, x0, y0);
  }
  XPutImage(dpy_, icon.xid, gc, xi, 0, 0, x0, y0, w, h);
  XFreeGC(dpy_, gc);
  if (clip != None) XFreePixmap(dpy_, clip);
  XDestroyImage(xi);
}

void X11Tray::Destroy(Icon& icon) {
  if (icon.xid != None && !errors_.lost) XDestroyWindow(dpy_, icon.xid);
  icon.xid = None;
}

void X11Tray::Remove(HWND hwnd, UINT id) {
  Icon* icon = Find(hwnd, id);
  if (!icon) return;
  Destroy(*icon);
  XFlush(dpy_);
  // Comes last, because it frees the Icon that `icon` points to.
  std::erase_if(icons_, [icon](const std::unique_ptr<Icon>& i) { return i.get() == icon; });
}

void X11Tray::Clear() {
  for (auto& i : icons_) Destroy(*i);
  icons_.clear();
  if (!errors_.lost) XFlush(dpy_);
}

bool X11Tray::Handle(const XEvent& xev, std::deque<Event>& queue) {
  // Managers of other selections announce themselves with the same MANAGER message, so the atom in
  // l[1] decides.
  if (xev.type == ClientMessage && xev.xclient.window == root_ &&
      xev.xclient.message_type == manager_atom_ &&
      static_cast<Atom>(xev.xclient.data.l[1]) == selection_) {
    // A tray that starts knows none of the icons shown before.
    Clear();
    FindManager();
    // icons_ is empty by now and nothing is docked again here; icons come back only through new
    // calls of Show.
    Event ev;
    ev.type = EventType::TrayReset;
    ev.time = clock_(CurrentTime);
    queue.push_back(std::move(ev));
    return true;
  }
  // No event is queued for this: Show returns false until a MANAGER message brings a new tray.
  if (manager_ != None && xev.type == DestroyNotify && xev.xdestroywindow.window == manager_) {
    // Our icons went with it, or sit unmapped on the root until a new tray asks for them.
    manager_ = None;
    Clear();
    return true;
  }
  Icon* icon = FindX(xev.xany.window);
  if (!icon) return false;
  switch (xev.type) {
    case kXExpose:
      if (xev.xexpose.count == 0) Paint(*icon);
      break;
    case ConfigureNotify:
      // A mere move needs no drawing. A new size is painted at once, since a window that shrinks
      // need not get an Expose.
      if (xev.xconfigure.width != icon->width || xev.xconfigure.height != icon->height) {
        icon->width = xev.xconfigure.width;
        icon->height = xev.xconfigure.height;
        Paint(*icon);
      }
      break;
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
    case LeaveNotify: {
      Event ev;
      if (xev.type == LeaveNotify) {
        ev.type = EventType::TrayMouseLeave;
        ev.pt = POINT{xev.xcrossing.x_root, xev.xcrossing.y_root};
        ev.time = clock_(xev.xcrossing.time);
      } else if (xev.type == MotionNotify) {
        ev.type = EventType::TrayMouseMove;
        ev.pt = POINT{xev.xmotion.x_root, xev.xmotion.y_root};
        ev.time = clock_(xev.xmotion.time);
      } else {
        // Buttons above 3, such as the wheel's 4 and 5, queue nothing, though the event still
        // counts as handled.
        if (xev.xbutton.button < 1 || xev.xbutton.button > 3) break;
        ev.type = xev.type == ButtonPress ? EventType::TrayButtonDown : EventType::TrayButtonUp;
        ev.button = static_cast<int>(xev.xbutton.button);
        ev.pt = POINT{xev.xbutton.x_root, xev.xbutton.y_root};
        ev.time = clock_(xev.xbutton.time);
      }
      ev.hwnd = icon->hwnd;
      ev.trayId = icon->id;
      queue.push_back(std::move(ev));
      break;
    }
    default:
      break;
  }
  return true;
}

}  // namespace backend
