// Opening, pasting, dropping, undo and redo in the window; the save name proposals, the PNG
// transparency rule and the overwrite question.

#include <gtest/gtest.h>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QTemporaryDir>

#include "desktop/desktop_support.h"
#include "graphics/io/imagefile.h"
#include "qt/qt_raster.h"
#include "support/fixtures.h"
#include "workspace/actions.h"
#include "workspace/file_commands.h"
#include "workspace/save_names.h"

namespace qy::test {
namespace {

// Writes r as a PNG named name inside dir and returns its full path, ready to be queued as a
// dialog answer or dropped; the file lasts only as long as dir.
QString WritePng(const QTemporaryDir& dir, const char* name, const Raster& r) {
  const QString path = dir.filePath(name);
  WritePngFile(path.toStdString(), r);
  return path;
}

// Opening records two history entries, source first and then drawing, so undo and redo each take
// two steps to cross a single open.
TEST(OpenWindow, OpenUndoRedoSequence) {
  Desktop d;
  QTemporaryDir dir;
  const Raster sample = d.main->Pictures().source;
  const Raster b = PhotoFixture(90, 70);
  // The open dialog takes its answers from this queue, so triggering the menu item opens this path
  // without asking anyone.
  d.dialogs->openAnswers = {WritePng(dir, "photo.png", b)};
  d.main->findChild<QAction*>("Openpicture1")->trigger();

  EXPECT_EQ(d.main->Pictures().source, b);
  EXPECT_EQ(d.main->Pictures().drawing, b);  // the drawing is an identical copy
  // The status line reads name, then width x height, then resolution, for example "photo.png -
  // 90x70 - 72 dpi".
  EXPECT_EQ(d.main->Status().StatusLine(), "photo.png - 90x70 - 72 dpi");
  auto* undo = d.main->findChild<QAction*>("Annuler1");
  auto* redo = d.main->findChild<QAction*>("Rtablir1");
  EXPECT_TRUE(undo->isEnabled());
  // While a render runs the history stays where it is.
  HostOf(*d.main).flags.busy = true;
  d.main->Actions().Trigger("undo");
  HostOf(*d.main).flags.busy = false;
  EXPECT_EQ(d.main->Pictures().drawing, b);

  undo->trigger();  // the sample drawing comes back, the source stays
  EXPECT_EQ(d.main->Pictures().drawing.Width(), sample.Width());
  EXPECT_EQ(d.main->Pictures().source.Width(), 90);
  undo->trigger();  // the sample source
  EXPECT_EQ(d.main->Pictures().source.Width(), sample.Width());
  // Stepping back over the source entry also brings back the file name the sample had.
  EXPECT_EQ(d.main->Parts().file->name, "Quillory image");
  EXPECT_TRUE(d.main->Status().StatusLine().startsWith("Quillory image - "));
  // Both entries the open recorded are undone, so nothing is left to undo and both can be redone.
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_TRUE(redo->isEnabled());

  // Redo replays in recording order: the source together with its file name first, then the
  // drawing.
  redo->trigger();
  EXPECT_EQ(d.main->Pictures().source.Width(), 90);
  EXPECT_EQ(d.main->Parts().file->name, "photo.png");
  redo->trigger();
  EXPECT_EQ(d.main->Pictures().drawing.Width(), 90);
  EXPECT_FALSE(redo->isEnabled());
}

TEST(OpenWindow, CancelledOpenStillRecordsAndBadFilesChangeNothing) {
  Desktop d;
  QTemporaryDir dir;
  const int entries = d.main->UndoRedo().Entries().CurrentEntry();
  // No open answer is queued, so the dialog is cancelled, and still the current entry moves on by
  // two.
  d.main->Actions().Trigger("open");  // cancelled
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries + 2);

  QFile bad(dir.filePath("broken.jpg"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // The bytes start like a JPEG, so the file is taken as one, but its content cannot be decoded.
  bad.write("\xFF\xD8 not really a picture");
  bad.close();
  const Raster before = d.main->Pictures().source;
  const QString status = d.main->Status().StatusLine();
  d.dialogs->openAnswers = {bad.fileName()};
  d.main->Actions().Trigger("open");
  EXPECT_FALSE(d.dialogs->lastError.isEmpty());
  EXPECT_EQ(d.main->Pictures().source, before);
  EXPECT_EQ(d.main->Status().StatusLine(), status);
  // The failed read records no entry, so the count stays where the cancelled open left it.
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries + 2);
}

TEST(OpenWindow, DropAndPaste) {
  Desktop d;
  QTemporaryDir dir;
  const int entries = d.main->UndoRedo().Entries().CurrentEntry();
  const QString png = WritePng(dir, "dropped.png", Uniform(30, 20, RGB(10, 200, 10)));
  // A GIF is not taken by dropping; a PNG records the old source, then source and drawing.
  d.main->Parts().files->DropFile(dir.filePath("anim.gif"));
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries);
  d.main->Parts().files->DropFile(png);
  EXPECT_EQ(d.main->Pictures().source.Width(), 30);
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries + 3);
  EXPECT_EQ(d.main->Status().StatusLine(), "dropped.png - 30x20 - 72 dpi");
  // Dropping while a render runs is ignored.
  HostOf(*d.main).flags.busy = true;
  d.main->Parts().files->DropFile(WritePng(dir, "late.png", Uniform(5, 5, kBlack)));
  HostOf(*d.main).flags.busy = false;
  // The late drop was ignored, so the 30-pixel-wide picture is still shown.
  EXPECT_EQ(d.main->Pictures().source.Width(), 30);

  const Raster pasted = PhotoFixture(50, 40);
  // The raster goes onto the system clipboard as a QImage, and the paste command reads it from
  // there.
  QGuiApplication::clipboard()->setImage(ToQImage(pasted));
  d.main->findChild<QAction*>("Colleruneimagedepuislepressepapier1")->trigger();
  EXPECT_EQ(d.main->Pictures().source, pasted);
  EXPECT_EQ(d.main->Pictures().drawing, pasted);
  // A pasted picture has no file, so it takes the default name.
  EXPECT_EQ(d.main->Parts().file->name, "Quillory image");
}

TEST(SaveNames, Proposals) {
  // A name with an extension gets the "Quillory - " prefix and .jpg in place of its extension; the
  // default name only gets .jpg appended.
  EXPECT_EQ(ProposedSaveName("photo.png"), "Quillory - photo.jpg");
  EXPECT_EQ(ProposedSaveName("Quillory image"), "Quillory image.jpg");
  EXPECT_EQ(ProposedSaveName("scan"), "Quillory - scan.jpg");
  // The progress number goes before the extension, after a space.
  EXPECT_EQ(ProposedProgressSaveName("Quillory image", 42), "Quillory image 42.jpg");
  EXPECT_EQ(ProposedProgressSaveName("photo.png", 7), "Quillory - photo 7.jpg");
  EXPECT_EQ(NameForFormat("picture", SaveFormat::Png), "picture.png");
  // Bmp leaves the name as it is, while Png appends its extension.
  EXPECT_EQ(NameForFormat("picture", SaveFormat::Bmp), "picture");
  // An extension that already matches the format is kept, even in upper case; a different one
  // stays and .jpg is appended after it.
  EXPECT_EQ(NameForFormat("picture.JPG", SaveFormat::Jpeg), "picture.JPG");
  EXPECT_EQ(NameForFormat("picture.png", SaveFormat::Jpeg), "picture.png.jpg");
}

TEST(SaveWindow, PngTransparencyRuleAndOverwriteQuestion) {
  Desktop d;
  QTemporaryDir dir;
  // The pixels are (0,0,0), (1,2,2) and (2,2,2); the read-back shows the first two saved as
  // transparent and only the third kept.
  Raster drawing = Uniform(3, 1, RGB(0, 0, 0));
  drawing.SetPixel(1, 0, RGB(1, 2, 2));
  drawing.SetPixel(2, 0, RGB(2, 2, 2));
  d.UseSource(drawing);
  const QString chosen = dir.filePath("picture");
  // This accepted answer has format index 2, and the read-back path shows that it makes a .png
  // file.
  d.dialogs->saveAnswers = {{true, chosen, 2, dir.path()}};
  d.main->findChild<QAction*>("Savepicture1")->trigger();
  EXPECT_EQ(d.dialogs->lastProposedName, "Quillory image.jpg");
  // Transparent pixels read back as white.
  const Raster back = ReadImageFile((chosen + ".png").toStdString()).raster;
  EXPECT_EQ(back.Pixel(0, 0), kWhite);
  EXPECT_EQ(back.Pixel(1, 0), kWhite);
  EXPECT_EQ(back.Pixel(2, 0), RGB(2, 2, 2));

  // Saved while rendering: every pixel opaque. The existing file is kept when the overwrite
  // question is declined and replaced when it is accepted.
  d.dialogs->confirmAnswers = {false, true};
  // The confirm answers are used in order: this call is declined and returns false, so the file
  // keeps its white first pixel.
  EXPECT_FALSE(d.main->Parts().files->WriteDrawing(chosen, 2, true));
  EXPECT_EQ(ReadImageFile((chosen + ".png").toStdString()).raster.Pixel(0, 0), kWhite);
  EXPECT_TRUE(d.main->Parts().files->WriteDrawing(chosen, 2, true));
  // With the overwrite accepted, the save done while rendering makes every pixel opaque, so pixel
  // 0 reads back black.
  EXPECT_EQ(ReadImageFile((chosen + ".png").toStdString()).raster.Pixel(0, 0), kBlack);
  EXPECT_EQ(d.dialogs->lastConfirmText,
            "A file with this name already exists. Do you wish to overwrite it?");

  // An unwritable folder gives a message and no file.
  EXPECT_FALSE(d.main->Parts().files->WriteDrawing(dir.filePath("missing/sub/x"), 3, false));
  EXPECT_FALSE(d.dialogs->lastError.isEmpty());
}

}  // namespace
}  // namespace qy::test
