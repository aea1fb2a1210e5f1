/*
 * Turns the messages of a foreign drag into DragOver, DragLeave and DragDrop events and sends the
 * answers to them back to the source. An enter opens the one session, positions add events that
 * wait for Answer(), and a drop starts up to two selection reads whose end, seen by HandleRead()
 * or CheckDeadlines(), leads to ReadsDone(). Answer() tells a position's answer from the drop's by
 * the count still owed, so answers have to come in the order of the events, one for each DragOver
 * and DragDrop. End() closes the session and moves unsettled answers to stale_.
 */
#include "backend/x11/X11DropTarget.h"

#include <algorithm>

#include "backend/x11/X11Time.h"
#include "backend/x11/X11UriList.h"
#include "backend/x11/X11Xdnd.h"

namespace backend {
X11DropTarget::X11DropTarget(Display* dpy, const X11Atoms& atoms, Window root,
                             std::function<void(Window, int)> watch)
    : dpy_(dpy), atoms_(atoms), root_(root), watch_(std::move(watch)) {}

// A null queue closes the session without a leave event.
X11DropTarget::~X11DropTarget() { End(nullptr); }

void X11DropTarget::MakeAware(Window xid) {
  long version = kXdndVersion;
  XChangeProperty(dpy_, xid, atoms_.XdndAware, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&version), 1);
}

// Needs a session, and copies its offer as it stands at this moment.
Event X11DropTarget::Report(EventType type, DWORD now) const {
  Event ev;
  ev.type = type;
  ev.hwnd = session_->hwnd;
  ev.pt = session_->pt;
  ev.drag = session_->offer;
  ev.time = now;
  return ev;
}

void X11DropTarget::Send(Atom type, long l1, long l2, long l3, long l4) {
  SendXdnd(dpy_, session_->source, session_->source, type, session_->xid, l1, l2, l3, l4);
}

Atom X11DropTarget::ActionAtom(DWORD effect) const {
  // The effect is tested as a mask in this order: copy and move together give copy, and 0 gives
  // None.
  if (effect & kDragCopy) return atoms_.XdndActionCopy;
  if (effect & kDragMove) return atoms_.XdndActionMove;
  if (effect & kDragLink) return atoms_.XdndActionLink;
  return None;
}

// The key state is asked of the server, so it is that of the moment of handling and not of the
// message's sending.
DWORD X11DropTarget::KeysHeld() {
  Window rootRet = None, child = None;
  int rx, ry, wx, wy;
  unsigned mask = 0;
  if (!XQueryPointer(dpy_, root_, &rootRet, &child, &rx, &ry, &wx, &wy, &mask)) return 0;
  DWORD keys = 0;
  if (mask & Button1Mask) keys |= kDragLButton;
  if (mask & Button2Mask) keys |= kDragMButton;
  if (mask & Button3Mask) keys |= kDragRButton;
  if (mask & ShiftMask) keys |= kDragShift;
  if (mask & ControlMask) keys |= kDragControl;
  if (mask & Mod1Mask) keys |= kDragAlt;
  return keys;
}

bool X11DropTarget::Handle(const XClientMessageEvent& m, Window xid, HWND hwnd, DWORD now,
                           std::deque<Event>& out) {
  if (m.format != 32) return false;
  Atom type = m.message_type;
  if (type == atoms_.XdndEnter) {
    Enter(m, xid, hwnd, out);
    return true;
  }
  if (type != atoms_.XdndPosition && type != atoms_.XdndLeave && type != atoms_.XdndDrop)
    return false;
  // Messages of any other drag are no part of this one.
  if (!session_ || static_cast<Window>(m.data.l[0]) != session_->source || xid != session_->xid)
    return true;
  if (type == atoms_.XdndPosition) {
    Position(m, now, out);
  } else if (type == atoms_.XdndDrop) {
    Drop(m, now, out);
  } else if (!session_->dropping) {
    // Once a drop is under way a leave no longer ends it; the reads or the answer do.
    End(&out);
  }
  return true;
}

void X11DropTarget::Enter(const XClientMessageEvent& m, Window xid, HWND hwnd,
                          std::deque<Event>& out) {
  // 0x05000001 gives version 5, and its low bit says that the types are in a property. A version
  // outside the range opens no session.
  int version = static_cast<int>((m.data.l[1] >> 24) & 0xFF);
  if (version < 3 || version > kXdndVersion) return;
  if (session_) {
    // A source whose drop is still being read is told that it was refused before its session makes
    // way.
    if (session_->dropping && !session_->dropReported) Finish(0);
    End(&out);
  }
  auto s = std::make_unique<Session>();
  s->source = static_cast<Window>(m.data.l[0]);
  s->xid = xid;
  s->hwnd = hwnd;
  s->version = version;
  std::vector<Atom> types;
  if (m.data.l[1] & 1) {
    Atom actual = None;
    int format = 0;
    std::string bytes;
    if (ReadX11Property(dpy_, s->source, atoms_.XdndTypeList, false, &actual, &format, &bytes) &&
        format == 32) {
      // Format-32 data is an array of C longs in memory, so the count divides by sizeof(long) and
      // not by 4.
      const long* items = reinterpret_cast<const long*>(bytes.data());
      for (size_t i = 0; i < bytes.size() / sizeof(long); ++i)
        types.push_back(static_cast<Atom>(items[i]));
    }
  } else {
    for (int i = 2; i <= 4; ++i)
      if (m.data.l[i] != None) types.push_back(static_cast<Atom>(m.data.l[i]));
  }
  auto offered = [&](Atom a) { return std::find(types.begin(), types.end(), a) != types.end(); };
  // textTargets follows this order, UTF-8 first, and not the order in which the source listed its
  // types.
  for (Atom a : {atoms_.UTF8_STRING, atoms_.TEXT_PLAIN_UTF8, atoms_.TEXT, XA_STRING,
                 atoms_.TEXT_PLAIN})
    if (offered(a)) s->textTargets.push_back(a);
  s->offer.text = !s->textTargets.empty();
  s->offer.files = offered(atoms_.URI_LIST);
  // Paired with the -1 in End(). The watch brings the DestroyNotify by which HandleRead() ends a
  // session whose source is gone.
  watch_(s->source, 1);
  session_ = std::move(s);
}

void X11DropTarget::Position(const XClientMessageEvent& m, DWORD now, std::deque<Event>& out) {
  Session& s = *session_;
  if (s.dropping) return;
  // The casts to short restore the sign: 0xFFF6 becomes -10.
  s.pt = POINT{static_cast<short>((m.data.l[2] >> 16) & 0xFFFF),
               static_cast<short>(m.data.l[2] & 0xFFFF)};
  // Nothing here takes data of another kind.
  if (!s.offer.text && !s.offer.files) {
    // Answered here without an event, so owed and answered stay 0 and a later drop is refused
    // unread.
    Reply(0);
    return;
  }
  // The source asks for one action; a copy or a move may be taken instead, and the
  // data stays the source's unless the drop says it moved.
  s.offer.effects = kDragCopy | kDragMove;
  if (static_cast<Atom>(m.data.l[4]) == atoms_.XdndActionLink) s.offer.effects |= kDragLink;
  s.offer.keys = KeysHeld();
  // Each DragOver pushed needs its own Answer(); the count lets a drop or the session's end
  // overtake the answers.
  ++s.owed;
  s.positioned = true;
  out.push_back(Report(EventType::DragOver, now));
}

// A copy sends 3 with its action, a refusal 2 with none.
void X11DropTarget::Reply(DWORD effect) {
  // Bit 1: positions are wanted everywhere in the window, since what takes the drop
  // depends on the point.
  Send(atoms_.XdndStatus, (effect ? 1 : 0) | 2, 0, 0,
       effect ? static_cast<long>(ActionAtom(effect)) : 0L);
}

void X11DropTarget::Drop(const XClientMessageEvent& m, DWORD now, std::deque<Event>& out) {
  Session& s = *session_;
  if (s.dropping) return;
  s.dropping = true;
  s.dropTime = m.data.l[2] ? static_cast<Time>(m.data.l[2]) : CurrentTime;
  // Nothing is owed and the last answer, if there was one, was a refusal. With answers still owed
  // the reads begin anyway, and ReadsDone() looks again.
  if (s.owed == 0 && s.answered == 0) {
    Finish(0);
    End(&out);
    return;
  }
  if (s.offer.text) StartRead(s.text, s.textTargets, now);
  if (s.offer.files) StartRead(s.files, {atoms_.URI_LIST}, now);
  if (!Reading()) ReadsDone(now, out);
}

void X11DropTarget::StartRead(Read& read, std::vector<Atom> targets, DWORD now) {
  XSetWindowAttributes a{};
  a.override_redirect = True;
  a.event_mask = PropertyChangeMask;
  // Each read gets a small unmapped window of its own, with PropertyChangeMask so that property
  // changes on it are reported. End() destroys it.
  read.window = XCreateWindow(dpy_, root_, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                              CWOverrideRedirect | CWEventMask, &a);
  read.reader = std::make_unique<X11SelectionReader>(dpy_, atoms_, read.window,
                                                     session_->dropTime, atoms_.XdndSelection,
                                                     std::move(targets));
  read.reader->Start(now);
}

bool X11DropTarget::Reading() const {
  for (const Read* r : {&session_->text, &session_->files})
    if (r->reader && r->reader->GetState() == X11SelectionReader::State::Pending) return true;
  return false;
}

bool X11DropTarget::HandleRead(const XEvent& ev, DWORD now, std::deque<Event>& out) {
  if (!session_) return false;
  if (ev.type == DestroyNotify && ev.xdestroywindow.window == session_->source) {
    End(&out);
    // False leaves the notice to others that watch the same window.
    return false;
  }
  for (Read* r : {&session_->text, &session_->files}) {
    if (!r->reader || !r->reader->Owns(ev)) continue;
    r->reader->Feed(ev, now);
    // Both reads must be over, since one event carries text and files together.
    if (session_->dropping && !session_->dropReported && !Reading()) ReadsDone(now, out);
    return true;
  }
  return false;
}

void X11DropTarget::ReadsDone(DWORD now, std::deque<Event>& out) {
  Session& s = *session_;
  auto done = [](const Read& r) {
    return r.reader && r.reader->GetState() == X11SelectionReader::State::Done;
  };
  Event ev = Report(EventType::DragDrop, now);
  ev.hasText = done(s.text);
  if (ev.hasText) ev.text = s.text.reader->TakeText();
  if (done(s.files)) ev.drag.paths = PathsFromUriList(s.files.reader->TakeText());
  // The flags now tell what was read, not what was offered: when both were offered and the file
  // read failed, just text is set.
  ev.drag.text = ev.hasText;
  ev.drag.files = !ev.drag.paths.empty();
  // Nothing could be read: the drop is refused, as one nothing here would take.
  if ((s.owed == 0 && s.answered == 0) || (!ev.drag.text && !ev.drag.files)) {
    Finish(0);
    End(&out);
    return;
  }
  ev.drag.keys = KeysHeld();
  out.push_back(std::move(ev));
  // From here End() adds no leave, and the first answer beyond those owed finishes the drop.
  s.dropReported = true;
}

void X11DropTarget::Answer(HWND hwnd, DWORD effect) {
  // Answers to events of closed sessions come first: with 2 left over, the next two calls are
  // swallowed and the third belongs to the present session.
  auto stale = stale_.find(hwnd);
  if (stale != stale_.end()) {
    if (--stale->second == 0) stale_.erase(stale);
    return;
  }
  if (!session_ || session_->hwnd != hwnd) return;
  Session& s = *session_;
  if (s.owed > 0) {
    --s.owed;
    s.answered = effect;
    // After the drop the answers to its last positions only tell whether it is taken.
    if (!s.dropping) Reply(effect);
    return;
  }
  // All positions are settled, so this answer is the drop's own.
  if (s.dropReported) {
    Finish(effect);
    End(nullptr);
  }
}

// Must run before End(), as it reads the session. The DELETE request goes out before XdndFinished,
// after which the source may stop serving the data.
void X11DropTarget::Finish(DWORD effect) {
  Session& s = *session_;
  Atom action = ActionAtom(effect);
  // A move is done by the source once the data has been taken.
  if (action == atoms_.XdndActionMove)
    XConvertSelection(dpy_, atoms_.XdndSelection, atoms_.DELETE, atoms_.QUILLET_TEXT, s.xid,
                      s.dropTime);
  bool v5 = s.version >= 5;
  // For version 5 a copy sends 1 and the copy action; below 5 both fields stay 0.
  Send(atoms_.XdndFinished, v5 && effect ? 1 : 0, v5 ? static_cast<long>(action) : 0L, 0, 0);
}

void X11DropTarget::End(std::deque<Event>* out) {
  if (!session_) return;
  Session& s = *session_;
  // Report() reads the session, so this comes before the reset. A leave is due after a DragOver
  // that no DragDrop has followed.
  if (out && s.positioned && !s.dropReported) out->push_back(Report(EventType::DragLeave, X11MonotonicMs()));
  if (s.owed > 0 && s.hwnd) stale_[s.hwnd] += s.owed;
  watch_(s.source, -1);
  for (Read* r : {&s.text, &s.files}) {
    // The reader goes before the window it reads through.
    r->reader.reset();
    if (r->window != None) XDestroyWindow(dpy_, r->window);
  }
  session_.reset();
}

void X11DropTarget::WindowGone(HWND hwnd, std::deque<Event>& out) {
  // A window that is gone answers no more; a count left behind would swallow the answers of a
  // later window with the same handle.
  stale_.erase(hwnd);
  if (!session_ || session_->hwnd != hwnd) return;
  if (session_->dropping)
    Finish(0);
  else if (session_->positioned)
    Reply(0);
  // Its events go with it; the leave is told to the window system all the same.
  session_->owed = 0;
  session_->dropReported = false;
  session_->hwnd = nullptr;
  End(&out);
}

void X11DropTarget::CheckDeadlines(DWORD now, std::deque<Event>& out) {
  if (!session_ || !session_->dropping || session_->dropReported) return;
  // When one read is given up as overdue, the drop can still be reported with what the other one
  // brought.
  for (Read* r : {&session_->text, &session_->files})
    if (r->reader) r->reader->CheckDeadline(now);
  if (!Reading()) ReadsDone(now, out);
}

int X11DropTarget::MsUntilDeadline(DWORD now) const {
  if (!session_ || !session_->dropping || session_->dropReported) return -1;
  // The nearer deadline counts: 400 and 250 ms left give 250, and an overdue read gives 0.
  int ms = -1;
  for (const Read* r : {&session_->text, &session_->files}) {
    if (!r->reader || r->reader->GetState() != X11SelectionReader::State::Pending) continue;
    DWORD deadline = r->reader->Deadline();
    int left = X11Expired(now, deadline) ? 0 : static_cast<int>(deadline - now);
    if (ms < 0 || left < ms) ms = left;
  }
  return ms;
}

}  // namespace backend
