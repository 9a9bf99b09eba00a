#pragma once
// Tests that need Qt call EnsureQtApplication() first: it creates one QApplication for the
// process (on the platform QT_QPA_PLATFORM names; ctest sets "offscreen").

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

namespace qy::test {

inline void EnsureQtApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "quillory-tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed. A static application would be torn down by the exit handlers after Qt's
  // own statics that were made later (the registry of input devices, made by the first mouse
  // event of a window test), and its pointing devices then crash as they unregister.
  new QApplication(argc, argv);
}

// Runs `action` once, as soon as `ready` holds, from whatever event loop runs then (also a
// window's own loop that waits for the user); `ready` is asked every 10 ms for at most `ms`
// milliseconds, after which the action is dropped (the test's own checks then fail). In place of
// a timer that guesses when the window will be ready.
inline void WhenReady(std::function<bool()> ready, std::function<void()> action, int ms = 10000) {
  auto* poll = new QTimer(QCoreApplication::instance());
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QObject::connect(poll, &QTimer::timeout, poll,
                   [poll, clock, ms, ready = std::move(ready), action = std::move(action)] {
                     if (ready()) {
                       poll->stop();
                       action();
                       poll->deleteLater();
                     } else if (clock->elapsed() > ms) {
                       poll->stop();
                       poll->deleteLater();
                     }
                   });
  poll->start(10);
}

}  // namespace qy::test
