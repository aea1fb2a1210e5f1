#include "backend/x11/X11SelectionReader.h"

#include <algorithm>

#include "backend/x11/X11Time.h"

namespace backend {

bool ReadX11Property(Display* dpy, Window window, Atom property, bool remove, Atom* type,
                     int* format, std::string* bytes) {
  constexpr long kChunkLongs = 1 << 20;
  bytes->clear();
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
    bytes->append(reinterpret_cast<char*>(data), items * unit);
    XFree(data);
    *type = actualType;
    *format = actualFormat;
    if (after == 0) return true;
    offset += kChunkLongs;
  }
}

std::string Latin1ToUtf8(const std::string& latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (unsigned char c : latin1) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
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

X11SelectionReader::X11SelectionReader(Display* dpy, const X11Atoms& atoms, Window window)
    : dpy_(dpy), atoms_(atoms), window_(window) {}

void X11SelectionReader::Start(Time time, Atom property, DWORD now) {
  state_ = State::Pending;
  time_ = time;
  property_ = property;
  candidates_.clear();
  nextCandidate_ = 0;
  text_.clear();
  secret_ = false;
  XDeleteProperty(dpy_, window_, property_);
  Convert(atoms_.TARGETS, now);
}

void X11SelectionReader::Convert(Atom target, DWORD now) {
  target_ = target;
  incr_ = false;
  incrData_.clear();
  deadline_ = now + kTimeoutMs;
  XConvertSelection(dpy_, atoms_.CLIPBOARD, target, property_, window_, time_);
  XFlush(dpy_);
}

void X11SelectionReader::ConvertNextCandidate(DWORD now) {
  if (nextCandidate_ >= candidates_.size()) {
    Fail();
    return;
  }
  Convert(candidates_[nextCandidate_++], now);
}

bool X11SelectionReader::Owns(const XEvent& ev) const {
  if (state_ != State::Pending) return false;
  if (ev.type == SelectionNotify) {
    const XSelectionEvent& s = ev.xselection;
    if (s.requestor != window_ || s.selection != atoms_.CLIPBOARD || s.target != target_)
      return false;
    if (s.property == property_) return true;
    return s.property == None && (s.time == time_ || s.time == CurrentTime);
  }
  if (ev.type == PropertyNotify)
    return ev.xproperty.window == window_ && ev.xproperty.atom == property_;
  return false;
}

void X11SelectionReader::Feed(const XEvent& ev, DWORD now) {
  if (!Owns(ev)) return;
  if (ev.type == SelectionNotify) {
    if (incr_) return;
    if (ev.xselection.property == None) {
      if (target_ == atoms_.TARGETS) {
        // An owner that lists nothing may still answer the common text targets.
        candidates_ = {atoms_.UTF8_STRING, XA_STRING};
        nextCandidate_ = 0;
      }
      ConvertNextCandidate(now);
      return;
    }
    Atom type = None;
    int format = 0;
    std::string bytes;
    if (!ReadX11Property(dpy_, window_, property_, true, &type, &format, &bytes)) {
      ConvertNextCandidate(now);
      return;
    }
    if (type == atoms_.INCR) {
      // Deleting the property (done by the read) tells the owner to send the first chunk.
      incr_ = true;
      incrType_ = None;
      deadline_ = now + kTimeoutMs;
      return;
    }
    Received(type, format, bytes, now);
    return;
  }
  // PropertyNotify: only new chunks of an incremental transfer matter.
  if (!incr_ || ev.xproperty.state != PropertyNewValue) return;
  Atom type = None;
  int format = 0;
  std::string chunk;
  if (!ReadX11Property(dpy_, window_, property_, true, &type, &format, &chunk)) return;
  deadline_ = now + kTimeoutMs;
  if (!chunk.empty()) {
    incrData_ += chunk;
    incrType_ = type;
    incrFormat_ = format;
    return;
  }
  incr_ = false;
  std::string all;
  all.swap(incrData_);
  Received(incrType_ != None ? incrType_ : type, incrType_ != None ? incrFormat_ : format, all,
           now);
}

void X11SelectionReader::Received(Atom type, int format, std::string& bytes, DWORD now) {
  if (target_ != atoms_.TARGETS) {
    Finish(type, bytes);
    return;
  }
  std::vector<Atom> offered;
  if (format == 32) {
    const long* items = reinterpret_cast<const long*>(bytes.data());
    for (size_t i = 0; i < bytes.size() / sizeof(long); ++i)
      offered.push_back(static_cast<Atom>(items[i]));
  }
  if (std::find(offered.begin(), offered.end(), atoms_.PASSWORD_HINT) != offered.end()) {
    secret_ = true;
    Fail();
    return;
  }
  candidates_.clear();
  nextCandidate_ = 0;
  for (Atom wanted : {atoms_.UTF8_STRING, atoms_.TEXT_PLAIN_UTF8, XA_STRING, atoms_.TEXT})
    if (std::find(offered.begin(), offered.end(), wanted) != offered.end())
      candidates_.push_back(wanted);
  ConvertNextCandidate(now);
}

void X11SelectionReader::Finish(Atom type, const std::string& bytes) {
  if (type == XA_STRING) {
    text_ = Latin1ToUtf8(bytes);
  } else if (type == atoms_.COMPOUND_TEXT) {
    XTextProperty prop;
    prop.value = reinterpret_cast<unsigned char*>(const_cast<char*>(bytes.data()));
    prop.encoding = type;
    prop.format = 8;
    prop.nitems = bytes.size();
    char** list = nullptr;
    int count = 0;
    text_.clear();
    if (Xutf8TextPropertyToTextList(dpy_, &prop, &list, &count) >= Success && list) {
      for (int i = 0; i < count; ++i) text_ += list[i];
      XFreeStringList(list);
    }
  } else {
    text_ = bytes;
  }
  while (!text_.empty() && text_.back() == '\0') text_.pop_back();
  state_ = State::Done;
}

void X11SelectionReader::CheckDeadline(DWORD now) {
  if (state_ == State::Pending && X11Expired(now, deadline_)) Fail();
}

}  // namespace backend
