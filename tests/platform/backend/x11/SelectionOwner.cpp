/*
 * Takes the CLIPBOARD selection and answers requests for it from a thread of its own until told to
 * stop. Each pass of the loop counts and answers new requests, notes which transfers had their
 * property deleted, then sends the chunks that are due. Once the thread runs, it alone uses the
 * connection and the transfer list until Quit() has joined it; the counters are shared with
 * callers under the mutex.
 */
#include "SelectionOwner.h"

#include <poll.h>
#include <time.h>

namespace x11test {
namespace {

constexpr long long kTrickleMs = 1000;

long long MonotonicMs() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000LL + ts.tv_nsec / 1000000;
}

}  // namespace

SelectionOwner::SelectionOwner(std::vector<std::string> targets, std::string bytes, Mode mode,
                               size_t announced)
    : dpy_(XOpenDisplay(nullptr)), targets_(std::move(targets)), bytes_(std::move(bytes)),
      mode_(mode), announced_(announced ? announced : bytes_.size()) {
  window_ = XCreateSimpleWindow(dpy_, DefaultRootWindow(dpy_), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(dpy_, XInternAtom(dpy_, "CLIPBOARD", False), window_, CurrentTime);
  // The round trip makes the server process the takeover before the constructor returns and before
  // the thread starts using the connection.
  XSync(dpy_, False);
  thread_ = std::thread([this] { Loop(); });
}

SelectionOwner::~SelectionOwner() { Quit(); }

void SelectionOwner::Quit() {
  // A second call, such as the destructor's after an explicit Quit(), must not join or close
  // again.
  if (stop_.exchange(true)) return;
  thread_.join();
  XCloseDisplay(dpy_);
}

int SelectionOwner::Requests(const std::string& target) {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_[target];
}

int SelectionOwner::Chunks() {
  std::lock_guard<std::mutex> lock(mutex_);
  return chunks_;
}

void SelectionOwner::Loop() {
  while (!stop_) {
    while (XPending(dpy_) > 0) {
      XEvent ev;
      XNextEvent(dpy_, &ev);
      if (ev.type == SelectionRequest) Answer(ev.xselectionrequest);
      if (ev.type == PropertyNotify && ev.xproperty.state == PropertyDelete) Deleted(ev.xproperty);
    }
    SendDue();
    pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
    // The timeout lets the loop notice stop_ and due chunks even when no event arrives.
    poll(&fd, 1, 20);
  }
}

void SelectionOwner::Deleted(const XPropertyEvent& ev) {
  for (Transfer& t : transfers_)
    if (t.requestor == ev.window && t.property == ev.atom) {
      t.deleted = true;
      // At offset 0 the delete is of the INCR announcement, so the first chunk goes at once; later
      // ones wait a second.
      t.due = MonotonicMs() + (t.offset > 0 ? kTrickleMs : 0);
    }
}

void SelectionOwner::SendDue() {
  long long now = MonotonicMs();
  for (size_t i = 0; i < transfers_.size();) {
    Transfer& t = transfers_[i];
    if (!t.deleted || now < t.due) {
      ++i;
      continue;
    }
    // With "z", the first chunk is one byte and moves offset to 1; the next is empty, which ends
    // an INCR transfer, and the entry is erased.
    size_t n = t.offset < bytes_.size() ? 1 : 0;
    XChangeProperty(dpy_, t.requestor, t.property, XInternAtom(dpy_, "UTF8_STRING", False), 8,
                    PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes_.data() + t.offset),
                    static_cast<int>(n));
    XFlush(dpy_);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      ++chunks_;
    }
    t.offset += n;
    t.deleted = false;
    if (n == 0)
      transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
}

void SelectionOwner::Answer(const XSelectionRequestEvent& req) {
  char* name = XGetAtomName(dpy_, req.target);
  std::string target = name ? name : "";
  if (name) XFree(name);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counted before the mode is checked, so requests a Silent owner ignores show up too.
    ++requests_[target];
  }
  if (mode_ == Mode::Silent) return;
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.requestor = req.requestor;
  reply.selection = req.selection;
  reply.target = req.target;
  reply.time = req.time;
  // None means refused, and stays so for a target that is not offered.
  reply.property = None;
  bool offered = false;
  for (const std::string& t : targets_) offered |= t == target;
  if (target == "TARGETS") {
    std::vector<Atom> atoms;
    for (const std::string& t : targets_) atoms.push_back(XInternAtom(dpy_, t.c_str(), False));
    XChangeProperty(dpy_, req.requestor, req.property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
    reply.property = req.property;
  } else if (offered && (mode_ == Mode::IncrStall || mode_ == Mode::Trickle)) {
    if (mode_ == Mode::Trickle) {
      // Must precede the INCR reply, or the requestor's delete could go unseen and no chunk would
      // follow.
      XSelectInput(dpy_, req.requestor, PropertyChangeMask);
      transfers_.push_back(Transfer{req.requestor, req.property});
    }
    long size = static_cast<long>(announced_);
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
