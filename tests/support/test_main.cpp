// Test entry point: opens the X display before any test runs, so that every
// test can build real FLTK windows (under Xvfb in the test command).
#include "FltkTestKit.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!::testing::GTEST_FLAG(list_tests))
    TVX::testing::ensure_display();
  return RUN_ALL_TESTS();
}
