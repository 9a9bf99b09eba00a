// The add-text window: the live text at every anchor where the placement puts it, OK against
// Cancel, the free position, and the refusals.

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include "graphics/core/random.h"
#include "graphics/io/imagefile.h"
#include "qt/qt_raster.h"
#include "support/fixtures.h"
#include "tools/text/text_window.h"
#include "tools/tool_support.h"
#include "workspace/actions.h"
#include "workspace/file_commands.h"
#include "workspace/picture_view.h"
#include "workspace/render_controller.h"
#include "workspace/toolbar.h"
#include "workspace/view_controller.h"

namespace qy::test {
namespace {

struct TextDesktop : ToolDesktop {
  TextWindow* window = InstallTextWindow(main->Parts());

  template <typename T>
  T* Control(const char* name) {
    T* c = window->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  bool OpenByKey() {
    QAction* a = main->findChild<QAction*>("Addtext1");
    EXPECT_EQ(a->shortcut(), QKeySequence("Ctrl+T"));
    a->trigger();
    return window->isVisible();
  }
  // The drawing `clean` with the window's text stamped as the finishing stage stamps it.
  Raster Stamped(Raster clean) {
    StampText(clean, window->Settings(), false, HostOf(*main).shared.sourceWidth,
              HostOf(*main).shared.sourceHeight, window->Painter());
    return clean;
  }
};

TEST(TextWindow, EveryAnchorLandsWhereThePlacementSays) {
  TextDesktop d;
  const Raster photo = PhotoFixture(240, 160);
  d.UseSource(photo);
  ASSERT_TRUE(d.OpenByKey());
  EXPECT_EQ(d.window->objectName(), "TForm9");
  TypeInto(d.Control<QLineEdit>("Edit1"), "Quill 7");
  for (int anchor = kTopLeft; anchor <= kBottomRight; ++anchor) {
    SCOPED_TRACE(anchor);
    d.Control<QComboBox>("ComboBox1")->setCurrentIndex(anchor);
    const TextStampPlace place =
        PlaceText(photo, d.window->Settings(), false, 240, 160, d.window->Painter());
    EXPECT_EQ(d.window->Placement().horizontal, place.placement.horizontal);
    EXPECT_EQ(d.window->Placement().vertical, place.placement.vertical);
    EXPECT_EQ(d.Control<QLineEdit>("Edit2")->text().toInt(), place.placement.horizontal);
    // The live text is exactly the stamp of the finishing stage, and nothing else changed.
    EXPECT_EQ(d.main->Pictures().drawing, d.Stamped(photo));
  }
  // The anchors follow the text: bottom right puts its right edge 3 pixels in.
  d.Control<QComboBox>("ComboBox1")->setCurrentIndex(kBottomRight);
  const TextExtent e = d.window->Painter().Measure(d.window->Settings().font, "Quill 7");
  EXPECT_EQ(d.window->Placement().horizontal, 240 - 3 - e.width);
  EXPECT_EQ(d.window->Placement().vertical, 160 - e.height + 3);
  // The finishing stage stamps the same text.
  EXPECT_EQ(d.main->Pictures().finishing.text.text, "Quill 7");
  EXPECT_EQ(d.main->Pictures().finishing.text.position, kBottomRight);
}

TEST(TextWindow, AnchorsKeepToThePictureInsideItsFrame) {
  TextDesktop d;
  // A 400 x 300 picture in a simple frame of margin 150: the drawing is 550 x 450.
  d.UseSource(PhotoFixture(400, 300));
  d.main->Pictures().drawing = Uniform(550, 450, kBlack);
  UpdateNaturalSizes(d.main->Pictures(), HostOf(*d.main));
  d.params->findChild<QCheckBox*>("CheckBox1")->setChecked(true);
  ASSERT_TRUE(d.OpenByKey());
  d.Control<QComboBox>("ComboBox1")->setCurrentIndex(kTopLeft);
  EXPECT_EQ(d.window->Placement().horizontal, 78);
  EXPECT_EQ(d.window->Placement().vertical, 78);
  d.window->close();
}

TEST(TextWindow, CancelRestoresTheDrawingAndOkStampsItWithOneEntry) {
  TextDesktop d;
  const Raster photo = PhotoFixture(200, 150);
  d.UseSource(photo);
  const int entries = d.main->UndoRedo().Entries().CurrentEntry();
  ASSERT_TRUE(d.OpenByKey());
  d.tools->colours = {QColor(255, 200, 0)};
  d.Control<QPushButton>("BitBtn2")->click();
  d.Control<QCheckBox>("CheckBox1")->setChecked(false);
  d.Control<QComboBox>("ComboBox1")->setCurrentIndex(kCenter);
  EXPECT_NE(d.main->Pictures().drawing, photo);  // the live text shows
  d.Control<QPushButton>("Button3")->click();    // Cancel
  EXPECT_FALSE(d.window->isVisible());
  EXPECT_EQ(d.main->Pictures().drawing, photo);  // bit for bit
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries);

  ASSERT_TRUE(d.OpenByKey());
  const Raster expected = d.Stamped(photo);
  EXPECT_EQ(d.main->Pictures().drawing, expected);
  d.Control<QPushButton>("Button1")->click();  // OK
  EXPECT_FALSE(d.window->isVisible());
  EXPECT_EQ(d.main->Pictures().drawing, expected);
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries + 1);
  EXPECT_EQ(d.main->UndoRedo().Entries().KindOf(entries + 1), HistoryKind::Drawing);
  EXPECT_EQ(d.window->Settings().colour, RGB(255, 200, 0));
  EXPECT_FALSE(d.window->Settings().shadow);
}

TEST(TextWindow, FreePositionFromTheBoxesAndTheFont) {
  TextDesktop d;
  const Raster photo = PhotoFixture(200, 150);
  d.UseSource(photo);
  ASSERT_TRUE(d.OpenByKey());
  QFont font("DejaVu Sans");
  font.setPointSize(20);
  font.setBold(true);
  d.tools->fonts = {font};
  d.Control<QPushButton>("BitBtn1")->click();
  EXPECT_EQ(d.window->Settings().font.size, 20);
  EXPECT_TRUE(d.window->Settings().font.bold);
  // Entering a box chooses the free position; a number within the range places the text.
  QLineEdit* x = d.Control<QLineEdit>("Edit2");
  x->setFocus();
  TypeInto(x, "17");
  PressKey(x, Qt::Key_Return);
  QLineEdit* y = d.Control<QLineEdit>("Edit3");
  TypeInto(y, "40");
  PressKey(y, Qt::Key_Return);
  EXPECT_EQ(d.Control<QComboBox>("ComboBox1")->currentIndex(), kUserDefined);
  EXPECT_EQ(d.window->Placement().horizontal, 17);
  EXPECT_EQ(d.window->Placement().vertical, 40);
  Raster expected = photo;
  DrawTextStamp(expected, d.window->Settings(), 16, 35, d.window->Painter());
  EXPECT_EQ(d.main->Pictures().drawing, expected);
  // Beyond the drawing, or not a number: the box shows the position again.
  TypeInto(x, "5000");
  PressKey(x, Qt::Key_Return);
  EXPECT_EQ(x->text(), "17");
  TypeInto(y, "4a");
  PressKey(y, Qt::Key_Return);
  EXPECT_EQ(y->text(), "40");
  // A scroll bar moved by the user places the text too.
  d.Control<QScrollBar>("ScrollBar1")->setValue(-3);
  EXPECT_EQ(d.window->Settings().horizontal, -3);
  d.window->close();
  EXPECT_EQ(d.main->Pictures().drawing, photo);
}

TEST(TextWindow, TheTextIsDraggedOnTheDrawing) {
  TextDesktop d;
  const Raster photo = PhotoFixture(300, 200);
  d.UseSource(photo);
  d.main->Views().SetZoom(100);
  ASSERT_TRUE(d.OpenByKey());
  d.Control<QComboBox>("ComboBox1")->setCurrentIndex(kCenter);
  const TextPlacement start = d.window->Placement();
  PictureView* view = d.main->Views().DrawingView();
  ASSERT_EQ(view->DisplaySize(), QSize(300, 200));
  auto mouse = [&](QEvent::Type type, QPoint atDrawing) {
    const QPointF local(view->Position() + atDrawing);
    QMouseEvent e(type, local, view->mapToGlobal(local), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(view, &e);
  };
  // Pressing beside the text does not take it; pressing on it does, and it follows the pointer.
  mouse(QEvent::MouseButtonPress, {2, 2});
  mouse(QEvent::MouseMove, {40, 40});
  mouse(QEvent::MouseButtonRelease, {40, 40});
  EXPECT_EQ(d.window->Placement().horizontal, start.horizontal);
  const QPoint inside = d.window->TextBox().center();
  mouse(QEvent::MouseButtonPress, inside);
  mouse(QEvent::MouseMove, inside + QPoint(-50, 30));
  mouse(QEvent::MouseButtonRelease, inside + QPoint(-50, 30));
  EXPECT_EQ(d.window->Placement().horizontal, start.horizontal - 50);
  EXPECT_EQ(d.window->Placement().vertical, start.vertical + 30);
  EXPECT_EQ(d.Control<QComboBox>("ComboBox1")->currentIndex(), kUserDefined);
  Raster expected = photo;
  DrawTextStamp(expected, d.window->Settings(), start.horizontal - 51, start.vertical + 25,
                d.window->Painter());
  EXPECT_EQ(d.main->Pictures().drawing, expected);
  d.window->close();
  EXPECT_EQ(d.main->Pictures().drawing, photo);
}

TEST(TextWindow, LongTextsAndTinyDrawingsComeBackExactly) {
  TextDesktop d;
  for (const Raster& picture :
       {PhotoFixture(300, 40), Uniform(1, 1, 0x123456), Uniform(1, 90, 0x654321)}) {
    d.UseSource(picture);
    ASSERT_TRUE(d.OpenByKey());
    // Far wider than any picture row at this size.
    QFont font("DejaVu Sans");
    font.setPointSize(200);
    d.tools->fonts = {font};
    d.Control<QPushButton>("BitBtn1")->click();
    d.Control<QLineEdit>("Edit1")->setText(QString(300, 'W'));
    for (int anchor : {kTopLeft, kCenter, kBottomRight})
      d.Control<QComboBox>("ComboBox1")->setCurrentIndex(anchor);
    EXPECT_EQ(d.main->Pictures().drawing, d.Stamped(picture));
    d.Control<QPushButton>("Button3")->click();
    EXPECT_EQ(d.main->Pictures().drawing, picture);
  }
}

TEST(TextWindow, AddTextStampsTheWindowsTextOnEveryRenderAsTheCommandLineDoes) {
  TextDesktop d;
  const Raster photo = PhotoFixture(150, 100);
  d.UseSource(photo);
  // "..." of the text row ticks "Add text" and opens the window.
  d.params->findChild<QPushButton*>("Button3")->click();
  ASSERT_TRUE(d.window->isVisible());
  EXPECT_TRUE(d.params->findChild<QCheckBox*>("CheckBox4")->isChecked());
  TypeInto(d.Control<QLineEdit>("Edit1"), "Quill");
  d.Control<QComboBox>("ComboBox1")->setCurrentIndex(kTopMiddle);
  d.tools->colours = {QColor(10, 200, 30)};
  d.Control<QPushButton>("BitBtn2")->click();
  d.Control<QPushButton>("Button3")->click();  // Cancel keeps the settings, not the text
  d.params->ChooseRow(20);                     // style 10, quick
  HostOf(*d.main).flags.stopRequested = false;
  RandSeed = 77;
  d.main->Render().Timer1Timer();

  const QString input = OutputPath("text-in.png"), output = OutputPath("text-out.png");
  WritePngFile(input.toStdString(), photo);
  QString errors;
  ASSERT_EQ(RunQuillory({"render", input, "-o", output, "--style", "10", "--seed", "77", "--text",
                         "Quill", "--text-position", "top-middle", "--text-color", "10,200,30"},
                        &errors),
            0)
      << errors.toStdString();
  EXPECT_EQ(d.main->Pictures().drawing, ReadImageFile(output.toStdString()).raster);
}

TEST(TextWindow, RefusalsTakenKeysAndAReplacedDrawing) {
  TextDesktop d;
  const Raster photo = PhotoFixture(160, 120);
  d.UseSource(photo);
  HostOf(*d.main).flags.busy = true;
  EXPECT_FALSE(d.OpenByKey());
  d.main->Views().ToolbarPanel()->Button(10)->click();
  EXPECT_FALSE(d.window->isVisible());
  HostOf(*d.main).flags.busy = false;

  // Toolbar button 10 opens it; paste, copy and the quarter turns give up their keys meanwhile.
  d.main->Views().ToolbarPanel()->Button(10)->click();
  ASSERT_TRUE(d.window->isVisible());
  for (const char* name : {"Colleruneimagedepuislepressepapier1",
                           "Copierledessindanslepressepapier1", "Rotateright1", "Rotateleft1"})
    EXPECT_TRUE(d.main->findChild<QAction*>(name)->shortcut().isEmpty()) << name;
  // The quarter turns do nothing while the window is open.
  d.main->Actions().Trigger("rotate-right");
  EXPECT_EQ(d.main->Pictures().source, photo);

  // Paste and copy wait for the window: the live text is not part of the drawing yet.
  QGuiApplication::clipboard()->setImage(ToQImage(Uniform(20, 10, kWhite)));
  d.main->Actions().Trigger("paste");
  EXPECT_EQ(d.main->Pictures().source, photo);
  d.main->Actions().Trigger("copy-drawing");
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(20, 10));

  // The drawing replaced while the live text shows (an undo, a render): closing leaves the new
  // drawing alone.
  const Raster other = Uniform(160, 120, 0x405060);
  d.main->Pictures().drawing = other;
  d.window->close();
  EXPECT_EQ(d.main->Pictures().drawing, other);
  EXPECT_EQ(d.main->findChild<QAction*>("Rotateright1")->shortcut(), QKeySequence("R"));
  EXPECT_EQ(d.main->findChild<QAction*>("Colleruneimagedepuislepressepapier1")->shortcut(),
            QKeySequence("Ctrl+V"));

  // A new picture and the parameters window close it.
  ASSERT_TRUE(d.OpenByKey());
  d.main->Parts().files->TakeNewPicture(photo);
  EXPECT_FALSE(d.window->isVisible());
  EXPECT_EQ(d.main->Pictures().drawing, photo);
  ASSERT_TRUE(d.OpenByKey());
  d.main->findChild<QAction*>("Drawingparameters1")->trigger();
  EXPECT_FALSE(d.window->isVisible());
  EXPECT_TRUE(d.params->isVisible());
}

}  // namespace
}  // namespace qy::test
