// Process-wide X error handling: protocol errors are never fatal, and each display the
// backend opens gets its own sink for them. A lost connection is reported through
// XSetIOErrorExitHandler, set per display by its owner, so Xlib does not exit.
#pragma once

#include "backend/x11/X11Xlib.h"

#include <vector>

namespace backend {

class X11ErrorSink {
 public:
  virtual ~X11ErrorSink() = default;
  // Called from inside Xlib: record, never make requests.
  virtual void OnXError(const XErrorEvent& error) = 0;
};

void InstallX11ErrorHandlers();
void RegisterX11ErrorSink(Display* dpy, X11ErrorSink* sink);
void UnregisterX11ErrorSink(Display* dpy);

}  // namespace backend

namespace backend {

// What the error handler saw on one display, for code that must know whether its own
// requests failed (call XSync first) or which windows have vanished.
struct X11ErrorLog {
  bool lost = false;  // the connection is gone: no more requests may be made
  unsigned long count = 0;
  unsigned long lastSerial = 0;
  // A window that was gone when the server got our request `serial`; its number may
  // already belong to a window of a later client.
  struct GoneWindow {
    XID window;
    unsigned long serial;
  };
  std::vector<GoneWindow> badWindows;  // taken by the backend after each batch of events

  void Record(const XErrorEvent& e) {
    ++count;
    lastSerial = e.serial;
    if (e.error_code == BadWindow && badWindows.size() < 64)
      badWindows.push_back(GoneWindow{e.resourceid, e.serial});
  }
  bool FailedSince(unsigned long serial) const { return count && lastSerial >= serial; }
};

}  // namespace backend
