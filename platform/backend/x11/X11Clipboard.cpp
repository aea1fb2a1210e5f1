/*
 * Serves text to other X clients from the selections window_ owns, and reads other owners'
 * clipboards as events arrive. Through Handle, an XFixes notice starts a read in reads_, and
 * ReportReady turns finished reads into ClipboardChanged events in the order of the notices. A
 * read given up early moves to draining_, then its window to quarantined_, because an owner still
 * writing to a destroyed window would get BadWindow. Text too big for one request leaves through
 * transfers_, a chunk per property deletion. CheckDeadlines has to run as time passes; GetText,
 * SetText and HandOver wait on the connection themselves and take only matching events.
 */
#include "backend/x11/X11Clipboard.h"

#include <poll.h>

#include <algorithm>

#include "backend/x11/X11Time.h"
#include "backend/x11/X11UriList.h"

namespace backend {
namespace {

// An upper bound for servers with extended requests, where a single request could otherwise carry
// megabytes.
constexpr size_t kMaxChunk = 256 * 1024;
// A requestor that stops taking chunks for this long has given up.
constexpr DWORD kTransferTimeoutMs = 5000;

// Xlib hands an event predicate a single pointer, so the window and atom to look for travel
// together in one struct that lives on the waiting caller's stack.
struct PropertyMatch {
  Window window;
  Atom atom;
};

// Runs inside XCheckIfEvent, so it only compares fields and makes no Xlib call.
Bool IsPropertyNotify(Display*, XEvent* ev, XPointer arg) {
  const PropertyMatch* m = reinterpret_cast<const PropertyMatch*>(arg);
  return ev->type == PropertyNotify && ev->xproperty.window == m->window &&
         ev->xproperty.atom == m->atom;
}

// Lets a wait take just the events of one reader; those of other reads stay queued for Handle.
Bool IsForReader(Display*, XEvent* ev, XPointer arg) {
  return reinterpret_cast<const X11SelectionReader*>(arg)->Owns(*ev);
}

}  // namespace

// The window is borrowed and the constructor doesn't create it. The chunk size is settled here
// once, as SendText and Continue both rely on it staying the same during a transfer.
X11Clipboard::X11Clipboard(Display* dpy, const X11Atoms& atoms, Window window,
                           const X11ErrorLog& errors)
    : dpy_(dpy),
      atoms_(atoms),
      window_(window),
      errors_(errors) {
  // The limit is counted in units of 4 bytes, and the extended query gives 0 when the server has
  // no big requests. A limit of 65535 units gives 65535 * 4 - 256 = 261884 bytes, just under
  // kMaxChunk.
  long maxUnits = XExtendedMaxRequestSize(dpy_);
  if (maxUnits == 0) maxUnits = XMaxRequestSize(dpy_);
  // Room for the request's own header.
  incrChunk_ = std::min(kMaxChunk, static_cast<size_t>(maxUnits) * 4 - 256);
  int eventBase = 0, errorBase = 0;
  // Extension events have a number the server assigns at run time, hence the sum. Without XFixes
  // no notices arrive, and the clipboard is read only when GetText asks.
  if (XFixesQueryExtension(dpy_, &eventBase, &errorBase)) {
    fixesEvent_ = eventBase + XFixesSelectionNotify;
    XFixesSelectSelectionInput(dpy_, window_, atoms_.CLIPBOARD,
                               XFixesSetSelectionOwnerNotifyMask |
                                   XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
  }
}

// A long text travels in `shared` with the plain text left empty, so hasText has to be looked at
// before the string. A nonzero tooLarge with hasText false means there was a text, but it was
// refused for its size.
void X11Clipboard::Report(std::deque<Event>& out, bool hasText, std::string text,
                          size_t tooLarge, DWORD now,
                          std::shared_ptr<SharedClipboardText> shared) {
  Event ev;
  ev.type = EventType::ClipboardChanged;
  ev.hasText = hasText;
  if (hasText) ev.text = std::move(text);
  ev.sharedText = std::move(shared);
  ev.tooLarge = tooLarge;
  ev.time = now;
  out.push_back(std::move(ev));
}

// Follows every change of the clipboard's owner. Our own changes cancel the reads, a vanished
// owner may have its text taken over, and whatever remains marks the older reads superseded and
// queues a new one.
void X11Clipboard::Notice(const XFixesSelectionNotifyEvent& n, DWORD now,
                          std::deque<Event>& out) {
  // An owner that gives the selection up while its window lives on is announced as a new owner of
  // None. Then `gone` is false although `owner` is None, and the tests below need both.
  bool gone = n.subtype != XFixesSetSelectionOwnerNotify;
  Window owner = gone ? None : n.owner;
  noticed_ = true;
  // Our own ownership, and its end, are no news to us; what other owners had before
  // ours would now be reported after it.
  if (owner == window_ || (gone && currentOwner_ == window_)) {
    currentOwner_ = owner;
    CancelReads();
    return;
  }
  // Its answers, had it sent any, came before this notice. Owners' windows are told
  // apart only by the order of events: a window number is used again by later clients.
  if (gone && currentOwner_ != None) OwnerGone(currentOwner_);
  // The owner went, or gave the clipboard up, after its text was read and told: the
  // clipboard keeps that text, as it outlives the program that copied on other
  // systems. Nothing changed for the program, so nothing is told.
  bool keep = owner == None && (kept_ || keptShared_) && reads_.empty() &&
              currentOwner_ != None && keptOwner_ == currentOwner_;
  // When taking over fails, another client was probably quicker or the server gave no time. The
  // kept text is used up by then, and the notice is handled as an ordinary change.
  if (keep && TakeOver(n.timestamp)) return;
  kept_.reset();
  keptShared_.reset();
  // Older reads are not dropped: one that still succeeds is told in its turn. Being superseded
  // only silences an ordinary failure and lets a slow transfer be overtaken.
  for (Read& r : reads_) {
    r.superseded = true;
    if (r.reader) r.reader->Superseded(n.serial);
  }
  Time time = n.selection_timestamp != CurrentTime ? n.selection_timestamp : n.timestamp;
  currentOwner_ = owner;
  // An empty clipboard gets an entry without a reader, so that "no text" is told after the reads
  // queued before it and not ahead of them.
  if (owner == None)
    reads_.push_back(Read{});
  else
    StartRead(owner, time, now);
  Fed(now, out);
}

// Starts a read of `owner` as the last entry of reads_. It doesn't wait: the answer comes later
// through Handle, or through WaitForRead when GetText needs it now.
void X11Clipboard::StartRead(Window owner, Time time, DWORD now) {
  size_t pending = 0;
  for (const Read& r : reads_)
    if (r.reader && r.reader->GetState() == X11SelectionReader::State::Pending) ++pending;
  // A burst of copies must not pile up readers and windows without end. The oldest pending read is
  // failed, which is enough as one is added at a time; its entry stays until ReportReady reaches
  // it.
  if (pending >= kMaxReads) {
    for (Read& r : reads_)
      if (r.reader && r.reader->GetState() == X11SelectionReader::State::Pending) {
        r.reader->Fail();
        break;
      }
  }
  auto reader = std::make_unique<X11SelectionReader>(dpy_, atoms_, NewReadWindow(), time);
  reader->Start(now);
  // The owner's window is watched so that its destruction ends the read at once instead of at the
  // deadline.
  Watch(owner, 1);
  reads_.push_back(Read{std::move(reader), owner});
}

// Each read has a window of its own, so answers to an abandoned read can't be mistaken for those
// of a newer one. The event mask is set at creation, before the owner can write the first
// property.
Window X11Clipboard::NewReadWindow() {
  XSetWindowAttributes a{};
  a.event_mask = PropertyChangeMask;
  return XCreateWindow(dpy_, window_, 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask,
                       &a);
}

bool X11Clipboard::Quarantined(Window w) const {
  return std::any_of(quarantined_.begin(), quarantined_.end(),
                     [w](const std::pair<Window, DWORD>& q) { return q.first == w; });
}

// Draining reads are searched too: they have to go on consuming their owner's data, or they would
// never settle.
X11SelectionReader* X11Clipboard::FindReader(const XEvent& ev) {
  for (Read& r : reads_)
    if (r.reader && r.reader->Owns(ev)) return r.reader.get();
  for (Read& r : draining_)
    if (r.reader->Owns(ev)) return r.reader.get();
  return nullptr;
}

// The common last step after anything that may have moved a read forward: it frees windows whose
// time is up, then reports. Callers must not hold a reference into reads_ or draining_ across it.
void X11Clipboard::Fed(DWORD now, std::deque<Event>& out) {
  // Entries are appended with the same delay added to the current time, so the front one expires
  // first and the loop can stop at the first that has not.
  while (!quarantined_.empty() && X11Expired(now, quarantined_.front().second)) {
    if (!errors_.lost) XDestroyWindow(dpy_, quarantined_.front().first);
    quarantined_.pop_front();
  }
  for (size_t i = 0; i < draining_.size();) {
    Read& r = draining_[i];
    // A settled read expects nothing more and its window can go now. One that ran out of time is
    // released as unclean, which puts its window in quarantine.
    bool settled = r.reader->Settled();
    if (!settled && !X11Expired(now, r.reader->Deadline())) {
      ++i;
      continue;
    }
    Release(r, settled);
    draining_.erase(draining_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  ReportReady(now, out);
}

// Needs a non-empty reads_, since it starts at the second entry. An entry without a reader counts
// as ready, as an empty clipboard has nothing to wait for.
bool X11Clipboard::LaterReadReady() const {
  return std::any_of(reads_.begin() + 1, reads_.end(), [](const Read& r) {
    return !r.reader || r.reader->GetState() != X11SelectionReader::State::Pending;
  });
}

// Tells finished reads from the front and stops at the first pending one, which keeps events in
// the order of the copies. With A superseded and halfway through a transfer and B done, A is
// failed without a word and B is told.
void X11Clipboard::ReportReady(DWORD now, std::deque<Event>& out) {
  while (!reads_.empty()) {
    Read& r = reads_.front();
    if (r.reader && r.reader->GetState() == X11SelectionReader::State::Pending) {
      // A transfer still going gives way to a later read that is done: however slowly
      // its owner keeps sending, the copies after it are not held back.
      if (!r.superseded || !r.reader->InTransfer() || !LaterReadReady()) return;
      r.reader->Fail();
    }
    // A later notice tells what the clipboard holds now; a failure before it told
    // nothing, unless it was a text refused for its size.
    size_t tooLarge = r.reader ? r.reader->TooLarge() : 0;
    // From here one of four things happens: a long text is shared, a short one is copied into the
    // event, a failure is told as no text, or nothing is told. A quiet read always takes the last
    // way and leaves the kept text alone.
    bool read = r.reader && r.reader->GetState() == X11SelectionReader::State::Done;
    if (!r.quiet && read && r.reader->Text().size() >= kSharedClipboardText) {
      // Held once, by the window system and here alike.
      auto text = std::make_shared<SharedClipboardText>(r.reader->TakeText());
      Kept(text, r.owner);
      Report(out, true, std::string(), 0, now, std::move(text));
    } else if (!r.quiet && read) {
      auto text = std::make_shared<const std::string>(r.reader->TakeText());
      Kept(text, r.owner);
      Report(out, true, *text, 0, now);
    } else if (!r.quiet && (!r.superseded || tooLarge)) {
      Kept(std::shared_ptr<const std::string>(), None);
      Report(out, false, std::string(), tooLarge, now);
    }
    // Moved out first, because pop_front destroys the entry `r` refers to and Retire may store it
    // in draining_.
    Read done = std::move(r);
    reads_.pop_front();
    Retire(std::move(done));
  }
}

void X11Clipboard::Retire(Read read) {
  if (read.reader && !read.reader->Settled())
    draining_.push_back(std::move(read));
  else
    Release(read, true);
}

// Ends a read for good. After a lost connection no window is destroyed, but the watch count and
// the reader are still cleaned up.
void X11Clipboard::Release(Read& read, bool clean) {
  if (!read.reader) return;
  Window w = read.reader->GetWindow();
  if (!clean)
    quarantined_.emplace_back(w, X11MonotonicMs() + kQuarantineMs);
  else if (!errors_.lost)
    XDestroyWindow(dpy_, w);
  Watch(read.owner, -1);
  read.reader.reset();
}

// Ends the reads without any event. The list is emptied before they are retired, so nothing can
// find them in reads_ any more.
void X11Clipboard::CancelReads() {
  std::deque<Read> reads;
  reads.swap(reads_);
  for (Read& r : reads) {
    if (r.reader) r.reader->Fail();
    Retire(std::move(r));
  }
}

// Fails the pending reads of a destroyed owner and returns whether it had any. Setting their owner
// to None makes the later Watch(-1) in Release do nothing, so the count of a new window with the
// same number is not lowered.
bool X11Clipboard::OwnerGone(Window owner) {
  bool found = false;
  // Its read windows are kept a while all the same: a client whose window went may
  // still answer, and would die of a BadWindow.
  auto gone = [&](Read& r) {
    if (!r.reader || r.owner != owner) return;
    found = true;
    if (r.reader->GetState() == X11SelectionReader::State::Pending) r.reader->Fail();
    r.owner = None;
  };
  for (Read& r : reads_) gone(r);
  for (Read& r : draining_) gone(r);
  // Nothing is left to select on.
  watched_.erase(owner);
  return found;
}

// Counts the reads that depend on a window. Going from 0 to 1 selects its events, 1 to 2 selects
// again, 2 to 1 does nothing, and 1 to 0 selects anew without the watch. Our own window is left
// out, as SelectFor would replace its event mask.
void X11Clipboard::Watch(Window w, int delta) {
  if (w == None || w == window_) return;
  auto it = watched_.find(w);
  int before = it == watched_.end() ? 0 : it->second;
  int after = std::max(0, before + delta);
  if (after == 0) {
    if (it != watched_.end()) watched_.erase(it);
  } else {
    watched_[w] = after;
  }
  // A new read selects again: its owner may reuse the number of a window that is gone.
  if (delta > 0 || (before > 0) != (after > 0)) SelectFor(w);
}

// XSelectInput replaces this client's whole mask for the window. A window can be requestor and
// owner at once, so the mask is worked out from transfers_ and watched_ together; both must be up
// to date before the call.
void X11Clipboard::SelectFor(Window w) {
  if (errors_.lost) return;
  long mask = 0;
  if (std::any_of(transfers_.begin(), transfers_.end(),
                  [w](const Transfer& t) { return t.data && t.requestor == w; }))
    mask |= PropertyChangeMask | StructureNotifyMask;
  if (watched_.count(w)) mask |= StructureNotifyMask;
  // A window that is gone gives BadWindow, which the error handler takes.
  XSelectInput(dpy_, w, mask);
}

// Returns true when the event belonged to the clipboard, so the caller can pass others on. The
// XFixes type is compared before the switch because it is not a compile-time constant.
bool X11Clipboard::Handle(const XEvent& ev, DWORD now, std::deque<Event>& out) {
  if (ev.type == fixesEvent_) {
    const XFixesSelectionNotifyEvent& n = reinterpret_cast<const XFixesSelectionNotifyEvent&>(ev);
    if (n.selection == atoms_.CLIPBOARD) Notice(n, now, out);
    return true;
  }
  switch (ev.type) {
    case SelectionRequest:
      if (ev.xselectionrequest.owner != window_) return false;
      Serve(ev.xselectionrequest, now);
      return true;
    case SelectionClear:
      // With ownedSerial_ at 120, a clear carrying serial 118 was sent before the server saw our
      // request and is ignored; one carrying 120 or more ends our ownership.
      if (ev.xselectionclear.window != window_) return false;
      // A clear from before our latest ownership is stale. Times can be equal within a
      // millisecond; the serial tells whether the server had taken our request.
      if (ev.xselectionclear.selection == atoms_.CLIPBOARD &&
          ev.xselectionclear.serial >= ownedSerial_)
        owned_.reset();
      if (ev.xselectionclear.selection == atoms_.XdndSelection &&
          ev.xselectionclear.serial >= dragSerial_) {
        dragOwned_ = false;
        dragText_.reset();
        dragUris_.reset();
      }
      return true;
    case SelectionNotify: {
      if (X11SelectionReader* r = FindReader(ev)) {
        r->Feed(ev, now);
        Fed(now, out);
        return true;
      }
      return ev.xselection.requestor == window_ || Quarantined(ev.xselection.requestor);
    }
    case PropertyNotify: {
      const XPropertyEvent& p = ev.xproperty;
      if (X11SelectionReader* r = FindReader(ev)) {
        r->Feed(ev, now);
        Fed(now, out);
        return true;
      }
      if (p.window == window_) return true;
      if (Quarantined(p.window)) {
        // Late data for a read we gave up: dropping it lets that owner finish.
        if (p.state == PropertyNewValue) XDeleteProperty(dpy_, p.window, p.atom);
        return true;
      }
      // Writing a chunk raises a PropertyNotify as well, with the state PropertyNewValue. It is
      // ours but must not send the next chunk; only the requestor's deletion does.
      bool ours = false;
      for (size_t i = 0; i < transfers_.size(); ++i) {
        Transfer& t = transfers_[i];
        if (t.requestor != p.window || t.property != p.atom) continue;
        ours = true;
        if (p.state == PropertyDelete) Continue(t, now);
        break;
      }
      // Continue marks a finished transfer by clearing its data. It is erased here, after the
      // loop, since Continue works on a reference into the vector.
      transfers_.erase(std::remove_if(transfers_.begin(), transfers_.end(),
                                      [](const Transfer& t) { return t.data == nullptr; }),
                       transfers_.end());
      return ours;
    }
    case DestroyNotify: {
      Window w = ev.xdestroywindow.window;
      bool transfer = std::any_of(transfers_.begin(), transfers_.end(),
                                  [w](const Transfer& t) { return t.requestor == w; });
      if (transfer) DropTransfersTo(w);
      bool owner = OwnerGone(w);
      if (owner) Fed(now, out);
      return transfer || owner;
    }
    default:
      return false;
  }
}

void X11Clipboard::CheckDeadlines(DWORD now, std::deque<Event>& out) {
  for (Read& r : reads_)
    if (r.reader) r.reader->CheckDeadline(now);
  Fed(now, out);
  // The windows are collected first, as DropTransfersTo erases from the vector being walked. It
  // drops all transfers to that window, so a second entry for the same window finds nothing.
  std::vector<Window> stalled;
  for (const Transfer& t : transfers_)
    if (X11Expired(now, t.deadline)) stalled.push_back(t.requestor);
  for (Window w : stalled) DropTransfersTo(w);
}

// Gives -1 when no read is pending and no transfer runs, which poll takes as no time limit. At
// 1000, deadlines of 1500 and 6000 give 500; one already past gives 0.
int X11Clipboard::MsUntilDeadline(DWORD now) const {
  int ms = -1;
  auto consider = [&](DWORD deadline) {
    int left = X11Expired(now, deadline) ? 0 : static_cast<int>(deadline - now);
    if (ms < 0 || left < ms) ms = left;
  };
  for (const Read& r : reads_)
    if (r.reader && r.reader->GetState() == X11SelectionReader::State::Pending)
      consider(r.reader->Deadline());
  for (const Transfer& t : transfers_) consider(t.deadline);
  return ms;
}

// Drops the transfers to a window up to a given request. With serial 300, a transfer noted at 290
// goes while one noted at 310 stays, as it may be to a new window with the same number.
void X11Clipboard::WindowGone(Window window, unsigned long serial) {
  size_t before = transfers_.size();
  transfers_.erase(std::remove_if(transfers_.begin(), transfers_.end(),
                                  [window, serial](const Transfer& t) {
                                    return t.requestor == window && t.serial <= serial;
                                  }),
                   transfers_.end());
  if (transfers_.size() != before) SelectFor(window);
}

void X11Clipboard::DropTransfersTo(Window requestor) {
  size_t before = transfers_.size();
  transfers_.erase(std::remove_if(transfers_.begin(), transfers_.end(),
                                  [requestor](const Transfer& t) {
                                    return t.requestor == requestor;
                                  }),
                   transfers_.end());
  if (transfers_.size() != before) SelectFor(requestor);
}

// Waits for one matching event and leaves the others queued in order. False means the deadline
// passed or the connection is lost. A poll that wakes early for something else just leads to
// another turn.
bool X11Clipboard::WaitFor(XEvent& ev, Bool (*match)(Display*, XEvent*, XPointer),
                           XPointer arg, DWORD deadline) {
  for (;;) {
    if (errors_.lost) return false;
    if (XCheckIfEvent(dpy_, &ev, match, arg)) return true;
    DWORD now = X11MonotonicMs();
    if (X11Expired(now, deadline)) return false;
    pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(deadline - now));
    // Moves what has arrived into Xlib's queue, where the next turn's match can look at it.
    XEventsQueued(dpy_, QueuedAfterReading);
  }
}

// Appending zero bytes leaves the property as it is but still raises a PropertyNotify stamped with
// the server's time. That needs property events selected on window_. 0 means no time was had, and
// callers take it as failure.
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

// Waits until the read is over, its own deadline comes or `until` does, whichever is first. When
// `until` comes first the read may still be pending, and it can go on afterwards through Handle.
void X11Clipboard::WaitForRead(X11SelectionReader& reader, DWORD until) {
  while (reader.GetState() == X11SelectionReader::State::Pending) {
    DWORD deadline = reader.Deadline();
    if (X11Expired(deadline, until)) deadline = until;
    XEvent ev;
    if (!WaitFor(ev, IsForReader, reinterpret_cast<XPointer>(&reader), deadline)) {
      reader.CheckDeadline(X11MonotonicMs());
      return;
    }
    reader.Feed(ev, X11MonotonicMs());
  }
}

// Our own text is answered without asking the server. Otherwise the call joins the last read in
// reads_, or starts one, and waits for at most kWaitMs; events for other reads that became ready
// are added to `out`.
bool X11Clipboard::GetText(std::string& utf8, size_t* tooLarge, DWORD now,
                           std::deque<Event>& out) {
  if (tooLarge) *tooLarge = 0;
  if (owned_) {
    utf8 = *owned_;
    return true;
  }
  if (errors_.lost) return false;
  // The read of the latest notice is reading the contents already.
  bool joined = !reads_.empty();
  if (!joined) {
    Window owner = XGetSelectionOwner(dpy_, atoms_.CLIPBOARD);
    if (owner == None || owner == window_) return false;
    Time time = ServerTime();
    if (!time) return false;
    StartRead(owner, time, now);
    // This matters when the wait runs out and the read finishes later. It is then told only if
    // XFixes is there but no notice has come yet.
    reads_.back().quiet = noticed_ || fixesEvent_ < 0;
  }
  Read& read = reads_.back();
  if (!read.reader) return false;
  X11SelectionReader& reader = *read.reader;
  WaitForRead(reader, now + kWaitMs);
  bool ok = reader.GetState() == X11SelectionReader::State::Done;
  if (tooLarge) *tooLarge = reader.TooLarge();
  // A read started here and finished is taken off the list before Fed can report it. One still
  // pending stays in reads_.
  if (!joined && reader.GetState() != X11SelectionReader::State::Pending) {
    // Told here, so not as a change.
    if (ok) {
      utf8 = reader.TakeText();
      if (!noticed_) currentOwner_ = read.owner;
      // Remembered only while the owner is still the one last noticed, so that Notice won't later
      // take over a text from somebody else.
      if (currentOwner_ == read.owner) Kept(std::make_shared<const std::string>(utf8), read.owner);
    }
    Read done = std::move(read);
    reads_.pop_back();
    Retire(std::move(done));
  } else if (ok) {
    // Copied, not taken: Fed below still has to tell this joined read as a change.
    utf8 = reader.Text();
  }
  Fed(X11MonotonicMs(), out);
  return ok;
}

// On failure the earlier text is dropped too, so GetText doesn't go on answering with it.
bool X11Clipboard::SetText(const std::string& utf8) {
  if (!Own(std::make_shared<const std::string>(utf8), ServerTime())) {
    owned_.reset();
    return false;
  }
  return true;
}

// Makes the text of an owner that went our own. The time of the notice is used, so a client that
// copied after it keeps the clipboard: the server ignores a request older than the last change.
bool X11Clipboard::TakeOver(Time time) {
  std::shared_ptr<const std::string> text = std::move(kept_);
  // The UTF-8 of a long text may have gone for its CP932 form: it is made again.
  if (keptShared_) text = std::make_shared<const std::string>(keptShared_->Utf8());
  keptShared_.reset();
  return Own(std::move(text), time != CurrentTime ? time : ServerTime());
}

// The two overloads keep at most one of kept_ and keptShared_ set. A null text clears both and the
// owner with them.
void X11Clipboard::Kept(std::shared_ptr<const std::string> text, Window owner) {
  keptShared_.reset();
  kept_ = std::move(text);
  keptOwner_ = kept_ ? owner : None;
}

void X11Clipboard::Kept(std::shared_ptr<SharedClipboardText> text, Window owner) {
  kept_.reset();
  keptShared_ = std::move(text);
  keptOwner_ = keptShared_ ? owner : None;
}

// Becomes owner of the clipboard and changes the text only once the server confirms it. Asking for
// the owner afterwards is needed because XSetSelectionOwner reports no refusal. The serial is read
// before the request, so it is that request's own number.
bool X11Clipboard::Own(std::shared_ptr<const std::string> text, Time time) {
  if (!time) return false;
  ownedSerial_ = NextRequest(dpy_);
  XSetSelectionOwner(dpy_, atoms_.CLIPBOARD, window_, time);
  if (XGetSelectionOwner(dpy_, atoms_.CLIPBOARD) != window_) return false;
  owned_ = std::move(text);
  ownedSince_ = time;
  currentOwner_ = window_;
  // What other owners had before ours would now be reported after it.
  CancelReads();
  return true;
}

// The text and the URI list are copied now, so later requests don't depend on the offer. When
// ownership is refused, both are null.
bool X11Clipboard::OwnDragSelection(const DragOffer& offer, Time time) {
  dragSerial_ = NextRequest(dpy_);
  XSetSelectionOwner(dpy_, atoms_.XdndSelection, window_, time);
  dragOwned_ = XGetSelectionOwner(dpy_, atoms_.XdndSelection) == window_;
  dragText_ = dragOwned_ && offer.hasText ? std::make_shared<const std::string>(offer.text) : nullptr;
  dragUris_ = dragOwned_ && !offer.paths.empty()
                  ? std::make_shared<const std::string>(FileUriList(offer.paths))
                  : nullptr;
  dragSince_ = time;
  return dragOwned_;
}

// Each request gets a reply, and a property of None in it is the refusal. The data or the INCR
// mark is written before the reply goes out, as the requestor reads the property when it hears of
// it.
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
  bool clipboard = req.selection == atoms_.CLIPBOARD;
  bool owned = clipboard ? owned_ != nullptr : req.selection == atoms_.XdndSelection && dragOwned_;
  Time since = clipboard ? ownedSince_ : dragSince_;
  // A request from before we became owner was meant for someone else. With `since` at 5000, a time
  // of 4990 is refused while 5000 is served.
  bool inTime = req.time == CurrentTime || req.time >= since;
  if (owned && inTime) {
    bool ok = req.target == atoms_.MULTIPLE
                  ? ServeMultiple(req.requestor, property, req.selection, now)
                  : Answer(req.requestor, property, req.target, req.selection, now);
    if (ok) reply.property = property;
  }
  XSendEvent(dpy_, req.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  XFlush(dpy_);
}

// Writes one target to the requestor's property and returns false, with nothing written, when it
// can't be given. The clipboard with text offers 8 targets; a drag with text and files offers 10.
bool X11Clipboard::Answer(Window requestor, Atom property, Atom target, Atom selection,
                          DWORD now) {
  bool clipboard = selection == atoms_.CLIPBOARD;
  const std::shared_ptr<const std::string>& text = clipboard ? owned_ : dragText_;
  if (target == atoms_.TARGETS) {
    std::vector<Atom> targets{atoms_.TARGETS, atoms_.TIMESTAMP, atoms_.MULTIPLE};
    if (text)
      targets.insert(targets.end(),
                     {atoms_.UTF8_STRING, atoms_.TEXT_PLAIN_UTF8, XA_STRING, atoms_.TEXT});
    if (clipboard) targets.push_back(atoms_.SAVE_TARGETS);
    if (!clipboard && text) targets.push_back(atoms_.TEXT_PLAIN);
    if (!clipboard && dragUris_) targets.push_back(atoms_.URI_LIST);
    if (!clipboard) targets.push_back(atoms_.DELETE);
    XChangeProperty(dpy_, requestor, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(targets.data()),
                    static_cast<int>(targets.size()));
    return true;
  }
  if (target == atoms_.TIMESTAMP) {
    // Xlib takes format 32 data as an array of long, even where long has 64 bits.
    long time = static_cast<long>(clipboard ? ownedSince_ : dragSince_);
    XChangeProperty(dpy_, requestor, property, XA_INTEGER, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&time), 1);
    return true;
  }
  if ((clipboard && target == atoms_.SAVE_TARGETS) || (!clipboard && target == atoms_.DELETE)) {
    // Nothing to do: the clipboard keeps its text for a manager anyway, and a moved
    // drag's data is its source's to delete.
    XChangeProperty(dpy_, requestor, property, atoms_.NULL_, 32, PropModeReplace, nullptr, 0);
    return true;
  }
  if (!clipboard && target == atoms_.URI_LIST && dragUris_) {
    SendText(requestor, property, atoms_.URI_LIST, dragUris_, now);
    return true;
  }
  if (!clipboard && target == atoms_.TEXT_PLAIN && text) {
    // Plain text without a character set is Latin-1.
    SendText(requestor, property, atoms_.TEXT_PLAIN,
             std::make_shared<const std::string>(Utf8ToLatin1(*text)), now);
    return true;
  }
  return text && AnswerText(requestor, property, target, text, now);
}

// Handles the text targets both selections have in common; `text` must not be null. Text converted
// for a requestor gets its own shared string, which a running transfer keeps alive.
bool X11Clipboard::AnswerText(Window requestor, Atom property, Atom target,
                              const std::shared_ptr<const std::string>& text, DWORD now) {
  if (target == atoms_.UTF8_STRING || target == atoms_.TEXT_PLAIN_UTF8) {
    SendText(requestor, property, target, text, now);
    return true;
  }
  if (target == XA_STRING) {
    SendText(requestor, property, XA_STRING,
             std::make_shared<const std::string>(Utf8ToLatin1(*text)), now);
    return true;
  }
  if (target == atoms_.TEXT) {
    // TEXT is whatever encoding the owner likes: STRING when Latin-1 holds it, else
    // compound text, as ICCCM clients expect.
    XTextProperty prop{};
    char* list[] = {const_cast<char*>(text->c_str())};
    // Negative results are errors. A positive one counts characters that could not be converted,
    // and the text is sent all the same.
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

// The property lists pairs of target and property, and is written back with None in place of each
// property that was refused. [UTF8_STRING, A, MULTIPLE, B] comes back as [UTF8_STRING, A,
// MULTIPLE, None]. A nested MULTIPLE is refused, so this never calls itself.
bool X11Clipboard::ServeMultiple(Window requestor, Atom property, Atom selection, DWORD now) {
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
    if (target == atoms_.MULTIPLE || prop == None ||
        !Answer(requestor, prop, target, selection, now))
      pairs[i + 1] = None;
  }
  XChangeProperty(dpy_, requestor, property, atoms_.ATOM_PAIR, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(pairs.data()), static_cast<int>(pairs.size()));
  return true;
}

// Text of up to incrChunk_ bytes goes in one property. Anything longer is only announced here with
// its size, and Continue sends the chunks as the requestor deletes the property.
void X11Clipboard::SendText(Window requestor, Atom property, Atom type,
                            std::shared_ptr<const std::string> data, DWORD now) {
  if (data->size() <= incrChunk_) {
    XChangeProperty(dpy_, requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data->data()),
                    static_cast<int>(data->size()));
    return;
  }
  long size = static_cast<long>(data->size());
  // Stored before SelectFor, which finds the requestor in transfers_. The serial is that of the
  // next request, so the later requests for this transfer have numbers no lower, as WindowGone
  // needs.
  transfers_.push_back(Transfer{requestor, property, type, std::move(data), 0,
                                now + kTransferTimeoutMs, NextRequest(dpy_)});
  // Watch the requestor before it can delete the INCR property.
  SelectFor(requestor);
  XChangeProperty(dpy_, requestor, property, atoms_.INCR, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(&size), 1);
}

// Sends the next chunk and renews the deadline. With chunks of 261884 bytes, a text of 600000 goes
// as 261884, 261884 and 76232, followed by an empty one.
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
    t.data = nullptr;
    // Called after the data is cleared, so this transfer no longer counts towards the requestor's
    // event mask.
    SelectFor(t.requestor);
    return;
  }
  t.offset += n;
}

namespace {

struct HandOverMatch {
  Window window;
  Atom manager;
};

// What the clipboard must see while a manager reads its text: the manager's requests
// and the chunks they take, and the answer that ends the hand-over.
Bool IsHandOverEvent(Display*, XEvent* ev, XPointer arg) {
  const HandOverMatch* m = reinterpret_cast<const HandOverMatch*>(arg);
  if (ev->type == SelectionNotify)
    return ev->xselection.requestor == m->window && ev->xselection.selection == m->manager;
  return ev->type == SelectionRequest || ev->type == PropertyNotify || ev->type == DestroyNotify;
}

}  // namespace

// Asks a clipboard manager to save our text and serves its requests until it answers or
// kHandOverMs is over. That limit covers the whole exchange and is not renewed by chunks. Without
// a text of ours or a manager it returns at once.
void X11Clipboard::HandOver() {
  if (errors_.lost || !owned_ || XGetSelectionOwner(dpy_, atoms_.CLIPBOARD_MANAGER) == None)
    return;
  Time time = ServerTime();
  if (!time) return;
  // The targets to save: the text ones.
  Atom targets[] = {atoms_.UTF8_STRING, atoms_.TEXT_PLAIN_UTF8, XA_STRING, atoms_.TEXT};
  XChangeProperty(dpy_, window_, atoms_.QUILLET_TARGETS, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(targets), std::size(targets));
  XConvertSelection(dpy_, atoms_.CLIPBOARD_MANAGER, atoms_.SAVE_TARGETS, atoms_.QUILLET_TARGETS,
                    window_, time);
  XFlush(dpy_);
  HandOverMatch match{window_, atoms_.CLIPBOARD_MANAGER};
  DWORD deadline = X11MonotonicMs() + kHandOverMs;
  std::deque<Event> ignored;
  XEvent ev;
  while (WaitFor(ev, IsHandOverEvent, reinterpret_cast<XPointer>(&match), deadline)) {
    if (ev.type == SelectionNotify) break;
    // The manager fetches the text with ordinary selection requests, so they have to be served
    // here or its answer would not come. Events for the program are thrown away.
    Handle(ev, X11MonotonicMs(), ignored);
  }
}

}  // namespace backend
