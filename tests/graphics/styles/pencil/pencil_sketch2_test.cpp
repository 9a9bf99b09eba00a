#include "graphics/styles/pencil/pencil_sketch2.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "graphics/core/parallel.h"
#include "graphics/core/random.h"
#include "support/fixtures.h"
#include "support/style_defaults.h"

namespace qy {
namespace {

using test::Checksum;
using test::CountingHost;
using test::PhotoFixture;
using test::Uniform;

TEST(PencilSketch2, GoldenWithDefaults) {
  PlainHost host(test::DefaultsOf(1));
  RandSeed = 7;
  Raster dst;
  PencilSketch2(PhotoFixture(64, 48), dst, host);
  EXPECT_EQ(Checksum(dst), 12150465323931402415u);

  host.options.softenEdges = true;
  host.options.texture = true;
  host.options.textureStrength = TextureStrength::Strong;
  host.shared.paperTexture = PhotoFixture(40, 30);
  RandSeed = 7;
  PencilSketch2(PhotoFixture(64, 48), dst, host);
  EXPECT_EQ(Checksum(dst), 136254294117117609u);
}

TEST(PencilSketch3, GoldenWithDefaults) {
  PlainHost host(test::DefaultsOf(2));
  RandSeed = 7;
  Raster dst;
  PencilSketch3(PhotoFixture(64, 48), dst, host);
  EXPECT_EQ(Checksum(dst), 12227345541371520622u);
}

// The strokes are drawn on several threads in blocks of rows and bands of 512 rows; strokes
// reach into the blocks and bands around their own. The drawing is the one of a single thread,
// with short strokes (many blocks) and long ones (blocks as tall as a stroke's reach).
TEST(PencilSketch2, SameDrawingOnEveryNumberOfThreads) {
  const Raster src = PhotoFixture(40, 1100);
  for (int style : {1, 2})
    for (int strokeLength : {5, 100}) {
      std::array<int, 5> sliders = test::DefaultsOf(style);
      sliders[2] = strokeLength;
      auto draw = [&] {
        PlainHost host(sliders);
        RandSeed = 7;
        Raster dst;
        if (style == 1)
          PencilSketch2(src, dst, host);
        else
          PencilSketch3(src, dst, host);
        return std::pair{dst, RandSeed};
      };
      std::pair<Raster, std::uint32_t> one;
      {
        const ScopedParallelism single(1);
        one = draw();
      }
      for (auto [threads, blockRows] : {std::pair{2, 0}, {3, 1}}) {
        const ScopedParallelism several(threads, blockRows);
        const auto result = draw();
        EXPECT_EQ(result.first, one.first)
            << "style " << style << ", length " << strokeLength << ", " << threads << " threads";
        EXPECT_EQ(result.second, one.second) << "the generator's state after the pass";
      }
    }
}

TEST(PencilSketch2, SameSeedSameDrawingOtherSeedOtherHatching) {
  PlainHost host(test::DefaultsOf(1));
  const Raster photo = PhotoFixture(40, 30);
  Raster a, b, c;
  RandSeed = 1;
  PencilSketch2(photo, a, host);
  RandSeed = 1;
  PencilSketch2(photo, b, host);
  RandSeed = 2;
  PencilSketch2(photo, c, host);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(PencilSketch2, WhiteSourceGivesWhitePaper) {
  PlainHost host(test::DefaultsOf(1));
  Raster dst;
  PencilSketch2(Uniform(30, 20, kWhite), dst, host);
  EXPECT_EQ(dst, Uniform(30, 20, kWhite));
}

TEST(PencilSketch2, BlackSourceIsShadedButLastRowAndColumnStayWhite) {
  PlainHost host({7, 127, 30, 127, 0});
  Raster dst;
  PencilSketch2(Uniform(30, 20, kBlack), dst, host);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      if (x == 29 || y == 19) {
        ASSERT_EQ(dst.Pixel(x, y), kWhite) << x << "," << y;
      } else if (x >= 1 && y >= 1 && x <= 27 && y <= 17) {
        // Every interior pixel darkens itself twice by 21 at the stroke's first step.
        ASSERT_LE(RedOf(dst.Pixel(x, y)), 255 - 42) << x << "," << y;
      }
    }
}

TEST(PencilSketch2, StrokesAlongAVerticalBoundaryRunVertically) {
  // White left half, light grey right half: no shading strokes (2 L >= 382 - P4), and the
  // boundary has gy = 0, so its edge strokes keep dx = 0 at every step.
  Raster src = Uniform(24, 40, kWhite);
  for (int y = 0; y < 40; ++y)
    for (int x = 12; x < 24; ++x) src.SetPixel(x, y, RGB(200, 200, 200));
  PlainHost host({7, 255, 100, 255, 0});
  Raster dst;
  PencilSketch2(src, dst, host);
  int darkened = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 24; ++x) {
      if (dst.Pixel(x, y) == kWhite) continue;
      ++darkened;
      ASSERT_TRUE(x == 11 || x == 12) << x << "," << y;
    }
  EXPECT_GT(darkened, 60);
}

TEST(PencilSketch3, ColourPassBlendsMultiplyAgainstScreen) {
  // Light source, no strokes (P4 high, P1 above every gradient): the stroke pass leaves white
  // paper D = 255, so the interior becomes (multiply * P5 + (255 - P5) * screen) >> 8 of the
  // source, then saturated by 25 %. Grey sources keep their grey through the saturation.
  for (int p5 : {0, 255, 100}) {
    PlainHost host({255, 200, 20, 255, p5});
    Raster dst;
    PencilSketch3(Uniform(6, 5, RGB(230, 230, 230)), dst, host);
    const int screen = 255 - ((25 * 0) >> 8), multiply = (255 * 230) >> 8;
    const int v = (multiply * p5 + (255 - p5) * screen) >> 8;
    EXPECT_EQ(dst.Pixel(2, 2), RGB(v, v, v)) << p5;
    EXPECT_EQ(dst.Pixel(0, 0), kWhite) << p5;  // the border keeps the stroke pass's paper
  }
}

TEST(PencilSketch2, StopEndsAtARowMultipleOfTwentyWithoutFinishing) {
  CountingHost host;
  host.params = test::DefaultsOf(1);
  host.flags.busy = true;
  host.stopAtPump = 1;
  host.options.softenEdges = true;  // would soften the white rows below if it ran
  const Raster src = Uniform(20, 80, kBlack);
  Raster dst;
  PencilSketch2(src, dst, host);
  EXPECT_EQ(host.pumps, 1);
  // Rows up to 20 draw strokes of at most 11 steps; everything further down is untouched.
  for (int y = 32; y < 80; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(dst.Pixel(x, y), kWhite) << x << "," << y;
  EXPECT_NE(dst.Pixel(5, 10), kWhite);

  // A preview neither pumps nor stops.
  CountingHost preview;
  preview.params = test::DefaultsOf(1);
  preview.flags.parametersShown = true;
  preview.flags.stopRequested = true;
  PencilSketch2(src, dst, preview);
  EXPECT_EQ(preview.pumps, 0);
  EXPECT_NE(dst.Pixel(5, 60), kWhite);
}

}  // namespace
}  // namespace qy
