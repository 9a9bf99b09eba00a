// The view arithmetic: zoom steps and limits, positions, the glide, the crop rectangle, the
// full-screen placement, the window layout, the toolbar and the picture shadow.

#include <gtest/gtest.h>

#include "pipeline/model/view_model.h"
#include "support/fixtures.h"

namespace qy {
namespace {

using test::Checksum;
using test::PhotoFixture;
using test::Uniform;

TEST(ZoomModel, TypedZoomAcceptsOnlyWholeNumbersFrom5To1000) {
  struct Case {
    const char* text;
    std::optional<int> value;
  } cases[] = {{"4", std::nullopt},
               {"1001", std::nullopt},
               {"5", 5},
               {"1000", 1000},
               {" 250 ", 250},
               {"", std::nullopt},
               {"12.5", std::nullopt},
               {"abc", std::nullopt},
               {"-20", std::nullopt},
               {"50%", std::nullopt},
               {"99999999999", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParseTypedZoom(c.text), c.value) << '"' << c.text << '"';
}

TEST(ZoomModel, WheelButtonsAndLimits) {
  EXPECT_EQ(WheelZoom(7, -1), 5);  // the slider's minimum, not 2
  EXPECT_EQ(WheelZoom(100, 1), 105);
  EXPECT_EQ(WheelZoom(998, 1), 1000);
  EXPECT_EQ(WheelZoom(100, -3), 85);
  // Right clicks on zoom out: -100 above 100, -10 above 14, else nothing.
  EXPECT_EQ(ZoomOutStep(150), 50);
  EXPECT_EQ(ZoomOutStep(101), 5);
  EXPECT_EQ(ZoomOutStep(100), 90);
  EXPECT_EQ(ZoomOutStep(20), 10);
  EXPECT_EQ(ZoomOutStep(15), 5);
  EXPECT_EQ(ZoomOutStep(14), 14);
  // Right clicks on zoom in: +100 while at most 900.
  EXPECT_EQ(ZoomInStep(900), 1000);
  EXPECT_EQ(ZoomInStep(901), 901);
  EXPECT_EQ(ZoomInStep(5), 105);
}

TEST(ZoomModel, AnimationTicks) {
  // Out: zoom - step div 5 - zoom div 35; in: zoom + step div 4 + zoom div 30.
  EXPECT_EQ(ZoomAnimationTick(100, ZoomDirection::Out, 1), 98);
  EXPECT_EQ(ZoomAnimationTick(100, ZoomDirection::Out, 10), 96);
  EXPECT_EQ(ZoomAnimationTick(100, ZoomDirection::In, 1), 103);
  EXPECT_EQ(ZoomAnimationTick(100, ZoomDirection::In, 8), 105);
  EXPECT_EQ(ZoomAnimationTick(6, ZoomDirection::Out, 30), 5);
  EXPECT_EQ(ZoomAnimationTick(990, ZoomDirection::In, 3), 1000);
  EXPECT_EQ(ZoomAnimationTick(100, ZoomDirection::None, 3), 100);
  // Slow zooms still move: at 5 % in, the first steps add nothing until step 4.
  int zoom = 5;
  for (int step = 1; step <= 3; ++step) zoom = ZoomAnimationTick(zoom, ZoomDirection::In, step);
  EXPECT_EQ(zoom, 5);
  EXPECT_EQ(ZoomAnimationTick(zoom, ZoomDirection::In, 4), 6);
}

TEST(ZoomModel, FitAndZoomedSizes) {
  EXPECT_EQ(FitZoom(500, 400, 1000, 500), 50);
  EXPECT_EQ(FitZoom(500, 400, 100, 100), 400);  // a small picture is fitted above 100 %
  EXPECT_EQ(FitZoom(500, 400, 1, 1), 1000);
  EXPECT_EQ(FitZoom(500, 400, 6000, 4000), 8);
  EXPECT_EQ(FitZoom(100, 100, 30000, 30000), 5);
  EXPECT_EQ(ZoomedLength(33, 640), 211);
  EXPECT_EQ(ZoomedLength(1000, 6000), 60000);
}

TEST(ViewModel, PositionsCentreKeepAndBound) {
  EXPECT_EQ(CentredPosition(501, 200), 150);
  EXPECT_EQ(CentredPosition(300, 801), -250);
  // Zooming from 400 to 501 pixels moves the picture 50 to the left.
  EXPECT_EQ(CentreKeepingPosition(100, 400, 501), 50);
  EXPECT_EQ(CentreKeepingPosition(100, 501, 400), 150);
  // Smaller than the view: inside it; larger: covering it.
  EXPECT_EQ(BoundedPosition(-5, 500, 200), 0);
  EXPECT_EQ(BoundedPosition(400, 500, 200), 300);
  EXPECT_EQ(BoundedPosition(120, 500, 200), 120);
  EXPECT_EQ(BoundedPosition(20, 500, 800), 0);
  EXPECT_EQ(BoundedPosition(-400, 500, 800), -300);
  EXPECT_EQ(BoundedPosition(-100, 500, 800), -100);
  EXPECT_EQ(BoundedPosition(7, 500, 500), 0);
}

TEST(ViewModel, FlingThresholdsOfSourceAndDrawing) {
  EXPECT_TRUE(PanGlides(false, 9, 9));
  EXPECT_FALSE(PanGlides(true, 9, 9));
  EXPECT_TRUE(PanGlides(false, 8, -8));
  EXPECT_FALSE(PanGlides(false, 7, 20));
  EXPECT_FALSE(PanGlides(true, 10, 10));
  EXPECT_TRUE(PanGlides(true, -11, 11));
  for (bool onSource : {true, false}) {
    EXPECT_FALSE(PanGlides(onSource, 60, 0));  // a purely horizontal fling never glides
    EXPECT_FALSE(PanGlides(onSource, 0, -60));
  }
}

TEST(ViewModel, GlideSlowsDownAndEnds) {
  int vx = 40, vy = -12, ticks = 0, travelled = 0;
  for (;;) {
    ++ticks;
    travelled += vx;
    const bool last = GlideEnds(vx, vy);
    vx = GlideSlowdown(vx);
    vy = GlideSlowdown(vy);
    if (last) break;
    ASSERT_LT(ticks, 100);
  }
  // 40 34 28 23 19 16 13 11 9 7 5 4 3 2 1: the tick at |v| <= 1 still moves.
  EXPECT_EQ(ticks, 15);
  EXPECT_EQ(travelled, 215);
  EXPECT_EQ(GlideSlowdown(-7), -5);
}

TEST(ViewModel, CropRectangles) {
  // Dragged beyond the right edge: the end is lowered to the width - 1 (exclusive), so the last
  // column is not kept.
  EXPECT_EQ(CropRectangle({0, 10}, {900, 50}, 640, 480).right, 639);
  const Rect r = CropRectangle({0, 0}, {5000, 5000}, 640, 480);
  EXPECT_EQ(r.Width(), 639);
  EXPECT_EQ(r.Height(), 479);
  // A plain drag keeps the release pixel.
  const Rect plain = CropRectangle({10, 20}, {30, 40}, 640, 480);
  EXPECT_EQ(plain.left, 10);
  EXPECT_EQ(plain.top, 20);
  EXPECT_EQ(plain.right, 31);
  EXPECT_EQ(plain.bottom, 41);
  // Dragged up and left: from the release pixel to the press pixel (exclusive).
  const Rect back = CropRectangle({100, 80}, {40, 30}, 640, 480);
  EXPECT_EQ(back.left, 40);
  EXPECT_EQ(back.top, 30);
  EXPECT_EQ(back.right, 100);
  EXPECT_EQ(back.bottom, 80);
  // Beyond the left and top edges the start is raised to 0.
  const Rect out = CropRectangle({100, 80}, {-30, -20}, 640, 480);
  EXPECT_EQ(out.left, 0);
  EXPECT_EQ(out.top, 0);
  // The selection shown while dragging: ordered and clamped, both corners inclusive.
  const Rect sel = DragSelection({100, 80}, {700, -3}, 640, 480);
  EXPECT_EQ(sel.left, 100);
  EXPECT_EQ(sel.top, 0);
  EXPECT_EQ(sel.right, 640);
  EXPECT_EQ(sel.bottom, 81);
  EXPECT_EQ(NaturalPosition(250, 50), 500);
  EXPECT_EQ(NaturalPosition(333, 300), 111);
}

TEST(ViewModel, FullScreenPlacement) {
  struct Case {
    int sw, sh, pw, ph;
    Rect expected;
  } cases[] = {
      {1920, 1080, 1600, 900, {0, 0, 1920, 1080}},  // proportions within 0.2: the whole screen
      // 1.33 against 1.78, landscape: floor(100 / 1.33) = 75, 75 * 1920 div 100 = 1440 is too
      // high, so screen-high: floor(133.3) * 1080 div 100 = 1436 wide.
      {1920, 1080, 4000, 3000, {242, 0, 1678, 1080}},
      {1920, 1080, 3000, 1000, {0, 223, 1920, 856}},   // wide: screen-wide, centred vertically
      {1920, 1080, 3000, 4000, {555, 0, 1365, 1080}},  // portrait: screen-high
      {1920, 1080, 1000, 1000, {420, 0, 1500, 1080}},  // square counts as portrait
      {1080, 1920, 3000, 2000, {0, 604, 1080, 1316}},  // landscape on a tall screen
      {1080, 1920, 1000, 4000, {300, 0, 780, 1920}},   // very tall on a tall screen
      {1920, 1080, 1000, 6000, {874, 0, 1046, 1080}},
  };
  for (const Case& c : cases) {
    const Rect r = FullScreenPlacement(c.sw, c.sh, c.pw, c.ph);
    EXPECT_EQ(r.left, c.expected.left) << c.pw << "x" << c.ph;
    EXPECT_EQ(r.top, c.expected.top) << c.pw << "x" << c.ph;
    EXPECT_EQ(r.right, c.expected.right) << c.pw << "x" << c.ph;
    EXPECT_EQ(r.bottom, c.expected.bottom) << c.pw << "x" << c.ph;
  }
}

TEST(ViewModel, LayoutOfBothWindowStyles) {
  // W = 1001 (odd), H = 640, toolbar 52, status 22, divider in the middle.
  const MainLayout c = ComputeMainLayout(1001, 640, 52, 22, 0, false);
  EXPECT_EQ(c.toolbar.left, 4);
  EXPECT_EQ(c.toolbar.top, 3);
  EXPECT_EQ(c.toolbar.Width(), 993);
  EXPECT_EQ(c.divider.left, 496);
  EXPECT_EQ(c.divider.Width(), 8);
  EXPECT_EQ(c.divider.top, 55);
  EXPECT_EQ(c.divider.Height(), 640 - 52 - 10 - 22);
  EXPECT_EQ(c.sourceView.left, 4);
  EXPECT_EQ(c.sourceView.top, 60);
  EXPECT_EQ(c.sourceView.Width(), 493);
  EXPECT_EQ(c.sourceView.Height(), 640 - 52 - 21 - 22);
  EXPECT_EQ(c.drawingView.left, 503);
  EXPECT_EQ(c.drawingView.Width(), 500 - 7 + 1);
  EXPECT_EQ(c.status.top, c.sourceView.bottom + 5);
  EXPECT_EQ(c.status.Width(), 993);
  const MainLayout s = ComputeMainLayout(1001, 640, 52, 22, 0, true);
  EXPECT_EQ(s.drawingView.Width(), 500 - 9 + 1);
  // The divider moved 100 pixels left.
  const MainLayout m = ComputeMainLayout(1000, 640, 52, 22, 100, false);
  EXPECT_EQ(m.divider.left, 396);
  EXPECT_EQ(m.sourceView.Width(), 393);
  EXPECT_EQ(m.drawingView.left, 403);
  EXPECT_EQ(m.drawingView.Width(), 593);
  // Offsets stay 10 pixels inside either side.
  EXPECT_EQ(ClampDividerOffset(600, 1000), 490);
  EXPECT_EQ(ClampDividerOffset(-600, 1000), -490);
  EXPECT_EQ(ClampDividerOffset(35, 1000), 35);
  // A drag of the grip (left 496) released 3 pixels into it leaves the divider where it was;
  // released 103 pixels left of it moves it 100 to the left.
  EXPECT_EQ(DividerOffsetAfterDrag(1000, 496, 4), 0);
  EXPECT_EQ(DividerOffsetAfterDrag(1000, 496, -96), 100);
}

TEST(ViewModel, ToolbarButtons) {
  const int w = 993;
  EXPECT_EQ(ToolbarButtonLeft(1, w), 5);
  EXPECT_EQ(ToolbarButtonLeft(14, w), 5 + 13 * 38);
  EXPECT_EQ(ToolbarButtonLeft(17, w), w - 37);
  EXPECT_EQ(ToolbarButtonLeft(16, w), w - 75);
  EXPECT_EQ(ToolbarButtonLeft(15, w), w - 113);
  EXPECT_EQ(ToolbarButtonAt(4, w), 0);
  EXPECT_EQ(ToolbarButtonAt(5, w), 1);
  EXPECT_EQ(ToolbarButtonAt(42, w), 1);
  EXPECT_EQ(ToolbarButtonAt(43, w), 2);
  EXPECT_EQ(ToolbarButtonAt(5 + 13 * 38 + 20, w), 14);
  EXPECT_EQ(ToolbarButtonAt(5 + 14 * 38 + 1, w), 0);  // past button 14
  EXPECT_EQ(ToolbarButtonAt(w - 113, w), 15);
  EXPECT_EQ(ToolbarButtonAt(w - 76, w), 15);
  EXPECT_EQ(ToolbarButtonAt(w - 75, w), 16);
  EXPECT_EQ(ToolbarButtonAt(w - 37, w), 17);
  EXPECT_EQ(ToolbarButtonAt(w - 6, w), 17);
  EXPECT_EQ(ToolbarButtonAt(w - 5, w), 0);
}

TEST(ViewModel, ShadowGolden) {
  // A picture of 120 x 90 at (10, 8) on a 160 x 120 background: n = 90 div 35 = 2.
  Raster box = PhotoFixture(160, 120);
  const Raster before = box;
  DrawPictureShadow(box, {10, 8, 130, 98});
  EXPECT_EQ(Checksum(box), 0x0d41072aae6a80d9ull);
  // Nothing inside the picture or left of it changes; the line just below darkens by 35 %.
  EXPECT_EQ(box.Pixel(50, 50), before.Pixel(50, 50));
  EXPECT_EQ(box.Pixel(5, 99), before.Pixel(5, 99));
  const TColor below = before.Pixel(60, 100);  // k = 2 line: -25 %, outside the 2-high band
  EXPECT_EQ(RedOf(box.Pixel(60, 100)), RedOf(below) - 25 * RedOf(below) / 100);
  // A large picture gets n = 7; a picture reaching past the box is clipped without harm.
  Raster big = PhotoFixture(200, 150);
  DrawPictureShadow(big, {-50, -40, 180, 260});
  DrawPictureShadow(big, {20, 20, 190, 140});
  EXPECT_EQ(Checksum(big), 0x042a51cfe9ff7101ull);
  // A tiny picture (n = 0) only gets its k = 0 lines darkened by 35 %.
  Raster tiny = Uniform(40, 40, RGB(200, 200, 200));
  DrawPictureShadow(tiny, {5, 5, 25, 25});
  EXPECT_EQ(tiny.Pixel(10, 25), RGB(130, 130, 130));
  EXPECT_EQ(tiny.Pixel(25, 10), RGB(130, 130, 130));
  EXPECT_EQ(tiny.Pixel(10, 26), RGB(200, 200, 200));
}

}  // namespace
}  // namespace qy
