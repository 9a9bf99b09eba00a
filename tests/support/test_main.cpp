// Test entry point: a QGuiApplication-free main; tests that need Qt create their own
// application object (see support/qt_app.h).
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
