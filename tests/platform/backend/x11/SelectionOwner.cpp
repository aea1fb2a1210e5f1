#include "SelectionOwner.h"

#include <poll.h>

namespace x11test {

SelectionOwner::SelectionOwner(std::vector<std::string> targets, std::string bytes, Mode mode)
    : dpy_(XOpenDisplay(nullptr)), targets_(std::move(targets)), bytes_(std::move(bytes)),
      mode_(mode) {
  window_ = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(dpy_, XInternAtom(dpy_, "CLIPBOARD", False), window_, CurrentTime);
  XSync(dpy_, False);
  thread_ = std::thread([this] { Loop(); });
}

SelectionOwner::~SelectionOwner() { Quit(); }

void SelectionOwner::Quit() {
  if (stop_.exchange(true)) return;
  thread_.join();
  XCloseDisplay(dpy_);
}

int SelectionOwner::Requests(const std::string& target) {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_[target];
}

void SelectionOwner::Loop() {
  while (!stop_) {
    while (XPending(dpy_) > 0) {
      XEvent ev;
      XNextEvent(dpy_, &ev);
      if (ev.type == SelectionRequest) Answer(ev.xselectionrequest);
    }
    pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
    poll(&fd, 1, 20);
  }
}

void SelectionOwner::Answer(const XSelectionRequestEvent& req) {
  char* name = XGetAtomName(dpy_, req.target);
  std::string target = name ? name : "";
  if (name) XFree(name);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ++requests_[target];
  }
  if (mode_ == Mode::Silent) return;
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.requestor = req.requestor;
  reply.selection = req.selection;
  reply.target = req.target;
  reply.time = req.time;
  reply.property = None;
  bool offered = false;
  for (const std::string& t : targets_) offered |= t == target;
  if (target == "TARGETS") {
    std::vector<Atom> atoms;
    for (const std::string& t : targets_) atoms.push_back(XInternAtom(dpy_, t.c_str(), False));
    XChangeProperty(dpy_, req.requestor, req.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
    reply.property = req.property;
  } else if (offered && mode_ == Mode::IncrStall) {
    long size = static_cast<long>(bytes_.size());
    XChangeProperty(dpy_, req.requestor, req.property, XInternAtom(dpy_, "INCR", False), 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&size), 1);
    reply.property = req.property;
  } else if (offered) {
    XChangeProperty(dpy_, req.requestor, req.property, req.target, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes_.data()),
                    static_cast<int>(bytes_.size()));
    reply.property = req.property;
  }
  XSendEvent(dpy_, req.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  XFlush(dpy_);
}

}  // namespace x11test
