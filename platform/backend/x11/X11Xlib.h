// Every X header the backend uses, included in one place: X.h defines `Expose`,
// `FocusIn`, `FocusOut` and `CursorShape` as macros, which are names of the backend
// interface's own, so they are replaced by constants here.
#pragma once

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

constexpr int kXExpose = Expose;
constexpr int kXFocusIn = FocusIn;
constexpr int kXFocusOut = FocusOut;
#undef Expose
#undef FocusIn
#undef FocusOut
#undef CursorShape
