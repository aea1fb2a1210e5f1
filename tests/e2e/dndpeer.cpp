// The other side of drag and drop (XDND version 5) for the end-to-end tests: another
// program's window that takes drops, or another program's drag. It reports on stdout,
// one line each, what it is told, so that a test waits on those lines instead of
// guessing how long the program takes.
//
//   dndpeer target X Y W H ANSWER OUT
//        a window at X,Y of the screen, W by H, that takes drags. ANSWER is the action
//        it takes: copy, move, asked (what the source asks for) or refuse. The text
//        dropped (UTF8_STRING) is written to OUT. It runs until it is ended.
//        Lines: "ready", "enter TYPE...", "position X Y ACTION", "leave", "drop",
//        "received BYTES", "deleted" or "not deleted" (after a move), "finished ACTION".
//   dndpeer source X Y ACTION text FILE
//   dndpeer source X Y ACTION files PATH...
//        drags FILE's text (UTF-8), or the files as a text/uri-list, to the window at
//        X,Y of the screen asking for ACTION (copy or move); drops when the window
//        takes it, else leaves it; ends when the window has finished.
//        Lines: "target WINDOW", "status ACCEPTED ACTION", "request TARGET",
//        "finished ACCEPTED ACTION", "left"; "no target" and status 1 when no window
//        there takes drags, "timeout" and status 3 when an answer never comes.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr long kVersion = 5;
constexpr long long kTimeoutMs = 10000;

Display* dpy;
Atom XdndAware, XdndEnter, XdndPosition, XdndStatus, XdndLeave, XdndDrop, XdndFinished,
    XdndSelection, XdndTypeList, XdndActionCopy, XdndActionMove, Targets, Utf8, TextUtf8,
    UriList, Delete, Received;

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

long long NowMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

std::string Name(Atom atom) {
  char* name = atom != None ? XGetAtomName(dpy, atom) : nullptr;
  std::string result = name != nullptr ? name : "None";
  if (name != nullptr) XFree(name);
  return result;
}

void InternAll() {
  struct {
    Atom* atom;
    const char* name;
  } atoms[] = {{&XdndAware, "XdndAware"},       {&XdndEnter, "XdndEnter"},
               {&XdndPosition, "XdndPosition"}, {&XdndStatus, "XdndStatus"},
               {&XdndLeave, "XdndLeave"},       {&XdndDrop, "XdndDrop"},
               {&XdndFinished, "XdndFinished"}, {&XdndSelection, "XdndSelection"},
               {&XdndTypeList, "XdndTypeList"}, {&XdndActionCopy, "XdndActionCopy"},
               {&XdndActionMove, "XdndActionMove"}, {&Targets, "TARGETS"},
               {&Utf8, "UTF8_STRING"},          {&TextUtf8, "text/plain;charset=utf-8"},
               {&UriList, "text/uri-list"},     {&Delete, "DELETE"},
               {&Received, "DNDPEER_RECEIVED"}};
  for (auto& a : atoms) *a.atom = XInternAtom(dpy, a.name, False);
}

void Send(Window to, Atom type, Window self, long l1, long l2, long l3, long l4) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = to;
  ev.xclient.message_type = type;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(self);
  ev.xclient.data.l[1] = l1;
  ev.xclient.data.l[2] = l2;
  ev.xclient.data.l[3] = l3;
  ev.xclient.data.l[4] = l4;
  XSendEvent(dpy, to, False, NoEventMask, &ev);
  XFlush(dpy);
}

// The next event, or false when none comes before the deadline.
bool NextEvent(XEvent& ev, long long deadline) {
  while (XPending(dpy) == 0) {
    long long left = deadline - NowMs();
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left));
  }
  XNextEvent(dpy, &ev);
  return true;
}

std::string ReadProperty(Window w, Atom property) {
  Atom type;
  int format;
  unsigned long items, after;
  unsigned char* data = nullptr;
  std::string bytes;
  if (XGetWindowProperty(dpy, w, property, 0, 1 << 24, True, AnyPropertyType, &type, &format,
                         &items, &after, &data) == Success &&
      data != nullptr) {
    // Format-32 items are longs in memory.
    bytes.assign(reinterpret_cast<char*>(data), items * (format == 32 ? sizeof(long) : format / 8));
    XFree(data);
  }
  return bytes;
}

// Converts XdndSelection to `target` on `w`; the property's bytes, or false when refused.
bool Convert(Window w, Atom target, Time time, std::string* bytes) {
  XConvertSelection(dpy, XdndSelection, target, Received, w, time);
  XFlush(dpy);
  long long deadline = NowMs() + kTimeoutMs;
  XEvent ev;
  while (NextEvent(ev, deadline)) {
    if (ev.type != SelectionNotify || ev.xselection.target != target) continue;
    if (ev.xselection.property == None) return false;
    *bytes = ReadProperty(w, Received);
    return true;
  }
  Say("timeout");
  std::exit(3);
}

int Target(int x, int y, int width, int height, const std::string& answer, const char* out) {
  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.background_pixel = 0xC0C0FF;
  a.event_mask = PropertyChangeMask;
  Window win = XCreateWindow(dpy, DefaultRootWindow(dpy), x, y, width, height, 0, CopyFromParent,
                             InputOutput, CopyFromParent,
                             CWOverrideRedirect | CWBackPixel | CWEventMask, &a);
  long version = kVersion;
  XChangeProperty(dpy, win, XdndAware, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&version), 1);
  XMapRaised(dpy, win);
  XSync(dpy, False);
  Say("ready");
  Window source = None;
  Atom action = None;
  for (;;) {
    XEvent ev;
    XNextEvent(dpy, &ev);
    if (ev.type != ClientMessage || ev.xclient.format != 32) continue;
    const long* l = ev.xclient.data.l;
    Atom type = ev.xclient.message_type;
    if (type == XdndEnter) {
      source = static_cast<Window>(l[0]);
      std::vector<Atom> types;
      if (l[1] & 1) {
        std::string list = ReadProperty(source, XdndTypeList);
        for (size_t i = 0; i + sizeof(long) <= list.size(); i += sizeof(long))
          types.push_back(static_cast<Atom>(*reinterpret_cast<const long*>(list.data() + i)));
      } else {
        for (int i = 2; i <= 4; ++i)
          if (l[i] != None) types.push_back(static_cast<Atom>(l[i]));
      }
      std::string line = "enter";
      for (Atom t : types) line += " " + Name(t);
      Say(line);
    } else if (type == XdndPosition && static_cast<Window>(l[0]) == source) {
      Say("position " + std::to_string((l[2] >> 16) & 0xFFFF) + " " +
          std::to_string(l[2] & 0xFFFF) + " " + Name(static_cast<Atom>(l[4])));
      action = answer == "copy"   ? XdndActionCopy
               : answer == "move" ? XdndActionMove
               : answer == "asked" ? static_cast<Atom>(l[4])
                                   : None;
      Send(source, XdndStatus, win, (action != None ? 1 : 0) | 2, 0, 0, static_cast<long>(action));
    } else if (type == XdndLeave && static_cast<Window>(l[0]) == source) {
      Say("leave");
      source = None;
    } else if (type == XdndDrop && static_cast<Window>(l[0]) == source) {
      Say("drop");
      Time time = static_cast<Time>(l[2]);
      std::string text;
      bool taken = action != None && Convert(win, Utf8, time, &text);
      if (taken) {
        std::ofstream(out, std::ios::binary) << text;
        Say("received " + std::to_string(text.size()));
      }
      if (taken && action == XdndActionMove) {
        std::string nothing;
        Say(Convert(win, Delete, time, &nothing) ? "deleted" : "not deleted");
      }
      Atom done = taken ? action : None;
      Send(source, XdndFinished, win, taken ? 1 : 0, static_cast<long>(done), 0, 0);
      Say("finished " + Name(done));
      source = None;
    }
  }
}

std::string UriListOf(const std::vector<std::string>& paths) {
  std::string list;
  for (const std::string& p : paths) {
    list += "file://";
    for (unsigned char c : p) {
      char buf[4];
      if (c == ' ' || c == '%' || c >= 0x80) {
        std::snprintf(buf, sizeof buf, "%%%02X", c);
        list += buf;
      } else {
        list += static_cast<char>(c);
      }
    }
    list += "\r\n";
  }
  return list;
}

// The XdndAware window at the point, from the root down.
Window FindTarget(int x, int y) {
  Window root = DefaultRootWindow(dpy), w = None, child = None;
  int tx, ty;
  if (!XTranslateCoordinates(dpy, root, root, x, y, &tx, &ty, &w)) return None;
  while (w != None) {
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    bool aware = XGetWindowProperty(dpy, w, XdndAware, 0, 1, False, XA_ATOM, &type, &format,
                                    &items, &after, &data) == Success &&
                 type == XA_ATOM && items == 1;
    if (data) XFree(data);
    if (aware) return w;
    if (!XTranslateCoordinates(dpy, root, w, x, y, &tx, &ty, &child)) return None;
    w = child;
  }
  return None;
}

void Serve(const XSelectionRequestEvent& req, const std::string& text, bool files) {
  Say("request " + Name(req.target));
  Atom property = req.property != None ? req.property : req.target;
  if (req.target == Targets) {
    std::vector<Atom> offered{Targets, Delete};
    if (files) offered.push_back(UriList);
    else offered.insert(offered.end(), {Utf8, TextUtf8});
    XChangeProperty(dpy, req.requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(offered.data()), static_cast<int>(offered.size()));
  } else if ((req.target == Utf8 || req.target == TextUtf8) && !files) {
    XChangeProperty(dpy, req.requestor, property, req.target, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  } else if (req.target == UriList && files) {
    XChangeProperty(dpy, req.requestor, property, UriList, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  } else {
    property = None;
  }
  XEvent reply{};
  reply.xselection.type = SelectionNotify;
  reply.xselection.requestor = req.requestor;
  reply.xselection.selection = req.selection;
  reply.xselection.target = req.target;
  reply.xselection.property = property;
  reply.xselection.time = req.time;
  XSendEvent(dpy, req.requestor, False, NoEventMask, &reply);
  XFlush(dpy);
}

// The next message of the target of the given type, serving the selection meanwhile.
XClientMessageEvent Await(Atom type, Window target, const std::string& data, bool files) {
  long long deadline = NowMs() + kTimeoutMs;
  XEvent ev;
  while (NextEvent(ev, deadline)) {
    if (ev.type == SelectionRequest) Serve(ev.xselectionrequest, data, files);
    if (ev.type == ClientMessage && ev.xclient.message_type == type &&
        static_cast<Window>(ev.xclient.data.l[0]) == target)
      return ev.xclient;
  }
  Say("timeout");
  std::exit(3);
}

int Source(int x, int y, const std::string& actionName, bool files, const std::string& data) {
  Window root = DefaultRootWindow(dpy);
  Window win = XCreateSimpleWindow(dpy, root, 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(dpy, win, PropertyChangeMask);
  // A server time from a property change, for owning the selection.
  XChangeProperty(dpy, win, Received, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XEvent ev;
  do XWindowEvent(dpy, win, PropertyChangeMask, &ev);
  while (ev.xproperty.atom != Received);
  Time time = ev.xproperty.time;
  XSetSelectionOwner(dpy, XdndSelection, win, time);

  Window target = FindTarget(x, y);
  if (target == None) {
    Say("no target");
    return 1;
  }
  char id[32];
  std::snprintf(id, sizeof id, "0x%lx", target);
  Say(std::string("target ") + id);
  Atom action = actionName == "move" ? XdndActionMove : XdndActionCopy;
  long types[3] = {0, 0, 0};
  if (files) {
    types[0] = static_cast<long>(UriList);
  } else {
    types[0] = static_cast<long>(Utf8);
    types[1] = static_cast<long>(TextUtf8);
  }
  Send(target, XdndEnter, win, kVersion << 24, types[0], types[1], types[2]);
  Send(target, XdndPosition, win, 0, static_cast<long>(x) << 16 | y, static_cast<long>(time),
       static_cast<long>(action));
  XClientMessageEvent status = Await(XdndStatus, target, data, files);
  bool accepted = status.data.l[1] & 1;
  Say("status " + std::to_string(accepted ? 1 : 0) + " " + Name(static_cast<Atom>(status.data.l[4])));
  if (!accepted) {
    Send(target, XdndLeave, win, 0, 0, 0, 0);
    Say("left");
    return 0;
  }
  Send(target, XdndDrop, win, 0, static_cast<long>(time), 0, 0);
  XClientMessageEvent finished = Await(XdndFinished, target, data, files);
  Say("finished " + std::to_string(finished.data.l[1] & 1) + " " +
      Name(static_cast<Atom>(finished.data.l[2])));
  return 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: dndpeer target X Y W H copy|move|asked|refuse OUT\n"
               "       dndpeer source X Y copy|move text FILE | files PATH...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  dpy = XOpenDisplay(nullptr);
  if (dpy == nullptr) {
    std::fprintf(stderr, "dndpeer: no display\n");
    return 1;
  }
  InternAll();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 7 && args[0] == "target")
    return Target(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                  args[5], argv[7]);
  if (args.size() >= 6 && args[0] == "source" && (args[4] == "text" || args[4] == "files")) {
    bool files = args[4] == "files";
    std::string data;
    if (files) {
      data = UriListOf(std::vector<std::string>(args.begin() + 5, args.end()));
    } else {
      std::ifstream in(args[5], std::ios::binary);
      if (!in) {
        std::fprintf(stderr, "dndpeer: cannot read %s\n", args[5].c_str());
        return 2;
      }
      data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return Source(std::atoi(argv[2]), std::atoi(argv[3]), args[3], files, data);
  }
  return Usage();
}
