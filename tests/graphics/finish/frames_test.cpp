#include <gtest/gtest.h>

#include "graphics/core/canvas.h"
#include "graphics/finish/frames.h"
#include "support/fixtures.h"

namespace qy {
namespace {

int Grey(const Raster& r, int x, int y) {
  return RedOf(r.Pixel(x, y));
}

TEST(InnerShadow, FadesFromTheTopAndLeftEdges) {
  Raster r = test::Uniform(30, 30, RGB(200, 200, 200));
  InnerShadow(r, Rect{2, 3, 30, 30});
  struct Case {
    int dx, dy, grey;
  };
  const Case cases[] = {{0, 0, 120},   {5, 0, 120},  {0, 5, 120},  {3, 2, 136},  {2, 3, 136},
                        {10, 10, 200}, {11, 3, 144}, {3, 11, 144}, {9, 9, 192},  {15, 15, 200},
                        {27, 0, 120},  {0, 26, 120}, {10, 0, 120}, {0, 10, 120}, {1, 10, 128}};
  for (const Case& c : cases) EXPECT_EQ(Grey(r, 2 + c.dx, 3 + c.dy), c.grey) << c.dx << "," << c.dy;
  EXPECT_EQ(Grey(r, 1, 3), 200);  // outside the rectangle
  EXPECT_EQ(Grey(r, 2, 2), 200);
  // Nothing goes below 0; a rectangle reaching outside the raster is clipped.
  Raster dark = test::Uniform(5, 5, RGB(30, 60, 90));
  InnerShadow(dark, Rect{-3, -3, 50, 50});
  EXPECT_EQ(dark.Pixel(0, 0), RGB(0, 4, 34));
  EXPECT_EQ(dark.Pixel(4, 0), RGB(0, 4, 34));
  EXPECT_EQ(dark.Pixel(1, 1), RGB(0, 12, 42));

  Raster photo = test::PhotoFixture(64, 48);
  InnerShadow(photo, Rect{0, 0, 64, 48});
  EXPECT_EQ(test::Checksum(photo), 6446690138969975979u);
}

TEST(TriptychFrame, ThreePanelsOf601Pixels) {
  const Raster drawing = test::PhotoFixture(601, 120);
  Raster t = drawing;
  const TColor fill = RGB(10, 40, 90);
  TriptychFrame(t, 150, 75, fill);
  ASSERT_EQ(t.Width(), 900);
  ASSERT_EQ(t.Height(), 270);
  // Panel k of 200 columns at x = 75 + 275 k; beyond the shadow the drawing is unchanged.
  for (int k = 0; k < 3; ++k) {
    const int left = 75 + 275 * k;
    EXPECT_EQ(t.Pixel(left + 20, 95), drawing.Pixel(200 * k + 20, 20)) << k;
    EXPECT_EQ(t.Pixel(left + 199, 75 + 118), drawing.Pixel(200 * k + 199, 118)) << k;
    EXPECT_EQ(t.Pixel(left + 50, 75 + 119), fill) << k;  // the panel's bottom row
    EXPECT_EQ(t.Pixel(left + 200, 100), fill) << k;      // the gap or right margin
    EXPECT_EQ(t.Pixel(left - 1, 100), fill) << k;
  }
  EXPECT_EQ(t.Pixel(100, 74), fill);
  EXPECT_EQ(test::Checksum(t), 8426784401840519262u);

  // Margin 0 and distance 0: the panels touch and fill the canvas of width w - 1.
  Raster tight = drawing;
  TriptychFrame(tight, 0, 0, fill);
  EXPECT_EQ(tight.Width(), 600);
  EXPECT_EQ(tight.Height(), 120);
  EXPECT_EQ(tight.Pixel(599, 50), drawing.Pixel(599, 50));

  // A picture one pixel wide has no panels: one column of the fill colour, not an empty picture.
  Raster thin = test::PhotoFixture(1, 9);
  TriptychFrame(thin, 0, 0, fill);
  ASSERT_EQ(thin.Width(), 1);
  ASSERT_EQ(thin.Height(), 9);
  EXPECT_EQ(thin.Pixel(0, 4), fill);
}

// A dark frame around a white window with the given border widths.
Raster SyntheticFrame(int w, int h, int left, int right, int top, int bottom) {
  Raster p = test::Uniform(w, h, RGB(90, 60, 30));
  p.brushColor = kWhite;
  FillRect(p, Rect{left, top, w - right, h - bottom});
  return p;
}

TEST(FrameWindow, WalksFindTheBorders) {
  const FrameWindow win = FindFrameWindow(SyntheticFrame(1500, 1125, 150, 150, 100, 120));
  EXPECT_EQ(win.left, 150);
  EXPECT_EQ(win.right, 148);  // two less than the border
  EXPECT_EQ(win.top, 100);
  EXPECT_EQ(win.bottom, 118);
  // A window reaching the picture's edge: the walks stop short of the first and last pixels,
  // leaving a border of 1 on the left and top and of -1 on the right and bottom.
  const FrameWindow open = FindFrameWindow(test::Uniform(40, 20, kWhite));
  EXPECT_EQ(open.left, 1);
  EXPECT_EQ(open.right, -1);
  EXPECT_EQ(open.top, 1);
  EXPECT_EQ(open.bottom, -1);
  // No window where the walks start: zero borders.
  const FrameWindow none = FindFrameWindow(test::Uniform(40, 20, RGB(255, 255, 0)));
  EXPECT_EQ(none.left + none.right + none.top + none.bottom, 0);
}

TEST(FrameWindow, ThresholdIsOnTheColourValue) {
  Raster p = test::Uniform(8, 8, kWhite);
  p.SetPixel(2, 4, RGB(0, 0xF0, 0xD2));     // exactly 0xD2F000: window
  p.SetPixel(1, 4, RGB(0xFF, 0xEF, 0xD2));  // 0xD2EFFF: frame
  EXPECT_EQ(FindFrameWindow(p).left, 2);
}

TEST(TintPicture, AddsAndClamps) {
  Raster p = test::Uniform(3, 2, RGB(100, 200, 250));
  TintPicture(p, 255, -50, 10);
  EXPECT_EQ(p.Pixel(2, 1), RGB(255, 150, 255));
  TintPicture(p, -255, -255, 0);
  EXPECT_EQ(p.Pixel(0, 0), RGB(0, 0, 255));
}

}  // namespace
}  // namespace qy

namespace qy {
namespace {

TEST(AddFrame, WindowFitsTheDrawing) {
  // Window borders a = 150, c = 148 (right border 150), d = 100, f = 118 (bottom border 120).
  const Raster frame = SyntheticFrame(1500, 1125, 150, 150, 100, 120);
  const Raster drawing = test::PhotoFixture(800, 600);
  Raster r = drawing;
  PlainHost host;
  AddFrame(r, frame, host);
  // sx = 800 x 20000 / 1202 = 13311, sy = 600 x 20000 / 907 = 13230.
  ASSERT_EQ(r.Width(), 998);
  ASSERT_EQ(r.Height(), 743);  // one row less than 1125 x 13230 / 20000
  EXPECT_EQ(host.shared.drawingWidth, 998);
  EXPECT_EQ(host.shared.drawingHeight, 743);
  EXPECT_EQ(r.Pixel(99, 66), drawing.Pixel(0, 0));
  EXPECT_EQ(r.Pixel(99 + 799, 66 + 599), drawing.Pixel(799, 599));
  EXPECT_EQ(r.Pixel(10, 300), RGB(90, 60, 30));
  EXPECT_EQ(test::Checksum(r), 15242937579354856854u);
}

TEST(AddFrame, PortraitDrawingsTurnTheFrame) {
  const Raster frame = SyntheticFrame(1500, 1125, 150, 150, 100, 120);
  Raster r = test::PhotoFixture(600, 800);
  const Raster drawing = r;
  PlainHost host;
  AddFrame(r, frame, host);
  // Turned clockwise: left border 120 (a = 120), right 100 (c = 98), top 150, bottom 150.
  // sx = 600 x 20000 / 907 = 13230, sy = 800 x 20000 / 1202 = 13311.
  ASSERT_EQ(r.Width(), 744);
  ASSERT_EQ(r.Height(), 997);
  EXPECT_EQ(r.Pixel(79, 99), drawing.Pixel(0, 0));
  EXPECT_EQ(r.Pixel(79 + 599, 99 + 799), drawing.Pixel(599, 799));
}

TEST(AddColorFrame, TintsFrameAndWindow) {
  const Raster frame = SyntheticFrame(600, 450, 60, 60, 40, 50);
  Raster r = test::PhotoFixture(240, 180);
  PlainHost host;
  AddColorFrame(r, frame, 255, 0, -20, host);
  EXPECT_EQ(RedOf(r.Pixel(5, 5)), 255);
  EXPECT_EQ(GreenOf(r.Pixel(5, 5)), 60);
  EXPECT_EQ(BlueOf(r.Pixel(5, 5)), 10);
  EXPECT_EQ(test::Checksum(r), 13442840289128636430u);
}

}  // namespace
}  // namespace qy
