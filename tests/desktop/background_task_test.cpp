// Work on a worker thread behind the progress window: its result, and what it throws carried
// back to the window's thread instead of ending the program.
#include "workspace/background_task.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <chrono>
#include <new>
#include <stdexcept>
#include <thread>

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

// The window shows while the work runs, takes its progress reports however many there are, and
// its Cancel reaches the work, which stops; the run then says it was cancelled.
TEST(BackgroundTask, CancelInTheWindowReachesTheWork) {
  test::EnsureQtApplication();
  ProgressWindowSetup setup;
  setup.title = "work";
  setup.cancelText = "Cancel";
  setup.objectName = "TaskProgress";
  setup.showAfterMs = 0;
  bool shown = false;
  const auto window = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<QProgressDialog*>(w);
          dialog && dialog->objectName() == "TaskProgress" && dialog->isVisible())
        return dialog;
    return static_cast<QProgressDialog*>(nullptr);
  };
  test::WhenReady([&] { return window() != nullptr; },
                  [&] {
                    shown = true;
                    window()->cancel();
                  });
  int reports = 0;
  const bool finished = RunWithProgress(nullptr, setup, [&](TaskProgress& progress) {
    // Stops at Cancel; the bound only keeps a broken window from hanging the test.
    for (; reports < 20000 && !progress.cancel; ++reports) {
      progress.Report(static_cast<std::uint64_t>(reports) * 1024, 20000 * 1024);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  EXPECT_TRUE(shown);
  EXPECT_FALSE(finished);
  EXPECT_LT(reports, 20000);
}

}  // namespace
}  // namespace qy
