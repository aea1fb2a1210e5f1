/*
 * Runs the program's native windows on an X server and turns what the server sends into the
 * backend's own events. Wait sleeps in poll and calls Pump, which passes X events through
 * Translate into queue_; NextEvent hands them out from the front. Clipboard, drag and drop, tray
 * and keyboard are objects of their own on the same connection, and Translate offers them events
 * before it looks for a window. windows_ owns the window records by HWND while byXid_ points into
 * them by X window, so both have to change together. After the connection is lost, NextEvent
 * empties the queue and then reports a single DisplayLost.
 */
#include "backend/x11/X11Backend.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "backend/x11/X11Time.h"
#include "seam/Region.h"

namespace backend {
namespace {

// The base set for the program's windows. XSelectInput replaces a mask instead of adding to it, so
// a mask widened for an input context has to start from this one.
constexpr long kWindowEvents = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                               ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                               LeaveWindowMask | FocusChangeMask | StructureNotifyMask |
                               PropertyChangeMask;
// One wheel step: button 4 posts +120 and button 5 posts -120.
constexpr int kWheelDelta = 120;
// A window manager carries out a run of moves and sizes piece by piece; a place that
// differs from the one asked for is reported once no notice has come for this long.
constexpr DWORD kSettleMs = 120;
// How long the window manager's notices may contradict our own iconify or restore
// while it carries it out.
constexpr DWORD kIconicSettleMs = 1000;
// WM_STATE values (ICCCM 4.1.3.1).
constexpr long kNormalState = 1;
constexpr long kIconicState = 3;

// The backend of the process, for its exit.
X11Backend* g_running = nullptr;

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Motif window manager hints: only the decorations field is given, and it asks for none.
struct MotifHints {
  // Xlib takes format-32 property data as an array of longs, so the five fields are all long-sized
  // and are written as five items.
  unsigned long flags, functions, decorations;
  long inputMode;
  unsigned long status;
};

// Makes both parts of WM_CLASS from the program's file name: a binary called MyApp gives the name
// "myapp" and the class "Myapp". The fallback keeps the string non-empty, which the write to
// cls[0] relies on.
void ClassHint(std::string& name, std::string& cls) {
  name = program_invocation_short_name && *program_invocation_short_name
             ? program_invocation_short_name
             : "quillet";
  // The cast to unsigned char is needed because tolower is undefined for the negative values a
  // plain char may hold.
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  cls = name;
  cls[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(cls[0])));
}

}  // namespace

// Returns null, with the reason in error if one is wanted, when no display opens or no fitting
// visual exists. On success the backend owns the connection and closes it in its destructor.
std::unique_ptr<Backend> CreateX11(std::string* error) {
  // Has to come before the other Xlib calls, or the display would be opened without its locks.
  XInitThreads();
  InstallX11ErrorHandlers();
  // The input method works in the user's locale; Xlib falls back to C if it cannot.
  if (!std::setlocale(LC_CTYPE, "") || !XSupportsLocale()) std::setlocale(LC_CTYPE, "C");
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    // XDisplayName(nullptr) gives the name XOpenDisplay has just tried, so the message shows what
    // DISPLAY led to.
    if (error) *error = std::string("no X server answers at \"") + XDisplayName(nullptr) + "\"";
    return nullptr;
  }
  XVisualInfo info;
  // The masks pin a pixel down to 0xRRGGBB. A 24-bit visual with red and blue swapped is refused
  // just like a missing one.
  if (!XMatchVisualInfo(dpy, DefaultScreen(dpy), 24, TrueColor, &info) ||
      info.red_mask != 0xFF0000 || info.green_mask != 0xFF00 || info.blue_mask != 0xFF) {
    XCloseDisplay(dpy);
    if (error) *error = "the display has no 24-bit TrueColor visual";
    return nullptr;
  }
  return std::make_unique<X11Backend>(dpy, info);
}

// The order of the steps matters: the error sink is in place before the first requests, the atoms
// are interned before the parts that take them, and selectionWindow_ exists before the clipboard
// and the drag source that use it.
X11Backend::X11Backend(Display* dpy, const XVisualInfo& visual)
    : dpy_(dpy),
      screen_(DefaultScreen(dpy)),
      root_(RootWindow(dpy, screen_)),
      visual_(visual.visual),
      depth_(visual.depth) {
  RegisterX11ErrorSink(dpy_, this);
  // Xlib would otherwise end the process when the connection breaks. With this handler the call
  // returns and the loss can be reported as an event.
  XSetIOErrorExitHandler(dpy_, OnConnectionLost, this);
  // The connection must not leak into programs we start.
  fcntl(ConnectionNumber(dpy_), F_SETFD, FD_CLOEXEC);
  // Wake writes to this descriptor to end a poll in Wait. It must not block, because Wait reads it
  // until a read fails.
  wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  atoms_.Intern(dpy_, screen_);

  // A window with a visual other than its parent's needs a colormap made for that visual, or its
  // creation fails with BadMatch. ownColormap_ tells the destructor whether there is one to free.
  ownColormap_ = visual_ != DefaultVisual(dpy_, screen_);
  colormap_ = ownColormap_ ? XCreateColormap(dpy_, root_, visual_, AllocNone)
                           : DefaultColormap(dpy_, screen_);
  shm_ = X11Image::ShmUsable(dpy_);
  // The server hands out extension event numbers at run time, so the type that Translate compares
  // with has to be computed.
  if (shm_) shmCompletion_ = XShmGetEventBase(dpy_) + ShmCompletion;

  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.event_mask = PropertyChangeMask;
  // An InputOnly window off the screen that is not mapped here: it serves as an endpoint for
  // selections. Selection data travels in window properties, hence the PropertyChangeMask.
  selectionWindow_ = XCreateWindow(dpy_, root_, -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                                   CopyFromParent, CWOverrideRedirect | CWEventMask, &a);
  // A GC works with drawables of the depth it was made for. The root may have another depth than
  // the chosen visual, so a throwaway pixmap of the right depth stands in.
  Pixmap scratch = XCreatePixmap(dpy_, root_, 1, 1, depth_);
  gc_ = XCreateGC(dpy_, scratch, 0, nullptr);
  // Copies made with this GC would otherwise bring GraphicsExpose or NoExpose events.
  XSetGraphicsExposures(dpy_, gc_, False);
  XFreePixmap(dpy_, scratch);

  keyboard_ = std::make_unique<X11Keyboard>(dpy_, errors_);
  clipboard_ = std::make_unique<X11Clipboard>(dpy_, atoms_, selectionWindow_, errors_);
  cursors_ = std::make_unique<X11Cursors>(dpy_, root_, errors_);
  overlay_ = std::make_unique<X11Overlay>(dpy_, root_, visual_, depth_, colormap_,
                                          DisplayWidth(dpy_, screen_),
                                          DisplayHeight(dpy_, screen_), errors_);
  // The predicate tells the drag source whether an X window is one of the program's own.
  dragSource_ = std::make_unique<X11DragSource>(dpy_, atoms_, root_, selectionWindow_, *clipboard_,
                                                [this](Window xid) { return FindX(xid) != nullptr; });
  dropTarget_ = std::make_unique<X11DropTarget>(
      dpy_, atoms_, root_, [this](Window w, int delta) { clipboard_->Watch(w, delta); });
  // The program's end comes through exit(): the backend itself is never destroyed then.
  static const bool atExit = std::atexit(AtExit) == 0;
  // The static above registers AtExit once per process, however many backends are made; g_running
  // then names the newest one.
  if (atExit) g_running = this;
  tray_ = std::make_unique<X11Tray>(dpy_, screen_, errors_, [this](Time t) { return ServerToClock(t); });
  notifier_ = std::make_unique<X11StatusNotifier>(program_invocation_short_name);
  if (const char* trace = std::getenv("PLATFORM_PRESENT_TRACE")) presentTrace_ = trace;
  XFlush(dpy_);
}

// HandOver needs a living connection. Clearing g_running afterwards makes a second call, from the
// destructor or from exit(), do nothing.
void X11Backend::AtExit() {
  if (g_running && !g_running->Lost()) g_running->clipboard_->HandOver();
  g_running = nullptr;
}

// Windows are taken down first, because their input contexts still need keyboard_, and the
// connection is closed after all parts that use it are gone.
X11Backend::~X11Backend() {
  // If a newer backend has taken over g_running, this one must leave it alone.
  if (g_running == this) AtExit();
  UnregisterX11ErrorSink(dpy_);
  // After a lost connection the parts below only free their own memory.
  for (auto& [hwnd, w] : windows_) {
    w->image.reset();
    keyboard_->DestroyContext(w->ic);
    if (!Lost()) XDestroyWindow(dpy_, w->xid);
  }
  windows_.clear();
  dropTarget_.reset();
  dragSource_.reset();
  notifier_.reset();
  tray_.reset();
  overlay_.reset();
  cursors_.reset();
  clipboard_.reset();
  keyboard_.reset();
  if (!Lost()) {
    if (ownColormap_) XFreeColormap(dpy_, colormap_);
    XDestroyWindow(dpy_, selectionWindow_);
    if (grabProxy_ != None) XDestroyWindow(dpy_, grabProxy_);
  }
  // Once the connection is lost Xlib sends nothing more; these only free its memory.
  XFreeGC(dpy_, gc_);
  XCloseDisplay(dpy_);
  // A failed eventfd leaves -1 here, which must not be closed.
  if (wakeFd_ >= 0) close(wakeFd_);
}

void X11Backend::OnXError(const XErrorEvent& error) { errors_.Record(error); }

// Runs inside whichever Xlib call met the broken connection, so it just sets a flag for the code
// that called Xlib to test afterwards.
void X11Backend::OnConnectionLost(Display*, void* self) {
  static_cast<X11Backend*>(self)->errors_.lost = true;
}

// Gives null for a handle that is unknown or already destroyed, which the callers have to expect.
// The record stays at its address while the map grows, since the map holds it by unique_ptr.
X11Backend::Native* X11Backend::Find(HWND hwnd) {
  auto it = windows_.find(hwnd);
  return it == windows_.end() ? nullptr : it->second.get();
}

X11Backend::Native* X11Backend::FindX(Window xid) {
  auto it = byXid_.find(xid);
  return it == byXid_.end() ? nullptr : it->second;
}

Window X11Backend::XWindow(HWND hwnd) const {
  auto it = windows_.find(hwnd);
  return it == windows_.end() ? None : it->second->xid;
}

SIZE X11Backend::ScreenSize() {
  return SIZE{DisplayWidth(dpy_, screen_), DisplayHeight(dpy_, screen_)};
}

DWORD X11Backend::Now() { return X11MonotonicMs(); }

// Maps a server timestamp onto the local clock. If t = 5000 is first seen at 90000, the offset
// becomes 85000; a later t = 5200 then maps to 90200, even when it is handled at 90350.
DWORD X11Backend::ServerToClock(Time t) {
  DWORD now = Now();
  // CurrentTime is zero and carries no time of its own, so it must not touch the offset.
  if (t == CurrentTime) return now;
  // One offset keeps the spacing of server times (double clicks); it is taken again
  // when the two clocks have drifted apart or the server restarted its count.
  DWORD mapped = static_cast<DWORD>(t) + timeOffset_;
  // The differences are taken unsigned and read as signed, so the tests survive the wrap of a
  // 32-bit count. A result in the future, or more than 10000 ms in the past, forces a new offset.
  if (!haveTimeOffset_ || static_cast<int32_t>(mapped - now) > 0 ||
      static_cast<int32_t>(now - mapped) > 10000) {
    timeOffset_ = now - static_cast<DWORD>(t);
    haveTimeOffset_ = true;
    mapped = now;
  }
  return mapped;
}

// ---- Waiting and events ----

void X11Backend::Wake() {
  // Adds one to the eventfd's counter, which makes it readable and so ends the poll. Several wakes
  // before the next read merge into one.
  uint64_t one = 1;
  // Only a write interrupted by a signal is tried again. If the counter is full the descriptor is
  // readable anyway, so that failure needs no retry.
  while (write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

// Takes in what the server has sent without waiting for more, then does the work that depends on
// time.
void X11Backend::Pump() {
  // Translating may take several events off the queue (motion) or read more into it
  // (round trips), so the queue's own length is what counts.
  while (!Lost() && XPending(dpy_) > 0) {
    while (!Lost() && QLength(dpy_) > 0) {
      XEvent xev;
      XNextEvent(dpy_, &xev);
      Translate(xev);
    }
  }
  if (Lost()) return;
  // The gone windows gathered in the error log are passed on after the events, and the list is
  // emptied so that no entry is told twice.
  for (const X11ErrorLog::GoneWindow& gone : errors_.badWindows)
    clipboard_->WindowGone(gone.window, gone.serial);
  errors_.badWindows.clear();
  DWORD now = Now();
  // Deadlines are judged after the events, so an answer that was already waiting still counts as
  // in time.
  clipboard_->CheckDeadlines(now, queue_);
  dropTarget_->CheckDeadlines(now, queue_);
  ReportSettledMoves(now);
  ProcessStatusNotifier(now);
}

// Returns when an event is queued, the timeout has run out, Wake was called or a lost connection
// is still to be reported. The queue can be empty on return, so the caller has to ask NextEvent.
void X11Backend::Wait(DWORD timeoutMs, const char*) {
  DWORD start = Now();
  for (;;) {
    // Pumping comes before poll because Xlib may already hold events it has read; the socket would
    // not become readable for those and the wait could hang.
    Pump();
    if (!queue_.empty() || (Lost() && !lostReported_)) return;
    int ms = -1;
    if (timeoutMs != INFINITE) {
      DWORD elapsed = Now() - start;
      if (elapsed >= timeoutMs) return;
      // With a timeout of 500 and 120 ms gone, 380 remain. A deadline 50 ms away shortens the poll
      // to 50, after which the loop pumps again and goes on waiting.
      ms = static_cast<int>(timeoutMs - elapsed);
    }
    if (!Lost()) {
      int deadline = MsUntilDeadline(Now());
      if (deadline >= 0 && (ms < 0 || deadline < ms)) ms = deadline;
    }
    // The input method is opened here because the queue is empty and nothing waits for it. Its
    // round trips may read events into Xlib's queue, so the loop pumps again before it sleeps.
    if (imDue_ && !Lost()) {
      OpenInputMethod();
      continue;
    }
    int busDeadline = notifier_->MsUntilDeadline();
    if (busDeadline >= 0 && (ms < 0 || busDeadline < ms)) ms = busDeadline;
    // poll skips an entry with a negative descriptor. After the connection is lost, waiting thus
    // goes on for wakes and the notifier.
    pollfd fds[3] = {{wakeFd_, POLLIN, 0},
                     {Lost() ? -1 : ConnectionNumber(dpy_), POLLIN, 0},
                     {notifier_->Fd(), notifier_->PollEvents(), 0}};
    int r = poll(fds, 3, ms);
    // An interrupted poll is no failure: the loop goes round and computes the time left afresh.
    if (r < 0 && errno != EINTR) return;
    if (fds[0].revents & POLLIN) {
      uint64_t count;
      // A successful read sets the counter back to zero and the next one fails at once, which ends
      // the loop.
      while (read(wakeFd_, &count, sizeof count) > 0) {
      }
      return;
    }
  }
}

// Reads from the connection just when the queue is empty, so events at hand go out first.
// DisplayLost comes after the last queued event and is given once; from then on an empty queue
// answers false.
bool X11Backend::NextEvent(Event& ev) {
  if (queue_.empty() && !Lost()) Pump();
  if (!queue_.empty()) {
    ev = std::move(queue_.front());
    queue_.pop_front();
    return true;
  }
  if (Lost() && !lostReported_) {
    lostReported_ = true;
    ev = Event{};
    ev.type = EventType::DisplayLost;
    ev.time = Now();
    ev.pt = pointer_;
    return true;
  }
  return false;
}

// A null w makes an event that belongs to no window, as the tray reset does.
void X11Backend::Post(Event ev, Native* w, DWORD time, POINT pt) {
  ev.hwnd = w ? w->hwnd : nullptr;
  ev.time = time;
  ev.pt = pt;
  queue_.push_back(std::move(ev));
}

// A notice that repeats the current state is dropped, so FocusIn and FocusOut alternate for a
// window. On a loss the pressed keys are forgotten, because their releases will go elsewhere.
void X11Backend::PostFocus(Native& w, bool in, DWORD time) {
  if (w.focused == in) return;
  w.focused = in;
  keyboard_->FocusContext(w.ic, in);
  if (!in) keyboard_->ForgetPressed();
  Event ev;
  ev.type = in ? EventType::FocusIn : EventType::FocusOut;
  Post(std::move(ev), &w, time, pointer_);
}

// Offers the event to one part after another, and the first to take it ends the matter. What
// remains is looked up by window and turned into queued events.
void X11Backend::Translate(XEvent& xev) {
  // This must come before the filter below, so that even the first key can pass through the input
  // method.
  if (xev.type == KeyPress || xev.type == KeyRelease) OpenInputMethod();
  // The input method takes the events it needs, such as keys in the middle of a composition; those
  // must not be handled as typing too.
  if (XFilterEvent(&xev, None)) return;
  DWORD now = Now();
  // A drop's reads are no clipboard's; a drag source's end is seen before the
  // clipboard takes it.
  if (dropTarget_->HandleRead(xev, now, queue_)) return;
  if (clipboard_->Handle(xev, now, queue_)) return;
  if (dragSource_->Handle(xev, now)) return;
  if (tray_->Handle(xev, queue_)) return;
  if (xev.type == shmCompletion_) {
    const XShmCompletionEvent& c = reinterpret_cast<const XShmCompletionEvent&>(xev);
    // The notice may arrive after the window or its image is gone, hence both checks.
    if (Native* w = FindX(c.drawable))
      if (w->image) w->image->Completed(c.serial);
    return;
  }
  if (xev.type == MappingNotify) {
    keyboard_->MappingChanged(xev.xmapping);
    return;
  }
  Native* w = FindX(xev.xany.window);
  // Input on the proxy counts as input of the window the grab was taken for. Without a grab, Find
  // gets a null handle and finds nothing, since no window is created with one.
  if (!w && grabProxy_ != None && xev.xany.window == grabProxy_) w = Find(grab_);
  if (!w) return;
  switch (xev.type) {
    case kXExpose: {
      RECT r{xev.xexpose.x, xev.xexpose.y, xev.xexpose.x + xev.xexpose.width,
             xev.xexpose.y + xev.xexpose.height};
      // Only the last queued event is a candidate for merging, so an expose does not move ahead of
      // other events.
      if (!queue_.empty() && queue_.back().type == EventType::Expose &&
          queue_.back().hwnd == w->hwnd) {
        queue_.back().rect = gfx::RectUnion(queue_.back().rect, r);
      } else {
        Event ev;
        ev.type = EventType::Expose;
        ev.rect = r;
        Post(std::move(ev), w, now, pointer_);
      }
      // An exposed window is viewable: focus can go to it now.
      if (w->focusWhenViewable) TakeFocus(*w);
      break;
    }
    case ConfigureNotify:
      OnConfigure(*w, xev.xconfigure);
      break;
    case ReparentNotify:
      // Tells OnConfigure whether the server's coordinates are relative to a frame. Being put back
      // on the root clears it.
      w->reparented = xev.xreparent.parent != root_;
      break;
    case MapNotify:
      w->mapped = true;
      // A minimized window that gets mapped has been restored by somebody.
      if (w->iconic) SetIconic(*w, false, now);
      break;
    case UnmapNotify:
      w->mapped = false;
      // The pixels are gone with the unmapping, so the first frame has to be counted from the
      // whole window again.
      w->unpresented.reset();
      OnUnmap(*w);
      break;
    case PropertyNotify:
      if (xev.xproperty.atom == atoms_.WM_STATE || xev.xproperty.atom == atoms_.NET_WM_STATE)
        ReadIconic(*w);
      break;
    case ClientMessage:
      if (dropTarget_->Handle(xev.xclient, w->xid, w->hwnd, now, queue_)) break;
      // With format 32 the atom of the protocol is in data.l[0]. The window is not closed here;
      // the program gets a request and decides.
      if (xev.xclient.message_type == atoms_.WM_PROTOCOLS && xev.xclient.format == 32 &&
          static_cast<Atom>(xev.xclient.data.l[0]) == atoms_.WM_DELETE_WINDOW) {
        Event ev;
        ev.type = EventType::CloseRequest;
        Post(std::move(ev), w, now, pointer_);
      }
      break;
    case KeyPress:
    case KeyRelease: {
      XKeyEvent& key = xev.xkey;
      // X reports a held key as pairs of release and press. Dropping those releases leaves a run
      // of key-downs with one key-up at the end.
      if (key.type == KeyRelease && keyboard_->IsRepeatRelease(key)) break;
      pointer_ = POINT{key.x_root, key.y_root};
      DWORD time = ServerToClock(key.time);
      // The vector is a member, so its memory is reused. Moving the events out leaves empty shells
      // in it, which is why it has to be cleared.
      keyEvents_.clear();
      keyboard_->Translate(key, w->ic, keyEvents_);
      for (Event& ev : keyEvents_) Post(std::move(ev), w, time, pointer_);
      break;
    }
    case ButtonPress:
    case ButtonRelease: {
      const XButtonEvent& b = xev.xbutton;
      pointer_ = POINT{b.x_root, b.y_root};
      Event ev;
      if (b.button >= 1 && b.button <= 3) {
        ev.type = b.type == ButtonPress ? EventType::ButtonDown : EventType::ButtonUp;
        ev.button = static_cast<int>(b.button);
      } else if ((b.button == 4 || b.button == 5) && b.type == ButtonPress) {
        // The core protocol reports a wheel step as a press and a release of button 4 or 5.
        // Counting just the press avoids scrolling twice; buttons above 5 are dropped.
        ev.type = EventType::Wheel;
        ev.wheel = b.button == 4 ? kWheelDelta : -kWheelDelta;
      } else {
        break;
      }
      Post(std::move(ev), w, ServerToClock(b.time), pointer_);
      break;
    }
    case MotionNotify: {
      // Only the latest of a run of motions matters.
      XEvent next;
      // QLength counts events already read, so the loop does not wait. It stops at the first event
      // of another kind or window, which keeps a motion from overtaking a click.
      while (QLength(dpy_) > 0) {
        XPeekEvent(dpy_, &next);
        if (next.type != MotionNotify || next.xmotion.window != xev.xmotion.window) break;
        XNextEvent(dpy_, &xev);
      }
      pointer_ = POINT{xev.xmotion.x_root, xev.xmotion.y_root};
      DWORD time = ServerToClock(xev.xmotion.time);
      // Motions from separate calls merge too, as long as nothing else was queued in between.
      if (!queue_.empty() && queue_.back().type == EventType::MouseMove &&
          queue_.back().hwnd == w->hwnd) {
        queue_.back().pt = pointer_;
        queue_.back().time = time;
      } else {
        Event ev;
        ev.type = EventType::MouseMove;
        Post(std::move(ev), w, time, pointer_);
      }
      break;
    }
    case EnterNotify:
    case LeaveNotify: {
      const XCrossingEvent& c = xev.xcrossing;
      pointer_ = POINT{c.x_root, c.y_root};
      DWORD time = ServerToClock(c.time);
      // Another client's pointer grab (a window manager's Alt+drag) takes the input
      // away: the keys held so far will not be seen released here.
      if (!grab_ && c.type == LeaveNotify && c.mode == NotifyGrab) {
        // The program's own grab brings such crossings as well, and grab_ keeps them from costing
        // the focus. outForGrab notes that the focus is to be given back when the foreign grab
        // ends.
        if (w->focused) {
          PostFocus(*w, false, time);
          w->outForGrab = true;
        }
        break;
      }
      if (c.type == EnterNotify && c.mode == NotifyUngrab && w->outForGrab) {
        w->outForGrab = false;
        Window focus = None;
        int revert = 0;
        // The end of the grab does not tell where the focus went meanwhile, so the server is asked
        // before FocusIn is posted.
        XGetInputFocus(dpy_, &focus, &revert);
        if (focus == w->xid) PostFocus(*w, true, time);
      }
      // Other crossings, leaving included, are reported as motion, so the program learns the
      // pointer's last place.
      Event ev;
      ev.type = EventType::MouseMove;
      Post(std::move(ev), w, time, pointer_);
      break;
    }
    case kXFocusIn:
    case kXFocusOut: {
      const XFocusChangeEvent& f = xev.xfocus;
      // With these details the focus follows the pointer or merely passes through this window on
      // its way to or from another; the window itself does not gain or lose it.
      if (f.detail == NotifyPointer || f.detail == NotifyPointerRoot ||
          f.detail == NotifyDetailNone || f.detail == NotifyVirtual ||
          f.detail == NotifyNonlinearVirtual)
        break;
      bool in = f.type == kXFocusIn;
      // A keyboard grab elsewhere (Alt+Tab) counts as losing the focus, its end as
      // getting it back.
      if (in && f.mode == NotifyGrab) break;
      if (!in && f.mode == NotifyUngrab) break;
      if (in) w->outForGrab = false;
      // A focus event carries no timestamp, so the local clock is used.
      PostFocus(*w, in, now);
      break;
    }
    default:
      break;
  }
}

// ---- Native windows ----

void X11Backend::CreateNativeWindow(const NativeWindowParams& p) {
  // Makes the window unmapped and sets its hints here, since a window manager reads them when the
  // window is mapped. A null or already used handle is ignored.
  if (Lost() || !p.hwnd || Find(p.hwnd)) return;
  auto w = std::make_unique<Native>();
  w->hwnd = p.hwnd;
  w->popup = p.popup;
  w->toolWindow = p.toolWindow;
  w->topmost = p.topmost;
  w->asked = p.rect;
  // X refuses a width or height of zero, so an empty rect becomes 1 x 1.
  int width = std::max<LONG>(1, p.rect.right - p.rect.left);
  int height = std::max<LONG>(1, p.rect.bottom - p.rect.top);

  XSetWindowAttributes a{};
  // Without a background the server paints nothing before the program's pixels arrive, which
  // avoids a flash. The border pixel and colormap below must be given, because a visual or depth
  // unlike the root's would otherwise cause BadMatch.
  a.background_pixmap = None;
  a.border_pixel = 0;
  a.colormap = colormap_;
  // On a resize the server keeps the old pixels at the top left instead of throwing them away.
  a.bit_gravity = NorthWestGravity;
  // A popup bypasses the window manager: it is mapped exactly where asked and gets no frame.
  a.override_redirect = p.popup ? True : False;
  a.event_mask = kWindowEvents;
  w->xid = XCreateWindow(dpy_, root_, p.rect.left, p.rect.top, width, height, 0, depth_,
                         InputOutput, visual_,
                         CWBackPixmap | CWBorderPixel | CWColormap | CWBitGravity |
                             CWOverrideRedirect | CWEventMask,
                         &a);
  long mask = kWindowEvents;
  // The context can ask for further events through the mask, and the window has to select those
  // before any input arrives.
  w->ic = keyboard_->CreateContext(w->xid, &mask);
  if (mask != kWindowEvents) XSelectInput(dpy_, w->xid, mask);

  std::string name, cls;
  ClassHint(name, cls);
  XClassHint classHint{name.data(), cls.data()};
  XSetClassHint(dpy_, w->xid, &classHint);

  XSizeHints size{};
  size.flags = USPosition | USSize | PWinGravity;
  size.x = p.rect.left;
  size.y = p.rect.top;
  size.width = width;
  size.height = height;
  // With static gravity the position means the client area and not the frame, which matches the
  // root coordinates that OnConfigure compares with it.
  size.win_gravity = StaticGravity;
  XSetWMNormalHints(dpy_, w->xid, &size);

  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMHints(dpy_, w->xid, &hints);

  Atom protocols[] = {atoms_.WM_DELETE_WINDOW};
  XSetWMProtocols(dpy_, w->xid, protocols, 1);

  MotifHints motif{2, 0, 0, 0, 0};
  XChangeProperty(dpy_, w->xid, atoms_.MOTIF_WM_HINTS, atoms_.MOTIF_WM_HINTS, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&motif), 5);
  // A long, because format-32 data is read as longs whatever the size of pid_t.
  long pid = getpid();
  XChangeProperty(dpy_, w->xid, atoms_.NET_WM_PID, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&pid), 1);
  Atom type = p.popup        ? atoms_.NET_WM_WINDOW_TYPE_POPUP_MENU
              : p.toolWindow ? atoms_.NET_WM_WINDOW_TYPE_UTILITY
                             : atoms_.NET_WM_WINDOW_TYPE_NORMAL;
  XChangeProperty(dpy_, w->xid, atoms_.NET_WM_WINDOW_TYPE, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&type), 1);
  if (Native* owner = Find(p.owner)) XSetTransientForHint(dpy_, w->xid, owner->xid);
  SetTitleProperties(w->xid, p.title);
  // The raw pointer stays good when the unique_ptr moves into windows_ below, because the record
  // itself does not move.
  byXid_[w->xid] = w.get();
  Native& ref = *w;
  windows_[p.hwnd] = std::move(w);
  WriteWmState(ref);
  if (!p.popup) dropTarget_->MakeAware(ref.xid);
  ref.image = std::make_unique<X11Image>(dpy_, visual_, depth_, shm_, errors_);
  XFlush(dpy_);
}

// Windows made before the input method was opened get their contexts now, with the wider mask. The
// focused one is told so at once, as its FocusIn has already passed.
void X11Backend::OpenInputMethod() {
  // Cleared before any early return: Wait goes round without sleeping for as long as this is set.
  imDue_ = false;
  if (keyboard_->InputMethodTried() || Lost()) return;
  keyboard_->OpenInputMethod();
  for (auto& [hwnd, w] : windows_) {
    long mask = kWindowEvents;
    w->ic = keyboard_->CreateContext(w->xid, &mask);
    if (mask != kWindowEvents) XSelectInput(dpy_, w->xid, mask);
    if (w->focused) keyboard_->FocusContext(w->ic, true);
  }
  XFlush(dpy_);
}

void X11Backend::DestroyNativeWindow(HWND hwnd) {
  Native* w = Find(hwnd);
  if (!w) return;
  w->image.reset();
  keyboard_->DestroyContext(w->ic);
  if (!Lost()) {
    XDestroyWindow(dpy_, w->xid);
    XFlush(dpy_);
  }
  if (grab_ == hwnd) grab_ = nullptr;
  // This entry goes first, because erasing from windows_ frees the record that w points to.
  byXid_.erase(w->xid);
  windows_.erase(hwnd);
  // Events still queued would name a handle that no longer exists.
  queue_.erase(std::remove_if(queue_.begin(), queue_.end(),
                              [hwnd](const Event& e) { return e.hwnd == hwnd; }),
               queue_.end());
  dropTarget_->WindowGone(hwnd, queue_);
}

// Sets the title twice, in UTF-8 for managers of the extended hints and in the older encoding
// below.
void X11Backend::SetTitleProperties(Window xid, const std::string& utf8) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  int n = static_cast<int>(utf8.size());
  XChangeProperty(dpy_, xid, atoms_.NET_WM_NAME, atoms_.UTF8_STRING, 8, PropModeReplace, bytes, n);
  XChangeProperty(dpy_, xid, atoms_.NET_WM_ICON_NAME, atoms_.UTF8_STRING, 8, PropModeReplace,
                  bytes, n);
  // The ICCCM name in STRING or compound text, for older window managers and tools.
  XTextProperty prop{};
  char* list[] = {const_cast<char*>(utf8.c_str())};
  // Success is zero, and a positive result counts characters that could not be converted, so the
  // name is still set with substitutes. A negative result means failure, and the old name stays.
  if (Xutf8TextListToTextProperty(dpy_, list, 1, XStdICCTextStyle, &prop) >= Success) {
    XSetWMName(dpy_, xid, &prop);
    XSetWMIconName(dpy_, xid, &prop);
    XFree(prop.value);
  }
}

void X11Backend::SetNativeTitle(HWND hwnd, const std::string& utf8) {
  Native* w = Find(hwnd);
  if (!w || Lost()) return;
  SetTitleProperties(w->xid, utf8);
  XFlush(dpy_);
}

// The property is one array of width, height and then the pixels row by row. A null or empty icon
// removes it.
void X11Backend::SetNativeIcon(HWND hwnd, const gfx::Surface* icon) {
  Native* w = Find(hwnd);
  if (!w || Lost()) return;
  if (!icon || icon->Empty()) {
    XDeleteProperty(dpy_, w->xid, atoms_.NET_WM_ICON);
    XFlush(dpy_);
    return;
  }
  // Cardinals are longs in Xlib's format-32 data, whatever their size on the wire.
  std::vector<long> data;
  // A 16 x 16 icon takes 2 + 256 = 258 items.
  data.reserve(2 + static_cast<size_t>(icon->Width()) * icon->Height());
  data.push_back(icon->Width());
  data.push_back(icon->Height());
  // Pixels carry alpha only when some top byte is set; otherwise the icon is opaque.
  bool anyAlpha = std::any_of(icon->Data(), icon->Data() + icon->Width() * icon->Height(),
                              [](gfx::Pixel p) { return (p >> 24) != 0; });
  for (int y = 0; y < icon->Height(); ++y)
    for (int x = 0; x < icon->Width(); ++x) {
      gfx::Pixel p = icon->Row(y)[x];
      // In an icon without any alpha, 0x00336699 is sent as 0xFF336699; left as it is, it would be
      // wholly transparent.
      data.push_back(static_cast<long>(anyAlpha ? p : (p | 0xFF000000u)));
    }
  XChangeProperty(dpy_, w->xid, atoms_.NET_WM_ICON, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(data.data()), static_cast<int>(data.size()));
  XFlush(dpy_);
}

// Remembers the rect asked for, so that the notice answering this request is not reported as a
// move made by others.
void X11Backend::SetNativeRect(HWND hwnd, const RECT& r) {
  Native* w = Find(hwnd);
  if (!w || Lost()) return;
  w->asked = r;
  // A difference seen before this request is judged after its answer.
  if (w->reportDue) w->reportAt = Now() + kSettleMs;
  XMoveResizeWindow(dpy_, w->xid, r.left, r.top, std::max<LONG>(1, r.right - r.left),
                    std::max<LONG>(1, r.bottom - r.top));
  XFlush(dpy_);
}

// Notes where the window is now and starts the wait over. Notices at 0, 50 and 100 ms thus lead to
// one report at about 220 ms.
void X11Backend::OnConfigure(Native& w, const XConfigureEvent& ce) {
  int x = ce.x, y = ce.y;
  // Only the server's own notice of a window inside a frame is relative to the frame.
  if (!ce.send_event && w.reparented) {
    // XTranslateCoordinates insists on a place for the child window, which is of no use here.
    Window child;
    XTranslateCoordinates(dpy_, w.xid, root_, 0, 0, &x, &y, &child);
  }
  w.actual = RECT{x, y, x + ce.width, y + ce.height};
  // A notice that brings the window back to the rect asked for cancels a pending report.
  w.reportDue = !SameRect(w.actual, w.asked);
  w.reportAt = Now() + kSettleMs;
}

void X11Backend::ReportSettledMoves(DWORD now) {
  for (auto& [hwnd, w] : windows_) {
    if (!w->reportDue || !X11Expired(now, w->reportAt)) continue;
    w->reportDue = false;
    // SetNativeRect may have asked for just this place since the difference was noted; then there
    // is nothing to tell.
    if (SameRect(w->actual, w->asked)) continue;
    // The new place counts as the one asked for from now on, so it is not reported again.
    w->asked = w->actual;
    Event ev;
    ev.type = EventType::Configured;
    ev.rect = w->actual;
    Post(std::move(ev), w.get(), now, pointer_);
  }
}

// Gives the shortest wait, or a negative number when nothing is due. With no clipboard deadline, a
// drop due in 300 ms and a move in 40, the answer is 40; a move already due gives 0.
int X11Backend::MsUntilDeadline(DWORD now) {
  int ms = clipboard_->MsUntilDeadline(now);
  int drop = dropTarget_->MsUntilDeadline(now);
  if (drop >= 0 && (ms < 0 || drop < ms)) ms = drop;
  for (auto& [hwnd, w] : windows_) {
    if (!w->reportDue) continue;
    int left = X11Expired(now, w->reportAt) ? 0 : static_cast<int>(w->reportAt - now);
    if (ms < 0 || left < ms) ms = left;
  }
  return ms;
}

// Reads the window named by the check property, or None if it is missing or malformed. Xlib
// delivers format-32 items as longs, hence the size test against sizeof(long).
Window X11Backend::CheckWindow(Window on) {
  Atom type = None;
  int format = 0;
  std::string bytes;
  if (!ReadX11Property(dpy_, on, atoms_.NET_SUPPORTING_WM_CHECK, false, &type, &format, &bytes) ||
      type != XA_WINDOW || format != 32 || bytes.size() < sizeof(long))
    return None;
  return static_cast<Window>(*reinterpret_cast<const long*>(bytes.data()));
}

// Asks the server on every call, so a window manager that starts or ends while the program runs is
// noticed.
bool X11Backend::WmRunning() {
  if (XGetSelectionOwner(dpy_, atoms_.WM_S0) != None) return true;
  // A manager of the extended hints names a window of its own on the root, which names
  // itself; one left behind by a manager that is gone no longer exists.
  Window check = CheckWindow(root_);
  return check != None && CheckWindow(check) == check;
}

void X11Backend::OnUnmap(Native& w) {
  // ourUnmaps counts the notices still to come from Unmap. Without it, hiding a window would look
  // like minimizing it.
  if (w.ourUnmaps > 0) {
    --w.ourUnmaps;
    return;
  }
  if (!w.wantVisible || w.iconic) return;
  // Someone else unmapped the window: a window manager iconifying it, or without one,
  // another client; both leave it minimized as far as the window system knows.
  Atom type = None;
  int format = 0;
  std::string bytes;
  bool hasState = ReadX11Property(dpy_, w.xid, atoms_.WM_STATE, false, &type, &format, &bytes) &&
                  format == 32 && bytes.size() >= sizeof(long);
  long state = hasState ? *reinterpret_cast<const long*>(bytes.data()) : 0;
  // If a window manager runs but has left no state, the unmapping is not taken for an iconify.
  if (state == kIconicState || (!hasState && !WmRunning())) SetIconic(w, true, Now());
}

// Works the minimized state out from two properties. WM_STATE says yes or no, the hidden state can
// turn a no into a yes, and its absence proves nothing. If neither tells, the present state stays.
void X11Backend::ReadIconic(Native& w) {
  if (!w.wantVisible) return;
  Atom type = None;
  int format = 0;
  std::string bytes;
  bool iconic = false;
  bool known = false;
  if (ReadX11Property(dpy_, w.xid, atoms_.WM_STATE, false, &type, &format, &bytes) &&
      format == 32 && bytes.size() >= sizeof(long)) {
    long state = *reinterpret_cast<const long*>(bytes.data());
    if (state == kIconicState || state == kNormalState) {
      iconic = state == kIconicState;
      known = true;
    }
  }
  if (ReadX11Property(dpy_, w.xid, atoms_.NET_WM_STATE, false, &type, &format, &bytes) &&
      format == 32) {
    const long* atoms = reinterpret_cast<const long*>(bytes.data());
    for (size_t i = 0; i < bytes.size() / sizeof(long); ++i)
      if (static_cast<Atom>(atoms[i]) == atoms_.NET_WM_STATE_HIDDEN) iconic = known = true;
  }
  if (known) SetIconic(w, iconic, Now());
}

// Takes a state seen from outside. After our own iconify, a late "normal" 200 ms on is ignored,
// "iconic" at 300 ms ends the settling early, and a "normal" at 400 ms then counts as a restore
// and posts Deiconified. Zero in iconicSettleUntil means nothing is settling.
void X11Backend::SetIconic(Native& w, bool iconic, DWORD time) {
  if (w.iconicSettleUntil && !X11Expired(time, w.iconicSettleUntil)) {
    if (w.iconic == iconic) w.iconicSettleUntil = 0;
    return;
  }
  w.iconicSettleUntil = 0;
  if (w.iconic == iconic) return;
  w.iconic = iconic;
  Event ev;
  ev.type = iconic ? EventType::Iconified : EventType::Deiconified;
  Post(std::move(ev), &w, time, pointer_);
}

// The window must be viewable, or the server answers XSetInputFocus with BadMatch; that is what
// focusWhenViewable waits for. A window manager is asked as well, so that its idea of the active
// window agrees.
void X11Backend::TakeFocus(Native& w) {
  w.focusWhenViewable = false;
  XSetInputFocus(dpy_, w.xid, RevertToParent, CurrentTime);
  if (!w.popup && WmRunning()) {
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = w.xid;
    ev.xclient.message_type = atoms_.NET_ACTIVE_WINDOW;
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = 1;  // from an application
    ev.xclient.data.l[1] = CurrentTime;
    // The message goes to the root with these masks because that is where a window manager
    // listens.
    XSendEvent(dpy_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
  }
  XFlush(dpy_);
}

void X11Backend::ShowNativeWindow(HWND hwnd, bool visible, bool activate) {
  Native* w = Find(hwnd);
  if (!w || Lost()) return;
  if (visible) {
    // Has to be worked out before the flags below change. It decides whether the focus can be set
    // at once or must wait for the first expose.
    bool wasShown = w->wantVisible && w->mapped && !w->iconic;
    // Notices from the time before this restore may still be on their way and must not minimize
    // the window again.
    if (w->iconic) w->iconicSettleUntil = Now() + kIconicSettleMs;
    w->wantVisible = true;
    w->iconic = false;
    if (!w->popup && !wasShown) {
      // A user time of zero asks the window manager not to focus the window on map.
      long userTime = 0;
      if (activate)
        XDeleteProperty(dpy_, w->xid, atoms_.NET_WM_USER_TIME);
      else
        XChangeProperty(dpy_, w->xid, atoms_.NET_WM_USER_TIME, XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&userTime), 1);
    }
    // Lets Unmap know of a map whose MapNotify has not arrived yet.
    w->mapRequested = true;
    if (w->popup || activate)
      XMapRaised(dpy_, w->xid);
    else
      XMapWindow(dpy_, w->xid);
    if (activate) {
      if (wasShown)
        TakeFocus(*w);
      else
        w->focusWhenViewable = true;
    }
  } else {
    w->wantVisible = false;
    w->focusWhenViewable = false;
    // An ordinary window is withdrawn, which also tells the window manager to let go of it. A
    // popup is not managed, so a plain unmap does.
    Unmap(*w, !w->popup);
  }
  XFlush(dpy_);
}

void X11Backend::Unmap(Native& w, bool withdraw) {
  // Unmapping a window that is not mapped brings no notice. Counting it would leave a number over
  // that swallows a later unmapping by somebody else.
  if (w.mapped || w.mapRequested) ++w.ourUnmaps;
  w.mapRequested = false;
  if (withdraw)
    XWithdrawWindow(dpy_, w.xid, screen_);
  else
    XUnmapWindow(dpy_, w.xid);
}

// Replaces the whole list, so a state that no longer holds vanishes. The window manager picks the
// property up at the next map.
void X11Backend::WriteWmState(Native& w) {
  std::vector<Atom> states;
  if (w.topmost) states.push_back(atoms_.NET_WM_STATE_ABOVE);
  if (w.toolWindow) states.push_back(atoms_.NET_WM_STATE_SKIP_TASKBAR);
  XChangeProperty(dpy_, w.xid, atoms_.NET_WM_STATE, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(states.data()),
                  static_cast<int>(states.size()));
}

// The first number is 1 to add the state and 0 to remove it. The third stays zero, meaning that no
// second state is changed along with it.
void X11Backend::SendWmState(Native& w, bool add, Atom state) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w.xid;
  ev.xclient.message_type = atoms_.NET_WM_STATE;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = add ? 1 : 0;
  ev.xclient.data.l[1] = static_cast<long>(state);
  ev.xclient.data.l[3] = 1;  // from an application
  XSendEvent(dpy_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
}

void X11Backend::SetNativeTopmost(HWND hwnd, bool topmost) {
  Native* w = Find(hwnd);
  if (!w || Lost()) return;
  w->topmost = topmost;
  // Three cases: a popup has no manager to ask and is raised directly, a shown window goes through
  // a message, and a hidden one gets its property rewritten.
  if (w->popup) {
    if (topmost && w->mapped) XRaiseWindow(dpy_, w->xid);
  } else if (w->wantVisible) {
    // A mapped window's state belongs to the window manager: ask it.
    SendWmState(*w, topmost, atoms_.NET_WM_STATE_ABOVE);
    // With no window manager nobody acts on the message, so raising the window is all that can be
    // done.
    if (topmost && !WmRunning()) XRaiseWindow(dpy_, w->xid);
  } else {
    WriteWmState(*w);
  }
  XFlush(dpy_);
}

void X11Backend::IconifyNativeWindow(HWND hwnd) {
  Native* w = Find(hwnd);
  if (!w || Lost()) return;
  if (w->iconic) return;
  // Set before the request, so the notice that confirms it finds the state already right and no
  // Iconified event is posted for our own act.
  w->iconic = true;
  w->iconicSettleUntil = Now() + kIconicSettleMs;
  w->focusWhenViewable = false;
  if (!w->wantVisible) return;
  if (WmRunning()) {
    XIconifyWindow(dpy_, w->xid, screen_);
  } else {
    // Nobody would show an icon: the window just goes away until it is shown again.
    Unmap(*w, false);
  }
  XFlush(dpy_);
}

// A window whose map is still under way gets the focus at its first expose. A hidden one is left
// as it is.
void X11Backend::FocusNativeWindow(HWND hwnd) {
  Native* w = Find(hwnd);
  if (!w || Lost()) return;
  if (w->mapped) {
    XRaiseWindow(dpy_, w->xid);
    TakeFocus(*w);
  } else if (w->wantVisible) {
    w->focusWhenViewable = true;
  }
}

void X11Backend::Present(HWND hwnd, const gfx::Surface& pixels, const RECT* rects, int count) {
  Native* w = Find(hwnd);
  if (!w || Lost() || !rects || count <= 0) return;
  w->image->Put(w->xid, gc_, pixels, rects, count);
  // The bookkeeping for the first frame stops once one window has been shown whole.
  if (!firstFrameShown_) NoteFirstFrame(*w, pixels, rects, count);
}

// Pixels put before the window is mapped are lost, so only what is put after its map
// counts. Once a window is wholly on the screen the start is over: the input method
// may be opened, and the trace is told, at the time the server has carried it out.
void X11Backend::NoteFirstFrame(Native& w, const gfx::Surface& pixels, const RECT* rects, int count) {
  if (w.popup || !w.mapped) return;
  // Starts as the whole surface and loses each rect presented. An 800 x 600 window drawn as two
  // halves of 400 x 600 is complete with the second.
  if (!w.unpresented) w.unpresented = gfx::Region(RECT{0, 0, pixels.Width(), pixels.Height()});
  for (int i = 0; i < count; ++i) w.unpresented->Subtract(rects[i]);
  if (!w.unpresented->Empty()) return;
  firstFrameShown_ = true;
  imDue_ = !keyboard_->InputMethodTried();
  if (presentTrace_.empty()) return;
  // Waits until the server has worked through the requests sent so far, or the time noted would be
  // that of the sending.
  XSync(dpy_, False);
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  if (FILE* f = std::fopen(presentTrace_.c_str(), "a")) {
    // Nanoseconds are cut to microseconds with six digits: 1500000 ns prints as .001500.
    std::fprintf(f, "%d presented %lld.%06ld\n", static_cast<int>(getpid()), static_cast<long long>(now.tv_sec),
                 now.tv_nsec / 1000);
    std::fclose(f);
  }
}

// ---- Pointer ----

void X11Backend::SetCursorShape(HWND hwnd, const CursorShape& shape) {
  Native* w = Find(hwnd);
  if (!w || Lost()) return;
  XDefineCursor(dpy_, w->xid, cursors_->Get(shape));
  XFlush(dpy_);
}

POINT X11Backend::CursorPos() {
  if (Lost()) return pointer_;
  Window rootRet, child;
  int rx = 0, ry = 0, wx, wy;
  unsigned mask;
  // The query fails when the pointer is on another screen; the last known place is then returned.
  if (XQueryPointer(dpy_, root_, &rootRet, &child, &rx, &ry, &wx, &wy, &mask))
    pointer_ = POINT{rx, ry};
  return pointer_;
}

void X11Backend::SetCursorPos(POINT pt) {
  if (Lost()) return;
  XWarpPointer(dpy_, None, root_, 0, 0, 0, 0, pt.x, pt.y);
  XFlush(dpy_);
  // Events posted before the server's motion notice arrives already carry the new place.
  pointer_ = pt;
}

// A known window takes the pointer; a null or unknown handle releases both pointer and keyboard.
void X11Backend::GrabPointer(HWND hwnd) {
  if (Lost()) return;
  Native* w = Find(hwnd);
  if (w) {
    // A window that is not on screen (one living in the notification area, whose icon's
    // menu runs) cannot hold a grab: a window of the backend's own holds it for it,
    // and the keys with it, since such a window cannot have the focus either.
    Window holder = w->xid;
    if (!w->mapped) {
      if (grabProxy_ == None) {
        XSetWindowAttributes a{};
        a.override_redirect = True;
        a.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
        grabProxy_ = XCreateWindow(dpy_, root_, -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                                   CWOverrideRedirect | CWEventMask, &a);
        // A grab needs a viewable window, so the proxy is mapped although it lies off the screen.
        // It is kept for later grabs until the destructor.
        XMapWindow(dpy_, grabProxy_);
      }
      holder = grabProxy_;
      XGrabKeyboard(dpy_, holder, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    }
    // With owner_events False the events are reported to the holder even while the pointer is over
    // another of the program's windows.
    bool ok = XGrabPointer(dpy_, holder, False,
                           ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                           GrabModeAsync, GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
    // The server may refuse, for instance when another client holds the pointer. grab_ is then
    // null, and Translate drops what arrives on the proxy.
    grab_ = ok ? hwnd : nullptr;
  } else {
    XUngrabPointer(dpy_, CurrentTime);
    XUngrabKeyboard(dpy_, CurrentTime);
    grab_ = nullptr;
  }
  XFlush(dpy_);
}

// ---- Desktop overlay ----

gfx::Surface& X11Backend::DesktopOverlay() { return overlay_->Pixels(); }

void X11Backend::DesktopOverlayChanged(const RECT& dirty) {
  if (!Lost()) overlay_->Changed(dirty);
}

// ---- Clipboard ----

bool X11Backend::GetClipboardText(std::string& utf8, size_t* tooLarge) {
  // Cleared before the early return, so the caller does not read a stale size after a failure.
  if (tooLarge) *tooLarge = 0;
  if (Lost()) return false;
  return clipboard_->GetText(utf8, tooLarge, Now(), queue_);
}

bool X11Backend::SetClipboardText(const std::string& utf8) {
  if (Lost()) return false;
  return clipboard_->SetText(utf8);
}

// ---- Drag and drop with other programs ----

void X11Backend::BeginDragOut(const DragOffer& offer) { dragSource_->Begin(offer); }

bool X11Backend::DragOutOver(POINT pt, DWORD requested, DWORD allowed, DWORD* accepted) {
  *accepted = 0;
  if (Lost()) return false;
  return dragSource_->Over(pt, requested, allowed, accepted, Now());
}

// Blocks until the target has finished or the drag source's deadline has passed, then gives the
// effect that was carried out. Other events that arrive meanwhile stay in queue_ for later.
DWORD X11Backend::DragOutDrop() {
  if (Lost()) return 0;
  dragSource_->Drop(Now());
  // The target reads the data meanwhile: the selection's requests are answered here.
  while (dragSource_->Waiting() && !Lost()) {
    // Polls only when Xlib holds no events, since the socket would stay silent about those.
    // XPending also flushes the requests, so the drop is on its way before the sleep.
    if (XPending(dpy_) == 0) {
      pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
      poll(&fd, 1, dragSource_->MsLeft(Now()));
    }
    Pump();
    // Without this a target that does not answer would keep the program in the loop.
    dragSource_->CheckDeadline(Now());
  }
  return dragSource_->Performed();
}

void X11Backend::EndDragOut() {
  if (!Lost()) dragSource_->End();
}

void X11Backend::AnswerDrag(HWND hwnd, DWORD effect) {
  if (!Lost()) dropTarget_->Answer(hwnd, effect);
}

// ---- Notification area ----

// A StatusNotifierItem while a watcher is on the session bus, else the XEmbed tray.
bool X11Backend::ShowTrayIcon(const TrayIcon& icon) {
  if (notifier_->Available()) return notifier_->Show(icon);
  return !Lost() && tray_->Show(icon);
}

void X11Backend::RemoveTrayIcon(HWND hwnd, UINT id) {
  // Both are told, because the icon may have been shown in the other way before the watcher came
  // or went.
  notifier_->Remove(hwnd, id);
  if (!Lost()) tray_->Remove(hwnd, id);
}

// Notices a watcher coming or going. On its arrival the tray's icons are cleared; on its departure
// without a tray there is nowhere to show them, so no event is posted.
void X11Backend::ProcessStatusNotifier(DWORD now) {
  X11StatusNotifier::Change change = notifier_->Process(queue_, now);
  if (change == X11StatusNotifier::Change::Same) return;
  // The icons move between the two ways of showing them: whichever shows them now
  // knows none of them.
  if (change == X11StatusNotifier::Change::Appeared)
    tray_->Clear();
  else if (!tray_->Available())
    return;
  Event ev;
  ev.type = EventType::TrayReset;
  Post(std::move(ev), nullptr, now, pointer_);
}

}  // namespace backend
