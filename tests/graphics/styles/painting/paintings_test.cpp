#include "graphics/styles/painting/paintings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "graphics/core/canvas.h"
#include "graphics/core/random.h"
#include "graphics/filters/filters.h"
#include "graphics/filters/smoothing.h"
#include "support/fixtures.h"
#include "support/style_defaults.h"

namespace qy {
namespace {

using test::Checksum;
using test::CountingHost;
using test::PhotoFixture;
using test::Uniform;

const std::pair<int, int> kSizes[] = {{1, 1}, {2, 2}, {3, 3}, {1, 7},  {7, 1},  {4, 4},
                                      {5, 3}, {5, 4}, {6, 9}, {12, 9}, {31, 17}};

void WithSoftenAndTexture(PlainHost& host) {
  host.options.softenEdges = true;
  host.options.texture = true;
  host.options.textureStrength = TextureStrength::Normal;
  host.shared.paperTexture = PhotoFixture(40, 30);
}

// The smoothing pass window by window: the 14 neighbours of the 5 x 3 window summed one by one.
void ReferenceSmoothingPass(const Raster& src, const Raster& ref, Raster& dst, int limit) {
  for (int y = 2; y <= src.Height() - 2; ++y)
    for (int x = 2; x <= src.Width() - 3; ++x) {
      int mean[3], d = 0;
      for (int c = 0; c < 3; ++c) {
        int s = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -2; dx <= 2; ++dx)
            if (dx != 0 || dy != 0) s += src.ScanLine(y + dy)[(x + dx) * 3 + c];
        mean[c] = s / 14;
        d = std::max(d, std::abs(mean[c] - src.ScanLine(y)[x * 3 + c]));
      }
      for (int c = 0; c < 3; ++c)
        dst.ScanLine(y)[x * 3 + c] =
            d > limit ? ref.ScanLine(y)[x * 3 + c] : static_cast<std::uint8_t>(mean[c]);
    }
}

TEST(RecursiveSmoothingPass, EqualsTheWindowByWindowSumOnEverySize) {
  for (auto [w, h] : kSizes)
    for (int limit : {0, 7, 20, 127}) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " limit " + std::to_string(limit));
      const Raster src = PhotoFixture(w, h);
      const Raster ref = Uniform(w, h, RGB(1, 2, 3));
      Raster fast = Uniform(w, h, RGB(9, 9, 9)), plain = fast;
      RecursiveSmoothingPass(src, ref, fast, limit);
      ReferenceSmoothingPass(src, ref, plain, limit);
      EXPECT_EQ(fast, plain);
    }
}

TEST(PaintDabs, EqualsCanvasEllipsesInTheShiftedCentreColour) {
  for (int limit : {0, 1, 3, 8}) {
    SCOPED_TRACE(limit);
    Raster fast = PhotoFixture(37, 33), plain = fast;
    RandSeed = 77;
    PaintDabs(fast, 400, limit);
    const std::uint32_t after = RandSeed;
    RandSeed = 77;
    for (int k = 0; k < 400; ++k) {
      const int w = Random(limit) + 1, h = Random(limit) + 2;
      const int x = Random(plain.Width() - w - 1), y = Random(plain.Height() - h - 1);
      const TColor c = plain.Pixel(x + w / 2, y + h / 2);
      const int s = 2 * (h - w);
      plain.penColor = plain.brushColor =
          RGB(ClampByte(RedOf(c) + s), ClampByte(GreenOf(c) + s), ClampByte(BlueOf(c) + s));
      Ellipse(plain, Rect{x, y, x + w, y + h});
    }
    EXPECT_EQ(RandSeed, after);
    EXPECT_EQ(fast, plain);
  }
}

TEST(BilateralBlockPass, MembersTakeTheirMeanRoundedWithTiesDown) {
  // One block at (0, 0) of a 4 x 4 picture (W / 2 - 2 = 0). A = 30: t = P1 + 90 / 30 - 25.
  auto run = [](TColor b, TColor c, TColor e, int blending, int offset = 0) {
    Raster r = Uniform(4, 4, RGB(200, 0, 0));
    r.SetPixel(offset, offset, RGB(30, 30, 30));
    r.SetPixel(offset + 1, offset, b);
    r.SetPixel(offset, offset + 1, c);
    r.SetPixel(offset + 1, offset + 1, e);
    BilateralBlockPass(r, offset, blending);
    return r;
  };
  // P1 = 25: t = 3. B differs by 1 (red counts 2 < 3), C by 2 in green (< 3), E by 3 (not).
  Raster r = run(RGB(31, 30, 30), RGB(30, 32, 30), RGB(33, 30, 30), 25);
  // Members A, B, C: red 91 / 3 = 30 r 1 (not > 1), green 92 / 3 = 30 r 2 -> 31, blue 30.
  for (Point p : {Point{0, 0}, Point{1, 0}, Point{0, 1}})
    EXPECT_EQ(r.Pixel(p.x, p.y), RGB(30, 31, 30));
  EXPECT_EQ(r.Pixel(1, 1), RGB(33, 30, 30));
  // Two members: 61 / 2 = 30 r 1, not above 1: ties round down.
  r = run(RGB(31, 30, 30), RGB(90, 0, 0), RGB(90, 0, 0), 25);
  EXPECT_EQ(r.Pixel(0, 0), RGB(30, 30, 30));
  EXPECT_EQ(r.Pixel(1, 0), RGB(30, 30, 30));
  // A threshold of 0 or less takes no member; A alone keeps its colour.
  r = run(RGB(30, 30, 30), RGB(30, 30, 30), RGB(30, 30, 30), 0);
  EXPECT_EQ(r, run(RGB(30, 30, 30), RGB(30, 30, 30), RGB(30, 30, 30), 0));
  EXPECT_EQ(r.Pixel(0, 0), RGB(30, 30, 30));
  // Offset 1 on a 4 x 4 picture: the one block sits at (1, 1). Red 122 / 4 = 30 r 2, not
  // above 2.
  r = run(RGB(32, 30, 30), RGB(30, 30, 30), RGB(30, 30, 30), 40, 1);
  EXPECT_EQ(r.Pixel(2, 1), RGB(30, 30, 30));
  EXPECT_EQ(r.Pixel(0, 0), RGB(200, 0, 0));
  // Pictures below 4 x 4 have no block.
  Raster small = PhotoFixture(3, 7);
  const Raster before = small;
  BilateralBlockPass(small, 0, 255);
  EXPECT_EQ(small, before);
}

// The block pass block by block: members of A are the pixels whose largest channel distance
// to A (red counting double) is below blending + (A's channel sum) / 30 - 25; all members take
// their mean, rounded up when the remainder exceeds half the count.
void ReferenceBlockPass(Raster& r, int offset, int blending) {
  for (int j = 0; j < r.Height() / 2 - 1; ++j)
    for (int i = 0; i < r.Width() / 2 - 1; ++i) {
      const int x = 2 * i + offset, y = 2 * j + offset;
      const Point at[4] = {{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
      const TColor a = r.Pixel(x, y);
      const int t = blending + (RedOf(a) + GreenOf(a) + BlueOf(a)) / 30 - 25;
      std::vector<Point> members{at[0]};
      int sum[3] = {RedOf(a), GreenOf(a), BlueOf(a)};
      for (int k = 1; k < 4; ++k) {
        const TColor p = r.Pixel(at[k].x, at[k].y);
        const int d =
            std::max({2 * std::abs(RedOf(p) - RedOf(a)), std::abs(GreenOf(p) - GreenOf(a)),
                      std::abs(BlueOf(p) - BlueOf(a))});
        if (d >= t) continue;
        members.push_back(at[k]);
        sum[0] += RedOf(p), sum[1] += GreenOf(p), sum[2] += BlueOf(p);
      }
      const int n = static_cast<int>(members.size());
      if (n == 1) continue;
      int mean[3];
      for (int c = 0; c < 3; ++c) mean[c] = std::min(sum[c] / n + (sum[c] % n > n / 2), 255);
      for (Point m : members) r.SetPixel(m.x, m.y, RGB(mean[0], mean[1], mean[2]));
    }
}

// Pixels near a few base colours, so that every block has zero to three members.
Raster SpeckledFixture(int w, int h) {
  Raster r(w, h);
  RandSeed = 5;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int base = Random(3) * 100 + 20 + Random(2) * 130;
      r.SetPixel(x, y,
                 RGB(std::min(base + Random(12), 255), std::min(base + Random(40), 255),
                     std::min(base + Random(40), 255)));
    }
  return r;
}

// Flat 2 x 2 tiles of near colours, every seventh pixel one step off in one channel: with
// offset 0 most runs of blocks are flat, with offset 1 none is.
Raster TiledFixture(int w, int h) {
  Raster r(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int tile = (x / 2 + 3 * (y / 2)) % 5;
      const int off = (x + y * w) % 7 == 0 ? 1 : 0;
      r.SetPixel(x, y, RGB(100 + 3 * tile + off, 120 - tile, 90 + 2 * tile));
    }
  return r;
}

// Stripes of near colours: two columns wide (flat blocks at offset 0 only) or one row high
// (flat rows of blocks whose rows differ).
Raster StripedFixture(int w, int h, bool columns) {
  Raster r(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int stripe = columns ? (x / 2) % 3 : y % 2;
      r.SetPixel(x, y, RGB(100 + 4 * stripe, 110, 120 - stripe));
    }
  return r;
}

TEST(BilateralBlockPass, EqualsTheBlockByBlockFormOnEverySize) {
  // Widths around multiples of eight blocks (sixteen pixels and the offset).
  const std::pair<int, int> sizes[] = {{1, 1},  {4, 4},  {17, 5},  {18, 6},  {19, 4},
                                       {20, 7}, {34, 9}, {35, 10}, {51, 12}, {101, 13}};
  for (auto [w, h] : sizes)
    for (int offset : {0, 1})
      for (int blending : {0, 25, 40, 255}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " offset " +
                     std::to_string(offset) + " blending " + std::to_string(blending));
        for (const Raster& picture : {PhotoFixture(w, h), SpeckledFixture(w, h), TiledFixture(w, h),
                                      StripedFixture(w, h, true), StripedFixture(w, h, false),
                                      Uniform(w, h, RGB(255, 254, 255))}) {
          Raster fast = picture, plain = picture;
          BilateralBlockPass(fast, offset, blending);
          ReferenceBlockPass(plain, offset, blending);
          EXPECT_EQ(fast, plain);
        }
      }
}

TEST(Paintings, GoldensWithDefaultsAndWithOtherParameters) {
  struct Case {
    const char* name;
    Raster (*drawing)(const Raster&, Host&);
    std::array<int, 5> params;
    bool finish;
    std::uint64_t checksum;
  } cases[] = {
      {"painting 1", Painting1Drawing, test::DefaultsOf(4), false, 10473449814846381964u},
      {"painting 1 b", Painting1Drawing, {10, 120, 3, 90, 0}, true, 15004338753310073027u},
      {"painting 2", Painting2Drawing, test::DefaultsOf(5), false, 13754202610403947284u},
      {"painting 2 b", Painting2Drawing, {90, 100, 5, 170, 0}, true, 9139829573842750779u},
      {"painting 3", Painting3Drawing, test::DefaultsOf(6), false, 13651934183966495292u},
      {"painting 3 b", Painting3Drawing, {60, 2, 4, 100, 0}, true, 12154544578917374130u},
      {"painting 4", Painting4Drawing, test::DefaultsOf(7), false, 11510578433763481347u},
      {"painting 4 b", Painting4Drawing, {7, 0, 90, 100, 0}, true, 16720945249178027569u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlainHost host(c.params);
    host.flags.busy = true;
    host.shared.drawingWidth = 640;
    host.shared.drawingHeight = 480;
    if (c.finish) WithSoftenAndTexture(host);
    RandSeed = 5;
    const Raster d = c.drawing(PhotoFixture(64, 48), host);
    EXPECT_EQ(Checksum(d), c.checksum);
  }
}

TEST(Painting1, FullEdgeIntensityMakesEveryPixelItsSoftenedSourceTwoPercentDarker) {
  // P2 = 255 (T = 0): rows and columns from 1 on are edges, whatever the smoothing did; row 0
  // and column 0 keep the softened source. Then the whole is softened once more.
  const Raster src = PhotoFixture(23, 17);
  Raster r = src;
  SoftBlur(r);
  Raster expected = r;
  Raster twice = r;
  SoftBlur(twice);
  for (int y = 1; y < 17; ++y)
    for (int x = 1; x < 23; ++x)
      for (int c = 0; c < 3; ++c)
        expected.ScanLine(y)[x * 3 + c] =
            static_cast<std::uint8_t>(twice.ScanLine(y)[x * 3 + c] * 98 / 100);
  SoftBlur(expected);
  PlainHost host({40, 255, 20, 0, 0});
  EXPECT_EQ(Painting1Drawing(src, host), expected);
}

TEST(Painting1, StrengthZeroRunsOneProgressStepThatClosesTheDisplay) {
  CountingHost host;
  host.params = {40, 230, 0, 150, 0};
  host.flags.busy = true;
  Painting1Drawing(PhotoFixture(20, 12), host);
  EXPECT_EQ(host.progressOpened, 1);
  EXPECT_EQ(host.progressClosed, 1);
  EXPECT_EQ(host.progress, std::vector<int>{100});
}

TEST(Paintings, AStopEndsPainting1AndTheStartOfPainting2AlsoInAPreview) {
  const Raster src = PhotoFixture(30, 20);
  PlainHost host(test::DefaultsOf(4));
  host.flags.parametersShown = true;
  host.flags.stopRequested = true;
  // Painting 1 stops before its first pass: dest holds the softened source.
  Raster softened = src;
  SoftBlur(softened);
  EXPECT_EQ(Painting1Drawing(src, host), softened);
  // Painting 2 stops before its unsharp mask: dest is still white.
  host.params = test::DefaultsOf(5);
  EXPECT_EQ(Painting2Drawing(src, host), Uniform(30, 20, kWhite));
}

TEST(Painting2, BlockPassesOfAPreviewRunToTheEndButARenderStopsBetweenThem) {
  const Raster src = PhotoFixture(40, 30);
  PlainHost plain(test::DefaultsOf(5));
  const Raster complete = Painting2Drawing(src, plain);
  // A full render stopped at the pump before block pass 3 (pumps 1, 2 come before the unsharp
  // mask's own pumps, so count from the end): differs from the complete painting.
  CountingHost render;
  render.params = test::DefaultsOf(5);
  render.stopAtPump = 1000000;
  Painting2Drawing(src, render);
  const int totalPumps = render.pumps;
  CountingHost stopped;
  stopped.params = test::DefaultsOf(5);
  stopped.stopAtPump = totalPumps - 28;  // the pump of block pass 3 of 31
  const Raster partial = Painting2Drawing(src, stopped);
  EXPECT_NE(partial, complete);
  EXPECT_NE(partial, Uniform(40, 30, kWhite));
  // A preview pumps nothing of its own and runs every block pass.
  CountingHost preview;
  preview.params = test::DefaultsOf(5);
  preview.flags.parametersShown = true;
  EXPECT_EQ(Painting2Drawing(src, preview), complete);
  EXPECT_EQ(preview.pumps, 0);
}

TEST(Painting2, DabCountAndSizeFollowPrecisionAndDrawingSize) {
  const Raster src = PhotoFixture(64, 61);
  // No dabs at precision 255: the seed stays at 1969.
  PlainHost host(test::DefaultsOf(5));
  Painting2Drawing(src, host);
  EXPECT_EQ(RandSeed, 1969u);
  // P2 = 0: (64 / 30) * (61 / 30) * 255 = 1020 dabs of four draws each.
  host.params = {35, 0, 30, 140, 0};
  host.shared.drawingWidth = 3000;
  host.shared.drawingHeight = 2000;
  const Raster dabbed = Painting2Drawing(src, host);
  std::uint32_t expected = 1969;
  for (int i = 0; i < 4 * 1020; ++i) expected = expected * 134775813u + 1u;
  EXPECT_EQ(RandSeed, expected);
  PlainHost plain(test::DefaultsOf(5));
  EXPECT_NE(dabbed, Painting2Drawing(src, plain));
}

TEST(Painting4, ZeroRoundsSkipTheMediansAndTheSixthRoundUsesTheWideWindow) {
  const Raster src = PhotoFixture(25, 19);
  PlainHost host({0, 0, 50, 127, 0});
  EXPECT_EQ(Painting4Drawing(src, host), src);  // no change at all with neutral tone
  // Six rounds differ from five rounds followed by a sixth 3 x 3 round.
  host.params = {6, 0, 50, 127, 0};
  const Raster six = Painting4Drawing(src, host);
  host.params = {5, 0, 50, 127, 0};
  Raster five = Painting4Drawing(src, host);
  Raster narrow = ClippedMedianFilter(five, 3);
  Sharpen(narrow);
  Sharpen(narrow);
  Raster wide = ClippedMedianFilter(five, 5);
  Sharpen(wide);
  Sharpen(wide);
  EXPECT_EQ(six, wide);
  EXPECT_NE(six, narrow);
}

TEST(Painting3, PreviewRunsTheRecipesStepsInOnePass) {
  const Raster crop = PhotoFixture(50, 40);
  CountingHost preview;
  preview.params = test::DefaultsOf(6);
  preview.flags.parametersShown = true;
  PlainHost render(test::DefaultsOf(6));
  EXPECT_EQ(Painting3Preview(crop, preview), Painting3Drawing(crop, render));
  EXPECT_EQ(preview.pumps, 0);
}

TEST(Paintings, TinyPicturesRunWithSoftenAndTexture) {
  for (auto [w, h] : kSizes)
    for (auto drawing : {Painting1Drawing, Painting2Drawing, Painting3Drawing, Painting4Drawing,
                         Painting3Preview, Painting4Preview}) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
      PlainHost host({255, 0, 3, 200, 0});
      WithSoftenAndTexture(host);
      host.shared.drawingWidth = 4000;
      host.shared.drawingHeight = 3000;
      const Raster d = drawing(PhotoFixture(w, h), host);
      EXPECT_EQ(d.Width(), w);
      EXPECT_EQ(d.Height(), h);
    }
}

}  // namespace
}  // namespace qy
