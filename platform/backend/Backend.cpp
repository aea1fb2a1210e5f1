#include "backend/Backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace backend {
namespace {

std::mutex g_mutex;
// Never destroyed by static destruction: the backends' own statics may already be gone
// by then. Shutdown() ends a backend while everything is still there.
std::unique_ptr<Backend>& g_backend = *new std::unique_ptr<Backend>;

std::unique_ptr<Backend> Choose() {
  const char* asked = std::getenv("PLATFORM_BACKEND");
  if (asked && std::strcmp(asked, "headless") == 0) return CreateHeadless();
  const char* display = std::getenv("DISPLAY");
  if ((asked && std::strcmp(asked, "x11") == 0) || (display && *display)) {
    std::string error;
    std::unique_ptr<Backend> x11 = CreateX11(&error);
    if (x11) return x11;
    std::fprintf(stderr, "cannot open the X display: %s\n", error.c_str());
    std::exit(1);
  }
  std::fprintf(stderr,
               "no display: set DISPLAY to run on X11, or PLATFORM_BACKEND=headless\n");
  std::exit(1);
}

}  // namespace

Backend& Current() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_backend) g_backend = Choose();
  return *g_backend;
}

bool HasCurrent() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_backend != nullptr;
}

void Install(std::unique_ptr<Backend> b) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_backend = std::move(b);
}

void Shutdown() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_backend.reset();
}

}  // namespace backend
