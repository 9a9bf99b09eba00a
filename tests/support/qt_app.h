#pragma once
// Tests that need Qt call EnsureQtApplication() first: it creates one QApplication for the
// process (on the platform QT_QPA_PLATFORM names; ctest sets "offscreen").

#include <QApplication>

namespace qy::test {

inline void EnsureQtApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "quillory-tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
}

}  // namespace qy::test
