#include "backend/x11/X11Clipboard.h"

#include <poll.h>

#include <algorithm>

#include "backend/x11/X11Time.h"

namespace backend {
namespace {

constexpr size_t kMaxChunk = 256 * 1024;
// A requestor that stops taking chunks for this long has given up.
constexpr DWORD kTransferTimeoutMs = 5000;

struct PropertyMatch {
  Window window;
  Atom atom;
};

Bool IsPropertyNotify(Display*, XEvent* ev, XPointer arg) {
  const PropertyMatch* m = reinterpret_cast<const PropertyMatch*>(arg);
  return ev->type == PropertyNotify && ev->xproperty.window == m->window &&
         ev->xproperty.atom == m->atom;
}

Bool IsForReader(Display*, XEvent* ev, XPointer arg) {
  return reinterpret_cast<const X11SelectionReader*>(arg)->Owns(*ev);
}

}  // namespace

X11Clipboard::X11Clipboard(Display* dpy, const X11Atoms& atoms, Window window,
                           const X11ErrorLog& errors)
    : dpy_(dpy), atoms_(atoms), window_(window), errors_(errors), reader_(dpy, atoms, window) {
  long maxUnits = XExtendedMaxRequestSize(dpy_);
  if (maxUnits == 0) maxUnits = XMaxRequestSize(dpy_);
  // Room for the request's own header.
  incrChunk_ = std::min(kMaxChunk, static_cast<size_t>(maxUnits) * 4 - 256);
  int eventBase = 0, errorBase = 0;
  if (XFixesQueryExtension(dpy_, &eventBase, &errorBase)) {
    fixesEvent_ = eventBase + XFixesSelectionNotify;
    XFixesSelectSelectionInput(dpy_, window_, atoms_.CLIPBOARD,
                               XFixesSetSelectionOwnerNotifyMask |
                                   XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
  }
}

void X11Clipboard::Report(std::deque<Event>& out, bool hasText, const std::string& text,
                          DWORD now) {
  Event ev;
  ev.type = EventType::ClipboardChanged;
  ev.hasText = hasText;
  if (hasText) ev.text = text;
  ev.time = now;
  out.push_back(std::move(ev));
}

void X11Clipboard::Notice(Window owner, Time time, DWORD now, std::deque<Event>& out) {
  if (owner == window_) return;
  reader_.Cancel();
  if (owner == None) {
    Report(out, false, "", now);
    return;
  }
  nextProperty_ = (nextProperty_ + 1) % X11Atoms::kReadProperties;
  reader_.Start(time, atoms_.QUILLET_READ[nextProperty_], now);
}

bool X11Clipboard::Handle(const XEvent& ev, DWORD now, std::deque<Event>& out) {
  if (ev.type == fixesEvent_) {
    const XFixesSelectionNotifyEvent& n = reinterpret_cast<const XFixesSelectionNotifyEvent&>(ev);
    if (n.selection == atoms_.CLIPBOARD) Notice(n.owner, n.timestamp, now, out);
    return true;
  }
  switch (ev.type) {
    case SelectionRequest:
      if (ev.xselectionrequest.owner != window_) return false;
      Serve(ev.xselectionrequest, now);
      return true;
    case SelectionClear:
      if (ev.xselectionclear.window != window_) return false;
      // A clear from before our latest ownership is stale.
      if (ev.xselectionclear.selection == atoms_.CLIPBOARD &&
          (ev.xselectionclear.time == CurrentTime || ev.xselectionclear.time >= ownedSince_))
        owned_.reset();
      return true;
    case SelectionNotify:
      if (ev.xselection.requestor != window_) return false;
      if (reader_.Owns(ev)) {
        reader_.Feed(ev, now);
        CheckDeadlines(now, out);
      }
      return true;
    case PropertyNotify: {
      const XPropertyEvent& p = ev.xproperty;
      if (p.window == window_) {
        if (reader_.Owns(ev)) {
          reader_.Feed(ev, now);
          CheckDeadlines(now, out);
        } else if (p.state == PropertyNewValue) {
          // Late data for a read we gave up: dropping it lets that owner finish.
          for (Atom a : atoms_.QUILLET_READ)
            if (p.atom == a) XDeleteProperty(dpy_, window_, a);
          if (p.atom == atoms_.QUILLET_SYNC_READ) XDeleteProperty(dpy_, window_, p.atom);
        }
        return true;
      }
      bool ours = false;
      for (size_t i = 0; i < transfers_.size(); ++i) {
        Transfer& t = transfers_[i];
        if (t.requestor != p.window || t.property != p.atom) continue;
        ours = true;
        if (p.state == PropertyDelete) Continue(t, now);
        break;
      }
      transfers_.erase(std::remove_if(transfers_.begin(), transfers_.end(),
                                      [](const Transfer& t) { return t.data == nullptr; }),
                       transfers_.end());
      return ours;
    }
    case DestroyNotify: {
      Window w = ev.xdestroywindow.window;
      bool ours = std::any_of(transfers_.begin(), transfers_.end(),
                              [w](const Transfer& t) { return t.requestor == w; });
      if (ours) DropTransfersTo(w);
      return ours;
    }
    default:
      return false;
  }
}

void X11Clipboard::CheckDeadlines(DWORD now, std::deque<Event>& out) {
  reader_.CheckDeadline(now);
  switch (reader_.GetState()) {
    case X11SelectionReader::State::Done:
      Report(out, true, reader_.Text(), now);
      reader_.Cancel();
      break;
    case X11SelectionReader::State::Failed:
      Report(out, false, "", now);
      reader_.Cancel();
      break;
    default:
      break;
  }
  std::vector<Window> stalled;
  for (const Transfer& t : transfers_)
    if (X11Expired(now, t.deadline)) stalled.push_back(t.requestor);
  for (Window w : stalled) DropTransfersTo(w);
}

int X11Clipboard::MsUntilDeadline(DWORD now) const {
  int ms = -1;
  auto consider = [&](DWORD deadline) {
    int left = X11Expired(now, deadline) ? 0 : static_cast<int>(deadline - now);
    if (ms < 0 || left < ms) ms = left;
  };
  if (reader_.GetState() == X11SelectionReader::State::Pending) consider(reader_.Deadline());
  for (const Transfer& t : transfers_) consider(t.deadline);
  return ms;
}

void X11Clipboard::WindowGone(Window window) { DropTransfersTo(window); }

void X11Clipboard::DropTransfersTo(Window requestor) {
  size_t before = transfers_.size();
  transfers_.erase(std::remove_if(transfers_.begin(), transfers_.end(),
                                  [requestor](const Transfer& t) {
                                    return t.requestor == requestor;
                                  }),
                   transfers_.end());
  // Errors from a window that is gone are ignored by the error handler.
  if (transfers_.size() != before && !errors_.lost) XSelectInput(dpy_, requestor, NoEventMask);
}

bool X11Clipboard::WaitFor(XEvent& ev, Bool (*match)(Display*, XEvent*, XPointer),
                           XPointer arg, DWORD deadline) {
  for (;;) {
    if (errors_.lost) return false;
    if (XCheckIfEvent(dpy_, &ev, match, arg)) return true;
    DWORD now = X11MonotonicMs();
    if (X11Expired(now, deadline)) return false;
    pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(deadline - now));
    XEventsQueued(dpy_, QueuedAfterReading);
  }
}

Time X11Clipboard::ServerTime() {
  if (errors_.lost) return 0;
  unsigned char nothing = 0;
  XChangeProperty(dpy_, window_, atoms_.QUILLET_TIME, XA_STRING, 8, PropModeAppend, &nothing, 0);
  XFlush(dpy_);
  DWORD now = X11MonotonicMs();
  PropertyMatch m{window_, atoms_.QUILLET_TIME};
  XEvent ev;
  if (!WaitFor(ev, IsPropertyNotify, reinterpret_cast<XPointer>(&m), now + 1000)) return 0;
  return ev.xproperty.time;
}

bool X11Clipboard::GetText(std::string& utf8, DWORD now) {
  if (owned_) {
    utf8 = *owned_;
    return true;
  }
  if (errors_.lost) return false;
  Window owner = XGetSelectionOwner(dpy_, atoms_.CLIPBOARD);
  if (owner == None || owner == window_) return false;
  Time time = ServerTime();
  if (!time) return false;
  X11SelectionReader sync(dpy_, atoms_, window_);
  sync.Start(time, atoms_.QUILLET_SYNC_READ, now);
  while (sync.GetState() == X11SelectionReader::State::Pending) {
    XEvent ev;
    if (!WaitFor(ev, IsForReader, reinterpret_cast<XPointer>(&sync), sync.Deadline())) break;
    sync.Feed(ev, X11MonotonicMs());
  }
  if (sync.GetState() != X11SelectionReader::State::Done) return false;
  utf8 = sync.Text();
  return true;
}

bool X11Clipboard::SetText(const std::string& utf8) {
  Time time = ServerTime();
  if (!time) return false;
  XSetSelectionOwner(dpy_, atoms_.CLIPBOARD, window_, time);
  if (XGetSelectionOwner(dpy_, atoms_.CLIPBOARD) != window_) return false;
  owned_ = std::make_shared<const std::string>(utf8);
  ownedSince_ = time;
  reader_.Cancel();
  return true;
}

void X11Clipboard::Serve(const XSelectionRequestEvent& req, DWORD now) {
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = dpy_;
  reply.requestor = req.requestor;
  reply.selection = req.selection;
  reply.target = req.target;
  reply.property = None;
  reply.time = req.time;
  // Obsolete requestors name no property: the target is the property then.
  Atom property = req.property != None ? req.property : req.target;
  bool inTime = req.time == CurrentTime || req.time >= ownedSince_;
  if (owned_ && req.selection == atoms_.CLIPBOARD && inTime) {
    bool ok = req.target == atoms_.MULTIPLE ? ServeMultiple(req.requestor, property, now)
                                            : Answer(req.requestor, property, req.target, now);
    if (ok) reply.property = property;
  }
  XSendEvent(dpy_, req.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  XFlush(dpy_);
}

bool X11Clipboard::Answer(Window requestor, Atom property, Atom target, DWORD now) {
  if (target == atoms_.TARGETS) {
    Atom targets[] = {atoms_.TARGETS,    atoms_.TIMESTAMP, atoms_.MULTIPLE,
                      atoms_.UTF8_STRING, atoms_.TEXT_PLAIN_UTF8, XA_STRING,
                      atoms_.TEXT,       atoms_.SAVE_TARGETS};
    XChangeProperty(dpy_, requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(targets), std::size(targets));
    return true;
  }
  if (target == atoms_.TIMESTAMP) {
    long time = static_cast<long>(ownedSince_);
    XChangeProperty(dpy_, requestor, property, XA_INTEGER, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&time), 1);
    return true;
  }
  if (target == atoms_.SAVE_TARGETS) {
    XChangeProperty(dpy_, requestor, property, atoms_.NULL_, 32, PropModeReplace, nullptr, 0);
    return true;
  }
  if (target == atoms_.UTF8_STRING || target == atoms_.TEXT_PLAIN_UTF8) {
    SendText(requestor, property, target, owned_, now);
    return true;
  }
  if (target == XA_STRING) {
    SendText(requestor, property, XA_STRING,
             std::make_shared<const std::string>(Utf8ToLatin1(*owned_)), now);
    return true;
  }
  if (target == atoms_.TEXT) {
    // TEXT is whatever encoding the owner likes: STRING when Latin-1 holds it, else
    // compound text, as ICCCM clients expect.
    XTextProperty prop{};
    char* list[] = {const_cast<char*>(owned_->c_str())};
    if (Xutf8TextListToTextProperty(dpy_, list, 1, XStdICCTextStyle, &prop) < Success)
      return false;
    auto data = std::make_shared<const std::string>(reinterpret_cast<char*>(prop.value),
                                                    prop.nitems);
    Atom type = prop.encoding;
    XFree(prop.value);
    SendText(requestor, property, type, data, now);
    return true;
  }
  return false;
}

bool X11Clipboard::ServeMultiple(Window requestor, Atom property, DWORD now) {
  Atom type = None;
  int format = 0;
  std::string bytes;
  if (!ReadX11Property(dpy_, requestor, property, false, &type, &format, &bytes) ||
      format != 32)
    return false;
  std::vector<long> pairs(bytes.size() / sizeof(long));
  std::copy_n(bytes.data(), pairs.size() * sizeof(long), reinterpret_cast<char*>(pairs.data()));
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    Atom target = static_cast<Atom>(pairs[i]);
    Atom prop = static_cast<Atom>(pairs[i + 1]);
    if (target == atoms_.MULTIPLE || prop == None || !Answer(requestor, prop, target, now))
      pairs[i + 1] = None;
  }
  XChangeProperty(dpy_, requestor, property, atoms_.ATOM_PAIR, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(pairs.data()), static_cast<int>(pairs.size()));
  return true;
}

void X11Clipboard::SendText(Window requestor, Atom property, Atom type,
                            std::shared_ptr<const std::string> data, DWORD now) {
  if (data->size() <= incrChunk_) {
    XChangeProperty(dpy_, requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data->data()),
                    static_cast<int>(data->size()));
    return;
  }
  // Watch the requestor before it can delete the INCR property.
  XSelectInput(dpy_, requestor, PropertyChangeMask | StructureNotifyMask);
  long size = static_cast<long>(data->size());
  XChangeProperty(dpy_, requestor, property, atoms_.INCR, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&size), 1);
  transfers_.push_back(Transfer{requestor, property, type, std::move(data), 0,
                                now + kTransferTimeoutMs});
}

void X11Clipboard::Continue(Transfer& t, DWORD now) {
  if (!t.data) return;
  size_t left = t.data->size() - t.offset;
  size_t n = std::min(left, incrChunk_);
  XChangeProperty(dpy_, t.requestor, t.property, t.type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(t.data->data() + t.offset),
                  static_cast<int>(n));
  XFlush(dpy_);
  t.deadline = now + kTransferTimeoutMs;
  if (n == 0) {
    // The zero-length chunk ends the transfer.
    Window w = t.requestor;
    t.data = nullptr;
    bool more = std::any_of(transfers_.begin(), transfers_.end(),
                            [w](const Transfer& o) { return o.data && o.requestor == w; });
    if (!more) XSelectInput(dpy_, w, NoEventMask);
    return;
  }
  t.offset += n;
}

}  // namespace backend
