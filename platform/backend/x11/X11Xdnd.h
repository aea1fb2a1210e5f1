// What the two sides of XDND share: the version spoken, and its client messages.
#pragma once

#include "backend/x11/X11Xlib.h"

namespace backend {

constexpr long kXdndVersion = 5;

// A format-32 message of XDND: `window` is the window it is about, `to` the one that
// receives it (a proxy, or the window itself); l[0] names the sender's window.
inline void SendXdnd(Display* dpy, Window to, Window window, Atom type, Window sender, long l1,
                     long l2, long l3, long l4) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.display = dpy;
  ev.xclient.window = window;
  ev.xclient.message_type = type;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(sender);
  ev.xclient.data.l[1] = l1;
  ev.xclient.data.l[2] = l2;
  ev.xclient.data.l[3] = l3;
  ev.xclient.data.l[4] = l4;
  // A window that has gone gives BadWindow, which the error handler takes.
  XSendEvent(dpy, to, False, NoEventMask, &ev);
  XFlush(dpy);
}

}  // namespace backend
