// The resize window: its box arithmetic, and OK through the source resize with its history
// entries.

#include <gtest/gtest.h>
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <functional>

#include "graphics/filters/resample.h"
#include "graphics/io/imagefile.h"
#include "support/fixtures.h"
#include "tools/resize/resize_window.h"
#include "tools/tool_support.h"
#include "workspace/actions.h"
#include "workspace/view_controller.h"

namespace qy::test {
namespace {

// --- The boxes without a window -------------------------------------------------------------

struct TypingCase {
  const char* name;
  int sourceWidth, sourceHeight;
  void (ResizeFields::*type)(const std::string&);
  const char* text;
  const char *width, *height, *widthPercent, *heightPercent;
};

class ResizeTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(ResizeTyping, BoxesFollowTheRatio) {
  const TypingCase& c = GetParam();
  ResizeFields f;
  f.Activate(c.sourceWidth, c.sourceHeight);
  (f.*c.type)(c.text);
  EXPECT_EQ(f.Width(), c.width);
  EXPECT_EQ(f.Height(), c.height);
  EXPECT_EQ(f.WidthPercent(), c.widthPercent);
  EXPECT_EQ(f.HeightPercent(), c.heightPercent);
  // The scroll bars follow the pixel boxes.
  EXPECT_EQ(f.WidthScroll(), std::max(1, std::stoi(f.Width())));
  EXPECT_EQ(f.HeightScroll(), std::max(1, std::stoi(f.Height())));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResizeTyping,
    ::testing::Values(
        // The ratio to three decimals: 640 * 1000 / 1000 * 750 / 1000.
        TypingCase{"Width640", 1000, 750, &ResizeFields::TypeWidth, "640", "640", "480", "64",
                   "64"},
        // 500 000 div 1000 * 333 div 1000 = 166 (the fraction dropped).
        TypingCase{"DropsFraction", 1000, 333, &ResizeFields::TypeWidth, "500", "500", "166", "50",
                   "50"},
        TypingCase{"HeightLeads", 1000, 750, &ResizeFields::TypeHeight, "300", "400", "300", "40",
                   "40"},
        TypingCase{"PercentCapped", 1000, 750, &ResizeFields::TypeWidthPercent, "450", "3000",
                   "2250", "300", "300"},
        TypingCase{"PixelsCapped", 1000, 750, &ResizeFields::TypeWidth, "5000", "3000", "2250",
                   "300", "300"},
        TypingCase{"NotANumber", 1000, 750, &ResizeFields::TypeWidth, "12a", "1000", "750", "100",
                   "100"},
        TypingCase{"TooLongForAnInt", 1000, 750, &ResizeFields::TypeWidth, "99999999999999999999",
                   "3000", "2250", "300", "300"},
        // 0 % gives the scroll bar's least position, 1 pixel; the height follows the box.
        TypingCase{"ZeroPercent", 1000, 750, &ResizeFields::TypeWidthPercent, "0", "1", "0", "0",
                   "0"},
        TypingCase{"Emptied", 1000, 750, &ResizeFields::TypeWidth, "", "0", "0", "0", "0"},
        TypingCase{"HeightPercent", 640, 480, &ResizeFields::TypeHeightPercent, "25", "160", "120",
                   "25", "25"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ResizeFields, DesktopSizeAndRatioUntickEachOther) {
  ResizeFields f;
  f.Activate(1000, 750);
  f.SetDesktopSize(true, 1366, 768);
  EXPECT_FALSE(f.KeepRatio());
  EXPECT_EQ(f.Width(), "1366");
  EXPECT_EQ(f.Height(), "768");
  EXPECT_EQ(f.WidthPercent(), "136");
  EXPECT_EQ(f.HeightPercent(), "102");
  EXPECT_EQ(f.Chosen(), (std::pair{1366, 768}));
  // Without the ratio the other side stays; any edit unticks the desktop size.
  f.TypeWidth("800");
  EXPECT_FALSE(f.DesktopSize());
  EXPECT_EQ(f.Height(), "768");
  // Ticking the ratio again makes the height follow the width.
  f.SetKeepRatio(true);
  EXPECT_EQ(f.Height(), "600");
  EXPECT_EQ(f.HeightPercent(), "80");
}

TEST(ResizeFields, WideSourceStopsAtTheLargestRow) {
  ResizeFields f;
  f.Activate(20000, 10);
  f.TypeWidthPercent("300");
  EXPECT_EQ(f.Width(), "32768");
  EXPECT_EQ(f.Chosen().first, 32768);
}

// --- The window -----------------------------------------------------------------------------

struct ResizeDesktop : Desktop {
  ResizeWindow* window = InstallResizeWindow(main->Parts());

  QLineEdit* Box(const char* name) { return window->findChild<QLineEdit*>(name); }
  bool OpenByKey() {
    QAction* a = main->findChild<QAction*>("Resizesourceimage1");
    EXPECT_EQ(a->shortcut(), QKeySequence("Ctrl+R"));
    a->trigger();
    return window->isVisible();
  }
};

TEST(ResizeWindow, OkResizesTheSourceWithTheRatioKept) {
  ResizeDesktop d;
  const Raster photo = PhotoFixture(200, 150);
  d.UseSource(photo);
  const int entries = d.main->UndoRedo().Entries().CurrentEntry();
  ASSERT_TRUE(d.OpenByKey());
  EXPECT_EQ(d.window->objectName(), "TForm10");
  EXPECT_EQ(d.Box("Edit1")->text(), "200");
  EXPECT_EQ(d.Box("Edit2")->text(), "150");
  EXPECT_EQ(d.Box("Edit3")->text(), "100");
  EXPECT_TRUE(d.window->findChild<QCheckBox*>("CheckBox1")->isChecked());

  TypeInto(d.Box("Edit3"), "33");
  EXPECT_EQ(d.Box("Edit1")->text(), "66");
  EXPECT_EQ(d.Box("Edit2")->text(), "49");  // 66 000 div 200 = 330, * 150 div 1000 = 49
  EXPECT_EQ(d.Box("Edit4")->text(), "33");
  EXPECT_EQ(d.window->findChild<QScrollBar*>("ScrollBar2")->value(), 49);
  // Enter anywhere is OK.
  PressKey(d.Box("Edit3"), Qt::Key_Return);
  EXPECT_FALSE(d.window->isVisible());

  Raster expected(66, 49);
  SmoothResize(photo, expected);
  EXPECT_EQ(d.main->Pictures().source, expected);
  EXPECT_EQ(d.main->Pictures().drawing, expected);
  EXPECT_EQ(HostOf(*d.main).shared.sourceWidth, 66);
  EXPECT_EQ(HostOf(*d.main).shared.drawingHeight, 49);
  const QString name = QString::fromStdString(d.main->Parts().file->name);
  EXPECT_TRUE(d.main->Status().StatusLine().startsWith(name + " - 66x49"))
      << d.main->Status().StatusLine().toStdString();
  // The source and the drawing are recorded; Undo brings back the drawing, then the source.
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries + 2);
  EXPECT_EQ(d.main->UndoRedo().Entries().KindOf(entries + 1), HistoryKind::Source);
  EXPECT_EQ(d.main->UndoRedo().Entries().KindOf(entries + 2), HistoryKind::Drawing);
}

TEST(ResizeWindow, PixelsWithoutTheRatioAndUnchangedValues) {
  ResizeDesktop d;
  const Raster photo = PhotoFixture(120, 90);
  d.UseSource(photo);
  d.main->Pictures().drawing = Uniform(120, 90, kBlack);
  ASSERT_TRUE(d.OpenByKey());
  d.window->findChild<QCheckBox*>("CheckBox1")->click();  // the ratio off
  TypeInto(d.Box("Edit1"), "300");
  TypeInto(d.Box("Edit2"), "40");
  EXPECT_EQ(d.Box("Edit3")->text(), "250");
  EXPECT_EQ(d.Box("Edit4")->text(), "44");
  d.window->findChild<QPushButton*>("Button1")->click();
  EXPECT_EQ(d.main->Pictures().source.Width(), 300);
  EXPECT_EQ(d.main->Pictures().source.Height(), 40);

  // OK with the values it opened with resamples to the same size, and the drawing becomes a
  // copy of the source.
  d.UseSource(photo);
  d.main->Pictures().drawing = Uniform(120, 90, kBlack);
  ASSERT_TRUE(d.OpenByKey());
  d.window->Button1Click();
  Raster same(120, 90);
  SmoothResize(photo, same);
  EXPECT_EQ(d.main->Pictures().source, same);
  EXPECT_EQ(d.main->Pictures().drawing, same);
}

TEST(ResizeWindow, CancelAndBusyLeaveEverythingAlone) {
  ResizeDesktop d;
  const Raster photo = PhotoFixture(80, 60);
  d.UseSource(photo);
  const int entries = d.main->UndoRedo().Entries().CurrentEntry();
  ASSERT_TRUE(d.OpenByKey());
  TypeInto(d.Box("Edit3"), "50");
  d.window->findChild<QPushButton*>("Button2")->click();
  EXPECT_FALSE(d.window->isVisible());
  EXPECT_EQ(d.main->Pictures().source, photo);
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries);

  // While a render runs the command does not open the window.
  HostOf(*d.main).flags.busy = true;
  EXPECT_FALSE(d.OpenByKey());
  d.main->Actions().Trigger("resize-source");
  EXPECT_FALSE(d.window->isVisible());
  HostOf(*d.main).flags.busy = false;

  // A size below two pixels leaves the pictures; the window still closes and records them.
  ASSERT_TRUE(d.OpenByKey());
  d.window->findChild<QCheckBox*>("CheckBox1")->click();
  TypeInto(d.Box("Edit2"), "1");
  d.window->Button1Click();
  EXPECT_FALSE(d.window->isVisible());
  EXPECT_EQ(d.main->Pictures().source, photo);
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries + 2);
}

// A source picture as the history gives it back (its entries are JPEG copies).
Raster AsTheHistoryKeepsIt(const Raster& picture) {
  History history;
  history.Record(HistoryKind::Source, picture);
  history.Record(HistoryKind::Source, Raster(1, 1));
  Raster source, drawing;
  std::string name;
  history.Undo({&source, &drawing, &name});
  return source;
}

// Automatic contrast on a source whose size changed after it was opened (resized, cropped or
// turned): undo brings back that source (its size and pixels), redo the contrast's result.
TEST(ResizeWindow, AutomaticContrastAfterASizeChangeUndoesToTheChangedSource) {
  struct SizeChange {
    const char* name;
    std::function<void(ResizeDesktop&)> apply;
    int width, height;
  };
  const SizeChange changes[] = {
      {"resize",
       [](ResizeDesktop& d) {
         ASSERT_TRUE(d.OpenByKey());
         TypeInto(d.Box("Edit3"), "50");
         PressKey(d.Box("Edit3"), Qt::Key_Return);
       },
       60, 40},
      {"crop",
       [](ResizeDesktop& d) {
         emit d.main->Views().cropRequested(true, Rect{10, 5, 80, 55});
       },
       70, 50},
      {"quarter turn", [](ResizeDesktop& d) { d.main->Actions().Trigger("rotate-right"); }, 80,
       120},
  };
  for (const SizeChange& change : changes) {
    SCOPED_TRACE(change.name);
    ResizeDesktop d;
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.png");
    WritePngFile(path.toStdString(), PhotoFixture(120, 80));
    d.dialogs->openAnswers = {path};
    d.main->Actions().Trigger("open");
    ASSERT_EQ(d.main->Pictures().source.Width(), 120);
    change.apply(d);
    const Raster before = d.main->Pictures().source;
    ASSERT_EQ(before.Width(), change.width);
    ASSERT_EQ(before.Height(), change.height);
    d.main->Actions().Trigger("automatic-contrast");
    const Raster contrasted = d.main->Pictures().source;
    ASSERT_NE(contrasted, before);
    d.main->Actions().Trigger("undo");
    EXPECT_EQ(d.main->Pictures().source, AsTheHistoryKeepsIt(before));
    EXPECT_EQ(HostOf(*d.main).shared.sourceWidth, change.width);
    EXPECT_EQ(HostOf(*d.main).shared.sourceHeight, change.height);
    d.main->Actions().Trigger("redo");
    EXPECT_EQ(d.main->Pictures().source, AsTheHistoryKeepsIt(contrasted));
  }
}

}  // namespace
}  // namespace qy::test
