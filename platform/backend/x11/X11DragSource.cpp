/*
 * Runs one drag as a chain of messages to whichever foreign window lies under the pointer. Over()
 * locates that window, switches targets with a leave and an enter, and sends positions; Handle()
 * takes the answers, and Drop() ends in a drop message, a wait or a leave. Over() and Handle()
 * share the latest point and action, so that a newer position waits for the status of the one
 * before. phase_ decides which answers still count. Begin() comes before the first Over(), and
 * CheckDeadline() has to run while Waiting(), or a silent target would hold the drag for good.
 */
#include "backend/x11/X11DragSource.h"

#include <algorithm>

#include "backend/x11/X11Time.h"
#include "backend/x11/X11Xdnd.h"

namespace backend {
namespace {

bool SamePoint(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

// A format-32 property of one item; false when it is absent or of another type.
bool ReadLong(Display* dpy, Window w, Atom property, Atom type, long* value) {
  Atom actual = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, w, property, 0, 1, False, type, &actual, &format, &items, &after,
                         &data) != Success)
    return false;
  bool ok = actual == type && format == 32 && items == 1;
  // Xlib hands out format-32 items as C longs, eight bytes each on 64-bit Linux, so the cast is to
  // long and not to a 32-bit type.
  if (ok) *value = *reinterpret_cast<long*>(data);
  if (data) XFree(data);
  return ok;
}

}  // namespace

X11DragSource::X11DragSource(Display* dpy, const X11Atoms& atoms, Window root, Window window,
                             X11Clipboard& clipboard, std::function<bool(Window)> ours)
    : dpy_(dpy), atoms_(atoms), root_(root), window_(window), clipboard_(clipboard),
      ours_(std::move(ours)) {}

void X11DragSource::Begin(const DragOffer& offer) {
  offer_ = offer;
  types_.clear();
  // Files and text together give six types, more than the three that fit in an enter message;
  // Enter() then puts the whole list in a property.
  if (!offer.paths.empty()) types_.push_back(atoms_.URI_LIST);
  if (offer.hasText)
    types_.insert(types_.end(), {atoms_.UTF8_STRING, atoms_.TEXT_PLAIN_UTF8, atoms_.TEXT_PLAIN,
                                 XA_STRING, atoms_.TEXT});
  // The selection is taken when the drag first enters an aware window, so a drag that stays inside
  // this process does not claim it.
  owned_ = false;
  phase_ = Phase::Idle;
  target_ = proxy_ = None;
  statusDue_ = accepted_ = false;
  performed_ = 0;
}

bool X11DragSource::AwareVersion(Window w, int* version) {
  long v = 0;
  // The lower of the two versions is used: a target that announces more than kXdndVersion is met
  // with kXdndVersion, and one below 3 counts as unaware.
  if (!ReadLong(dpy_, w, atoms_.XdndAware, XA_ATOM, &v) || v < 3) return false;
  *version = static_cast<int>(std::min(kXdndVersion, v));
  return true;
}

Window X11DragSource::Proxy(Window w) {
  long proxy = None, itself = None;
  // A proxy counts only when it names itself as its own: a stale one is left over.
  if (!ReadLong(dpy_, w, atoms_.XdndProxy, XA_WINDOW, &proxy) || proxy == None) return None;
  if (!ReadLong(dpy_, static_cast<Window>(proxy), atoms_.XdndProxy, XA_WINDOW, &itself) ||
      itself != proxy)
    return None;
  return static_cast<Window>(proxy);
}

X11DragSource::Found X11DragSource::Locate(POINT pt) {
  Found f;
  int x = 0, y = 0;
  Window w = None;
  if (!XTranslateCoordinates(dpy_, root_, root_, pt.x, pt.y, &x, &y, &w) || w == None) return f;
  // Down from the top-level window (or its frame) to the first that is XdndAware.
  for (int depth = 0; depth < 32 && w != None; ++depth) {
    // A window of this process ends the search with foreign still false, which makes Over() leave
    // the old target and return false.
    if (ours_(w)) return f;
    Window proxy = Proxy(w);
    if (AwareVersion(proxy != None ? proxy : w, &f.version)) {
      f.foreign = true;
      f.target = w;
      // Messages go to the proxy but still name w as their window, so both are kept.
      f.proxy = proxy != None ? proxy : w;
      return f;
    }
    Window child = None;
    if (!XTranslateCoordinates(dpy_, root_, w, pt.x, pt.y, &x, &y, &child)) break;
    w = child;
  }
  // Foreign but unaware: target stays None, so Over() returns true without sending a position.
  f.foreign = true;
  return f;
}

void X11DragSource::Send(Atom type, long l1, long l2, long l3, long l4) {
  SendXdnd(dpy_, proxy_, target_, type, window_, l1, l2, l3, l4);
}

Atom X11DragSource::ActionAtom(DWORD effect) const {
  if (effect == kDragMove) return atoms_.XdndActionMove;
  if (effect == kDragLink) return atoms_.XdndActionLink;
  return atoms_.XdndActionCopy;
}

DWORD X11DragSource::EffectOf(Atom action) const {
  if (action == None) return 0;
  if (action == atoms_.XdndActionMove) return kDragMove;
  if (action == atoms_.XdndActionLink) return kDragLink;
  // A private action, or one unknown here, leaves the data with the source.
  return kDragCopy;
}

void X11DragSource::Enter(const Found& f) {
  if (!owned_) {
    time_ = clipboard_.ServerTime();
    // ServerTime() gives 0, the value of CurrentTime, when it fails. target_ then stays None, so
    // the next Over() on this window tries again.
    owned_ = time_ != CurrentTime && clipboard_.OwnDragSelection(offer_, time_);
    if (!owned_) return;
    if (types_.size() > 3)
      XChangeProperty(dpy_, window_, atoms_.XdndTypeList, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<unsigned char*>(types_.data()),
                      static_cast<int>(types_.size()));
  }
  target_ = f.target;
  proxy_ = f.proxy;
  version_ = f.version;
  statusDue_ = accepted_ = false;
  acceptedAction_ = None;
  auto type = [this](size_t i) { return i < types_.size() ? static_cast<long>(types_[i]) : 0L; };
  // Version 5 with six types gives 0x05000001 here; the low bit sends the target to XdndTypeList
  // for the rest.
  Send(atoms_.XdndEnter, static_cast<long>(version_) << 24 | (types_.size() > 3 ? 1 : 0), type(0),
       type(1), type(2));
}

void X11DragSource::Leave() {
  if (target_ != None) Send(atoms_.XdndLeave, 0, 0, 0, 0);
  target_ = proxy_ = None;
  statusDue_ = accepted_ = false;
}

void X11DragSource::SendPosition(DWORD now) {
  // Masking y keeps a negative one from overwriting x: (100, -1) packs to 0x0064FFFF.
  Send(atoms_.XdndPosition, 0, static_cast<long>(pt_.x) << 16 | (pt_.y & 0xFFFF),
       static_cast<long>(time_), static_cast<long>(action_));
  statusDue_ = true;
  sentAt_ = now;
  sentPt_ = pt_;
  sentAction_ = action_;
}

bool X11DragSource::Over(POINT pt, DWORD requested, DWORD allowed, DWORD* accepted, DWORD now) {
  *accepted = 0;
  Found f = Locate(pt);
  if (!f.foreign) {
    Leave();
    phase_ = Phase::Idle;
    return false;
  }
  phase_ = Phase::Over;
  pt_ = pt;
  action_ = ActionAtom(requested);
  // A new target has answered nothing yet, so *accepted stays 0 until its first status arrives.
  if (f.target != target_) {
    Leave();
    if (f.target != None && !types_.empty()) {
      Enter(f);
      if (target_ != None) SendPosition(now);
    }
    return true;
  }
  if (target_ == None) return true;
  // A target that never answered gets the next position all the same.
  if (statusDue_ && X11Expired(now, sentAt_ + kStatusTimeoutMs)) statusDue_ = false;
  // While a status is due just pt_ and action_ move on; Handle() sends them when it comes.
  if (!statusDue_ && (!SamePoint(pt_, sentPt_) || action_ != sentAction_ ||
                      X11Expired(now, sentAt_ + kResendMs)))
    SendPosition(now);
  // A target that picks a move when only a copy is allowed yields 0.
  if (accepted_) *accepted = EffectOf(acceptedAction_) & allowed;
  return true;
}

void X11DragSource::SendDrop(DWORD now) {
  Send(atoms_.XdndDrop, 0, static_cast<long>(time_), 0, 0);
  phase_ = Phase::Dropped;
  deadline_ = now + kFinishTimeoutMs;
}

void X11DragSource::Drop(DWORD now) {
  performed_ = 0;
  // Without a target no message is sent and Waiting() is false at once, with performed_ at 0.
  if (phase_ != Phase::Over || target_ == None) {
    phase_ = Phase::Idle;
    return;
  }
  if (statusDue_) {
    // The drop goes where the answer to the last position says.
    phase_ = Phase::DropDue;
    deadline_ = now + kStatusTimeoutMs;
    return;
  }
  if (accepted_) {
    SendDrop(now);
  } else {
    Leave();
    phase_ = Phase::Idle;
  }
}

int X11DragSource::MsLeft(DWORD now) const {
  return X11Expired(now, deadline_) ? 0 : static_cast<int>(deadline_ - now);
}

void X11DragSource::CheckDeadline(DWORD now) {
  if (!Waiting() || !X11Expired(now, deadline_)) return;
  // A drop whose finish never came took nothing as far as can be told.
  if (phase_ == Phase::DropDue) Leave();
  // No leave follows a drop already sent, and performed_ keeps the 0 set by Drop(). With the phase
  // Idle, a late finish is ignored.
  target_ = proxy_ = None;
  phase_ = Phase::Idle;
}

void X11DragSource::End() {
  if (phase_ == Phase::Over) Leave();
  target_ = proxy_ = None;
  phase_ = Phase::Idle;
}

bool X11DragSource::FromTarget(const XClientMessageEvent& m) const {
  Window from = static_cast<Window>(m.data.l[0]);
  // An answer from a target left earlier must not count for the present one. The sender may name
  // the target itself or its proxy.
  return target_ != None && (from == target_ || from == proxy_);
}

bool X11DragSource::Handle(const XEvent& ev, DWORD now) {
  if (ev.type != ClientMessage || ev.xclient.window != window_ || ev.xclient.format != 32)
    return false;
  const XClientMessageEvent& m = ev.xclient;
  if (m.message_type == atoms_.XdndStatus) {
    // A status that comes too late is consumed but changes nothing.
    if ((phase_ != Phase::Over && phase_ != Phase::DropDue) || !FromTarget(m)) return true;
    statusDue_ = false;
    accepted_ = (m.data.l[1] & 1) != 0;
    acceptedAction_ = accepted_ ? static_cast<Atom>(m.data.l[4]) : None;
    if (phase_ == Phase::DropDue) {
      if (accepted_) {
        SendDrop(now);
      } else {
        Leave();
        phase_ = Phase::Idle;
      }
    } else if (!SamePoint(pt_, sentPt_) || action_ != sentAction_) {
      SendPosition(now);
    }
    return true;
  }
  if (m.message_type == atoms_.XdndFinished) {
    if (phase_ != Phase::Dropped || !FromTarget(m)) return true;
    // Before version 5 a finish tells no more than that the drop is done.
    bool done = version_ < 5 || (m.data.l[1] & 1);
    // Targets below version 5, and newer ones that name no action, are taken to have done what
    // their last status accepted.
    Atom action = version_ >= 5 && m.data.l[2] != None ? static_cast<Atom>(m.data.l[2])
                                                       : acceptedAction_;
    performed_ = done ? EffectOf(action) : 0;
    target_ = proxy_ = None;
    phase_ = Phase::Idle;
    return true;
  }
  return false;
}

}  // namespace backend
