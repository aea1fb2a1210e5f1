// The desktop overlay on a real screen. Drag outlines are drawn into a screen-sized
// surface by exclusive-or; what is non-zero is shown through a few thin
// override-redirect windows, so drawing an outline again takes it away.
#pragma once

#include "backend/x11/X11Xlib.h"

#include <vector>

#include "backend/Backend.h"
#include "backend/x11/X11Errors.h"

namespace backend {

class X11Overlay {
 public:
  X11Overlay(Display* dpy, Window root, Visual* visual, int depth, Colormap colormap, int width,
             int height, const X11ErrorLog& errors);
  ~X11Overlay();
  X11Overlay(const X11Overlay&) = delete;
  X11Overlay& operator=(const X11Overlay&) = delete;

  gfx::Surface& Pixels() { return pixels_; }
  void Changed(const RECT& dirty);
  // The screen rectangles shown now.
  std::vector<RECT> Shown() const;

  // The non-zero parts of `area` as a few rectangles: runs along rows, merged down the
  // columns, both forgiving gaps of a dithered pattern.
  static std::vector<RECT> Pieces(const gfx::Surface& pixels, const RECT& area);

 private:
  struct Piece {
    RECT rect;
    Window window;
  };
  Window NewWindow();
  void Paint(const Piece& piece);

  Display* dpy_;
  Window root_;
  Visual* visual_;
  int depth_;
  Colormap colormap_;
  const X11ErrorLog& errors_;
  GC gc_ = nullptr;
  gfx::Surface pixels_;
  std::vector<Piece> shown_;
  std::vector<Window> spare_;
};

}  // namespace backend
