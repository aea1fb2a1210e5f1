// Records what a window shows, frame by frame: grabs the bottom rows of the window as
// fast as the server answers, for a given time, and writes each grab that differs from
// the one before, with the milliseconds since the start. Says "ready" on stdout once the
// first grab is in, so that a test starts what it wants to watch only then.
//
//   framegrab WINDOW ROWS MILLISECONDS OUTPUT
//
// OUTPUT holds, per frame, a line "<ms> <width> <height>" and then width * height
// pixels of three bytes (red, green, blue), row by row.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

long NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1000L + ts.tv_nsec / 1000000L;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: framegrab WINDOW ROWS MILLISECONDS OUTPUT\n");
    return 2;
  }
  Window window = std::strtoul(argv[1], nullptr, 0);
  int rows = std::atoi(argv[2]);
  long duration = std::atol(argv[3]);
  Display* dpy = XOpenDisplay(nullptr);
  if (dpy == nullptr) {
    std::fprintf(stderr, "framegrab: no display\n");
    return 1;
  }
  XWindowAttributes wa;
  if (!XGetWindowAttributes(dpy, window, &wa) || rows <= 0 || rows > wa.height) {
    std::fprintf(stderr, "framegrab: no such window, or not that many rows\n");
    return 1;
  }
  FILE* out = std::fopen(argv[4], "wb");
  if (out == nullptr) {
    std::perror(argv[4]);
    return 1;
  }
  std::vector<unsigned char> last, rgb(static_cast<size_t>(wa.width) * rows * 3);
  long start = NowMs();
  bool announced = false;
  int frames = 0;
  while (NowMs() - start < duration) {
    XImage* image = XGetImage(dpy, window, 0, wa.height - rows, wa.width, rows, AllPlanes, ZPixmap);
    if (image == nullptr) break;
    long t = NowMs() - start;
    size_t i = 0;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < wa.width; ++x) {
        unsigned long p = XGetPixel(image, x, y);
        rgb[i++] = (p >> 16) & 0xFF;
        rgb[i++] = (p >> 8) & 0xFF;
        rgb[i++] = p & 0xFF;
      }
    XDestroyImage(image);
    if (rgb != last) {
      std::fprintf(out, "%ld %d %d\n", t, wa.width, rows);
      std::fwrite(rgb.data(), 1, rgb.size(), out);
      last = rgb;
      ++frames;
    }
    if (!announced) {
      std::printf("ready\n");
      std::fflush(stdout);
      announced = true;
    }
  }
  std::fclose(out);
  std::printf("done %d\n", frames);
  XCloseDisplay(dpy);
  return 0;
}
