/*
 * Drives the installed backend and looks at its effects from outside. Events come through the
 * backend's queue, which the pump functions empty against a deadline, while the Inspector reads
 * properties, pixels and geometry over a second connection to the same display. The server doesn't
 * order the two connections against each other, so reads of a window sync both first. Test windows
 * and child programs belong to objects that destroy or kill them at the end of their scope.
 */
#include "X11TestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "backend/x11/X11Time.h"

namespace x11test {

backend::X11Backend& Be() { return dynamic_cast<backend::X11Backend&>(backend::Current()); }

// Made-up handles, 16 apart and not null for the small ids in use: 1 gives 0x10010, 20 gives
// 0x10140.
HWND Hwnd(int n) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x10000 + n * 16)); }

std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// Events still queued behind the accepted one are left for the next call. The unsigned difference
// stays right when the clock wraps.
std::vector<Event> PumpUntil(DWORD ms, const std::function<bool(const Event&)>& done) {
  std::vector<Event> seen;
  DWORD start = backend::X11MonotonicMs();
  for (;;) {
    DWORD elapsed = backend::X11MonotonicMs() - start;
    // Comes before the subtraction below, which would otherwise wrap to a huge wait.
    if (elapsed >= ms) return seen;
    Be().Wait(ms - elapsed, "test");
    Event ev;
    while (Be().NextEvent(ev)) {
      seen.push_back(ev);
      if (done && done(ev)) return seen;
    }
  }
}

std::vector<Event> PumpFor(DWORD ms) { return PumpUntil(ms, nullptr); }

// Tries the condition before the deadline, so one that already holds succeeds even with ms 0.
// Events pumped here are dropped; a test that needs them has to use PumpUntil.
bool PumpUntilTrue(DWORD ms, const std::function<bool()>& cond) {
  DWORD start = backend::X11MonotonicMs();
  while (!cond()) {
    if (backend::X11MonotonicMs() - start >= ms) return false;
    PumpFor(10);
  }
  return true;
}

// The result points into the vector, which has to outlive it.
const Event* FindEvent(const std::vector<Event>& events, EventType type) {
  for (const Event& e : events)
    if (e.type == type) return &e;
  return nullptr;
}

double ProcessCpuMs() {
  struct timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

std::string Shell(const std::string& command, int* status) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int rc = pclose(p);
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

Child::Child(const std::vector<std::string>& argv, const std::string& input, bool closeInput) {
  int in[2], out[2];
  // Close-on-exec keeps these ends out of the started program; dup2 gives it copies on 0 and 1
  // without that flag.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when exec fails; _exit leaves alone the exit handlers and stdio buffers copied
    // by fork.
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  out_ = out[0];
  // Lets Drain() return when the child is quiet instead of blocking the pump.
  fcntl(out_, F_SETFL, O_NONBLOCK);
  size_t done = 0;
  while (done < input.size()) {
    ssize_t n = write(in[1], input.data() + done, input.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  if (closeInput) close(in[1]);
}

Child::~Child() {
  Kill();
  if (out_ >= 0) close(out_);
}

bool Child::Running() {
  if (pid_ <= 0) return false;
  int st;
  pid_t r = waitpid(pid_, &st, WNOHANG);
  if (r == pid_) {
    status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    // Once reaped, the PID can be reused, so it is forgotten here and Kill() can't hit another
    // process.
    pid_ = -1;
    return false;
  }
  return true;
}

void Child::Kill() {
  if (!Running()) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

void Child::Drain() {
  char buf[65536];
  ssize_t n;
  while (out_ >= 0 && (n = read(out_, buf, sizeof buf)) > 0) output_.append(buf, n);
}

// Output is collected while the child runs, because a full pipe would keep it from exiting. The
// last Drain() takes what it wrote just before the end.
int Child::Finish(DWORD ms) {
  DWORD start = backend::X11MonotonicMs();
  while (Running()) {
    Drain();
    if (backend::X11MonotonicMs() - start >= ms) return -1;
    PumpFor(5);
  }
  Drain();
  return status_;
}

Inspector& Inspector::Get() {
  static Inspector inspector;
  return inspector;
}

Inspector::Inspector() : dpy_(XOpenDisplay(nullptr)) {}

Atom Inspector::Intern(const char* name) { return XInternAtom(dpy_, name, False); }

void Inspector::Sync() {
  // What the backend sent must be done before we look.
  XSync(Be().XDisplay(), False);
  XSync(dpy_, False);
}

std::string Inspector::Property(Window w, const char* name, Atom* type, int* format) {
  Sync();
  Atom t = None;
  int f = 0;
  std::string bytes;
  if (!backend::ReadX11Property(dpy_, w, Intern(name), false, &t, &f, &bytes)) t = None;
  if (type) *type = t;
  if (format) *format = f;
  return bytes;
}

std::vector<long> Inspector::Property32(Window w, const char* name) {
  int format = 0;
  std::string bytes = Property(w, name, nullptr, &format);
  std::vector<long> out;
  if (format != 32 || bytes.empty()) return out;
  // Xlib hands out format-32 items as longs, so with 8-byte longs 16 bytes are two items.
  out.resize(bytes.size() / sizeof(long));
  std::memcpy(out.data(), bytes.data(), out.size() * sizeof(long));
  return out;
}

std::vector<gfx::Pixel> Inspector::Image(Drawable d, int x, int y, int width, int height) {
  Sync();
  std::vector<gfx::Pixel> out;
  XImage* image = XGetImage(dpy_, d, x, y, width, height, AllPlanes, ZPixmap);
  if (!image) return out;
  // The mask drops the byte above the colour, which is alpha on a 32-bit visual.
  for (int yy = 0; yy < height; ++yy)
    for (int xx = 0; xx < width; ++xx)
      out.push_back(static_cast<gfx::Pixel>(XGetPixel(image, xx, yy) & 0xFFFFFF));
  XDestroyImage(image);
  return out;
}

RECT Inspector::ScreenRect(Window w) {
  Sync();
  XWindowAttributes a{};
  XGetWindowAttributes(dpy_, w, &a);
  int x = 0, y = 0;
  Window child;
  // A window manager may have put the window inside a frame, and the attributes' x and y would
  // then be relative to that frame, not the screen.
  XTranslateCoordinates(dpy_, w, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child);
  return RECT{x, y, x + a.width, y + a.height};
}

bool Inspector::Viewable(Window w) {
  Sync();
  XWindowAttributes a{};
  return XGetWindowAttributes(dpy_, w, &a) && a.map_state == IsViewable;
}

bool Inspector::WmRunning() {
  return XGetSelectionOwner(dpy_, Intern(("WM_S" + std::to_string(DefaultScreen(dpy_))).c_str())) !=
         None;
}

std::vector<Window> Inspector::ViewableOverrides() {
  std::vector<Window> out;
  Window root, parent, *children = nullptr;
  unsigned n = 0;
  Sync();
  if (!XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &n)) return out;
  for (unsigned i = 0; i < n; ++i) {
    XWindowAttributes a{};
    if (XGetWindowAttributes(dpy_, children[i], &a) && a.map_state == IsViewable &&
        a.override_redirect)
      out.push_back(children[i]);
  }
  if (children) XFree(children);
  return out;
}

// The namespace is spelled out because the member Hwnd() hides the free function.
TestWindow::TestWindow(int id, RECT rect, const std::string& title, bool popup, HWND owner,
                       bool topmost)
    : hwnd_(x11test::Hwnd(id)) {
  backend::NativeWindowParams p;
  p.hwnd = hwnd_;
  p.rect = rect;
  p.popup = popup;
  p.owner = owner;
  p.topmost = topmost;
  p.title = title;
  Be().CreateNativeWindow(p);
}

TestWindow::~TestWindow() {
  Be().DestroyNativeWindow(hwnd_);
  // Takes up events the destruction leaves behind, before the next test pumps.
  PumpFor(20);
}

bool TestWindow::ShowAndWait(bool activate) {
  Be().ShowNativeWindow(hwnd_, true, activate);
  HWND h = hwnd_;
  // Without activation no focus is awaited, so that half counts as done from the start. Expose and
  // FocusIn may come in either order.
  bool exposed = false, focused = !activate;
  PumpUntil(3000, [&](const Event& e) {
    if (e.hwnd == h && e.type == EventType::Expose) exposed = true;
    if (e.hwnd == h && e.type == EventType::FocusIn) focused = true;
    return exposed && focused;
  });
  return exposed && focused;
}

void BecomeManager(const char* selection, Window owner) {
  Inspector& in = Inspector::Get();
  Display* d = in.Dpy();
  Atom atom = in.Intern(selection);
  XSetSelectionOwner(d, atom, owner, CurrentTime);
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = DefaultRootWindow(d);
  ev.xclient.message_type = in.Intern("MANAGER");
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = CurrentTime;
  ev.xclient.data.l[1] = static_cast<long>(atom);
  ev.xclient.data.l[2] = static_cast<long>(owner);
  XSendEvent(d, DefaultRootWindow(d), False, StructureNotifyMask, &ev);
  in.Sync();
}

}  // namespace x11test
