#include "backend/x11/X11Errors.h"

#include <map>
#include <mutex>

namespace backend {
namespace {

std::mutex g_sinksMutex;
std::map<Display*, X11ErrorSink*> g_sinks;

int OnError(Display* dpy, XErrorEvent* error) {
  std::lock_guard<std::mutex> lock(g_sinksMutex);
  auto it = g_sinks.find(dpy);
  if (it != g_sinks.end()) it->second->OnXError(*error);
  return 0;
}

// Xlib calls the display's exit handler after this returns; the backend's handler
// marks the display lost instead of exiting.
int OnIOError(Display*) { return 0; }

}  // namespace

void InstallX11ErrorHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    XSetErrorHandler(OnError);
    XSetIOErrorHandler(OnIOError);
  });
}

void RegisterX11ErrorSink(Display* dpy, X11ErrorSink* sink) {
  std::lock_guard<std::mutex> lock(g_sinksMutex);
  g_sinks[dpy] = sink;
}

void UnregisterX11ErrorSink(Display* dpy) {
  std::lock_guard<std::mutex> lock(g_sinksMutex);
  g_sinks.erase(dpy);
}

}  // namespace backend
