// The commands that change the pictures in place: quarter turns, automatic contrast, swapping
// the pictures and resizing the source.

#include <gtest/gtest.h>
#include <QAction>

#include "desktop/desktop_support.h"
#include "graphics/filters/autocontrast.h"
#include "graphics/filters/resample.h"
#include "graphics/filters/tone.h"
#include "support/fixtures.h"
#include "workspace/actions.h"
#include "workspace/picture_commands.h"
#include "workspace/picture_view.h"
#include "workspace/view_controller.h"

namespace qy::test {
namespace {

// A source and a different drawing of other sizes.
void TwoPictures(Desktop& d, const Raster& source, const Raster& drawing) {
  // The source goes in through the fixture, but the drawing is assigned directly, so
  // UpdateNaturalSizes must follow before ShowPictures; otherwise the shared sizes would still
  // describe the old drawing.
  d.UseSource(source);
  d.main->Pictures().drawing = drawing;
  UpdateNaturalSizes(d.main->Pictures(), HostOf(*d.main));
  d.main->ShowPictures();
}

// Takes its raster by value, so the caller's picture is untouched and the result differs in pixels
// while keeping the same size.
Raster Darker(Raster r) {
  ChangeBrightness(r, -40);
  return r;
}

TEST(SourceCommands, FourQuarterTurnsRestoreBothPictures) {
  Desktop d;
  const Raster source = PhotoFixture(640, 480);
  const Raster drawing = Darker(PhotoFixture(300, 200));
  TwoPictures(d, source, drawing);
  d.main->Views().SetZoom(50);
  const int entries = d.main->UndoRedo().Entries().CurrentEntry();
  // Turning right swaps each picture's sides: the 640x480 source becomes 480x640 and the 300x200
  // drawing becomes 200x300.
  d.main->Actions().Trigger("rotate-right");
  EXPECT_EQ(d.main->Pictures().source.Width(), 480);
  EXPECT_EQ(d.main->Pictures().source.Height(), 640);
  EXPECT_EQ(HostOf(*d.main).shared.sourceWidth, 480);
  EXPECT_EQ(HostOf(*d.main).shared.drawingWidth, 200);
  EXPECT_EQ(HostOf(*d.main).shared.drawingHeight, 300);
  // Both views take the current zoom, centred.
  PictureView* s = d.main->Views().SourceView();
  // At zoom 50 the turned 480x640 source shows at 240x320.
  EXPECT_EQ(s->DisplaySize(), QSize(240, 320));
  EXPECT_EQ(s->Position(), QPoint((s->width() - 240) / 2, (s->height() - 320) / 2));
  EXPECT_TRUE(s->PictureVisible());
  // The first pixel of the top row comes from the bottom-left corner.
  EXPECT_EQ(d.main->Pictures().source.Pixel(0, 0), source.Pixel(0, 479));
  // The key R turns right too; L turns left.
  EXPECT_EQ(d.main->findChild<QAction*>("Rotateright1")->shortcut(), QKeySequence(Qt::Key_R));
  EXPECT_EQ(d.main->findChild<QAction*>("Rotateleft1")->shortcut(), QKeySequence(Qt::Key_L));
  // With the first turn these make four right turns, which bring both pictures back pixel for
  // pixel.
  d.main->Actions().Trigger("rotate-right");
  d.main->Actions().Trigger("rotate-right");
  d.main->Actions().Trigger("rotate-right");
  EXPECT_EQ(d.main->Pictures().source, source);
  EXPECT_EQ(d.main->Pictures().drawing, drawing);
  // A left turn followed by a right turn cancels out as well.
  d.main->Actions().Trigger("rotate-left");
  d.main->Actions().Trigger("rotate-right");
  EXPECT_EQ(d.main->Pictures().source, source);
  // Each turn records the source and the drawing, as a swap does.
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries + 12);
  EXPECT_EQ(d.main->UndoRedo().Entries().KindOf(entries + 11), HistoryKind::Source);
  EXPECT_EQ(d.main->UndoRedo().Entries().KindOf(entries + 12), HistoryKind::Drawing);
  // Undo brings back the drawing, then the source, as they were before the last turn.
  d.main->Actions().Trigger("undo");
  // Before the last turn the drawing was 200x300, so the first undo shows width 200 while the
  // source is still 640 wide.
  EXPECT_EQ(d.main->Pictures().drawing.Width(), 200);
  EXPECT_EQ(d.main->Pictures().source.Width(), 640);
  d.main->Actions().Trigger("undo");
  EXPECT_EQ(d.main->Pictures().source.Width(), 480);
  EXPECT_EQ(HostOf(*d.main).shared.sourceWidth, 480);
}

TEST(SourceCommands, RotateDoesNothingWhileTheTextWindowIsOpen) {
  Desktop d;
  const Raster source = PhotoFixture(64, 48);
  d.UseSource(source);
  // The window is registered as the text tool window and shown, which is what the rotate command
  // checks before it does anything.
  auto* textWindow = new QWidget(d.main.get(), Qt::Tool);
  textWindow->setObjectName("TForm9");
  d.main->Parts().toolWindows->text = textWindow;
  textWindow->show();
  d.main->Actions().Trigger("rotate-left");
  EXPECT_EQ(d.main->Pictures().source, source);
  textWindow->hide();
  // Nor under a running image loop that pumps messages (a render reading the pictures).
  QTimer::singleShot(0, d.main.get(), [&] { d.main->Actions().Trigger("rotate-left"); });
  // The queued trigger runs inside this nested message loop, so rotate is asked for while a loop
  // is running and must refuse.
  HostOf(*d.main).ProcessMessages();
  EXPECT_EQ(d.main->Pictures().source, source);
  // With the text window hidden and no loop running, the 64x48 source turns to 48 wide.
  d.main->Actions().Trigger("rotate-left");
  EXPECT_EQ(d.main->Pictures().source.Width(), 48);
}

TEST(SourceCommands, AutomaticContrastChangesOnlyTheSourceAndUndoes) {
  Desktop d;
  const Raster source = PhotoFixture(200, 150);
  const Raster drawing = Darker(source);
  TwoPictures(d, source, drawing);
  // Recording the starting source gives the single undo below an entry to return to.
  d.main->Parts().window->SaveToHistory(HistoryKind::Source);
  const int entries = d.main->UndoRedo().Entries().CurrentEntry();
  d.main->Actions().Trigger("automatic-contrast");
  // The expected picture applies the same two filters, in the same order and with the same values,
  // to a copy of the source.
  Raster expected = source;
  EqualizeHistogram(expected, 0.23f);
  AdaptiveSharpen(expected, expected, 25);
  EXPECT_EQ(d.main->Pictures().source, expected);
  EXPECT_EQ(d.main->Pictures().drawing, drawing);
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries + 1);
  EXPECT_EQ(d.main->UndoRedo().Entries().KindOf(entries + 1), HistoryKind::Source);
  // The command leaves no render running behind it.
  EXPECT_FALSE(d.main->Render().IsBusy());
  d.main->Actions().Trigger("undo");
  // The history keeps JPEG copies: the previous source comes back as its entry holds it.
  const Raster& back = d.main->Pictures().source;
  ASSERT_EQ(back.Width(), 200);
  ASSERT_EQ(back.Height(), 150);
  // Compares the red channel only, summing absolute differences over every pixel of the first
  // raster.
  auto distance = [](const Raster& a, const Raster& b) {
    long long sum = 0;
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x)
        sum += std::abs(RedOf(a.Pixel(x, y)) - RedOf(b.Pixel(x, y)));
    return sum;
  };
  // A lossy copy may differ a little from the original, but it must be less than half as far from
  // it as the contrast result is.
  EXPECT_LT(2 * distance(back, source), distance(expected, source));
}

TEST(SourceCommands, SwapTwiceRestoresAndRecordsFourEntries) {
  Desktop d;
  const Raster source = PhotoFixture(320, 200);
  const Raster drawing = Darker(PhotoFixture(150, 260));
  TwoPictures(d, source, drawing);
  d.main->Views().SetZoom(40);
  const int entries = d.main->UndoRedo().Entries().CurrentEntry();
  // A swap exchanges the pictures and sets the zoom to 100, so the new source shows at its natural
  // 150x260.
  d.main->Actions().Trigger("swap-pictures");
  EXPECT_EQ(d.main->Pictures().source, drawing);
  EXPECT_EQ(d.main->Pictures().drawing, source);
  EXPECT_EQ(HostOf(*d.main).shared.sourceWidth, 150);
  EXPECT_EQ(HostOf(*d.main).shared.drawingWidth, 320);
  EXPECT_EQ(d.main->Views().Zoom(), 100);
  EXPECT_EQ(d.main->Views().SourceView()->DisplaySize(), QSize(150, 260));
  d.main->Actions().Trigger("swap-pictures");
  EXPECT_EQ(d.main->Pictures().source, source);
  EXPECT_EQ(d.main->Pictures().drawing, drawing);
  // Two swaps, each recording the source and then the drawing, give four entries in alternating
  // order.
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries + 4);
  const HistoryKind kinds[] = {HistoryKind::Source, HistoryKind::Drawing, HistoryKind::Source,
                               HistoryKind::Drawing};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(d.main->UndoRedo().Entries().KindOf(entries + 1 + i), kinds[i]);
  // F12 is its key.
  EXPECT_EQ(d.main->findChild<QAction*>("Swap1")->shortcut(), QKeySequence(Qt::Key_F12));
}

TEST(SourceCommands, ResizeSource) {
  Desktop d;
  const Raster source = PhotoFixture(400, 300);
  const Raster drawing = Darker(source);
  TwoPictures(d, source, drawing);
  // A size of 1 in either direction leaves both pictures as they were, as the checks just below
  // show.
  d.main->Parts().edits->ResizeSource(1, 500);
  d.main->Parts().edits->ResizeSource(500, 1);
  EXPECT_EQ(d.main->Pictures().source, source);
  EXPECT_EQ(d.main->Pictures().drawing, drawing);
  // A valid size scales the source smoothly and puts the same result in place of the drawing.
  d.main->Parts().edits->ResizeSource(800, 600);
  Raster expected(800, 600);
  SmoothResize(source, expected);
  EXPECT_EQ(d.main->Pictures().source, expected);
  EXPECT_EQ(d.main->Pictures().drawing, expected);  // the drawing is replaced
  const auto& shared = HostOf(*d.main).shared;
  EXPECT_EQ(shared.sourceWidth, 800);
  EXPECT_EQ(shared.drawingHeight, 600);
  EXPECT_EQ(d.params->Model().previewOrigin.x, 300);
  EXPECT_EQ(d.params->Model().previewOrigin.y, 0);
}

}  // namespace
}  // namespace qy::test
