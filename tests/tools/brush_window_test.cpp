// The manual brush: the brush's shape, mask and cursor, and whole strokes through the brush
// window on synthetic pictures: what changes, by how much, what undo brings back, and strokes
// at and beyond the drawing's edges.

#include <gtest/gtest.h>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>
#include <cmath>

#include "pipeline/styles/catalogue.h"
#include "support/fixtures.h"
#include "tools/brush/brush_window.h"
#include "tools/tool_support.h"
#include "workspace/actions.h"
#include "workspace/picture_view.h"
#include "workspace/view_controller.h"

namespace qy::test {
namespace {

// --- The brush without a window -------------------------------------------------------------

TEST(BrushShape, IsASoftDiscOfTheRampsValues) {
  const Raster& shape = BrushShape();
  ASSERT_EQ(shape.Width(), 200);
  EXPECT_EQ(shape.Row(99)[99].r, 0);
  EXPECT_EQ(shape.Row(0)[0].r, 255);
  EXPECT_EQ(shape.Row(0)[99].r, 253);
  for (int y = 0; y < 200; y += 7)
    for (int x = 0; x < 200; x += 3) {
      const double ramp = std::clamp(4.09 * std::hypot(x - 99.5, y - 99.5) - 154, 0.0, 255.0);
      const Bgr p = shape.Row(y)[x];
      ASSERT_NEAR(p.r, ramp, 6) << x << "," << y;
      ASSERT_TRUE(p.r == p.g && p.g == p.b);
    }
  EXPECT_EQ(Checksum(shape), 1244879746720416491u) << "golden";
}

TEST(BrushShape, SizesAndCursor) {
  EXPECT_EQ(PatchSide(99), 100);
  EXPECT_EQ(PatchSide(100), 100);
  EXPECT_EQ(BrushCursorSide(100, 99), 83);
  EXPECT_EQ(BrushCursorSide(10, 99), 17);
  EXPECT_EQ(BrushCursorSide(400, 99), 251);
}

TEST(BrushStamp, StrengthSetsTheCentresMaskAndTheTintShows) {
  for (const auto& [strength, centre] : {std::pair{100, 0}, {50, 127}, {5, 242}}) {
    Raster drawing = Uniform(300, 300, RGB(40, 200, 60));
    BrushMask mask(300, 300);
    StampAt(drawing, 150, 150, 99, strength, mask);
    EXPECT_EQ(mask.At(150, 150), centre) << strength;
    // The tint ignores the strength: magenta in the middle, the drawing beyond the brush.
    EXPECT_EQ(drawing.Pixel(150, 150), RGB(150, 0, 150)) << strength;
    EXPECT_EQ(drawing.Pixel(150, 210), RGB(40, 200, 60));
    EXPECT_EQ(mask.At(150, 210), 255);
    EXPECT_EQ(mask.Touched()->Width(), mask.Touched()->Height());
  }
}

TEST(BrushStamp, AtTheCornersNothingOutsideIsTouched) {
  // The patch reaches outside on every side; the stamp neither reads nor writes there.
  for (const auto& [x, y] : {std::pair{0, 0}, {29, 0}, {0, 19}, {29, 19}, {-40, 10}, {70, 10}}) {
    Raster drawing = Uniform(30, 20, kWhite);
    BrushMask mask(30, 20);
    StampAt(drawing, x, y, 99, 100, mask);
    const bool reaches = x > -50 && x < 80;
    EXPECT_EQ(mask.Touched().has_value(), reaches) << x << "," << y;
  }
  BrushMask empty(1, 1);
  EXPECT_FALSE(StrokeBox(empty).has_value());
}

// --- Strokes through the window -------------------------------------------------------------

struct BrushDesktop : ToolDesktop {
  BrushWindow* brush = nullptr;
  Raster source, drawing;
  BrushDesktop(int style, int w = 160, int h = 120) {
    source = PhotoFixture(w, h);
    drawing = PhotoFixture(w, h);
    // A drawing unlike the source, so the blend shows in every pixel.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Bgr& p = drawing.Row(y)[x];
        p = {static_cast<std::uint8_t>(255 - p.b), static_cast<std::uint8_t>(x + y),
             static_cast<std::uint8_t>(255 - p.r)};
      }
    UseSource(source);
    main->Pictures().drawing = drawing;
    main->ShowPictures();
    params->ChooseRow(RowOfStyle(style));
    main->Views().SetZoom(100);
    brush = InstallBrushWindow(main->Parts());
    params->findChild<QPushButton*>("Button4")->click();
  }
  QPoint At(int x, int y) const { return main->Views().DrawingView()->Position() + QPoint(x, y); }
  // A press, moves through `path` and the release at its last point.
  void Stroke(const std::vector<QPoint>& path) {
    brush->Press(At(path.front().x(), path.front().y()));
    for (const QPoint& p : path) brush->Move(Qt::LeftButton, At(p.x(), p.y()));
    brush->Release(At(path.back().x(), path.back().y()));
  }
  // The mask the stroke leaves, from the stamps alone.
  BrushMask ExpectedMask(const std::vector<QPoint>& path) const {
    BrushMask mask(drawing.Width(), drawing.Height());
    Raster scratch = drawing;
    for (const QPoint& p : path) StampAt(scratch, p.x(), p.y(), 99, 100, mask);
    StampAt(scratch, path.back().x(), path.back().y(), 99, 100, mask);
    return mask;
  }
};

// Every pixel: untouched by the brush, the drawing as it was; under it, the source ("No
// effect" paints the source) blended by the mask.
void ExpectSourceBlended(const Raster& result, const Raster& drawing, const Raster& source,
                         const BrushMask& mask) {
  for (int y = 0; y < result.Height(); ++y)
    for (int x = 0; x < result.Width(); ++x) {
      const int m = mask.At(x, y);
      const Bgr d = drawing.Row(y)[x], s = source.Row(y)[x], r = result.Row(y)[x];
      const Bgr want = {static_cast<std::uint8_t>((m * d.b + (255 - m) * s.b) / 255),
                        static_cast<std::uint8_t>((m * d.g + (255 - m) * s.g) / 255),
                        static_cast<std::uint8_t>((m * d.r + (255 - m) * s.r) / 255)};
      ASSERT_TRUE(r.r == want.r && r.g == want.g && r.b == want.b)
          << "pixel " << x << "," << y << " mask " << m;
    }
}

TEST(BrushStroke, PaintsTheStyleThroughTheMaskAndUndoRestoresTheDrawing) {
  BrushDesktop d(kNoFilterStyle);
  ASSERT_TRUE(d.brush->ModeOn());
  ASSERT_TRUE(d.brush->isVisible());
  const std::vector<QPoint> path = {{40, 50}, {60, 55}, {80, 60}};
  const BrushMask mask = d.ExpectedMask(path);
  d.Stroke(path);
  const Raster& result = d.main->Pictures().drawing;
  ExpectSourceBlended(result, d.drawing, d.source, mask);
  EXPECT_EQ(result.Pixel(60, 55), d.source.Pixel(60, 55)) << "the centre takes the style";
  // Busy is clear at once; the idle handler clears the style's guard.
  EXPECT_FALSE(d.main->Render().IsBusy());
  EXPECT_TRUE(RunLoopUntil([&] { return HostOf(*d.main).flags.previewBusyStyle == 0; }));

  // Undo brings back the picture the history recorded when brush mode began, bit for bit.
  History recorded;
  recorded.Record(HistoryKind::Source, d.source);
  recorded.Record(HistoryKind::Drawing, d.drawing);
  recorded.Record(HistoryKind::Drawing, result);
  Raster source, before;
  std::string name;
  recorded.Undo({&source, &before, &name});
  d.main->Actions().Trigger("undo");
  EXPECT_EQ(Checksum(d.main->Pictures().drawing), Checksum(before));
  EXPECT_TRUE(d.brush->ModeOn()) << "undo keeps brush mode";
}

TEST(BrushStroke, AStyleRenderedUnderTheBrushIsGolden) {
  // Style 1 (a pencil sketch) under a short stroke: only the brushed pixels change.
  BrushDesktop d(1);
  const std::vector<QPoint> path = {{70, 40}, {90, 70}};
  const BrushMask mask = d.ExpectedMask(path);
  d.Stroke(path);
  const Raster& result = d.main->Pictures().drawing;
  for (int y = 0; y < result.Height(); ++y)
    for (int x = 0; x < result.Width(); ++x)
      if (mask.At(x, y) == 255) {
        ASSERT_EQ(result.Pixel(x, y), d.drawing.Pixel(x, y));
      }
  EXPECT_NE(result.Pixel(80, 55), d.drawing.Pixel(80, 55));
  EXPECT_EQ(Checksum(result), 3027195589830292317u) << "golden";
}

TEST(BrushStroke, ClosingTheWindowDuringAStrokeEndsTheModeSafely) {
  // Painting 4 pumps messages while it works; the window closes at the first pump.
  BrushDesktop d(7);
  QTimer::singleShot(0, d.brush, [&] { d.brush->close(); });
  d.Stroke({{60, 60}, {90, 70}});
  EXPECT_FALSE(d.brush->ModeOn());
  EXPECT_FALSE(d.main->Render().IsBusy());
  EXPECT_TRUE(d.brush->Mask().Empty());
  EXPECT_TRUE(RunLoopUntil([&] { return HostOf(*d.main).flags.previewBusyStyle == 0; }));
}

struct EdgeCase {
  const char* name;
  int x, y;
  bool paints;
};

class BrushAtTheEdge : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(BrushAtTheEdge, ChangesOnlyPixelsInsideUnderTheBrush) {
  const EdgeCase& c = GetParam();
  BrushDesktop d(kNoFilterStyle);
  const int entries = d.main->UndoRedo().Entries().EntryCount();
  const BrushMask mask = d.ExpectedMask({{c.x, c.y}});
  d.Stroke({{c.x, c.y}});  // a click: the release alone paints one footprint
  ExpectSourceBlended(d.main->Pictures().drawing, d.drawing, d.source, mask);
  EXPECT_EQ(d.main->UndoRedo().Entries().EntryCount(), entries + (c.paints ? 1 : 0));
  EXPECT_FALSE(d.main->Render().IsBusy());
  EXPECT_TRUE(RunLoopUntil([&] { return HostOf(*d.main).flags.previewBusyStyle == 0; }));
  // The next stroke is not held back.
  d.Stroke({{80, 60}});
  EXPECT_EQ(d.main->UndoRedo().Entries().EntryCount(), entries + (c.paints ? 2 : 1));
}

INSTANTIATE_TEST_SUITE_P(Edges, BrushAtTheEdge,
                         ::testing::Values(EdgeCase{"Left", 0, 60, true},
                                           EdgeCase{"Right", 159, 60, true},
                                           EdgeCase{"Top", 80, 0, true},
                                           EdgeCase{"Bottom", 80, 119, true},
                                           EdgeCase{"Corner", 159, 119, true},
                                           EdgeCase{"OutsideLeftTop", -300, -300, false},
                                           EdgeCase{"OutsideRight", 400, 60, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BrushWindow, TheDrawingScrollsWhenThePointerNearsTheViewsEdge) {
  BrushDesktop d(kNoFilterStyle, 1600, 1200);
  PictureView* view = d.main->Views().DrawingView();
  d.main->Views().CenterImages();
  const QPoint start = view->Position();
  ASSERT_LT(start.x(), 0);
  ASSERT_LT(start.y(), 0);
  // 10 pixels from the left edge: (50 - 10) div 3 + 1 = 14 to the right; the source follows.
  const QPoint sourceStart = d.main->Views().SourceView()->Position();
  d.brush->Move(Qt::NoButton, QPoint(10, view->height() / 2));
  EXPECT_EQ(view->Position(), start + QPoint(14, 0));
  EXPECT_EQ(d.main->Views().SourceView()->Position(), sourceStart + QPoint(14, 0));
  // Near the bottom right it goes the other way; in the middle it stays.
  d.brush->Move(Qt::NoButton, QPoint(view->width() - 5, view->height() - 20));
  EXPECT_EQ(view->Position(), start + QPoint(14 - 16, -11));
  d.brush->Move(Qt::NoButton, QPoint(view->width() / 2, view->height() / 2));
  EXPECT_EQ(view->Position(), start + QPoint(-2, -11));
  // Never past the drawing's own edge.
  for (int i = 0; i < 500; ++i) d.brush->Move(Qt::NoButton, QPoint(0, 0));
  EXPECT_EQ(view->Position(), QPoint(0, 0));
  // A drawing that fits the view does not scroll.
  BrushDesktop small(kNoFilterStyle);
  const QPoint fits = small.main->Views().DrawingView()->Position();
  small.brush->Move(Qt::NoButton, QPoint(0, 0));
  EXPECT_EQ(small.main->Views().DrawingView()->Position(), fits);
}

TEST(BrushWindow, ModeCursorSlidersAndClosing) {
  BrushDesktop d(kNoFilterStyle);
  ASSERT_TRUE(d.brush->Cursor().has_value());
  EXPECT_EQ(d.brush->Cursor()->pixmap().width(), 83);
  d.main->Views().SetZoom(200);
  EXPECT_EQ(d.brush->Cursor()->pixmap().width(), BrushCursorSide(200, 99));
  d.main->Views().SetZoom(100);
  // The wheel over the window: away from the user smaller, towards the user larger.
  auto* size = d.brush->findChild<QSlider*>("TrackBar1");
  auto wheel = [&](int delta) {
    QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(d.brush, &e);
  };
  size->setValue(7);
  wheel(120);
  EXPECT_EQ(size->value(), 5);
  size->setValue(197);
  wheel(-120);
  EXPECT_EQ(size->value(), 199);
  EXPECT_EQ(d.brush->Cursor()->pixmap().width(), BrushCursorSide(100, 199));

  // Strokes wait while a render runs.
  HostOf(*d.main).flags.busy = true;
  d.Stroke({{80, 60}});
  HostOf(*d.main).flags.busy = false;
  EXPECT_EQ(Checksum(d.main->Pictures().drawing), Checksum(d.drawing));

  // "Manual brush" again ends the mode: the window closes, the parameters window comes back.
  d.params->hide();
  d.params->findChild<QPushButton*>("Button4")->click();
  EXPECT_FALSE(d.brush->ModeOn());
  EXPECT_FALSE(d.brush->isVisible());
  EXPECT_FALSE(d.brush->Cursor().has_value());
  EXPECT_TRUE(d.params->isVisible());
  d.Stroke({{80, 60}});
  EXPECT_EQ(Checksum(d.main->Pictures().drawing), Checksum(d.drawing)) << "no mode, no paint";
}

}  // namespace
}  // namespace qy::test
