#include "graphics/styles/geometric/pixelation.h"

#include <gtest/gtest.h>

#include <tuple>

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

using ShapeStyle = void (*)(const Raster&, Raster&, Host&);

Raster RunStyle(ShapeStyle style, const Raster& src, PlainHost& host, std::uint32_t seed = 7) {
  RandSeed = seed;
  Raster dst;
  style(src, dst, host);
  return dst;
}

TEST(Pixelation, GoldenSquaresAndCircles) {
  const Raster src = PhotoFixture(64, 48);
  struct Case {
    ShapeStyle style;
    std::array<int, 5> params;
    bool busy;
    std::uint64_t checksum;
  };
  const Case cases[] = {
      {ColouredSquares, test::DefaultsOf(10), true, 932814243828678553u},
      {ColouredSquares, {20, 200, 80, 0, 60}, false, 2227362950465191482u},
      {ColouredCircles, test::DefaultsOf(11), true, 7242634597821796803u},
      {ColouredCircles, {20, 200, 80, 0, 60}, false, 2241230163997484194u},
  };
  for (const Case& c : cases) {
    PlainHost host(c.params);
    host.flags.busy = c.busy;
    const Raster dst = RunStyle(c.style, src, host);
    EXPECT_EQ(dst.Width(), 64);
    EXPECT_EQ(dst.Height(), 48);
    EXPECT_EQ(Checksum(dst), c.checksum) << c.params[0] << " busy " << c.busy;
    EXPECT_FALSE(host.flags.busy);  // the style clears Busy when it ends normally
  }
}

// The steps as written, pixel by pixel: the reference for the window sums of the styles, which
// run over bytes and fetch rows ahead.
Raster PlainShapes(const Raster& src, std::array<int, 5> p, bool busy, bool circles) {
  const int w = src.Width(), h = src.Height();
  Raster dst(w, h);
  dst.Fill(kWhite);
  if (p[4] < p[3]) p[3] = p[4];
  const int smin = p[3] / 5 + 2, smax = p[4] / 5 + 3;
  for (int s = smax; s >= smin; --s) {
    const std::int64_t n = std::int64_t{w} * h / (s * s) / (smax - smin + 1);
    std::int64_t count = p[1] * n / 255 * 300 + 1;
    if (!busy && count < 5000) count *= 3;
    count = std::min<std::int64_t>(count, 100000);
    for (std::int64_t k = 0; k <= count; ++k) {
      const int cx = Random(w - 1);
      const int cy = Random(h - 1);
      int j = 0, m[3] = {0, 0, 0}, d[3] = {0, 0, 0}, dev = 0, diff = 0;
      auto inWindow = [&](int x, int y) { return x >= 1 && x <= w - 1 && y >= 1 && y <= h - 1; };
      for (int x = cx - s / 2; x <= cx + s / 2; ++x)
        for (int y = cy - s / 2; y <= cy + s / 2; ++y) {
          if (!inWindow(x, y)) continue;
          ++j;
          const TColor c = src.Pixel(x, y);
          m[0] += RedOf(c), m[1] += GreenOf(c), m[2] += BlueOf(c);
        }
      if (j > 0)
        for (int& v : m) v /= j;
      for (int x = cx - s / 2; x <= cx + s / 2; ++x)
        for (int y = cy - s / 2; y <= cy + s / 2; ++y) {
          if (!inWindow(x, y)) continue;
          const TColor c = src.Pixel(x, y), e = dst.Pixel(x, y);
          const int sc[3] = {RedOf(c), GreenOf(c), BlueOf(c)};
          const int dc[3] = {RedOf(e), GreenOf(e), BlueOf(e)};
          for (int i = 0; i < 3; ++i) {
            d[i] += dc[i];
            dev += std::abs(sc[i] - m[i]);
            diff += std::abs(sc[i] - dc[i]);
          }
        }
      if (j > 0) {
        for (int& v : d) v /= j;
        dev = dev / j + 15;
        diff /= j;
      }
      if (!(p[0] + dev < diff || (d[0] > 250 && d[1] > 250 && d[2] > 250))) continue;
      dst.brushColor = RGB(m[0], m[1], m[2]);
      if (circles) {
        dst.penColor = RGB(std::max(m[0] - 10, 0), std::max(m[1] - 10, 0), std::max(m[2] - 10, 0));
        Ellipse(dst, Rect{cx - s, cy - s, cx + s, cy + s});
      } else {
        FillRect(dst, Rect{cx - s, cy - s, cx + s, cy + s});
      }
    }
  }
  PlainHost host(p);
  ChangeSaturation(dst, 2 * p[2] - 100, host);
  return dst;
}

TEST(Pixelation, MatchesThePlainStepsOnEverySize) {
  const std::array<int, 5> params[] = {
      test::DefaultsOf(10), {0, 255, 100, 0, 0}, {30, 40, 20, 60, 255}};
  // Windows of every width from one pixel to 55, whole and cut by the edges; pictures narrower
  // than six pixels keep their windows' rows too short for sixteen-byte steps.
  for (auto [w, h] :
       {std::pair{1, 1}, {2, 2}, {3, 3}, {1, 7}, {7, 1}, {5, 9}, {13, 9}, {64, 41}, {131, 23}}) {
    const Raster src = PhotoFixture(w, h);
    for (const auto& p : params) {
      for (bool busy : {false, true}) {
        for (bool circles : {false, true}) {
          PlainHost host(p);
          host.flags.busy = busy;
          RandSeed = 21;
          Raster fast;
          (circles ? ColouredCircles : ColouredSquares)(src, fast, host);
          RandSeed = 21;
          ASSERT_EQ(fast, PlainShapes(src, p, busy, circles))
              << w << "x" << h << " P1 " << p[0] << " busy " << busy << " circles " << circles;
        }
      }
    }
  }
}

// Pictures where the shortcuts are close to their limits: a nearly white one, whose shapes come
// out with means between 244 and 255, where the rule that paints over a nearly white drawing
// (every channel's mean above 250) decides; and one of few flat tones, whose windows often lie
// just on either side of the distance that paints.
TEST(Pixelation, MatchesThePlainStepsOnNearlyWhiteAndFlatPictures) {
  for (auto [w, h, flat] : {std::tuple{37, 29, false}, {90, 61, false}, {90, 61, true}}) {
    Raster src = PhotoFixture(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < 3 * w; ++x) {
        std::uint8_t& v = src.ScanLine(y)[x];
        v = flat ? (v / 64) * 85 : 244 + v * 12 / 256;
      }
    for (const std::array<int, 5>& p :
         {test::DefaultsOf(10), std::array<int, 5>{0, 255, 50, 0, 40}}) {
      for (bool circles : {false, true}) {
        PlainHost host(p);
        host.flags.busy = true;
        RandSeed = 5;
        Raster fast;
        (circles ? ColouredCircles : ColouredSquares)(src, fast, host);
        RandSeed = 5;
        ASSERT_EQ(fast, PlainShapes(src, p, true, circles))
            << w << "x" << h << " flat " << flat << " P1 " << p[0] << " circles " << circles;
      }
    }
  }
}

// Each shape draws two numbers; a size s tries count + 1 shapes with
// count = ((P2 * n) / 255) * 300 + 1, n = (W * H / (s * s)) / (number of sizes), at most
// 100000, tripled below 5000 in a preview.
std::uint32_t SeedAfterShapes(std::uint32_t seed, std::int64_t shapes) {
  RandSeed = seed;
  for (std::int64_t i = 0; i < 2 * shapes; ++i) Random(2);
  return RandSeed;
}

TEST(Pixelation, SizesAndShapeCountsFollowTheSliders) {
  const Raster src = PhotoFixture(90, 70);
  struct Case {
    std::array<int, 5> params;
    bool busy;
    std::vector<int> sizes;
  };
  const Case cases[] = {
      {{65, 100, 50, 0, 0}, true, {3, 2}},   // both sliders 0: sizes 3 and 2
      {{65, 100, 50, 0, 0}, false, {3, 2}},  // a preview triples small counts
      {{65, 255, 50, 10, 24}, true, {7, 6, 5, 4}},
      {{65, 0, 50, 50, 60}, true, {15, 14, 13, 12}},
  };
  for (const Case& c : cases) {
    std::int64_t shapes = 0;
    const std::int64_t sizes = static_cast<std::int64_t>(c.sizes.size());
    for (int s : c.sizes) {
      const std::int64_t n = 90 * 70 / (s * s) / sizes;
      std::int64_t count = c.params[1] * n / 255 * 300 + 1;
      if (!c.busy && count < 5000) count *= 3;
      shapes += std::min<std::int64_t>(count, 100000) + 1;
    }
    const std::uint32_t expected = SeedAfterShapes(11, shapes);
    for (ShapeStyle style : {ColouredSquares, ColouredCircles}) {
      PlainHost host(c.params);
      host.flags.busy = c.busy;
      RunStyle(style, src, host, 11);
      EXPECT_EQ(RandSeed, expected) << c.params[3] << "-" << c.params[4];
    }
  }
}

TEST(Pixelation, MaximumBelowMinimumMovesTheMinimumDown) {
  PlainHost host({65, 100, 50, 120, 40});
  Raster a = RunStyle(ColouredSquares, PhotoFixture(40, 30), host);
  EXPECT_EQ(host.params[3], 40);
  EXPECT_EQ(host.params[4], 40);
  PlainHost same({65, 100, 50, 40, 40});
  EXPECT_EQ(a, RunStyle(ColouredSquares, PhotoFixture(40, 30), same));
}

TEST(Pixelation, UniformSourceIsCoveredWithItsColour) {
  // Blank places are always painted, with the source's colour; what stays white are the few
  // pixels no shape reached.
  const TColor grey = RGB(120, 90, 60);
  for (ShapeStyle style : {ColouredSquares, ColouredCircles}) {
    PlainHost host({255, 100, 50, 15, 60});
    const Raster dst = RunStyle(style, Uniform(50, 40, grey), host);
    int covered = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 50; ++x) {
        const TColor c = dst.Pixel(x, y);
        ASSERT_TRUE(c == grey || c == kWhite || (style == ColouredCircles && c == RGB(110, 80, 50)))
            << x << "," << y;
        covered += c != kWhite;
      }
    EXPECT_GT(covered, 50 * 40 * 9 / 10);
  }
}

TEST(Pixelation, AStopKeepsTheShapesAndSkipsTheSaturation) {
  Raster results[2];
  for (int k = 0; k < 2; ++k) {
    CountingHost host;
    host.params = {65, 100, k == 0 ? 0 : 100, 0, 20};
    host.flags.busy = true;
    host.stopAtPump = 5;  // squares pump before every shape while Busy is set
    RandSeed = 3;
    ColouredSquares(PhotoFixture(60, 40), results[k], host);
    EXPECT_TRUE(host.flags.busy);  // a stopped run leaves Busy for the recipe
    EXPECT_EQ(host.pumps, 5);
    // The generator has given the numbers of the five shapes tried, no more.
    const std::uint32_t seedAfterStop = RandSeed;
    EXPECT_EQ(seedAfterStop, SeedAfterShapes(3, 5));
  }
  EXPECT_EQ(results[0], results[1]);  // no saturation change either way
  int painted = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) painted += results[0].Pixel(x, y) != kWhite;
  EXPECT_GT(painted, 0);
  EXPECT_LT(painted, 60 * 40);
}

TEST(Pixelation, TinyPicturesRun) {
  for (auto [w, h] : {std::pair{1, 1}, {2, 2}, {3, 3}, {1, 7}, {7, 1}}) {
    for (ShapeStyle style : {ColouredSquares, ColouredCircles}) {
      PlainHost host(test::DefaultsOf(10));
      host.flags.busy = true;
      const Raster dst = RunStyle(style, PhotoFixture(w, h), host);
      EXPECT_EQ(dst.Width(), w);
      EXPECT_EQ(dst.Height(), h);
    }
  }
}

}  // namespace
}  // namespace qy
