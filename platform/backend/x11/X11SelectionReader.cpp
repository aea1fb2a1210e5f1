/*
 * Reads a selection as text by a small state machine driven by events. Start sends the requests
 * through Convert; Feed passes each SelectionNotify to Answered and each new chunk of an
 * incremental transfer to Chunk. The target list and the text each have a Slot with its own
 * property and phase, and when a slot settles Evaluate decides whether to wait, ask for the next
 * target, fail or let Finish convert the text. Once the read has failed, the slots still take what
 * the owner sends, but its content is discarded. CheckDeadline has to be called from outside, as
 * nothing here keeps a timer.
 */
#include "backend/x11/X11SelectionReader.h"

#include <algorithm>

#include "backend/x11/X11Time.h"
#include "base/Utf8.h"

namespace backend {
namespace {

// An INCR size hint is the owner's word: room is made for at most this much at once.
constexpr size_t kMaxReserve = size_t{256} << 20;

// Swapping with an empty string gives the memory back, which clear() need not do.
void Free(std::string& s) { std::string().swap(s); }

bool IsUtf8(const std::string& s) {
  auto p = reinterpret_cast<const unsigned char*>(s.data());
  const unsigned char* end = p + s.size();
  bool valid = true;
  while (p < end && valid) base::utf8::Decode(p, end, valid);
  return valid;
}

}  // namespace

bool AppendX11Property(Display* dpy, Window window, Atom property, bool remove, Atom* type,
                       int* format, std::string* bytes, size_t limit, size_t* wanted) {
  // Lengths and offsets of a property request count 32-bit units, so one round fetches up to 4
  // MiB. With `remove` set the server deletes the property only in the round that leaves nothing
  // after it, so each round may ask for it.
  constexpr long kChunkLongs = 1 << 20;
  long offset = 0;
  for (;;) {
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, window, property, offset, kChunkLongs, remove ? True : False,
                           AnyPropertyType, &actualType, &actualFormat, &items, &after,
                           &data) != Success)
      return false;
    if (actualType == None) {
      if (data) XFree(data);
      return false;
    }
    // Format 32 items are longs in memory, whatever their width on the wire.
    size_t unit = actualFormat == 32 ? sizeof(long) : actualFormat == 16 ? sizeof(short) : 1;
    // `after` counts bytes on the wire, while `bytes` holds items at their size in memory. With
    // 8-byte longs, 40 bytes left of format 32 are 10 items and take 80 bytes here. What `bytes`
    // held before the call counts towards the limit too, which is how Chunk bounds a whole
    // transfer.
    size_t total = bytes->size() + (items + after / (actualFormat / 8)) * unit;
    if (total > limit) {
      XFree(data);
      if (wanted) *wanted = total;
      return false;
    }
    if (offset == 0 && after > 0) bytes->reserve(total);
    bytes->append(reinterpret_cast<char*>(data), items * unit);
    XFree(data);
    *type = actualType;
    *format = actualFormat;
    if (after == 0) return true;
    offset += kChunkLongs;
  }
}

bool ReadX11Property(Display* dpy, Window window, Atom property, bool remove, Atom* type,
                     int* format, std::string* bytes, size_t limit, size_t* wanted) {
  bytes->clear();
  return AppendX11Property(dpy, window, property, remove, type, format, bytes, limit, wanted);
}

std::string Latin1ToUtf8(const std::string& latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (unsigned char c : latin1) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      // 0xE9 becomes 0xC3 0xA9: the top two bits go into the lead byte, the low six into the
      // second.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string Utf8ToLatin1(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The lead byte alone gives the length. 0xC3 0xA9 becomes 0xE9; two-byte characters from
    // U+0100 up, longer ones and a two-byte lead at the very end become '?'. A byte that leads
    // nothing counts as length 1 and is copied as it is.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (len == 2 && i + 1 < utf8.size()) {
      unsigned cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3F);
      out += cp < 0x100 ? static_cast<char>(cp) : '?';
    } else {
      out += len == 1 ? static_cast<char>(c) : '?';
    }
    i += len;
  }
  return out;
}

X11SelectionReader::X11SelectionReader(Display* dpy, const X11Atoms& atoms, Window window,
                                       Time time)
    : X11SelectionReader(dpy, atoms, window, time, atoms.CLIPBOARD, {}) {}

X11SelectionReader::X11SelectionReader(Display* dpy, const X11Atoms& atoms, Window window,
                                       Time time, Atom selection, std::vector<Atom> targets)
    : dpy_(dpy), atoms_(atoms), window_(window), time_(time), selection_(selection),
      known_(std::move(targets)) {
  // Separate properties let both requests be under way at once and tell their answers apart.
  targetsSlot_.property = atoms_.QUILLET_TARGETS;
  textSlot_.property = atoms_.QUILLET_TEXT;
}

void X11SelectionReader::Start(DWORD now) {
  start_ = now;
  if (!known_.empty()) {
    // With the targets known, the list counts as read and its slot stays Idle, so Evaluate goes
    // straight to the text and its fallbacks.
    targetsRead_ = true;
    fallbacks_.assign(known_.begin() + 1, known_.end());
    Convert(textSlot_, known_.front(), now);
  } else {
    Convert(targetsSlot_, atoms_.TARGETS, now);
    Convert(textSlot_, atoms_.UTF8_STRING, now);
  }
  XFlush(dpy_);
}

void X11SelectionReader::Convert(Slot& s, Atom target, DWORD now) {
  s.target = target;
  s.phase = Phase::Asked;
  // The number the XConvertSelection below will carry, so no other request may come in between;
  // Superseded compares it.
  s.serial = NextRequest(dpy_);
  s.data.clear();
  deadline_ = now + kTimeoutMs;
  XConvertSelection(dpy_, selection_, target, s.property, window_, time_);
}

bool X11SelectionReader::Settled() const {
  for (const Slot* s : {&targetsSlot_, &textSlot_})
    if (s->phase == Phase::Asked || s->phase == Phase::Incr) return false;
  return true;
}

bool X11SelectionReader::InTransfer() const {
  return state_ == State::Pending &&
         (targetsSlot_.phase == Phase::Incr || textSlot_.phase == Phase::Incr);
}

DWORD X11SelectionReader::Deadline() const {
  // The earlier of two limits: the one for the awaited answer or chunk, and the one for the whole
  // read. kMinPace is 8388 bytes a millisecond, so 8,388,000 bytes add 1000 ms and the whole read
  // may last 3000 ms from Start.
  size_t size = std::max(announced_, received_);
  DWORD whole = start_ + kMinReadMs + static_cast<DWORD>(size / kMinPace);
  return X11Expired(deadline_, whole) ? whole : deadline_;
}

bool X11SelectionReader::Answers(const Slot& s, const XSelectionEvent& e) const {
  if (s.phase != Phase::Asked || e.target != s.target) return false;
  if (e.property == s.property) return true;
  // A refusal names no property, so the target and the time have to identify it; some owners put
  // CurrentTime there.
  return e.property == None && (e.time == time_ || e.time == CurrentTime);
}

bool X11SelectionReader::Owns(const XEvent& ev) const {
  if (ev.type == SelectionNotify) {
    const XSelectionEvent& s = ev.xselection;
    return s.requestor == window_ && s.selection == selection_ &&
           (Answers(targetsSlot_, s) || Answers(textSlot_, s));
  }
  if (ev.type == PropertyNotify)
    return ev.xproperty.window == window_ && (ev.xproperty.atom == targetsSlot_.property ||
                                              ev.xproperty.atom == textSlot_.property);
  return false;
}

void X11SelectionReader::Feed(const XEvent& ev, DWORD now) {
  if (!Owns(ev)) return;
  if (ev.type == SelectionNotify) {
    Answered(Answers(targetsSlot_, ev.xselection) ? targetsSlot_ : textSlot_, ev.xselection, now);
    return;
  }
  // Only new chunks of an incremental transfer matter; the owner's first write comes
  // before its answer and is read then.
  if (ev.xproperty.state != PropertyNewValue) return;
  Slot& s = ev.xproperty.atom == targetsSlot_.property ? targetsSlot_ : textSlot_;
  if (s.phase == Phase::Incr) Chunk(s, now);
}

void X11SelectionReader::Answered(Slot& s, const XSelectionEvent& e, DWORD now) {
  deadline_ = now + kTimeoutMs;
  Atom type = None;
  int format = 0;
  size_t wanted = 0;
  s.data.clear();
  // Read without deleting: if the type turns out to be INCR, the deletion is the cue for the first
  // chunk and must wait until the size has been checked.
  if (e.property == None || !AppendX11Property(dpy_, window_, s.property, false, &type, &format,
                                               &s.data, kMaxClipboardText, &wanted)) {
    // Too long a text ends the read, since another target would not help; a refusal or a missing
    // property only settles this slot, and Evaluate may try the next target.
    if (wanted) {
      Refuse(s, wanted);
      return;
    }
    s.phase = Phase::Refused;
    Evaluate(now);
    return;
  }
  if (type == atoms_.INCR) {
    long hint = s.data.size() >= sizeof(long) ? *reinterpret_cast<const long*>(s.data.data()) : 0;
    Free(s.data);
    // A count of bytes in 32 bits, however Xlib widened them.
    size_t size = static_cast<uint32_t>(hint);
    // Left undeleted, the property asks the owner for no chunk at all.
    if (size > kMaxClipboardText) {
      Refuse(s, size);
      return;
    }
    // Deleting the property tells the owner to send the first chunk.
    XDeleteProperty(dpy_, window_, s.property);
    // The announced size extends Deadline(). A read already given up still gets here, so that its
    // transfer can run out through Drop, but no room is made for it.
    announced_ += size;
    if (state_ == State::Pending && size > 0) s.data.reserve(std::min(size, kMaxReserve));
    s.type = None;
    s.phase = Phase::Incr;
    return;
  }
  // The target list stays until the window goes: deleting it could cue the owner's
  // INCR transfer of the text on the same window.
  if (&s == &textSlot_) XDeleteProperty(dpy_, window_, s.property);
  s.type = type;
  s.format = format;
  s.phase = Phase::Done;
  if (state_ != State::Pending) Free(s.data);
  Evaluate(now);
}

void X11SelectionReader::Chunk(Slot& s, DWORD now) {
  if (state_ != State::Pending) {
    Drop(s, now);
    return;
  }
  size_t before = s.data.size();
  Atom type = None;
  int format = 0;
  size_t wanted = 0;
  if (!AppendX11Property(dpy_, window_, s.property, true, &type, &format, &s.data,
                         kMaxClipboardText, &wanted)) {
    // A notice whose property is already gone is no end of the transfer; the deadline goes on
    // running.
    if (!wanted) return;
    // The rest goes by unread, so that the owner can finish.
    if (&s == &textSlot_) tooLarge_ = wanted;
    Fail();
    Drop(s, now);
    return;
  }
  deadline_ = now + kTimeoutMs;
  received_ += s.data.size() - before;
  if (s.data.size() == before) {
    // The zero-length chunk ends the transfer.
    if (s.type == None) {
      s.type = type;
      s.format = format;
    }
    s.phase = Phase::Done;
    Evaluate(now);
    return;
  }
  s.type = type;
  s.format = format;
}

// A read given up only lets its owner finish: each chunk is deleted without being read,
// and the zero-length one ends the transfer.
void X11SelectionReader::Drop(Slot& s, DWORD now) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // A length of 0 fetches the type and the size but no data. The server deletes on such a request
  // only if nothing is left unread, so a chunk with content survives it and is deleted below.
  if (XGetWindowProperty(dpy_, window_, s.property, 0, 0, True, AnyPropertyType, &type, &format,
                         &items, &after, &data) != Success)
    return;
  if (data) XFree(data);
  if (type == None) return;
  deadline_ = now + kTimeoutMs;
  // An empty property was deleted by that request.
  if (after == 0) {
    s.phase = Phase::Done;
    return;
  }
  received_ += after;
  XDeleteProperty(dpy_, window_, s.property);
}

// A text longer than the window system's strings take is never read.
void X11SelectionReader::Refuse(Slot& s, size_t size) {
  s.phase = Phase::Refused;
  // This has to come before Fail, which ends the Pending state tested here.
  if (&s == &textSlot_ && state_ == State::Pending) tooLarge_ = size;
  Fail();
}

void X11SelectionReader::Evaluate(DWORD now) {
  if (state_ != State::Pending) return;
  if (targetsSlot_.phase == Phase::Refused && !targetsRead_) {
    // An owner that lists nothing may still answer the common text targets.
    targetsRead_ = true;
    fallbacks_ = {XA_STRING};
  }
  if (targetsSlot_.phase == Phase::Done && !targetsRead_) ReadTargets();
  // Text that arrives before the target list waits in its slot: only the list can show that it is
  // a secret. ReadTargets may also just have failed the read.
  if (state_ != State::Pending || !targetsRead_) return;
  if (textSlot_.phase == Phase::Refused) {
    // A request sent now would reach whoever owns the selection now.
    if (fallbacks_.empty() || superseded_) {
      Fail();
      return;
    }
    Atom next = fallbacks_.front();
    fallbacks_.erase(fallbacks_.begin());
    Convert(textSlot_, next, now);
    XFlush(dpy_);
    return;
  }
  if (textSlot_.phase == Phase::Done) Finish();
}

void X11SelectionReader::ReadTargets() {
  targetsRead_ = true;
  std::vector<Atom> offered;
  // A list in any other format counts as empty: no fallbacks remain and the answer to UTF8_STRING
  // decides alone.
  if (targetsSlot_.format == 32) {
    const long* items = reinterpret_cast<const long*>(targetsSlot_.data.data());
    for (size_t i = 0; i < targetsSlot_.data.size() / sizeof(long); ++i)
      offered.push_back(static_cast<Atom>(items[i]));
  }
  Free(targetsSlot_.data);
  auto has = [&](Atom a) { return std::find(offered.begin(), offered.end(), a) != offered.end(); };
  // Fail drops the text if it is here already; if it is still to come, Answered or Drop discards
  // it.
  if (has(atoms_.PASSWORD_HINT)) {
    secret_ = true;
    Fail();
    return;
  }
  fallbacks_.clear();
  // Best first: UTF-8 loses nothing, STRING is Latin-1, and with TEXT the owner picks the
  // encoding. UTF8_STRING is left out because Start has already asked for it.
  for (Atom wanted : {atoms_.TEXT_PLAIN_UTF8, XA_STRING, atoms_.TEXT})
    if (has(wanted)) fallbacks_.push_back(wanted);
}

void X11SelectionReader::Finish() {
  Slot& s = textSlot_;
  if (s.format != 8) {
    Fail();
    return;
  }
  // The type the owner delivered decides here, not the target asked for, since TEXT may come back
  // in several encodings.
  if (s.type == XA_STRING || (s.type == atoms_.TEXT_PLAIN && !IsUtf8(s.data))) {
    // Plain text without a character set is Latin-1, though many send UTF-8 as it.
    text_ = Latin1ToUtf8(s.data);
  } else if (s.type == atoms_.COMPOUND_TEXT) {
    XTextProperty prop;
    prop.value = reinterpret_cast<unsigned char*>(s.data.data());
    prop.encoding = s.type;
    prop.format = 8;
    prop.nitems = s.data.size();
    char** list = nullptr;
    int count = 0;
    // Negative results are errors; a positive one counts characters that could not be converted,
    // and the rest of the text is still used.
    if (Xutf8TextPropertyToTextList(dpy_, &prop, &list, &count) >= Success && list) {
      for (int i = 0; i < count; ++i) text_ += list[i];
      XFreeStringList(list);
    }
  } else {
    text_ = std::move(s.data);
  }
  Free(s.data);
  while (!text_.empty() && text_.back() == '\0') text_.pop_back();
  state_ = State::Done;
}

// The phases stay as they are, so Settled() still reports an answer or transfer under way and Feed
// goes on taking its events.
void X11SelectionReader::Fail() {
  state_ = State::Failed;
  Free(text_);
  Free(targetsSlot_.data);
  Free(textSlot_.data);
}

void X11SelectionReader::CheckDeadline(DWORD now) {
  if (state_ == State::Pending && X11Expired(now, Deadline())) Fail();
}

void X11SelectionReader::Superseded(unsigned long serial) {
  superseded_ = true;
  if (state_ != State::Pending) return;
  for (const Slot* s : {&targetsSlot_, &textSlot_})
    if (s->phase == Phase::Asked && s->serial > serial) {
      Fail();
      return;
    }
}

}  // namespace backend
