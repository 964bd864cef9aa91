// Every test on a fresh host root.
#include <gtest/gtest.h>

#include "tests/support/host_root.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testroot::Install();
  return RUN_ALL_TESTS();
}
