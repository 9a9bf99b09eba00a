#include <gtest/gtest.h>

#include "graphics/core/canvas.h"
#include "graphics/filters/filters.h"
#include "graphics/filters/rotate_angle.h"
#include "graphics/styles/pencil/pencil_sketch1.h"
#include "support/fixtures.h"

namespace qy {
namespace {

using test::Checksum;
using test::PhotoFixture;
using test::Uniform;

PlainHost DefaultHost() {
  return PlainHost({25, 100, 80, 160, 25});
}

TEST(RotateByAngle, FortyDegreesOnAHundredSquareGrowsTo139WithWhiteCorners) {
  PlainHost host;
  const Raster src = Uniform(100, 100, kBlack);
  Raster dst;
  RotateByAngle(src, dst, 40, host);
  ASSERT_EQ(dst.Width(), 139);
  ASSERT_EQ(dst.Height(), 139);
  for (auto [x, y] : {std::pair{0, 0}, {138, 0}, {0, 138}, {138, 138}})
    EXPECT_EQ(dst.Pixel(x, y), kWhite) << x << "," << y;
  EXPECT_EQ(dst.Pixel(69, 69), kBlack);
}

TEST(RotateByAngle, TinyAndEmptyPicturesStayInside) {
  // The turned size is |Round(h sin)| + |Round(w cos)| - 2 wide (and the same the other way),
  // never below 0; what is left of a tiny picture is still read from inside it.
  struct Case {
    int w, h, rotatedW, rotatedH;
  };
  PlainHost host;
  for (const Case& c :
       {Case{0, 0, 0, 0}, Case{1, 1, 0, 0}, Case{2, 1, 1, 0}, Case{3, 3, 2, 2}, Case{1, 7, 3, 4}}) {
    Raster dst;
    RotateByAngle(Uniform(c.w, c.h, kBlack), dst, 40, host);
    EXPECT_EQ(dst.Width(), c.rotatedW) << c.w << " x " << c.h;
    EXPECT_EQ(dst.Height(), c.rotatedH) << c.w << " x " << c.h;
  }
  Raster dst;
  RotateByAngle(Uniform(3, 3, kBlack), dst, 40, host);
  EXPECT_EQ(dst.Pixel(1, 1), kBlack);
}

// A window of the turned picture is that part of the whole turned picture, also at its edges and
// for a window of one pixel.
TEST(RotateByAngle, AWindowIsThatPartOfTheWholeTurnedPicture) {
  struct Case {
    int w, h;
    double degrees;
    Rect window;
  };
  PlainHost host;
  // The whole turned pictures are 48 x 47, 63 x 65, 9 x 8 and 78 x 76.
  for (const Case& c : {Case{40, 30, 40, {0, 0, 48, 47}}, Case{40, 30, 40, {7, 9, 47, 39}},
                        Case{45, 49, -40, {9, 11, 63, 65}}, Case{13, 2, -40, {3, 1, 4, 2}},
                        Case{64, 48, -40, {7, 14, 71, 62}}}) {
    const Raster src = PhotoFixture(c.w, c.h);
    Raster whole, window;
    RotateByAngle(src, whole, c.degrees, host);
    RotateByAngleWindow(src, window, c.degrees, c.window, host);
    Raster expected(c.window.Width(), c.window.Height());
    CopyRect(expected, Rect{0, 0, expected.Width(), expected.Height()}, whole, c.window);
    EXPECT_EQ(window, expected) << c.w << " x " << c.h << " by " << c.degrees;
  }
}

// The style as first written: the whole sketch turned back, then cut.
Raster PlainSketch1Drawing(const Raster& source, Host& host) {
  Raster a;
  RotateByAngle(source, a, 40, host);
  Raster b(source.Width(), source.Height());
  PencilSketch1(a, b, host);
  RotateByAngle(b, a, -40, host);
  b.SetSize(source.Width(), source.Height());
  Draw(b, -((a.Width() - b.Width()) / 2), -((a.Height() - b.Height()) / 2), a);
  const int h = b.Height();
  CopyRect(b, Rect{0, 0, 1, h - 1}, b, Rect{1, 0, 2, h - 1});
  SoftBlur(b);
  return b;
}

// The drawing turns the sketch back only where the cut keeps it (or, for the tiniest pictures,
// the whole sketch): the same drawing as turning back the whole sketch, on a table of sizes.
TEST(PencilSketch1, TurningBackTheKeptPartGivesTheDrawingOfTheWholeTurn) {
  struct Case {
    int w, h;
    bool window;
  };
  // Pictures turned back smaller than themselves, or much longer than wide, are turned back
  // whole.
  for (const Case& c : {Case{1, 1, false}, Case{2, 1, false}, Case{1, 7, false}, Case{3, 3, false},
                        Case{17, 2, false}, Case{2, 23, false}, Case{5, 5, true}, Case{8, 6, true},
                        Case{64, 48, true}, Case{48, 64, true}}) {
    EXPECT_EQ(SketchTurnsBackIntoWindow(c.w, c.h), c.window) << c.w << " x " << c.h;
    PlainHost fast = DefaultHost(), plain = DefaultHost();
    fast.shared.sourceMean = plain.shared.sourceMean = {90, 120, 150};
    const Raster src = PhotoFixture(c.w, c.h);
    EXPECT_EQ(PencilSketch1Drawing(src, fast), PlainSketch1Drawing(src, plain))
        << c.w << " x " << c.h;
  }
}

TEST(PencilSketch1, SketchPassColourIntensityAndEdgeThreshold) {
  const Raster src = PhotoFixture(40, 30);
  Raster dst;
  // Colour intensity 0: every pixel of the pass is grey.
  PlainHost grey({25, 100, 0, 160, 25});
  grey.shared.sourceMean = {128, 128, 128};  // so that the closing filters keep grey grey
  PencilSketch1(src, dst, grey);
  for (int y = 0; y < dst.Height(); ++y)
    for (int x = 0; x < dst.Width(); ++x) {
      const TColor c = dst.Pixel(x, y);
      ASSERT_TRUE(RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c)) << x << "," << y;
    }
  EXPECT_EQ(dst.Width(), 40);
  EXPECT_EQ(dst.Height(), 30);
}

TEST(PencilSketch1, TwoByTwoSourceHasNoInteriorAndStaysWhiteBeforeFiltering) {
  PlainHost host = DefaultHost();
  Raster dst;
  PencilSketch1(Uniform(2, 2, kBlack), dst, host);
  EXPECT_EQ(dst, Uniform(2, 2, kWhite));
}

TEST(PencilSketch1, StopRequestEndsThePassAndLeavesWhiteRows) {
  PlainHost host = DefaultHost();
  host.flags.stopRequested = true;
  Raster dst;
  PencilSketch1(PhotoFixture(20, 20), dst, host);
  EXPECT_EQ(dst, Uniform(20, 20, kWhite));
}

TEST(PencilSketch1, DrawingIsRepeatableAndKeepsTheSourceSize) {
  const Raster src = PhotoFixture(64, 48);
  PlainHost host = DefaultHost();
  const Raster first = PencilSketch1Drawing(src, host);
  const Raster second = PencilSketch1Drawing(src, host);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.Width(), 64);
  EXPECT_EQ(first.Height(), 48);
  for (auto [w, h] : {std::pair{1, 1}, {2, 2}, {3, 3}}) {
    const Raster tiny = PencilSketch1Drawing(PhotoFixture(w, h), host);
    EXPECT_EQ(tiny.Width(), w);
    EXPECT_EQ(tiny.Height(), h);
  }
}

TEST(Golden, PencilSketch1) {
  const Raster src = PhotoFixture(64, 48);
  PlainHost host = DefaultHost();
  EXPECT_EQ(Checksum(PencilSketch1Drawing(src, host)), 0xa18b73ca18bbaaaeULL);
  EXPECT_EQ(Checksum(PencilSketch1Preview(src, host)), 0x990cb42af08a3ed5ULL);
  host.options.softenEdges = true;
  host.options.texture = true;
  host.options.textureStrength = TextureStrength::Strong;
  host.shared.paperTexture = PhotoFixture(256, 256);
  EXPECT_EQ(Checksum(PencilSketch1Drawing(src, host)), 0xf0969d7b27870bb8ULL);
}

}  // namespace
}  // namespace qy
