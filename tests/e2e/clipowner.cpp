// An owner of the CLIPBOARD selection that the end-to-end tests control exactly. It
// reports on stdout, one line each, when it owns the selection and what it is asked, so
// that a test waits on those lines instead of guessing how long a reader takes.
//
//   clipowner serve FILE   offers FILE's bytes as UTF8_STRING; ends when the
//                          selection goes to another owner
//   clipowner silent       owns the selection and never answers a request
//   clipowner incr FILE    answers UTF8_STRING with INCR, sends the first chunk and
//                          then nothing more, as an owner that hangs mid-transfer
//   clipowner manager FILE
//                          a clipboard manager: owns CLIPBOARD_MANAGER; asked to save
//                          the clipboard (SAVE_TARGETS), it reads the owner's
//                          UTF8_STRING into FILE, takes the clipboard over and serves
//                          that text from then on
//   clipowner trickle FILE [SIZE]
//                          answers UTF8_STRING with INCR announcing SIZE bytes (FILE's
//                          size unless given), then sends one byte a second for as
//                          long as it is asked, to every reader at once; it stays
//                          when the selection goes to another owner
//   clipowner feed PREFIX MAXGAP SEED
//                          offers "PREFIX 1", and once a reader has taken it, after a
//                          pause of up to MAXGAP milliseconds, "PREFIX 2", and so on,
//                          as a person copying one text after another
//
// Lines: "owned", "request <target>", "served <target>", "chunk <n>", "lost", "saved"; in
// feed mode "fed <n> <ms>" when text n was taken, ms the wall clock in milliseconds.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

enum class Mode { Serve, Silent, Incr, Trickle, Feed, Manager };

constexpr size_t kChunk = 64 * 1024;
constexpr long long kTrickleMs = 1000;

// One incremental answer going out: a chunk is due once the reader has deleted the
// last one, and in trickle mode once a second has passed as well.
struct Transfer {
  Window requestor;
  Atom property;
  size_t offset = 0;
  bool deleted = false;
  long long due = 0;
};

void Say(const char* what, const char* detail = nullptr) {
  if (detail != nullptr)
    std::printf("%s %s\n", what, detail);
  else
    std::printf("%s\n", what);
  std::fflush(stdout);
}

long long NowMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

long long WallMs() {
  struct timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

std::string AtomName(Display* dpy, Atom atom) {
  char* name = atom != None ? XGetAtomName(dpy, atom) : nullptr;
  std::string result = name != nullptr ? name : "None";
  if (name != nullptr) XFree(name);
  return result;
}

Time ServerTime(Display* dpy, Window win) {
  Atom prop = XInternAtom(dpy, "CLIPOWNER_TIME", False);
  XChangeProperty(dpy, win, prop, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XEvent ev;
  do XWindowEvent(dpy, win, PropertyChangeMask, &ev);
  while (ev.xproperty.atom != prop);
  return ev.xproperty.time;
}

void Notify(Display* dpy, const XSelectionRequestEvent& req, Atom property) {
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.display = dpy;
  reply.xselection.requestor = req.requestor;
  reply.xselection.selection = req.selection;
  reply.xselection.target = req.target;
  reply.xselection.property = property;
  reply.xselection.time = req.time;
  XSendEvent(dpy, req.requestor, False, NoEventMask, &reply);
  XFlush(dpy);
}

// A reader that went away mid-transfer is no reason to stop serving the others.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// The owner's UTF8_STRING, converted onto `win` at `time`; empty when refused.
std::string ReadClipboard(Display* dpy, Window win, Atom clipboard, Atom utf8, Time time) {
  Atom prop = XInternAtom(dpy, "CLIPOWNER_SAVED", False);
  XConvertSelection(dpy, clipboard, utf8, prop, win, time);
  XEvent ev;
  do XNextEvent(dpy, &ev);
  while (ev.type != SelectionNotify || ev.xselection.requestor != win);
  std::string text;
  if (ev.xselection.property == None) return text;
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, win, prop, 0, 1 << 24, True, AnyPropertyType, &type, &format,
                         &items, &after, &data) == Success && data != nullptr) {
    text.assign(reinterpret_cast<char*>(data), items);
    XFree(data);
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  Mode mode;
  if (argc == 3 && std::strcmp(argv[1], "serve") == 0)
    mode = Mode::Serve;
  else if (argc == 2 && std::strcmp(argv[1], "silent") == 0)
    mode = Mode::Silent;
  else if (argc == 3 && std::strcmp(argv[1], "incr") == 0)
    mode = Mode::Incr;
  else if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "trickle") == 0)
    mode = Mode::Trickle;
  else if (argc == 5 && std::strcmp(argv[1], "feed") == 0)
    mode = Mode::Feed;
  else if (argc == 3 && std::strcmp(argv[1], "manager") == 0)
    mode = Mode::Manager;
  else {
    std::fprintf(stderr,
                 "usage: clipowner serve FILE | silent | incr FILE | trickle FILE [SIZE] | "
                 "feed PREFIX MAXGAP SEED | manager FILE\n");
    return 2;
  }
  std::string text;
  int fed = 1;
  int maxGap = 0;
  std::mt19937 rng;
  if (mode == Mode::Feed) {
    maxGap = std::atoi(argv[3]);
    rng.seed(static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)));
    text = std::string(argv[2]) + " " + std::to_string(fed);
  } else if (mode != Mode::Silent && mode != Mode::Manager) {
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "clipowner: cannot read %s\n", argv[2]);
      return 2;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  long announced = mode == Mode::Trickle && argc == 4 ? std::strtol(argv[3], nullptr, 10) : static_cast<long>(text.size());
  Display* dpy = XOpenDisplay(nullptr);
  if (dpy == nullptr) {
    std::fprintf(stderr, "clipowner: no display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  Window win = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(dpy, win, PropertyChangeMask);
  Atom clipboard = XInternAtom(dpy, "CLIPBOARD", False);
  Atom targets = XInternAtom(dpy, "TARGETS", False);
  Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
  Atom incr = XInternAtom(dpy, "INCR", False);

  bool manager = mode == Mode::Manager;
  if (manager) {
    // Until asked to save, the manager owns only its own selection.
    Atom managerSelection = XInternAtom(dpy, "CLIPBOARD_MANAGER", False);
    Atom saveTargets = XInternAtom(dpy, "SAVE_TARGETS", False);
    XSetSelectionOwner(dpy, managerSelection, win, ServerTime(dpy, win));
    Say("owned");
    for (;;) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type != SelectionRequest) continue;
      const XSelectionRequestEvent req = ev.xselectionrequest;
      if (req.selection != managerSelection || req.target != saveTargets) {
        Notify(dpy, req, None);
        continue;
      }
      Say("request", "SAVE_TARGETS");
      text = ReadClipboard(dpy, win, clipboard, utf8, req.time);
      std::ofstream(argv[2], std::ios::binary) << text;
      Say("saved");
      Notify(dpy, req, req.property != None ? req.property : req.target);
      break;
    }
    mode = Mode::Serve;
  }
  XSetSelectionOwner(dpy, clipboard, win, ServerTime(dpy, win));
  if (XGetSelectionOwner(dpy, clipboard) != win) {
    std::fprintf(stderr, "clipowner: could not own the clipboard\n");
    return 1;
  }
  // The manager told when it owned its own selection.
  if (!manager) Say("owned");

  const size_t chunk = mode == Mode::Trickle ? 1 : kChunk;
  int chunks = 0;
  std::vector<Transfer> transfers;
  // Feed mode: when the next text takes the clipboard; 0 while the current one waits.
  long long nextAt = 0;
  for (;;) {
    long long now = NowMs();
    if (nextAt != 0 && now >= nextAt) {
      nextAt = 0;
      text = std::string(argv[2]) + " " + std::to_string(++fed);
      XSetSelectionOwner(dpy, clipboard, win, ServerTime(dpy, win));
      continue;
    }
    for (size_t i = 0; i < transfers.size();) {
      Transfer& t = transfers[i];
      // The hanging owner sends one chunk in all; the trickling one keeps going, and
      // ends with the zero-length chunk once all is sent.
      if (!t.deleted || now < t.due || (mode == Mode::Incr && t.offset > 0)) {
        ++i;
        continue;
      }
      size_t n = text.size() - t.offset < chunk ? text.size() - t.offset : chunk;
      XChangeProperty(dpy, t.requestor, t.property, utf8, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text.data() + t.offset),
                      static_cast<int>(n));
      XFlush(dpy);
      t.offset += n;
      t.deleted = false;
      std::string count = std::to_string(++chunks);
      Say("chunk", count.c_str());
      if (n == 0)
        transfers.erase(transfers.begin() + static_cast<std::ptrdiff_t>(i));
      else
        ++i;
    }
    int wait = -1;
    for (const Transfer& t : transfers)
      if (t.deleted && mode == Mode::Trickle) {
        long long left = t.due > now ? t.due - now : 0;
        if (wait < 0 || left < wait) wait = static_cast<int>(left);
      }
    if (nextAt != 0 && (wait < 0 || nextAt - now < wait)) wait = static_cast<int>(nextAt - now);
    if (XPending(dpy) == 0) {
      pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
      poll(&fd, 1, wait);
      if (XPending(dpy) == 0) continue;
    }
    XEvent ev;
    XNextEvent(dpy, &ev);
    if (ev.type == SelectionClear) {
      Say("lost");
      if (mode == Mode::Serve || mode == Mode::Feed) return 0;
      continue;
    }
    if (ev.type == PropertyNotify && ev.xproperty.state == PropertyDelete) {
      for (Transfer& t : transfers)
        if (t.requestor == ev.xproperty.window && t.property == ev.xproperty.atom) {
          t.deleted = true;
          t.due = NowMs() + (mode == Mode::Trickle && t.offset > 0 ? kTrickleMs : 0);
        }
      continue;
    }
    if (ev.type != SelectionRequest) continue;
    const XSelectionRequestEvent& req = ev.xselectionrequest;
    std::string target = AtomName(dpy, req.target);
    Say("request", target.c_str());
    if (mode == Mode::Silent) continue;
    Atom property = req.property != None ? req.property : req.target;
    if (req.target == targets) {
      Atom offered[] = {targets, utf8};
      XChangeProperty(dpy, req.requestor, property, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(offered), 2);
    } else if (req.target == utf8 && (mode == Mode::Serve || mode == Mode::Feed)) {
      XChangeProperty(dpy, req.requestor, property, utf8, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(text.data()),
                      static_cast<int>(text.size()));
      if (mode == Mode::Feed && nextAt == 0) {
        Notify(dpy, req, property);
        std::string what = std::to_string(fed) + " " + std::to_string(WallMs());
        Say("fed", what.c_str());
        nextAt = NowMs() + static_cast<long long>(rng() % (static_cast<unsigned>(maxGap) + 1));
        continue;
      }
    } else if (req.target == utf8) {
      // The size goes first; the first chunk follows when the reader deletes it.
      XSelectInput(dpy, req.requestor, PropertyChangeMask);
      XChangeProperty(dpy, req.requestor, property, incr, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(&announced), 1);
      transfers.push_back(Transfer{req.requestor, property});
    } else {
      property = None;
    }
    Notify(dpy, req, property);
    Say(property != None ? "served" : "refused", target.c_str());
  }
}
