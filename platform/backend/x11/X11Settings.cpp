/*
 * Follows the font name that a screen's XSETTINGS manager publishes and queues a SettingChange
 * event when it differs from the last one seen. The constructor finds the manager and takes a
 * first reading without an event. After that Handle must be given the X events: those that concern
 * the manager lead to Changed, which reads the property again and has FontOf parse it. An empty
 * name stands for no manager, no such setting or a list that cannot be parsed.
 */
#include "backend/x11/X11Settings.h"

namespace backend {

namespace {

enum SettingType : uint8_t { kInteger = 0, kString = 1, kColor = 2 };

// Reads the list's fields in the byte order its first byte names, never past its end.
class SettingsReader {
 public:
  explicit SettingsReader(const std::vector<uint8_t>& data) : data_(data) {}
  bool Byte(uint8_t& v) {
    if (pos_ + 1 > data_.size()) return false;
    v = data_[pos_++];
    return true;
  }
  bool Card16(uint32_t& v) { return Number(2, v); }
  bool Card32(uint32_t& v) { return Number(4, v); }
  bool Skip(size_t n) {
    // Compared with what is left, not as pos_ + n, so a huge length from the data cannot wrap
    // around; pos_ never passes the end.
    if (n > data_.size() - pos_) return false;
    pos_ += n;
    return true;
  }
  // n bytes, then the padding to a multiple of four.
  bool Text(size_t n, std::string& out) {
    if (n > data_.size() - pos_) return false;
    out.assign(reinterpret_cast<const char*>(data_.data() + pos_), n);
    pos_ += n;
    // A length of 5 is followed by 3 bytes of padding, a length of 8 by none.
    return Skip((4 - n % 4) % 4);
  }
  bool msbFirst = false;

 private:
  bool Number(size_t n, uint32_t& v) {
    if (n > data_.size() - pos_) return false;
    v = 0;
    for (size_t i = 0; i < n; ++i) {
      // The bytes 01 02 give 0x0102 with msbFirst; otherwise the last is taken first and they give
      // 0x0201.
      uint32_t b = data_[pos_ + (msbFirst ? i : n - 1 - i)];
      v = (v << 8) | b;
    }
    pos_ += n;
    return true;
  }
  const std::vector<uint8_t>& data_;
  size_t pos_ = 0;
};

}  // namespace

X11Settings::X11Settings(Display* dpy, int screen, X11ErrorLog& errors, std::function<DWORD(Time)> clock)
    : dpy_(dpy), root_(RootWindow(dpy, screen)), errors_(errors), clock_(std::move(clock)) {
  std::string selection = "_XSETTINGS_S" + std::to_string(screen);
  char* names[] = {selection.data(), const_cast<char*>("_XSETTINGS_SETTINGS"), const_cast<char*>("MANAGER")};
  Atom atoms[3];
  XInternAtoms(dpy_, names, 3, False, atoms);
  selection_ = atoms[0];
  settings_ = atoms[1];
  manager_atom_ = atoms[2];
  // A manager that starts announces itself on the root; other parts listen there too.
  XWindowAttributes a;
  // XSelectInput replaces this client's whole mask for the window, so the bits already set are
  // read back and kept.
  long mask = XGetWindowAttributes(dpy_, root_, &a) ? a.your_event_mask : 0;
  XSelectInput(dpy_, root_, mask | StructureNotifyMask);
  // Comes after the selection on the root, so a manager that starts in between is still announced
  // to us.
  FindManager();
  font_ = Read();
}

void X11Settings::FindManager() {
  // Grabbed, the owner cannot go between the lookup and the selection of its events.
  XGrabServer(dpy_);
  manager_ = XGetSelectionOwner(dpy_, selection_);
  if (manager_ != None) XSelectInput(dpy_, manager_, StructureNotifyMask | PropertyChangeMask);
  XUngrabServer(dpy_);
  // Until the ungrab leaves the output buffer, the server stays closed to other clients.
  XFlush(dpy_);
}

std::string X11Settings::Read() {
  if (manager_ == None || errors_.lost) return "";
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* prop = nullptr;
  if (XGetWindowProperty(dpy_, manager_, settings_, 0, 0x10000, False, settings_, &type, &format, &count, &after,
                         &prop) != Success)
    return "";
  std::vector<uint8_t> data;
  if (prop != nullptr && type == settings_ && format == 8) data.assign(prop, prop + count);
  if (prop != nullptr) XFree(prop);
  return FontOf(data);
}

std::string X11Settings::FontOf(const std::vector<uint8_t>& data) {
  SettingsReader r(data);
  uint8_t order = 0;
  uint32_t serial = 0, n = 0;
  if (!r.Byte(order) || order > 1) return "";
  r.msbFirst = order == 1;
  if (!r.Skip(3) || !r.Card32(serial) || !r.Card32(n)) return "";
  // The count comes from the data, but a false one does no harm: the first read past the end
  // returns.
  for (uint32_t i = 0; i < n; ++i) {
    uint8_t kind = 0;
    uint32_t nameLength = 0, lastChange = 0;
    std::string name;
    if (!r.Byte(kind) || !r.Skip(1) || !r.Card16(nameLength) || !r.Text(nameLength, name) || !r.Card32(lastChange))
      return "";
    if (kind == kInteger) {
      if (!r.Skip(4)) return "";
    } else if (kind == kString) {
      uint32_t valueLength = 0;
      std::string value;
      if (!r.Card32(valueLength) || !r.Text(valueLength, value)) return "";
      if (name == "Gtk/FontName") return value;
    } else if (kind == kColor) {
      if (!r.Skip(8)) return "";
    } else {
      // The length of an unknown kind is not known either, so the entries after it cannot be
      // found.
      return "";
    }
  }
  return "";
}

void X11Settings::Changed(std::deque<Event>& queue) {
  std::string font = Read();
  // A change to some other setting ends here without an event.
  if (font == font_) return;
  font_ = font;
  Event ev;
  ev.type = EventType::SettingChange;
  ev.text = font_;
  ev.time = clock_(CurrentTime);
  queue.push_back(std::move(ev));
}

bool X11Settings::Handle(const XEvent& xev, std::deque<Event>& queue) {
  // The second data item of a MANAGER message names the selection taken, which tells our manager
  // from those of other screens or purposes.
  if (xev.type == ClientMessage && xev.xclient.window == root_ && xev.xclient.message_type == manager_atom_ &&
      static_cast<Atom>(xev.xclient.data.l[1]) == selection_) {
    FindManager();
    Changed(queue);
    return true;
  }
  if (manager_ == None || xev.xany.window != manager_) return false;
  if (xev.type == DestroyNotify) {
    // Cleared first, so that Read returns an empty name instead of asking a window that is gone.
    // The next manager is found through its announcement.
    manager_ = None;
    Changed(queue);
  } else if (xev.type == PropertyNotify && xev.xproperty.atom == settings_) {
    Changed(queue);
  }
  return true;
}

}  // namespace backend
