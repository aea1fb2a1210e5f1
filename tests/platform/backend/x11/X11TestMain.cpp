// The X11 backend's tests talk to a real display: e2e/test_x11_backend.sh gives them
// a private Xvfb.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "X11TestSupport.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::fprintf(stderr, "x11_tests needs an X display: set DISPLAY (see tests/e2e/test_x11_backend.sh)\n");
    return 1;
  }
  std::string error;
  std::unique_ptr<backend::Backend> x11 = backend::CreateX11(&error);
  if (!x11) {
    std::fprintf(stderr, "x11_tests: cannot open the X display %s: %s\n", display, error.c_str());
    return 1;
  }
  backend::Install(std::move(x11));
  int rc = RUN_ALL_TESTS();
  backend::Shutdown();
  return rc;
}
