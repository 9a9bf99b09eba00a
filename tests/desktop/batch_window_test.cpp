// The batch window driven as a user would: files in the list, the output folder, Process,
// Draw! in the parameters window, and Cancel.

#include <gtest/gtest.h>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include "automation/batch_window.h"
#include "desktop/desktop_support.h"
#include "graphics/io/imagefile.h"
#include "support/fixtures.h"
#include "support/qt_app.h"
#include "workspace/actions.h"

namespace qy::test {
namespace {

struct BatchDesk : Desktop {
  BatchWindow* batch = InstallBatchWindow(main->Parts());
  QTemporaryDir dir;
  QString Path(const QString& name) const { return dir.filePath(name); }
  QString Write(const QString& name, const Raster& picture) {
    if (name.endsWith(".png"))
      WritePngFile(Path(name).toStdString(), picture);
    else
      WriteBmpFile(Path(name).toStdString(), picture);
    return Path(name);
  }
  // Process; Draw! in the parameters window, shown for tuning, starts the run.
  void Run() {
    main->Actions().Trigger(Command::Batch);
    WhenReady([this] { return params->InBatchTuning(); }, [this] { params->SpeedButton1Click(); });
    batch->Button5Click();
  }
};

TEST(BatchWindow, ConvertsTheListReportsADamagedFileAndKeepsExistingOutputs) {
  BatchDesk d;
  QDir().mkpath(d.Path("out"));
  const QString a = d.Write("a.png", PhotoFixture(50, 40));
  QFile broken(d.Path("broken.png"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("no picture here");
  broken.close();
  const QString c = d.Write("c.bmp", PhotoFixture(30, 20));
  QFile mine(d.Path("out/Quillory - c.bmp"));
  ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
  mine.write("mine");
  mine.close();
  d.batch->AddFiles({a, d.Path("broken.png"), c});
  d.batch->SetOutputFolder(d.Path("out") + "/");
  d.Run();

  const Raster drawing = ReadImageFile(d.Path("out/Quillory - a.png").toStdString()).raster;
  EXPECT_EQ(drawing.Width(), 50);
  EXPECT_NE(drawing, PhotoFixture(50, 40));                        // a drawing, not the photo
  EXPECT_EQ(QFileInfo(d.Path("out/Quillory - c.bmp")).size(), 4);  // kept
  EXPECT_FALSE(QFileInfo::exists(d.Path("out/Quillory - broken.png")));
  EXPECT_EQ(d.batch->Written(), 1);
  ASSERT_EQ(d.batch->Failures().size(), 1);
  EXPECT_TRUE(d.dialogs->lastError.contains("broken.png")) << d.dialogs->lastError.toStdString();
  EXPECT_FALSE(d.batch->isVisible());
  EXPECT_FALSE(HostOf(*d.main).flags.batchShown);
}

TEST(BatchWindow, CancelAfterTheFirstFileWritesNothingMoreAndClosesASecondLater) {
  BatchDesk d;
  QDir().mkpath(d.Path("out"));
  QStringList files;
  for (int i = 0; i < 3; ++i) files << d.Write(QString("p%1.png").arg(i), PhotoFixture(40 + i, 30));
  d.batch->AddFiles(files);
  d.batch->SetOutputFolder(d.Path("out") + "/");
  QObject::connect(d.batch, &BatchWindow::fileDone, d.batch, [&](int index) {
    if (index == 0) d.batch->Button4Click();
  });
  d.Run();
  EXPECT_TRUE(QFileInfo::exists(d.Path("out/Quillory - p0.png")));
  EXPECT_FALSE(QFileInfo::exists(d.Path("out/Quillory - p1.png")));
  EXPECT_FALSE(QFileInfo::exists(d.Path("out/Quillory - p2.png")));
  EXPECT_EQ(QDir(d.Path("out")).entryList(QDir::Files).size(), 1);  // no partial file either
  EXPECT_TRUE(RunLoopUntil([&] { return !d.batch->isVisible(); }, 3000));
  EXPECT_FALSE(HostOf(*d.main).flags.batchStopRequested);
}

TEST(BatchWindow, AnEmptyListClosesTheWindowAndDroppedFilesFillTheFolder) {
  BatchDesk d;
  d.main->Actions().Trigger(Command::Batch);
  ASSERT_TRUE(d.batch->isVisible());
  d.batch->Button5Click();
  EXPECT_FALSE(d.batch->isVisible());
  d.batch->AddFiles({d.Path("x/one.jpg")});
  EXPECT_EQ(d.batch->OutputFolder(), QFileInfo(d.Path("x/one.jpg")).absolutePath() + "/");
}

// The tuning step: the preview crop lies on the batch's first picture (after a larger picture
// it was left outside it, and the preview stayed white), a note says what to do, and Cancel,
// Escape or closing the parameters window ends the batch with nothing written.
TEST(BatchWindow, TheTuningStepShowsTheFirstPictureAndCanBeCancelled) {
  for (const char* how : {"cancel", "escape", "close"}) {
    SCOPED_TRACE(how);
    BatchDesk d;
    d.UseSource(PhotoFixture(2400, 1600));
    d.params->Model().CentrePreviewOrigin(2400, 1600);
    QDir().mkpath(d.Path("out"));
    d.batch->AddFiles(
        {d.Write("small.png", PhotoFixture(60, 40)), d.Write("other.png", PhotoFixture(50, 30))});
    d.batch->SetOutputFolder(d.Path("out") + "/");
    d.main->Actions().Trigger(Command::Batch);
    bool checked = false;
    WhenReady([&] { return d.params->InBatchTuning(); },
              [&] {
                EXPECT_LT(d.params->Model().previewOrigin.x, 60);
                EXPECT_LT(d.params->Model().previewOrigin.y, 40);
                auto* note = d.params->findChild<QLabel*>("BatchTuningNote");
                EXPECT_TRUE(note->isVisible());
                EXPECT_TRUE(note->text().contains("all 2 pictures")) << note->text().toStdString();
                checked = true;
                if (std::string(how) == "cancel") {
                  d.params->findChild<QPushButton*>("BatchTuningCancel")->click();
                } else if (std::string(how) == "escape") {
                  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, {});
                  QCoreApplication::sendEvent(d.params, &escape);
                } else {
                  d.params->close();
                }
              });
    d.batch->Button5Click();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(QDir(d.Path("out")).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(d.params->InBatchTuning());
    EXPECT_TRUE(d.dialogs->lastError.isEmpty()) << d.dialogs->lastError.toStdString();
    EXPECT_TRUE(RunLoopUntil([&] { return !d.batch->isVisible(); }, 3000));
  }
}

// The end of a run says how many pictures went where, not only what failed; a batch is not
// started under a running render (it would take over the render's stop).
TEST(BatchWindow, TheRunEndsWithASummaryAndIsRefusedDuringARender) {
  BatchDesk d;
  QDir().mkpath(d.Path("out"));
  d.batch->AddFiles(
      {d.Write("a.png", PhotoFixture(40, 30)), d.Write("b.png", PhotoFixture(30, 20))});
  d.batch->SetOutputFolder(d.Path("out") + "/");
  d.Run();
  EXPECT_EQ(d.dialogs->lastInfo, "2 pictures written to " + d.Path("out") + "/");

  BatchDesk busy;
  HostOf(*busy.main).flags.busy = true;
  busy.main->Actions().Trigger(Command::Batch);
  EXPECT_FALSE(busy.batch->isVisible());
  HostOf(*busy.main).flags.busy = false;
}

}  // namespace
}  // namespace qy::test
