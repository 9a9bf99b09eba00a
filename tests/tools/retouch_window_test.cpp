// The source retouch window: the live crop, Apply on the whole source with its history entry,
// and the refusals.

#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>

#include "graphics/core/canvas.h"
#include "support/fixtures.h"
#include "tools/retouch/retouch_window.h"
#include "tools/tool_support.h"
#include "workspace/actions.h"
#include "workspace/toolbar.h"
#include "workspace/view_controller.h"

namespace qy::test {
namespace {

struct RetouchDesktop : Desktop {
  RetouchWindow* window = InstallRetouchWindow(main->Parts());

  // "Modify source image" through the action table; whether the window shows.
  bool Open() {
    main->Actions().Trigger("modify-source");
    return window->isVisible();
  }

  QSlider* Slider(int n) { return window->findChild<QSlider*>(QString("TrackBar%1").arg(n)); }
  void SetSliders(const RetouchSettings& s) {
    Slider(1)->setValue(s.brightness);
    Slider(2)->setValue(s.contrast);
    Slider(3)->setValue(s.saturation);
    Slider(4)->setValue(s.blurSharpen);
    Slider(5)->setValue(s.simplification);
  }
  // The chain on a copy of `picture` with this desktop's source mean.
  Raster Retouched(Raster picture, const RetouchSettings& s) {
    PlainHost host;
    host.shared.sourceMean = HostOf(*main).shared.sourceMean;
    ApplyRetouch(picture, s, host);
    return picture;
  }
};

// Brightness, contrast below and above 0 (grey versus unsharp mask), saturation, blur rounds,
// sharpen rounds and the median.
const RetouchSettings kCases[] = {
    {20, -30, 40, -4, 0},
    {-15, 30, -50, 2, 3},
    {0, 0, 0, 0, 0},
};

TEST(RetouchWindow, ApplyEqualsTheChainRunOnTheSource) {
  RetouchDesktop d;
  const Raster photo = PhotoFixture(180, 120);
  for (const RetouchSettings& s : kCases) {
    d.UseSource(photo);
    const Raster drawing = d.main->Pictures().drawing;
    const int entries = d.main->UndoRedo().Entries().CurrentEntry();
    d.main->findChild<QAction*>("Modifysourceimage1")->trigger();
    ASSERT_TRUE(d.window->isVisible());
    d.SetSliders(s);
    EXPECT_EQ(d.window->Settings(), s);
    // The chain reads the mean colour of the source as it was before it ran.
    const Raster expected = d.Retouched(photo, s);
    d.window->findChild<QPushButton*>("Button2")->click();
    EXPECT_FALSE(d.window->isVisible());
    EXPECT_EQ(d.main->Pictures().source, expected);
    EXPECT_EQ(d.main->Pictures().drawing, drawing);
    EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries + 1);
    EXPECT_EQ(d.main->UndoRedo().Entries().KindOf(entries + 1), HistoryKind::Source);
  }
}

TEST(RetouchWindow, TinyAndThinSources) {
  RetouchDesktop d;
  const RetouchSettings s{30, 40, 50, -5, 9};
  for (const Raster& picture :
       {Uniform(1, 1, 0x336699), PhotoFixture(1, 40), PhotoFixture(60, 1)}) {
    d.UseSource(picture);
    const Raster expected = d.Retouched(picture, s);
    ASSERT_TRUE(d.Open());
    EXPECT_EQ(d.window->CropOrigin(), QPoint(0, 0));
    d.SetSliders(s);
    d.window->TimerTick();
    d.window->Button2Click();
    EXPECT_EQ(d.main->Pictures().source, expected);
  }
}

TEST(RetouchWindow, PreviewShowsTheChainOnTheDraggedCrop) {
  RetouchDesktop d;
  const Raster photo = PhotoFixture(400, 300);
  d.UseSource(photo);
  // F9 and toolbar button 8 open it.
  EXPECT_EQ(d.main->findChild<QAction*>("Modifysourceimage1")->shortcut(), QKeySequence("F9"));
  d.main->Views().ToolbarPanel()->Button(8)->click();
  ASSERT_TRUE(d.window->isVisible());
  EXPECT_EQ(d.window->objectName(), "TForm11");
  EXPECT_EQ(d.window->CropOrigin(), QPoint(110, 0));

  // Dragging by (-30, -20) moves the crop the other way; it stays inside the source.
  QLabel* image = d.window->findChild<QLabel*>("Image1");
  auto mouse = [&](QEvent::Type type, QPoint at) {
    QMouseEvent e(type, QPointF(at), image->mapToGlobal(QPointF(at)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(image, &e);
  };
  mouse(QEvent::MouseButtonPress, {100, 100});
  mouse(QEvent::MouseMove, {70, 80});
  EXPECT_EQ(d.window->CropOrigin(), QPoint(140, 20));
  mouse(QEvent::MouseMove, {-500, -500});
  EXPECT_EQ(d.window->CropOrigin(), QPoint(250, 150));
  mouse(QEvent::MouseButtonRelease, {-500, -500});

  const RetouchSettings s{10, 25, -20, -2, 2};
  d.SetSliders(s);
  d.window->TimerTick();
  // The crop with its two black edge squares, the chain, the squares again.
  Raster crop(150, 150);
  CopyRect(crop, Rect{0, 0, 150, 150}, photo, Rect{250, 150, 400, 300});
  auto squares = [](Raster& r) {
    for (int inset = 0; inset < 2; ++inset)
      for (int i = inset; i < 150 - inset; ++i)
        for (auto [x, y] : {std::pair{i, inset}, {i, 149 - inset}, {inset, i}, {149 - inset, i}})
          r.SetPixel(x, y, kBlack);
  };
  squares(crop);
  crop = d.Retouched(crop, s);
  squares(crop);
  EXPECT_EQ(d.window->PreviewPicture(), crop);
  // The preview never touches the source.
  EXPECT_EQ(d.main->Pictures().source, photo);
}

TEST(RetouchWindow, CancelNothingPendingAndRefusals) {
  RetouchDesktop d;
  const Raster photo = PhotoFixture(90, 70);  // smaller than the crop
  d.UseSource(photo);
  const int entries = d.main->UndoRedo().Entries().CurrentEntry();
  ASSERT_TRUE(d.Open());
  EXPECT_EQ(d.window->CropOrigin(), QPoint(0, 0));
  d.SetSliders({50, 0, 0, 0, 0});
  d.window->findChild<QPushButton*>("Button1")->click();  // Cancel
  EXPECT_EQ(d.main->Pictures().source, photo);
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries);

  // Opening resets the sliders; Apply with nothing moved keeps the source and still records
  // it.
  ASSERT_TRUE(d.Open());
  EXPECT_EQ(d.window->Settings(), RetouchSettings{});
  d.window->Button2Click();
  EXPECT_EQ(d.main->Pictures().source, photo);
  EXPECT_EQ(d.main->UndoRedo().Entries().CurrentEntry(), entries + 1);

  // "Reset values" puts every slider back to 0.
  ASSERT_TRUE(d.Open());
  d.SetSliders({5, 6, 7, 1, 2});
  d.window->findChild<QPushButton*>("Button3")->click();
  EXPECT_EQ(d.window->Settings(), RetouchSettings{});

  // While a render runs the command does not open the window and Apply changes nothing.
  d.SetSliders({40, 0, 0, 0, 0});
  HostOf(*d.main).flags.busy = true;
  d.window->Button2Click();
  EXPECT_EQ(d.main->Pictures().source, photo);
  d.window->close();
  d.main->findChild<QAction*>("Modifysourceimage1")->trigger();
  EXPECT_FALSE(d.window->isVisible());
  HostOf(*d.main).flags.busy = false;
}

}  // namespace
}  // namespace qy::test
