// Pictures of the two windows for the documentation, written by `make screenshots` into the
// folder QUILLORY_SCREENSHOT_DIR names.

#include <gtest/gtest.h>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>

#include "automation/batch_window.h"
#include "desktop/desktop_support.h"
#include "graphics/io/imagefile.h"
#include "i18n/apply_language.h"
#include "support/fixtures.h"
#include "workspace/actions.h"
#include "workspace/parameters_window.h"
#include "workspace/render_controller.h"

namespace qy::test {
namespace {

TEST(Screenshots, MainWindowAfterARenderAndParametersWindow) {
  const char* dir = std::getenv("QUILLORY_SCREENSHOT_DIR");
  ASSERT_TRUE(dir && *dir) << "QUILLORY_SCREENSHOT_DIR names the folder for the pictures";
  Desktop d;
  d.main->Actions().Trigger("window-style-charcoal");
  d.main->resize(1180, 640);
  HostOf(*d.main).flags.stopRequested = false;
  bool finished = false;
  QObject::connect(&d.main->Render(), &RenderController::renderFinished, [&] { finished = true; });
  d.main->Render().RequestRender(10);
  ASSERT_TRUE(RunLoopUntil([&] { return finished; }, 60000));
  d.main->Views().Fit(true);
  RunLoopFor(300);
  EXPECT_TRUE(d.main->grab().save(QDir(dir).filePath("main-window.png")));

  d.params->ShowWindow();
  RunLoopFor(1500);  // the preview follows
  EXPECT_TRUE(d.params->grab().save(QDir(dir).filePath("parameters-window.png")));

  // The same two windows in three languages, one of them right to left.
  for (const char* name : {"German", "Chinese", "Arab"}) {
    const Language& language = *FindLanguage(name);
    ApplyLanguage(language);
    RunLoopFor(300);
    const QString code = QString::fromUtf8(language.code.data(), language.code.size());
    EXPECT_TRUE(d.main->grab().save(QDir(dir).filePath("main-window-" + code + ".png")));
    EXPECT_TRUE(d.params->grab().save(QDir(dir).filePath("parameters-window-" + code + ".png")));
  }
  ApplyLanguage(EnglishLanguage());
}

// The desktop of a first start (the main window and the parameters window beside it) and of the
// batch's tuning step (the parameters window with its note, the batch window beside it), each
// window drawn where it stands on a 1600 x 1000 screen.
void SaveDesktop(const QString& path, std::initializer_list<QWidget*> windows) {
  QPixmap screen(1600, 1000);
  screen.fill(QColor(58, 74, 92));
  QPainter painter(&screen);
  QPoint origin = (*windows.begin())->pos();
  for (QWidget* w : windows)
    origin = QPoint(std::min(origin.x(), w->x()), std::min(origin.y(), w->y()));
  for (QWidget* w : windows) painter.drawPixmap(w->pos() - origin + QPoint(40, 40), w->grab());
  painter.end();
  EXPECT_TRUE(screen.save(path));
}

TEST(Screenshots, FirstStartAndTheBatchTuningStep) {
  const char* dir = std::getenv("QUILLORY_SCREENSHOT_DIR");
  ASSERT_TRUE(dir && *dir) << "QUILLORY_SCREENSHOT_DIR names the folder for the pictures";
  Desktop d;
  d.main->resize(1000, 640);
  d.main->move(0, 0);
  d.params->ShowWindow();
  // Where it stands on a screen of 1600 x 1000 (the offscreen platform's screen is smaller).
  const QRect screen(0, 0, 1600, 1000);
  d.params->move(ParametersWindowPlace(d.main->frameGeometry(), d.params->frameGeometry().size(),
                                       screen, 110));
  RunLoopFor(1500);  // the preview follows
  SaveDesktop(QDir(dir).filePath("first-start.png"), {d.main.get(), d.params});
  d.params->hide();

  // Files named relative to a working folder, so the picture shows no folder of this machine.
  QTemporaryDir files;
  const QString before = QDir::currentPath();
  QDir::setCurrent(files.path());
  QStringList inputs;
  for (int i = 0; i < 3; ++i) {
    inputs << QString("Holiday/photo-%1.png").arg(i + 1);
    QDir().mkpath("Holiday");
    WritePngFile(inputs.back().toStdString(), PhotoFixture(480 + 40 * i, 320));
  }
  BatchWindow* batch = InstallBatchWindow(d.main->Parts());
  batch->AddFiles(inputs);
  batch->SetOutputFolder("Holiday/Drawings/");
  d.main->Actions().Trigger(Command::Batch);
  QTimer::singleShot(1500, d.params, [&] {
    // The batch window beside the parameters window, as on a screen with room for both.
    batch->move(d.params->frameGeometry().right() + 12, d.params->y());
    SaveDesktop(QDir(dir).filePath("batch-tuning.png"), {batch, d.params});
    d.params->findChild<QPushButton*>("BatchTuningCancel")->click();
  });
  batch->Button5Click();
  QDir::setCurrent(before);
}

}  // namespace
}  // namespace qy::test
