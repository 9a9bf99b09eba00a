#include <gtest/gtest.h>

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
