// Every unit test runs on the headless backend.
#include <gtest/gtest.h>

#include "backend/headless/HeadlessBackend.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  backend::Install(backend::CreateHeadless());
  int rc = RUN_ALL_TESTS();
  backend::Shutdown();
  return rc;
}
