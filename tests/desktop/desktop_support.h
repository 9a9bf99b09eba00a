#pragma once
// Helpers for the window tests: one QApplication on the offscreen platform, an event loop that
// really goes idle, and scripted answers to the windows' questions and file dialogs.

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

#include "pipeline/render/render_command.h"
#include "support/qt_app.h"
#include "workspace/history_commands.h"
#include "workspace/main_window.h"
#include "workspace/parameters_window.h"
#include "workspace/render_controller.h"
#include "workspace/settings_file.h"
#include "workspace/status_display.h"
#include "workspace/user_dialogs.h"
#include "workspace/view_controller.h"

namespace qy {

// The tests reach the render state and the algorithm interface directly, to set up a running
// render, a pending stop or a slow preview without timing one.
struct RenderControllerTestAccess {
  static DesktopHost& Host(RenderController& render) { return render.host_; }
};

}  // namespace qy

namespace qy::test {

// The algorithm interface of a main window, with the render flags the controller owns.
inline DesktopHost& HostOf(MainWindow& main) {
  return RenderControllerTestAccess::Host(main.Render());
}

// Runs the event loop until `done` holds (checked every 10 ms) or `ms` milliseconds passed.
// The loop blocks between events, so the idle handler runs as in the program.
inline bool RunLoopUntil(const std::function<bool()>& done, int ms = 20000) {
  QEventLoop loop;
  QTimer poll, limit;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (done()) loop.quit();
  });
  QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  poll.start(10);
  limit.start(ms);
  if (!done()) loop.exec();
  return done();
}

inline void RunLoopFor(int ms) {
  RunLoopUntil([] { return false; }, ms);
}

struct ScriptedDialogs : UserDialogs {
  std::deque<QString> openAnswers;
  std::deque<SaveChoice> saveAnswers;
  std::deque<bool> confirmAnswers;
  int confirmations = 0;
  QString lastConfirmText;
  QString lastConfirmCaption;
  QString lastSaveDirectory;
  QString lastError;
  QString lastInfo;
  QString lastProposedName;
  QString lastOpenDirectory;

  QString OpenPicture(QWidget*, const QString& directory) override {
    lastOpenDirectory = directory;
    if (openAnswers.empty()) return {};
    QString a = openAnswers.front();
    openAnswers.pop_front();
    return a;
  }
  SaveChoice SavePicture(QWidget*, const QString& directory, const QString& proposed) override {
    lastSaveDirectory = directory;
    lastProposedName = proposed;
    if (saveAnswers.empty()) return {};
    SaveChoice a = saveAnswers.front();
    saveAnswers.pop_front();
    return a;
  }
  bool Confirm(QWidget*, QMessageBox::Icon, const QString& caption, const QString& text) override {
    ++confirmations;
    lastConfirmCaption = caption;
    lastConfirmText = text;
    if (confirmAnswers.empty()) return false;
    bool a = confirmAnswers.front();
    confirmAnswers.pop_front();
    return a;
  }
  void Error(QWidget*, const QString& text) override { lastError = text; }
  void Inform(QWidget*, const QString& text) override { lastInfo = text; }
};

// A main window with its parameters window and scripted dialogs.
struct Desktop {
  std::unique_ptr<MainWindow> main;
  ParametersWindow* params = nullptr;
  ScriptedDialogs* dialogs = nullptr;

  Desktop() {
    EnsureQtApplication();
    main = std::make_unique<MainWindow>();
    params = main->Parts().parameters;
    auto d = std::make_unique<ScriptedDialogs>();
    dialogs = d.get();
    main->SetDialogs(std::move(d));
    main->resize(1000, 640);
    main->show();
  }
  // Replaces both pictures by `picture` as opening a file does, without a history entry.
  void UseSource(const Raster& picture) {
    main->Pictures().source = picture;
    main->Pictures().drawing = picture;
    UpdateNaturalSizes(main->Pictures(), HostOf(*main));
    main->ShowPictures();
    HostOf(*main).flags.stopRequested = false;
    HostOf(*main).shared.sourceMean = SourceMeanColour(picture);
  }
};

}  // namespace qy::test
