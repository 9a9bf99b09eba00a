/*
 * Checks the region-growing painting in four ways: against a slow pixel-by-pixel model, its
 * bounding box against a plain loop, the paper relief tables against their stated means, and fixed
 * checksums plus edge cases (uniform, thin, white, tiny, stopped and preview pictures). The model
 * draws from the global random sequence in the same order as the real routine. Each comparison
 * therefore sets RandSeed to the same value before both runs, and any change to the order of
 * Random calls on either side breaks the equality.
 */
#include "graphics/styles/painting/region_growing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/core/canvas.h"
#include "graphics/core/random.h"
#include "graphics/filters/tone.h"
#include "support/fixtures.h"
#include "support/style_defaults.h"

namespace qy {
namespace {

using test::Checksum;
using test::CountingHost;
using test::PhotoFixture;
using test::Uniform;

// The bounding box as the steps compute it: every pixel of the square, columns
// outer.
RegionBox ReferenceBounds(const std::vector<std::vector<bool>>& region, int left, int top, int w,
                          int h) {
  RegionBox b{w, 1, h, 1};
  for (std::size_t i = 0; i < region.size(); ++i)
    for (std::size_t j = 0; j < region[i].size(); ++j) {
      if (!region[i][j]) continue;
      const int X = left + static_cast<int>(i), Y = top + static_cast<int>(j);
      // Because of the else-if, the pixel that lowers minX cannot also raise maxX. A lone pixel at
      // X = 6 therefore leaves maxX at 1, which the last check of the RegionBounds test expects.
      if (X < b.minX)
        b.minX = X;
      else if (X > b.maxX)
        b.maxX = X;
      if (Y < b.minY)
        b.minY = Y;
      else if (Y > b.maxY)
        b.maxY = Y;
    }
  return b;
}

// The painting step by step as written, pixel by pixel through the canvas
// operations: the model that the fast form (painted flags, the source by
// columns, the dirty spans of the work map, the bounding box from column ends)
// must reproduce exactly.
Raster ReferencePainting(const Raster& src, PaintingPaper kind, const std::array<int, 5>& p,
                         bool busy) {
  const int w = src.Width(), h = src.Height();
  const PaperTable& paper = kind == PaintingPaper::Watercolor ? WatercolorPaper() : ImpastoPaper();
  // k is twice P5 and mp is the paper mean. value() moves a channel by (mp - t) * k / 255 and
  // clamps it to 0..254. With P5 = 0 a channel of 255 becomes 254, so a painted pixel can never
  // equal kWhite.
  const int k = 2 * p[4], mp = paper.mean;
  // The orange region mark is later recognised only by its green channel of 127 in the gap fill.
  const TColor region = RGB(255, 127, 0);
  Raster e(w, h), d(w, h);
  // A pixel counts as unpainted while d still holds kWhite. This is sound because value() caps
  // painted channels at 254.
  auto unpainted = [&](int x, int y) { return d.Pixel(x, y) == kWhite; };
  auto value = [&](int m, int t) { return std::clamp(m + ((mp - t) * k) / 255, 0, 254); };
  long long painted = 0;
  const long long area = static_cast<long long>(w) * h;
  // it bounds the number of regions and also raises the colour threshold as painting goes on.
  for (long long it = 0; it <= (static_cast<long long>(w) + h) * 100; ++it) {
    int x = 0, y = 0;
    bool found = false;
    // Up to 151 random tries look for a seed that is unpainted and not near white (some channel
    // below 250). If every try fails, the whole region phase ends.
    for (int t = 0; t < 151 && !found; ++t) {
      x = Random(w - 1);
      y = Random(h - 1);
      const TColor c = src.Pixel(x, y);
      found = unpainted(x, y) && (RedOf(c) < 250 || GreenOf(c) < 250 || BlueOf(c) < 250);
    }
    if (!found) break;
    // The phase stops once painted pixels per 1/140 of the area exceed P1 / 2. For example, at 140
    // x 100 the unit is 100, and with P1 = 200 it stops from 10100 painted pixels. max(1, ...)
    // avoids a zero divisor on pictures under 140 pixels.
    if (painted / std::max(1LL, area / 140) > (p[0] >> 1)) break;
    const TColor s = src.Pixel(x, y);
    // maxR is the largest distance from the seed to an edge, so rings never grow past the whole
    // picture.
    const int maxR = std::max({x, w - x, y, h - y});
    int r = 1;
    for (; r <= maxR; ++r) {
      // The threshold is max(P2/8, P2 - r) + 1 plus (P2 + 1) * it shifted right by 9 when busy, or
      // by 5 otherwise. For example, P2 = 10, r = 1, it = 64, not busy: 9 + 1 + 704 / 32 = 32.
      const long long t = std::max(p[1] >> 3, p[1] - r) + 1 +
                          static_cast<long long>((static_cast<unsigned long long>(p[1] + 1) *
                                                  static_cast<unsigned long long>(it)) >>
                                                 (busy ? 9 : 5));
      int longest[4] = {0, 0, 0, 0};
      auto side = [&](int n, int x0, int y0, int dx, int dy, int count) {
        int run = 0;
        for (int i = 0; i < count; ++i) {
          const int X = x0 + i * dx, Y = y0 + i * dy;
          // A skipped pixel (outside, or already painted) does not reset run, so a run carries on
          // across it.
          if (X < 0 || Y < 0 || X >= w || Y >= h || !unpainted(X, Y)) continue;
          const TColor c = src.Pixel(X, Y);
          const int diff = std::abs(RedOf(c) - RedOf(s)) + std::abs(GreenOf(c) - GreenOf(s)) +
                           std::abs(BlueOf(c) - BlueOf(s));
          // diff is the sum of absolute channel differences from the seed. Each accepted pixel is
          // marked in e with the seed colour, ready for the flood fill.
          if (diff < t) {
            e.SetPixel(X, Y, s);
            longest[n] = std::max(longest[n], ++run);
          } else {
            run = 0;
          }
        }
      };
      // A side is tried only when its whole row or column lies inside the picture. Corner pixels
      // belong to two sides and can count in both.
      if (y - r >= 0) side(0, x - r, y - r, 1, 0, 2 * r + 1);
      if (y + r <= h - 1) side(1, x - r, y + r, 1, 0, 2 * r + 1);
      if (x - r >= 0) side(2, x - r, y - r, 0, 1, 2 * r + 1);
      if (x + r <= w - 1) side(3, x + r, y - r, 0, 1, 2 * r + 1);
      const int l = longest[0] + longest[1] + longest[2] + longest[3];
      // Growth stops when the four longest runs total at most 3 below radius 20, or at most 10
      // from radius 20 on. r keeps the radius that failed; if no ring fails, r ends at maxR + 1.
      if ((r < 20 && l <= 3) || (r >= 20 && l <= 10)) break;
    }
    // Regions that stop before radius 4 are skipped without flood fill or paint.
    if (r < 4) continue;
    e.SetPixel(x, y, s);
    e.brushColor = region;
    // The fill starts at the seed, whose pixel is set to s first, and uses the region mark as
    // brush over colour s.
    FloodFillSurface(e, x, y, s);
    // count starts at 1, so n region pixels give the mean sum / (n + 1), as the uniform-picture
    // test spells out.
    long long sums[3] = {0, 0, 0}, count = 1;
    // Only the square of radius r around the seed is scanned, columns outer, with the same else-if
    // box update as ReferenceBounds.
    int minX = w, maxX = 1, minY = h, maxY = 1;
    for (int X = std::max(0, x - r); X <= std::min(w - 1, x + r); ++X)
      for (int Y = std::max(0, y - r); Y <= std::min(h - 1, y + r); ++Y) {
        if (e.Pixel(X, Y) != region) continue;
        const TColor c = src.Pixel(X, Y);
        sums[0] += RedOf(c), sums[1] += GreenOf(c), sums[2] += BlueOf(c), ++count;
        if (X < minX)
          minX = X;
        else if (X > maxX)
          maxX = X;
        if (Y < minY)
          minY = Y;
        else if (Y > maxY)
          maxY = Y;
      }
    const int m[3] = {static_cast<int>(sums[0] / count), static_cast<int>(sums[1] / count),
                      static_cast<int>(sums[2] / count)};
    auto paint = [&](int X, int Y) {
      int c[3];
      for (int ch = 0; ch < 3; ++ch)
        c[ch] = value(m[ch], paper.At((X + x + m[ch]) % 1023, (Y + y + m[ch]) % 767));
      d.SetPixel(X, Y, RGB(c[0], c[1], c[2]));
    };
    for (int X = minX; X <= maxX; ++X)
      for (int Y = minY; Y <= maxY; ++Y)
        if (e.Pixel(X, Y) == region) paint(X, Y), ++painted;
    // The gap fill paints white, unmarked pixels in the box shrunk by 2 when at least 8 of their
    // 25 neighbours carry the mark. These pixels are not added to painted.
    for (int X = minX + 2; X <= maxX - 2; ++X)
      for (int Y = minY + 2; Y <= maxY - 2; ++Y) {
        if (e.Pixel(X, Y) != kWhite) continue;
        int marked = 0;
        for (int dx = -2; dx <= 2; ++dx)
          for (int dy = -2; dy <= 2; ++dy) marked += GreenOf(e.Pixel(X + dx, Y + dy)) == 127;
        if (marked >= 8) paint(X, Y);
      }
    // Clearing the square of radius r + 1 back to white removes this region's marks before the
    // next seed.
    e.brushColor = kWhite;
    FillRect(e, Rect{x - r - 1, y - r - 1, x + r + 1, y + r + 1});
  }
  // Every pixel still unpainted takes its own source colour with the relief at its own position.
  for (int Y = 0; Y < h; ++Y)
    for (int X = 0; X < w; ++X)
      if (unpainted(X, Y)) {
        const TColor c = src.Pixel(X, Y);
        const int t = paper.At(X % 1023, Y % 767);
        d.SetPixel(X, Y, RGB(value(RedOf(c), t), value(GreenOf(c), t), value(BlueOf(c), t)));
      }
  // This tone pass runs columns outer because watercolour draws Random once per pixel. The noise
  // is b + Random(b / 4), with b the channel sum / 32. Impasto with P4 = 127 adds 0.
  for (int X = 0; X < w; ++X)
    for (int Y = 0; Y < h; ++Y) {
      const TColor c = d.Pixel(X, Y);
      int n = 0;
      if (kind == PaintingPaper::Watercolor) {
        const int b = (RedOf(c) + GreenOf(c) + BlueOf(c)) >> 5;
        n = b + Random(b >> 2);
      }
      const int o = n + p[3] - 127;
      d.SetPixel(X, Y,
                 RGB(ClampByte(RedOf(c) + o), ClampByte(GreenOf(c) + o), ClampByte(BlueOf(c) + o)));
    }
  // g is a quarter of the channel differences to the right and lower neighbours. The darkening is
  // a = min(65, (356 - l) * g / 256) and is skipped below 5. For example, l = 100 and g = 20 give
  // 20. The last row and column are never darkened.
  for (int X = 0; X + 1 < w; ++X)
    for (int Y = 0; Y + 1 < h; ++Y) {
      const TColor c = src.Pixel(X, Y), right = src.Pixel(X + 1, Y), below = src.Pixel(X, Y + 1);
      int g = 0;
      for (int shift = 0; shift < 24; shift += 8)
        g += std::abs(static_cast<int>((c >> shift) & 255) -
                      static_cast<int>((right >> shift) & 255)) +
             std::abs(static_cast<int>((c >> shift) & 255) -
                      static_cast<int>((below >> shift) & 255));
      g /= 4;
      const int l = (RedOf(c) + GreenOf(c) + BlueOf(c)) / 3;
      const int a = std::min(65, ((356 - l) * g) / 256);
      if (a < 5) continue;
      const TColor v = d.Pixel(X, Y);
      d.SetPixel(X, Y,
                 RGB(ClampByte(RedOf(v) - a), ClampByte(GreenOf(v) - a), ClampByte(BlueOf(v) - a)));
    }
  PlainHost host;
  host.flags.parametersShown = true;
  // A P3 of 50 gives a saturation change of 0.
  ChangeSaturation(d, (p[2] - 50) * 2, host);
  return d;
}

// The loops cover both papers, three slider sets, busy or not, eleven sizes from 1 x 1 up, and
// plain or posterised sources.
TEST(RegionGrowingPainting, EqualsTheStepsOnEverySize) {
  const std::pair<int, int> sizes[] = {{1, 1},   {2, 2},   {3, 3},  {1, 7},   {7, 1},    {12, 9},
                                       {31, 17}, {40, 30}, {9, 41}, {97, 61}, {150, 110}};
  const std::array<int, 5> sliders[] = {
      test::DefaultsOf(8), {255, 0, 80, 90, 255}, {120, 60, 30, 200, 20}};
  for (PaintingPaper kind : {PaintingPaper::Watercolor, PaintingPaper::Impasto})
    for (const auto& p : sliders)
      for (bool busy : {true, false})
        for (auto [w, h] : sizes)
          for (bool poster : {false, true}) {
            // The posterised picture has large areas of one exact colour, so
            // seeds repeat their colours and flood fills run into the marks of
            // earlier regions.
            Raster src = PhotoFixture(w, h);
            if (poster)
              for (int y = 0; y < h; ++y)
                for (int i = 0; i < 3 * w; ++i) src.ScanLine(y)[i] &= 0xC0;
            RandSeed = static_cast<std::uint32_t>(w * 131 + h);
            const Raster expected = ReferencePainting(src, kind, p, busy);
            PlainHost host(p);
            host.flags.busy = busy;
            host.flags.parametersShown = !busy;
            Raster dst;
            RandSeed = static_cast<std::uint32_t>(w * 131 + h);
            RegionGrowingPainting(src, dst, kind, host);
            ASSERT_EQ(dst, expected) << w << " x " << h << (kind == PaintingPaper::Watercolor)
                                     << " P1 " << p[0] << " busy " << busy << " poster " << poster;
          }
}

TEST(RegionBounds, EqualsTheColumnByColumnLoop) {
  // The random cases vary size, offset and density. Empty columns carry -1 as first and last Y.
  RandSeed = 77;
  for (int trial = 0; trial < 400; ++trial) {
    const int cols = 1 + Random(9), rows = 1 + Random(9), left = Random(5), top = Random(5);
    const int density = 1 + Random(9);
    std::vector<std::vector<bool>> region(static_cast<std::size_t>(cols),
                                          std::vector<bool>(static_cast<std::size_t>(rows)));
    std::vector<int> firstY(static_cast<std::size_t>(cols), -1), lastY(firstY);
    for (int i = 0; i < cols; ++i)
      for (int j = 0; j < rows; ++j)
        if (Random(10) < density) {
          region[i][j] = true;
          if (firstY[i] < 0) firstY[i] = top + j;
          lastY[i] = top + j;
        }
    // 20 x 20 stands for the picture size that starts the inverted box.
    const RegionBox expected = ReferenceBounds(region, left, top, 20, 20);
    const RegionBox box = RegionBounds(left, firstY, lastY, 20, 20);
    ASSERT_EQ(box.minX, expected.minX) << trial;
    ASSERT_EQ(box.maxX, expected.maxX) << trial;
    ASSERT_EQ(box.minY, expected.minY) << trial;
    ASSERT_EQ(box.maxY, expected.maxY) << trial;
  }
  // One pixel leaves maxX and maxY at 1; a single column never raises maxX with
  // its first pixel.
  const RegionBox one = RegionBounds(5, {-1, 7, -1}, {-1, 7, -1}, 20, 20);
  EXPECT_EQ(one.minX, 6);
  EXPECT_EQ(one.maxX, 1);
  EXPECT_EQ(one.minY, 7);
  EXPECT_EQ(one.maxY, 1);
}

TEST(PaperTables, RedChannelOfTheReliefsWithTheirMeans) {
  for (const PaperTable* paper : {&WatercolorPaper(), &ImpastoPaper()}) {
    ASSERT_EQ(paper->red.size(), 1024u * 768u);
    long long sum = 0;
    for (std::uint8_t v : paper->red) sum += v;
    // 786432 is 1024 * 768, so mean is the truncated average of the red table.
    EXPECT_EQ(paper->mean, sum / 786432);
    EXPECT_NEAR(paper->mean, 128, 2);
  }
}

TEST(RegionGrowingPainting, GoldensOfBothPapersInARenderAndInAPreview) {
  struct Case {
    PaintingPaper paper;
    std::array<int, 5> params;
    bool preview;
    std::uint64_t checksum;
  };
  const Case cases[] = {
      {PaintingPaper::Watercolor, test::DefaultsOf(8), false, 4377721828470207818u},
      {PaintingPaper::Impasto, test::DefaultsOf(9), false, 4401927596185764852u},
      {PaintingPaper::Watercolor, {255, 40, 90, 100, 200}, true, 15059378242525024697u},
      {PaintingPaper::Impasto, {60, 0, 20, 200, 0}, true, 14224354308017984413u},
  };
  for (const Case& c : cases) {
    PlainHost host(c.params);
    // A render runs busy and a preview shows parameters. After the call busy is expected to be
    // cleared.
    host.flags.busy = !c.preview;
    host.flags.parametersShown = c.preview;
    const Raster src = PhotoFixture(80, 60);
    Raster dst;
    RandSeed = 4242;
    RegionGrowingPainting(src, dst, c.paper, host);
    EXPECT_EQ(dst.Width(), 80);
    EXPECT_EQ(dst.Height(), 60);
    EXPECT_EQ(Checksum(dst), c.checksum) << (c.paper == PaintingPaper::Watercolor) << c.preview;
    EXPECT_FALSE(host.flags.busy);
  }
}

TEST(RegionGrowingPainting, AUniformPictureIsOneRegionOfItsMeanColour) {
  // Without relief (P5 = 0), tone offset (impasto, P4 = 127) or saturation
  // change (P3 = 50) the one region of n pixels has the mean (colour x n) / (n
  // + 1), the count starting at 1.
  for (auto [w, h] : {std::pair{20, 10}, {1200, 900}}) {
    // P3 = 50, P4 = 127, impasto and P5 = 0 remove the saturation change, tone offset, noise and
    // relief, so only the region mean is left.
    PlainHost host({200, 10, 50, 127, 0});
    host.flags.busy = true;
    Raster dst;
    RandSeed = 1;
    RegionGrowingPainting(Uniform(w, h, RGB(200, 100, 50)), dst, PaintingPaper::Impasto, host);
    const long long n = static_cast<long long>(w) * h;
    // For example, 20 x 10 gives n = 200, and red 200 * 200 / 201 = 199.
    const TColor expected =
        RGB(static_cast<int>(200 * n / (n + 1)), static_cast<int>(100 * n / (n + 1)),
            static_cast<int>(50 * n / (n + 1)));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) ASSERT_EQ(dst.Pixel(x, y), expected) << w << " x " << h;
  }
}

TEST(RegionGrowingPainting, ThinPicturesGrowNoRegionAndKeepTheSource) {
  // A region that stops growing before its fourth ring is abandoned: on
  // pictures one pixel thin (or 2 x 2) every region is, and the gaps take the
  // source (no relief with P5 = 0).
  for (auto [w, h] : {std::pair{1, 1}, {1, 9}, {9, 1}, {2, 2}, {1, 300}}) {
    PlainHost host({200, 10, 50, 127, 0});
    host.flags.busy = true;
    Raster dst;
    const Raster src = PhotoFixture(w, h);
    RandSeed = 1;
    RegionGrowingPainting(src, dst, PaintingPaper::Impasto, host);
    // The edge step may darken all but the last row and column.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (x == w - 1 || y == h - 1) {
          const TColor s = src.Pixel(x, y);
          // With no relief the gap value is the source channel capped at 254.
          ASSERT_EQ(dst.Pixel(x, y), RGB(std::min(RedOf(s), 254), std::min(GreenOf(s), 254),
                                         std::min(BlueOf(s), 254)))
              << w << " x " << h;
        }
  }
}

TEST(RegionGrowingPainting, WhitePicturesOnlyFillTheGapsFromTheSource) {
  // No seed is ever accepted on white: the gaps take the source with the paper
  // relief, which is clamped to 254 at most.
  PlainHost host({200, 10, 50, 127, 0});
  Raster dst;
  // Every channel of kWhite is at least 250, so no seed is ever found.
  RegionGrowingPainting(Uniform(30, 20, kWhite), dst, PaintingPaper::Impasto, host);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(dst.Pixel(x, y), RGB(254, 254, 254));
}

TEST(RegionGrowingPainting, TinyPicturesRunWithoutFaults) {
  for (auto [w, h] : {std::pair{1, 1}, {2, 2}, {3, 3}, {1, 7}, {7, 1}, {11, 12}, {9, 11}}) {
    for (PaintingPaper paper : {PaintingPaper::Watercolor, PaintingPaper::Impasto}) {
      for (bool busy : {false, true}) {
        PlainHost host(test::DefaultsOf(8));
        host.flags.busy = busy;
        Raster dst;
        RandSeed = 9;
        RegionGrowingPainting(PhotoFixture(w, h), dst, paper, host);
        EXPECT_EQ(dst.Width(), w);
        EXPECT_EQ(dst.Height(), h);
      }
    }
  }
}

TEST(RegionGrowingPainting, AStopKeepsThePaintedRegionsOnWhite) {
  CountingHost host;
  host.params = test::DefaultsOf(9);
  host.flags.busy = true;
  // The host requests a stop at its 1500th pump, so the phase ends early and the later passes do
  // not run.
  host.stopAtPump = 1500;
  Raster dst;
  RandSeed = 5;
  RegionGrowingPainting(PhotoFixture(120, 90), dst, PaintingPaper::Impasto, host);
  EXPECT_EQ(host.pumps, 1500);
  int white = 0, painted = 0;
  for (int y = 0; y < 90; ++y)
    for (int x = 0; x < 120; ++x) {
      const TColor p = dst.Pixel(x, y);
      (p == kWhite ? white : painted)++;
      // Painted values stay at 254 at most; the tone step did not run.
      ASSERT_TRUE(p == kWhite || (RedOf(p) <= 254 && GreenOf(p) <= 254 && BlueOf(p) <= 254));
    }
  EXPECT_GT(white, 0);
  EXPECT_GT(painted, 0);
}

TEST(RegionGrowingPainting, ThePreviewNeitherPumpsNorShowsProgress) {
  CountingHost host;
  host.params = test::DefaultsOf(8);
  host.flags.parametersShown = true;
  Raster dst;
  // This call sets parametersShown and leaves busy unset.
  RegionGrowingPainting(PhotoFixture(60, 50), dst, PaintingPaper::Watercolor, host);
  EXPECT_EQ(host.pumps, 0);
  EXPECT_EQ(host.progressOpened, 0);
}

}  // namespace
}  // namespace qy
