// The render command in the window: Draw! to the history entry, progress on the status line,
// Escape answered both ways, the zoom kept across a render.

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <functional>
#include <new>
#include <utility>
#include <vector>

#include "desktop/desktop_support.h"
#include "pipeline/render/render_command.h"
#include "pipeline/styles/catalogue.h"
#include "support/fixtures.h"

namespace qy::test {
namespace {

Raster ReferenceDrawing(const Raster& source) {
  Workspace ws{source, source};
  PlainHost host(StyleCatalogue()[0].Defaults());
  UpdateNaturalSizes(ws, host);
  host.shared.sourceMean = SourceMeanColour(source);
  RenderStyle(0, ws, host);
  return ws.drawing;
}

TEST(RenderWindow, DrawButtonRendersAndRecordsTheDrawing) {
  Desktop d;
  const Raster photo = PhotoFixture(160, 120);
  d.UseSource(photo);
  d.params->ShowWindow();
  const int entriesBefore = d.main->UndoRedo().Entries().CurrentEntry();
  EXPECT_FALSE(d.main->findChild<QAction*>("Annuler1")->isEnabled());

  bool finished = false;
  QObject::connect(&d.main->Render(), &RenderController::renderFinished, [&] { finished = true; });
  d.params->findChild<QPushButton*>("SpeedButton1")->click();
  EXPECT_FALSE(d.params->isVisible());  // Draw! hides the window until the render is done
  ASSERT_TRUE(RunLoopUntil([&] { return finished; }));

  EXPECT_EQ(Checksum(d.main->Pictures().drawing), Checksum(ReferenceDrawing(photo)));
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entriesBefore + 1);
  EXPECT_EQ(d.main->UndoRedo().Entries().KindOf(entriesBefore + 1), HistoryKind::Drawing);
  EXPECT_TRUE(d.main->findChild<QAction*>("Annuler1")->isEnabled());
  EXPECT_FALSE(d.main->Render().IsBusy());
  // The idle handler brings the parameters window back.
  d.main->activateWindow();
  EXPECT_TRUE(RunLoopUntil([&] { return d.params->isVisible(); }, 3000));
}

TEST(RenderWindow, EscapeAskedDuringRender) {
  const Raster photo = PhotoFixture(300, 200);
  const Raster full = ReferenceDrawing(photo);
  for (bool answerOk : {true, false}) {
    SCOPED_TRACE(answerOk ? "OK" : "Cancel");
    Desktop d;
    d.UseSource(photo);
    d.dialogs->confirmAnswers = {answerOk};
    const int entriesBefore = d.main->UndoRedo().Entries().CurrentEntry();
    // The key arrives through the first message pump inside the render.
    QCoreApplication::postEvent(d.main.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
    d.main->Render().Timer1Timer();
    EXPECT_EQ(d.dialogs->confirmations, 1);
    EXPECT_EQ(d.dialogs->lastConfirmText, "Do you really wish to stop the process?");
    EXPECT_EQ(HostOf(*d.main).flags.stopRequested, answerOk);
    if (answerOk) {
      EXPECT_NE(Checksum(d.main->Pictures().drawing), Checksum(full));
    } else {
      EXPECT_EQ(Checksum(d.main->Pictures().drawing), Checksum(full));
    }
    // A stopped render is recorded too, at the source's size.
    EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entriesBefore + 1);
    EXPECT_EQ(d.main->Pictures().drawing.Width(), photo.Width());
    EXPECT_FALSE(d.main->Render().IsBusy());
    // The status line says the drawing is unfinished, until the next render.
    EXPECT_EQ(d.main->Status().StatusLine().contains("stopped: the drawing is unfinished"),
              answerOk)
        << d.main->Status().StatusLine().toStdString();
    if (answerOk) {
      HostOf(*d.main).flags.stopRequested = false;
      d.main->Render().Timer1Timer();
      EXPECT_FALSE(d.main->Status().StatusLine().contains("stopped"));
    }
  }
}

TEST(RenderWindow, EscapeOutsideARenderAsksNothing) {
  Desktop d;
  QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, {});
  QCoreApplication::sendEvent(d.main.get(), &key);
  EXPECT_EQ(d.dialogs->confirmations, 0);
}

TEST(RenderWindow, ProgressFiguresOnTheStatusLine) {
  Desktop d;
  auto* percent = d.main->findChild<QLabel*>("Label3");
  auto* status = d.main->findChild<QLabel*>("Label1");
  auto* bar = d.main->findChild<QProgressBar*>("ProgressBar1");
  auto* menus = d.main->findChild<QStackedWidget*>("MenuBars");
  DesktopHost& host = HostOf(*d.main);

  // A preview (Busy clear) shows nothing.
  host.ShowProgress(0, 100, 1, 1);
  EXPECT_TRUE(percent->isHidden());

  host.flags.busy = true;
  struct Case {
    int step, steps, pass, passes;
    const char* shown;  // nullptr: the display is closed
  };
  const Case cases[] = {{0, 100, 1, 1, "0%"},     {99, 100, 1, 1, "99%"}, {100, 100, 1, 1, nullptr},
                        {0, 50, 2, 2, "50%"},     {25, 50, 2, 2, "75%"},  {50, 50, 2, 2, nullptr},
                        {991, 1000, 1, 1, "100%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.step << "/" << c.steps << " pass " << c.pass);
    if (c.step == 0 && c.pass != 1) host.ShowProgress(0, c.steps, 1, c.passes);
    if (c.step == 991) host.ShowProgress(0, c.steps, 1, c.passes);
    host.ShowProgress(c.step, c.steps, c.pass, c.passes);
    if (c.shown) {
      EXPECT_FALSE(percent->isHidden());
      EXPECT_EQ(percent->text(), c.shown);
      EXPECT_TRUE(status->isHidden());
      EXPECT_EQ(menus->currentWidget()->objectName(), "MainMenu2");
      // The bar follows the percentage within its interval.
      const int expected = QString(c.shown).chopped(1).toInt();
      QElapsedTimer waited;
      waited.start();
      while (bar->value() != expected && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      EXPECT_EQ(bar->value(), expected);
    } else {
      EXPECT_TRUE(percent->isHidden());
      EXPECT_TRUE(bar->isHidden());
      EXPECT_FALSE(status->isHidden());
      EXPECT_EQ(menus->currentWidget()->objectName(), "MainMenu1");
    }
  }
  host.flags.busy = false;
}

// A fast style's percentages come faster than the bar is worth redrawing: the percentage
// beside it shows each one, the bar changes a few times and ends on the last one.
TEST(RenderWindow, TheProgressBarFollowsAFastRenderAFewTimes) {
  Desktop d;
  auto* percent = d.main->findChild<QLabel*>("Label3");
  auto* bar = d.main->findChild<QProgressBar*>("ProgressBar1");
  DesktopHost& host = HostOf(*d.main);
  host.flags.busy = true;
  int changes = 0;
  QObject::connect(bar, &QProgressBar::valueChanged, [&] { ++changes; });
  host.ShowProgress(0, 100, 1, 1);
  QElapsedTimer clock;
  clock.start();
  for (int step = 0; step < 99; ++step) host.ShowProgress(step, 100, 1, 1);
  EXPECT_EQ(percent->text(), "98%");
  if (clock.elapsed() < StatusDisplay::kBarInterval) {
    EXPECT_LE(changes, 1);  // only the opening value, unless the loop was slow
  }
  QElapsedTimer waited;
  waited.start();
  while (bar->value() != 98 && waited.elapsed() < 2000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(bar->value(), 98);
  host.flags.busy = false;
}

TEST(RenderWindow, ZoomIsRestoredAfterARender) {
  Desktop d;
  d.UseSource(PhotoFixture(120, 90));
  d.main->Views().SetZoom(250);
  d.main->Render().Timer1Timer();
  EXPECT_EQ(d.main->Views().Zoom(), 250);
}

TEST(RenderWindow, RenderWaitsWhileAStopOrSlowPreviewIsPending) {
  Desktop d;
  d.UseSource(PhotoFixture(64, 48));
  const int entries = d.main->UndoRedo().Entries().CurrentEntry();
  HostOf(*d.main).flags.previewBusyStyle = 22;
  d.main->Render().Timer1Timer();
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries);  // held back, nothing rendered
  HostOf(*d.main).flags.previewBusyStyle = 0;
  HostOf(*d.main).flags.stopRequested = true;
  d.main->Render().Timer1Timer();
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries);
  // A style without a recipe still records the (unchanged) drawing.
  HostOf(*d.main).flags.stopRequested = false;
  d.params->Model().styleNumber = 30;
  const Raster before = d.main->Pictures().drawing;
  d.main->Render().Timer1Timer();
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries + 1);
  EXPECT_EQ(Checksum(d.main->Pictures().drawing), Checksum(before));
}

TEST(RenderWindow, ADrawingWiderThanTheModelIsReportedAndChangesNothing) {
  Desktop d;
  // Style 0 turns its working copy by an angle: a 1 x 40000 picture becomes too wide.
  d.UseSource(PhotoFixture(1, 40000));
  const Raster drawing = d.main->Pictures().drawing;
  const int entriesBefore = d.main->UndoRedo().Entries().CurrentEntry();
  bool finished = false;
  QObject::connect(&d.main->Render(), &RenderController::renderFinished, [&] { finished = true; });
  d.main->Render().Timer1Timer();
  EXPECT_TRUE(finished);
  EXPECT_NE(d.dialogs->lastError.indexOf("too large"), -1) << d.dialogs->lastError.toStdString();
  EXPECT_EQ(d.main->Pictures().drawing, drawing);
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entriesBefore);
  EXPECT_FALSE(d.main->Render().IsBusy());
}

// A style reports progress row by row; the display hears of each percentage once, and a new
// render's first update is shown even when it repeats the last one of the render before.
TEST(DesktopHost, TheProgressDisplayHearsEachPercentageOnce) {
  struct Display : RenderDisplay {
    std::vector<std::pair<ProgressEvent, int>> shown;
    void ShowProgressDisplay(ProgressEvent event, int percent) override {
      shown.emplace_back(event, percent);
    }
    void PaintPartialDrawing(const Raster&) override {}
    void CenterImages() override {}
    void NaturalSizeDisplay() override {}
  } display;
  DesktopHost host;
  host.SetDisplay(&display);
  host.flags.busy = true;
  for (int render = 0; render < 2; ++render) {
    display.shown.clear();
    for (int row = 0; row <= 3000; ++row) host.ShowProgress(row, 3000, 1, 1);
    ASSERT_FALSE(display.shown.empty());
    EXPECT_EQ(display.shown.front(), std::make_pair(ProgressEvent::Open, 0));
    EXPECT_EQ(display.shown[1], std::make_pair(ProgressEvent::Update, 0));
    EXPECT_EQ(display.shown.back(), std::make_pair(ProgressEvent::Close, 100));
    for (std::size_t k = 2; k + 1 < display.shown.size(); ++k)
      EXPECT_EQ(display.shown[k].second, display.shown[k - 1].second + 1);
    EXPECT_EQ(display.shown.size(), 103u);  // open, 0..100, close
  }
}

}  // namespace
}  // namespace qy::test

namespace qy::test {
namespace {

// An error inside a preview (here: a lack of memory while the style reads its sliders) ends
// that preview with a message and the crop unchanged; nothing escapes into the event loop and
// no flag stays set.
// An exception that is not a standard error ends it the same way.
TEST(PreviewWindow, AnErrorInThePreviewIsReportedAndClearsTheFlags) {
  const std::function<int(int)> failures[] = {
      [](int) -> int { throw std::bad_alloc(); },
      [](int) -> int { throw 42; },
  };
  for (const auto& failing : failures) {
    Desktop d;
    d.UseSource(PhotoFixture(300, 200));
    d.params->ShowWindow();
    DesktopHost& host = HostOf(*d.main);
    const auto sliders = host.panel.param;
    host.panel.param = failing;
    EXPECT_NO_THROW(d.params->Timer1Timer());
    host.panel.param = sliders;
    EXPECT_TRUE(d.dialogs->lastError.startsWith("The preview failed"))
        << d.dialogs->lastError.toStdString();
    EXPECT_FALSE(host.flags.busy);
    EXPECT_EQ(host.flags.previewBusyStyle, 0);
    EXPECT_EQ(d.params->PreviewPicture().Width(), 200);
  }
}

// A command on the pictures holds Busy while it runs and never leaves it set, whichever way it
// ends; a stop left from before is dropped only where the command asks for it.
TEST(RenderController, ACommandClearsBusyOnEveryWayOut) {
  Desktop d;
  RenderController& render = d.main->Render();
  render.RequestStop();
  {
    const RenderController::Command command(render);
    EXPECT_TRUE(render.IsBusy());
    EXPECT_TRUE(render.StopRequested());
  }
  EXPECT_FALSE(render.IsBusy());
  EXPECT_THROW(
      {
        const RenderController::Command command(render, {.dropEarlierStop = true});
        EXPECT_FALSE(render.StopRequested());
        throw std::bad_alloc();
      },
      std::bad_alloc);
  EXPECT_FALSE(render.IsBusy());
}

// The batch's wait for a render ends on the render's own signal; a Cancel that comes before the
// render started drops it, and nothing is rendered or recorded.
TEST(RenderController, TheBatchWaitEndsWhenTheRenderEndedOrWasCancelledFirst) {
  Desktop d;
  d.UseSource(PhotoFixture(64, 48));
  RenderController& render = d.main->Render();
  const int entries = d.main->UndoRedo().Entries().CurrentEntry();
  QTimer::singleShot(0, &render, [&render] { render.RequestBatchStop(); });
  EXPECT_FALSE(render.RenderAndWait(60000));
  EXPECT_FALSE(render.RenderPending());
  EXPECT_FALSE(render.IsBusy());
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries);

  render.StartBatchRun();
  EXPECT_TRUE(render.RenderAndWait(0));
  EXPECT_FALSE(render.IsBusy());
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries + 1);
}

}  // namespace
}  // namespace qy::test
