// The image a native window's pixels go through on their way to the server: a shared
// memory segment when the server is local and accepts it, plain requests otherwise.
#pragma once

#include "backend/x11/X11Xlib.h"

#include "backend/Backend.h"
#include "backend/x11/X11Errors.h"

namespace backend {

class X11Image {
 public:
  X11Image(Display* dpy, Visual* visual, int depth, bool shm, const X11ErrorLog& errors);
  ~X11Image();
  X11Image(const X11Image&) = delete;
  X11Image& operator=(const X11Image&) = delete;

  // Puts the given rectangles of `pixels` at the same place in `drawable`.
  void Put(Drawable drawable, GC gc, const gfx::Surface& pixels, const RECT* rects, int count);
  // The server finished reading the segment (a ShmCompletion event with its serial).
  void Completed(unsigned long serial) {
    if (serial >= pendingSerial_) pending_ = false;
  }
  bool UsingShm() const { return shm_; }

  // Whether shared memory can work with this display at all.
  static bool ShmUsable(Display* dpy);

 private:
  bool EnsureShm(int width, int height);
  void ReleaseShm();

  Display* dpy_;
  Visual* visual_;
  int depth_;
  bool shm_;
  const X11ErrorLog& errors_;
  XImage* image_ = nullptr;
  XShmSegmentInfo segment_{};
  bool pending_ = false;
  unsigned long pendingSerial_ = 0;
};

}  // namespace backend
