// The desktop's settings as its settings manager publishes them (XSETTINGS: the owner of
// _XSETTINGS_S<n> keeps them in its _XSETTINGS_SETTINGS property). Of them the backend
// takes the desktop's font; a change of it, or a manager that starts or goes, is a
// SettingChange carrying the font's description.
#pragma once

#include "backend/x11/X11Xlib.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "backend/x11/X11Errors.h"
#include "seam/Event.h"

namespace backend {

class X11Settings {
 public:
  X11Settings(Display* dpy, int screen, X11ErrorLog& errors, std::function<DWORD(Time)> clock);
  X11Settings(const X11Settings&) = delete;
  X11Settings& operator=(const X11Settings&) = delete;

  // The desktop's font as a font description ("Sans 10"); empty when no manager runs
  // or it names none.
  const std::string& FontName() const { return font_; }
  // Takes the root's MANAGER notices and the manager's own events; a new font is queued
  // as a SettingChange.
  bool Handle(const XEvent& xev, std::deque<Event>& queue);

  // The Gtk/FontName string of an _XSETTINGS_SETTINGS property's bytes; empty when it
  // holds none or the bytes are not a well-formed list.
  static std::string FontOf(const std::vector<uint8_t>& data);

 private:
  void FindManager();
  std::string Read();
  void Changed(std::deque<Event>& queue);

  Display* dpy_;
  Window root_;
  X11ErrorLog& errors_;
  std::function<DWORD(Time)> clock_;
  Atom selection_, settings_, manager_atom_;
  Window manager_ = None;
  std::string font_;
};

}  // namespace backend
