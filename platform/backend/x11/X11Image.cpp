/*
 * Sends the given rectangles of a surface to an X drawable, through a shared segment while that
 * works and through plain XPutImage requests once it has failed. Put drives the rest: it waits
 * until the server is done with the segment, has EnsureShm fit it to the surface's size, copies
 * the pixels and queues the requests. pending_ stays true from the put that asks for a completion
 * until Completed sees its serial or an XSync makes the wait needless.
 */
#include "backend/x11/X11Image.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstring>
#include <string>

#include "seam/Region.h"

namespace backend {
namespace {

int HostByteOrder() {
  const uint32_t one = 1;
  unsigned char first;
  std::memcpy(&first, &one, 1);
  return first ? LSBFirst : MSBFirst;
}

}  // namespace

X11Image::X11Image(Display* dpy, Visual* visual, int depth, bool shm, const X11ErrorLog& errors)
    : dpy_(dpy), visual_(visual), depth_(depth), shm_(shm), errors_(errors) {}

X11Image::~X11Image() { ReleaseShm(); }

bool X11Image::ShmUsable(Display* dpy) {
  if (!XShmQueryExtension(dpy)) return false;
  // Shared memory only reaches a server on this machine.
  std::string name = DisplayString(dpy);
  // ":0.0" leaves an empty host and "unix:0" leaves "unix"; "box:10.0" leaves "box", which counts
  // as remote.
  std::string host = name.substr(0, name.rfind(':'));
  return host.empty() || host == "unix";
}

void X11Image::ReleaseShm() {
  if (!image_) return;
  // On a lost connection no request may be made, but the image and the mapping are still this
  // process's to free.
  if (!errors_.lost) {
    if (pending_) XSync(dpy_, False);
    XShmDetach(dpy_, &segment_);
  }
  XDestroyImage(image_);
  shmdt(segment_.shmaddr);
  image_ = nullptr;
  pending_ = false;
}

bool X11Image::EnsureShm(int width, int height) {
  if (image_ && image_->width == width && image_->height == height) return true;
  ReleaseShm();
  image_ = XShmCreateImage(dpy_, visual_, depth_, ZPixmap, nullptr, &segment_, width, height);
  if (!image_) return false;
  segment_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * height,
                          IPC_CREAT | 0600);
  if (segment_.shmid < 0) {
    XDestroyImage(image_);
    image_ = nullptr;
    return false;
  }
  segment_.shmaddr = image_->data = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
  segment_.readOnly = True;
  if (segment_.shmaddr == reinterpret_cast<char*>(-1)) {
    shmctl(segment_.shmid, IPC_RMID, nullptr);
    image_->data = nullptr;
    XDestroyImage(image_);
    image_ = nullptr;
    return false;
  }
  // The serial is taken before the attach, and XSync brings in its error, if any: an attach
  // refused as request 120 leaves lastSerial at 120, so FailedSince(120) is true.
  unsigned long serial = NextRequest(dpy_);
  XShmAttach(dpy_, &segment_);
  XSync(dpy_, False);
  // Marked for removal now, so it goes away with the last detach even if we crash.
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  if (errors_.FailedSince(serial)) {
    image_->data = nullptr;
    XDestroyImage(image_);
    shmdt(segment_.shmaddr);
    image_ = nullptr;
    return false;
  }
  return true;
}

void X11Image::Put(Drawable drawable, GC gc, const gfx::Surface& pixels, const RECT* rects,
                   int count) {
  if (pixels.Empty()) return;
  const RECT all{0, 0, pixels.Width(), pixels.Height()};
  // The server may still be reading the last put's pixels; writing over them now could mix two
  // frames.
  if (shm_ && pending_) XSync(dpy_, False);
  pending_ = false;
  // One failure turns shared memory off for the life of this object; this same call goes on with
  // plain requests.
  if (shm_ && !EnsureShm(pixels.Width(), pixels.Height())) shm_ = false;
  if (shm_) {
    // The first pass copies and counts, the second counts down: of three rectangles with one
    // empty, put reaches 2, then falls to 1 and 0. Copying everything before the first request
    // keeps overlapping rectangles from being rewritten while the server reads them.
    int put = 0;
    for (int i = 0; i < count; ++i) {
      RECT r = gfx::RectIntersect(rects[i], all);
      if (gfx::RectEmpty(r)) continue;
      size_t bytes = static_cast<size_t>(r.right - r.left) * sizeof(gfx::Pixel);
      for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(image_->data + static_cast<size_t>(y) * image_->bytes_per_line +
                        static_cast<size_t>(r.left) * sizeof(gfx::Pixel),
                    pixels.Row(y) + r.left, bytes);
      ++put;
    }
    for (int i = 0; i < count; ++i) {
      RECT r = gfx::RectIntersect(rects[i], all);
      if (gfx::RectEmpty(r)) continue;
      // Only the last put asks for a completion: the server handles them in order.
      if (--put == 0) pendingSerial_ = NextRequest(dpy_);
      XShmPutImage(dpy_, drawable, gc, image_, r.left, r.top, r.left, r.top, r.right - r.left,
                   r.bottom - r.top, put == 0 ? True : False);
      if (put == 0) pending_ = true;
    }
  } else {
    XImage* image = XCreateImage(dpy_, visual_, depth_, ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<gfx::Pixel*>(pixels.Data())),
                                 pixels.Width(), pixels.Height(), 32,
                                 pixels.Width() * static_cast<int>(sizeof(gfx::Pixel)));
    if (!image) return;
    // XCreateImage assumes the server's byte order, but these pixels are in the host's; Xlib swaps
    // them on sending when the two differ.
    image->byte_order = HostByteOrder();
    for (int i = 0; i < count; ++i) {
      RECT r = gfx::RectIntersect(rects[i], all);
      if (gfx::RectEmpty(r)) continue;
      XPutImage(dpy_, drawable, gc, image, r.left, r.top, r.left, r.top, r.right - r.left,
                r.bottom - r.top);
    }
    // The pixels belong to the surface, and XDestroyImage would free them if data still pointed
    // there.
    image->data = nullptr;
    XDestroyImage(image);
  }
  XFlush(dpy_);
}

}  // namespace backend
