// Work on a worker thread behind the progress window: its result, and what it throws carried
// back to the window's thread instead of ending the program.
#include "app/background_task.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "support/qt_app.h"

namespace qy {
namespace {

TEST(BackgroundTask, ReturnsWhenTheWorkEndsAndRethrowsWhatItThrows) {
  test::EnsureQtApplication();
  int ran = 0;
  EXPECT_TRUE(RunWithProgress(nullptr, "work", [&](const std::atomic<bool>&) { ++ran; }));
  EXPECT_EQ(ran, 1);
  EXPECT_THROW(
      RunWithProgress(nullptr, "work", [](const std::atomic<bool>&) { throw std::bad_alloc(); }),
      std::bad_alloc);
  try {
    RunWithProgress(nullptr, "work",
                    [](const std::atomic<bool>&) { throw std::runtime_error("server gone"); });
    ADD_FAILURE() << "nothing thrown";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "server gone");
  }
  // Still usable afterwards.
  EXPECT_TRUE(RunWithProgress(nullptr, "work", [&](const std::atomic<bool>&) { ++ran; }));
  EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace qy
