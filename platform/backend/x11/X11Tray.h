// The XEmbed system tray: icon windows docked into the owner of _NET_SYSTEM_TRAY_S<n>,
// drawn at the size the tray gives them, their pointer input reported as tray events;
// a new owner of the selection (the tray started or restarted) is a TrayReset.
#pragma once

#include "backend/x11/X11Xlib.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "backend/x11/X11Errors.h"
#include "seam/Event.h"
#include "seam/TrayIcon.h"

namespace backend {

class X11Tray {
 public:
  // `clock` turns a server time into the backend's clock.
  X11Tray(Display* dpy, int screen, X11ErrorLog& errors, std::function<DWORD(Time)> clock);
  ~X11Tray();
  X11Tray(const X11Tray&) = delete;
  X11Tray& operator=(const X11Tray&) = delete;

  // False when no tray runs.
  bool Available() const { return manager_ != None; }
  bool Show(const TrayIcon& icon);
  void Remove(HWND hwnd, UINT id);
  // Forgets every icon: another way of showing them took over.
  void Clear();
  // Takes the events of the tray, the root's MANAGER notices and the icon windows.
  bool Handle(const XEvent& xev, std::deque<Event>& queue);

 private:
  struct Icon;

  void FindManager();
  Icon* Find(HWND hwnd, UINT id);
  Icon* FindX(Window xid);
  void Dock(Icon& icon);
  void Destroy(Icon& icon);
  void Paint(Icon& icon);
  void SetName(Icon& icon);

  Display* dpy_;
  int screen_;
  Window root_;
  X11ErrorLog& errors_;
  std::function<DWORD(Time)> clock_;
  Atom selection_, opcode_, manager_atom_, xembedInfo_, visualAtom_, netWmName_, utf8_;
  Window manager_ = None;
  Visual* visual_ = nullptr;  // what icon windows are made with
  int depth_ = 0;
  Colormap colormap_ = None;
  bool ownColormap_ = false;
  std::vector<std::unique_ptr<Icon>> icons_;
};

}  // namespace backend
