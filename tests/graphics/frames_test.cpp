#include <gtest/gtest.h>

#include "graphics/canvas.h"
#include "graphics/frames.h"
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
