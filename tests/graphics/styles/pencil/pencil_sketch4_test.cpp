#include "graphics/styles/pencil/pencil_sketch4.h"

#include <gtest/gtest.h>

#include <cmath>

#include "graphics/core/random.h"
#include "support/fixtures.h"
#include "support/style_defaults.h"

namespace qy {
namespace {

using test::Checksum;
using test::CountingHost;
using test::PhotoFixture;
using test::Uniform;

TColor ColourOf(const Bgr& p) {
  return RGB(p.r, p.g, p.b);
}

TEST(TileShading, BlendsNeighbouringTilesWithSeparateQuotients) {
  const PencilTiles tiles = LoadPencilTiles();
  for (int k = 0; k < 10; ++k)  // whole multiples of 24 are the tiles themselves
    EXPECT_EQ(ColourOf(TileShading(tiles, 24 * k, 300, 410)), tiles.tiles[k].Pixel(300 % 256, 0));
  EXPECT_EQ(ColourOf(TileShading(tiles, 240, 3, 4)), kWhite);
  // Beyond 240 both quotients of white are truncated: 255 * (24 - f) / 24 + 255 * f / 24,
  // which is 254 but for f = 8 (255 = 170 + 85).
  for (int g = 241; g <= 255; ++g) {
    const int v = g == 248 ? 255 : 254;
    EXPECT_EQ(ColourOf(TileShading(tiles, g, 3, 4)), RGB(v, v, v)) << g;
  }
  // Tile 9 with white: 12 of 24 steps.
  const TColor t9 = tiles.tiles[9].Pixel(7, 9);
  const int r = RedOf(t9) * 12 / 24 + 255 * 12 / 24;
  EXPECT_EQ(RedOf(ColourOf(TileShading(tiles, 228, 7, 9))), r);
}

TEST(PencilSketch4, GoldenWithDefaultsAndWithColour) {
  PlainHost host(test::DefaultsOf(23));
  Raster src = PhotoFixture(64, 48);
  Raster dst;
  PencilSketch4(src, dst, host);
  EXPECT_EQ(Checksum(dst), 6298094487057204776u);

  host.params = {30, 50, 0, 128, 180};
  host.options.softenEdges = true;
  src = PhotoFixture(64, 48);
  PencilSketch4(src, dst, host);
  EXPECT_EQ(Checksum(dst), 175931398169100848u);
}

TEST(PencilSketch4, WithoutColourOnlyTilePixelsAndPaper) {
  const PencilTiles tiles = LoadPencilTiles();
  // White without edges gives tone 255, which is 254 by the separate quotients; black gives
  // tile 0.
  PlainHost host({30, 50, 0, 128, 0});
  Raster src = Uniform(20, 10, kWhite);
  Raster dst;
  PencilSketch4(src, dst, host);
  EXPECT_EQ(dst, Uniform(20, 10, RGB(254, 254, 254)));
  src = Uniform(300, 210, kBlack);
  PencilSketch4(src, dst, host);
  for (int y = 0; y < 210; y += 7)
    for (int x = 0; x < 300; x += 3)
      ASSERT_EQ(dst.Pixel(x, y), tiles.tiles[0].Pixel(x % 256, y % 205)) << x << "," << y;
}

TEST(PencilSketch4, EdgesDarkenFromColumnOneOnAndOnlyWithEdgeIntensity) {
  // Column 0 black, the rest white, row 0 black too. Column 1 and row 1 are strong edges
  // (765 / 2); column 0 never is, so its black only gives tile 0 by its tone.
  Raster src = Uniform(8, 6, kWhite);
  for (int y = 0; y < 6; ++y) src.SetPixel(0, y, kBlack);
  for (int x = 0; x < 8; ++x) src.SetPixel(x, 0, kBlack);
  const PencilTiles tiles = LoadPencilTiles();
  const TColor paper = RGB(254, 254, 254);
  for (int p2 : {255, 0}) {
    PlainHost host({255, p2, 0, 128, 0});
    Raster copy = src;
    Raster dst;
    PencilSketch4(copy, dst, host);
    for (int y = 0; y < 6; ++y) EXPECT_EQ(dst.Pixel(0, y), tiles.tiles[0].Pixel(0, y));
    const bool darkened = p2 != 0;
    EXPECT_EQ(dst.Pixel(1, 3), darkened ? tiles.tiles[0].Pixel(1, 3) : paper);  // left edge
    EXPECT_EQ(dst.Pixel(4, 1), darkened ? tiles.tiles[0].Pixel(4, 1) : paper);  // upper edge
    EXPECT_EQ(dst.Pixel(4, 3), paper);
  }
}

TEST(PencilStyles, TextureStrengthsAre128And200And400WithTheFullReliefWidth) {
  Raster relief = Uniform(4, 4, RGB(200, 200, 200));
  for (int y = 0; y < 4; ++y) relief.SetPixel(3, y, RGB(100, 100, 100));
  struct Case {
    TextureStrength strength;
    int a;
  } cases[] = {{TextureStrength::Light, 128},
               {TextureStrength::Normal, 200},
               {TextureStrength::Strong, 400}};
  for (const Case& c : cases) {
    auto textured = [&](int paper, int t) {
      return ClampByte(paper + c.a - t * ((c.a * 10) / 128) / 10);
    };
    // Style 23 on white: paper 254. Style 24 on white with no shading and no colour: 255.
    PlainHost host23({30, 50, 0, 128, 0});
    PlainHost host24({50, 150, 0, 128, 0});
    for (PlainHost* host : {&host23, &host24}) {
      host->options.texture = true;
      host->options.textureStrength = c.strength;
      host->shared.paperTexture = relief;
    }
    Raster src = Uniform(10, 6, kWhite);
    Raster d23, d24(10, 6);
    PencilSketch4(src, d23, host23);
    PencilSketch5(src, d24, host24);
    for (const auto& [dst, paper] : {std::pair{&d23, 254}, {&d24, 255}}) {
      const int on200 = textured(paper, 200), on100 = textured(paper, 100);
      EXPECT_EQ(dst->Pixel(1, 1), RGB(on200, on200, on200)) << c.a;
      EXPECT_EQ(dst->Pixel(7, 5), RGB(on100, on100, on100)) << c.a;  // column 7 mod 4
      EXPECT_EQ(dst->Pixel(4, 0), RGB(paper, paper, paper)) << c.a;  // row 0 untextured
    }
  }
}

TEST(PencilSketch5, GoldenWithDefaults) {
  PlainHost host(test::DefaultsOf(24));
  const Raster src = PhotoFixture(64, 48);
  Raster dst(64, 48);
  RandSeed = 11;
  PencilSketch5(src, dst, host);
  EXPECT_EQ(Checksum(dst), 6067506343119458607u);
  EXPECT_EQ(RandSeed, 1969u);  // the shading step leaves the generator reset
}

// The hatching stage written plainly: the same draws per pixel, strokes with sin and cos of
// their angle, coordinates clamped into the raster (or, for comparison, dropped).
Raster ReferenceHatching(const Raster& src, int p4, bool clamp) {
  const int w = src.Width(), h = src.Height();
  Raster dst(w, h);
  auto darken = [&](int x, int y, int t) {
    if (clamp) {
      x = std::clamp(x, 0, w - 1), y = std::clamp(y, 0, h - 1);
    } else if (!dst.Contains(x, y)) {
      return;
    }
    const TColor p = dst.Pixel(x, y);
    dst.SetPixel(
        x, y,
        RGB(std::max(0, RedOf(p) - t), std::max(0, GreenOf(p) - t), std::max(0, BlueOf(p) - t)));
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const TColor c = src.Pixel(x, y);
      const int l = 255 - (RedOf(c) + GreenOf(c) + BlueOf(c)) / 3;
      double a = -(700 + Random(100)) / 1000.0;
      if (Random(l / 20 + 100) >= 95) a += 1.8;
      for (int stroke = 0; stroke < 2; ++stroke) {
        if (stroke == 1 && Random(l / 20 + 100) >= 99) a = -0.65;
        int t = l / 6 - Random(10) - p4 / 8;
        if (t < 1 || Random(256 - l / 2) > 150) continue;
        const int n = Random(l / 35) + 1;
        for (int o = 0; o < n; ++o) {
          t = std::max(1, t - 1);
          const int dx = static_cast<int>(std::floor(std::sin(a) * o));
          const int dy = static_cast<int>(std::floor(std::cos(a) * o));
          darken(x + dx, y + dy, t);
          darken(x - dx, y - dy, t);
        }
      }
    }
  return dst;
}

TEST(PencilSketch5, HatchingStrokesPileUpOnTheBorder) {
  // White paper with a few black pixels at the left border. No edge strokes (P1 = 255 is above
  // every edge strength here), no shading (P3 = 0), no colour (P5 = 0): the two left columns,
  // which the sharpening leaves alone, hold exactly the hatching.
  Raster src = Uniform(12, 14, kWhite);
  for (int y : {2, 6, 7, 11}) src.SetPixel(0, y, kBlack);
  PlainHost host({255, 150, 0, 0, 0});
  Raster dst(12, 14);
  RandSeed = 99;
  PencilSketch5(src, dst, host);
  RandSeed = 99;
  const Raster clamped = ReferenceHatching(src, 0, true);
  RandSeed = 99;
  const Raster dropped = ReferenceHatching(src, 0, false);
  bool pileUpSeen = false;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 2; ++x) {
      ASSERT_EQ(dst.Pixel(x, y), clamped.Pixel(x, y)) << x << "," << y;
      pileUpSeen |= x == 0 && clamped.Pixel(x, y) != dropped.Pixel(x, y);
    }
  EXPECT_TRUE(pileUpSeen);
}

TEST(PencilShading, ZeroBlendingChangesNothing) {
  PlainHost host({50, 150, 0, 128, 200});
  const Raster src = PhotoFixture(30, 20);
  Raster dst = PhotoFixture(30, 20);
  for (int y = 0; y < 20; ++y) dst.SetPixel(y, y, kBlack);
  const Raster before = dst;
  PencilShading(src, dst, host);
  EXPECT_EQ(dst, before);
  host.params[2] = 25;
  PencilShading(src, dst, host);
  EXPECT_NE(dst, before);
}

TEST(PencilSketch5, PreviewPumpsOnceAndARenderStopsAtTheRowItWasAskedIn) {
  CountingHost preview;
  preview.params = test::DefaultsOf(24);
  preview.flags.parametersShown = true;
  const Raster src = PhotoFixture(200, 200);
  Raster dst(200, 200);
  PencilSketch5(src, dst, preview);
  EXPECT_EQ(preview.pumps, 1);

  // A stop asked for in the pump of row 0 ends the hatching after that row.
  CountingHost host;
  host.params = test::DefaultsOf(24);
  host.flags.busy = true;
  host.stopAtPump = 1;
  const Raster dark = Uniform(30, 40, RGB(40, 40, 40));
  Raster stopped(30, 40);
  PencilSketch5(dark, stopped, host);
  EXPECT_EQ(host.pumps, 1);
  EXPECT_EQ(host.progressClosed, 0);
  for (int y = 12; y < 40; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(stopped.Pixel(x, y), kWhite) << x << "," << y;
  EXPECT_NE(stopped.Pixel(5, 0), kWhite);
}

}  // namespace
}  // namespace qy
