#include <gtest/gtest.h>

#include "app/application.h"

// One application object for all the tests, as the program has.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  tarvol::Application app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
