// Pointer shapes: the standard IDC_ cursors as font cursors, images as two-colour
// pixmap cursors; all kept for reuse.
#pragma once

#include "backend/x11/X11Xlib.h"

#include <cstdint>
#include <map>

#include "backend/Backend.h"
#include "backend/x11/X11Errors.h"

namespace backend {

class X11Cursors {
 public:
  X11Cursors(Display* dpy, Window root, const X11ErrorLog& errors);
  ~X11Cursors();
  X11Cursors(const X11Cursors&) = delete;
  X11Cursors& operator=(const X11Cursors&) = delete;

  Cursor Get(const CursorShape& shape);

  // The font cursor shown for a standard IDC_ id.
  static unsigned FontShape(int standardId);

 private:
  Cursor FromImage(const CursorShape& shape);

  Display* dpy_;
  Window root_;
  const X11ErrorLog& errors_;
  std::map<unsigned, Cursor> standard_;
  std::map<uint64_t, Cursor> images_;
};

}  // namespace backend
