/*
 * Takes the clipboard once per text, each time from a new window on a background thread, and
 * answers the requests made to one window only after the next has become owner. Requestors thus
 * get replies from an owner already replaced. Run drives this, carrying the requests Collect
 * gathers in one pass over to Answer in the next.
 */
#include "BurstOwner.h"

#include <poll.h>
#include <time.h>

namespace x11test {
namespace {

long long MonotonicMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

}  // namespace

BurstOwner::BurstOwner(std::vector<std::string> texts)
    : dpy_(XOpenDisplay(nullptr)), texts_(std::move(texts)) {
  clipboard_ = XInternAtom(dpy_, "CLIPBOARD", False);
  targets_ = XInternAtom(dpy_, "TARGETS", False);
  utf8_ = XInternAtom(dpy_, "UTF8_STRING", False);
  // The atoms are interned first because from here until the destructor's join the thread uses
  // dpy_ alone.
  thread_ = std::thread([this] { Run(); });
}

BurstOwner::~BurstOwner() {
  stop_ = true;
  thread_.join();
  XCloseDisplay(dpy_);
}

void BurstOwner::Run() {
  Window previous = None;
  std::vector<XSelectionRequestEvent> pending;
  for (size_t i = 0; i < texts_.size() && !stop_; ++i) {
    Window w = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(dpy_, clipboard_, w, CurrentTime);
    XSync(dpy_, False);
    // The previous window must outlive these replies, so it is destroyed afterwards. pending is
    // empty when i is 0, so texts_[i - 1] is not read then.
    for (const XSelectionRequestEvent& req : pending) Answer(req, texts_[i - 1]);
    if (previous != None) XDestroyWindow(dpy_, previous);
    XFlush(dpy_);
    pending = Collect(w);
    previous = w;
  }
  // The last one stays the owner and answers whatever comes.
  for (const XSelectionRequestEvent& req : pending) Answer(req, texts_.back());
  XFlush(dpy_);
  while (!stop_) {
    // poll sees only the socket, not events Xlib has already queued, so the queue is emptied
    // before waiting.
    while (XPending(dpy_) > 0) {
      XEvent ev;
      XNextEvent(dpy_, &ev);
      if (ev.type == SelectionRequest) Answer(ev.xselectionrequest, texts_.back());
    }
    pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
    poll(&fd, 1, 20);
  }
}

// Returns the unanswered requests to owner once both a TARGETS and a UTF8_STRING request have
// come, or sooner on kPatienceMs or stop_, so the result may be empty.
std::vector<XSelectionRequestEvent> BurstOwner::Collect(Window owner) {
  std::vector<XSelectionRequestEvent> got;
  bool list = false, text = false;
  long long deadline = MonotonicMs() + kPatienceMs;
  while (!(list && text) && !stop_ && MonotonicMs() < deadline) {
    while (XPending(dpy_) > 0) {
      XEvent ev;
      XNextEvent(dpy_, &ev);
      if (ev.type != SelectionRequest || ev.xselectionrequest.owner != owner) continue;
      got.push_back(ev.xselectionrequest);
      list |= ev.xselectionrequest.target == targets_;
      text |= ev.xselectionrequest.target == utf8_;
    }
    if (list && text) break;
    pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
    poll(&fd, 1, 5);
  }
  return got;
}

// The property is written before the notification goes out, since the requestor reads it on being
// told.
void BurstOwner::Answer(const XSelectionRequestEvent& req, const std::string& text) {
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.requestor = req.requestor;
  reply.selection = req.selection;
  reply.target = req.target;
  reply.time = req.time;
  reply.property = req.property;
  if (req.target == targets_) {
    Atom offered[] = {targets_, utf8_};
    XChangeProperty(dpy_, req.requestor, req.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(offered), 2);
  } else if (req.target == utf8_) {
    XChangeProperty(dpy_, req.requestor, req.property, utf8_, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
  } else {
    // A None property tells the requestor that the conversion was refused.
    reply.property = None;
  }
  XSendEvent(dpy_, req.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
}

}  // namespace x11test
