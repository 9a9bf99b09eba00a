#pragma once
// Helpers for the tool window tests: typing into a box as the user does (so that the window's
// edit handlers run), and a desktop with the tool windows installed.

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>

#include "desktop/desktop_support.h"
#include "test_paths.h"

namespace qy::test {

// Replaces the box's text by `text` as the user does: all of it selected, then the text typed
// key by key (the first key replaces the selection; an empty text is a Backspace).
inline void TypeInto(QLineEdit* box, const QString& text) {
  box->setFocus();
  box->selectAll();
  if (text.isEmpty()) {
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &erase);
  }
  for (const QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(box, &release);
  }
}

inline void PressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QCoreApplication::sendEvent(w, &press);
}

// Runs the built program with these arguments, without a display; returns its exit status
// (-1 when it did not finish within a minute).
inline int RunQuillory(const QStringList& args, QString* errors = nullptr) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.remove("QT_QPA_PLATFORM");
  p.setProcessEnvironment(env);
  p.start(QUILLORY_BINARY, args);
  if (!p.waitForFinished(60000)) return -1;
  if (errors) *errors = QString::fromLocal8Bit(p.readAllStandardError());
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// A file path in the tests' output folder.
inline QString OutputPath(const QString& name) {
  QDir().mkpath(QUILLORY_TEST_OUTPUT);
  return QString(QUILLORY_TEST_OUTPUT) + "/" + name;
}

// Dialog answers for the colour and font dialogs as well.
struct ToolDialogs : ScriptedDialogs {
  std::deque<std::optional<QColor>> colours;
  std::deque<std::optional<QFont>> fonts;
  std::deque<QString> pdfAnswers;
  QString lastProposedPdf;
  std::optional<QColor> ChooseColour(QWidget*, const QColor&) override {
    if (colours.empty()) return std::nullopt;
    auto c = colours.front();
    colours.pop_front();
    return c;
  }
  QString SavePdf(QWidget*, const QString& proposed) override {
    lastProposedPdf = proposed;
    if (pdfAnswers.empty()) return {};
    QString a = pdfAnswers.front();
    pdfAnswers.pop_front();
    return a;
  }
  std::optional<QFont> ChooseFont(QWidget*, const QFont&) override {
    if (fonts.empty()) return std::nullopt;
    auto f = fonts.front();
    fonts.pop_front();
    return f;
  }
};

// A desktop whose dialogs also answer colour and font questions.
struct ToolDesktop : Desktop {
  ToolDialogs* tools = nullptr;
  ToolDesktop() {
    auto d = std::make_unique<ToolDialogs>();
    tools = d.get();
    dialogs = d.get();
    main->SetDialogs(std::move(d));
  }
};

}  // namespace qy::test
