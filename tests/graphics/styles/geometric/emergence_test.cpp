#include "graphics/styles/geometric/emergence.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/core/canvas.h"
#include "graphics/core/random.h"
#include "support/fixtures.h"
#include "support/style_defaults.h"

namespace qy {
namespace {

using test::Checksum;
using test::CountingHost;
using test::PhotoFixture;
using test::Uniform;

using EmergenceStyle = EmergenceEnd (*)(const Raster&, Raster&, Host&);

// Records what the style tells the program besides pumping.
class RecordingHost : public CountingHost {
 public:
  void ShowParameters() override { ++parametersShown; }
  void PaintPartial(const Raster&) override { ++partials; }
  Raster* PreviewPicture() override { return &previewPicture; }
  void RepaintPreview() override { previews.push_back(previewPicture); }
  Raster previewPicture{200, 200};
  int parametersShown = 0;
  int partials = 0;
  std::vector<Raster> previews;
};

Raster RunStyle(EmergenceStyle style, const Raster& source, Host& host,
                EmergenceEnd* end = nullptr) {
  Raster src = source;
  Raster dst = source;
  const EmergenceEnd e = style(src, dst, host);
  if (end) *end = e;
  return dst;
}

ShadeVertex V(int x, int y, float r, float g, float b) {
  return ShadeVertex{x, y, r, g, b};
}

TEST(ShadeTriangle, FlatTriangleCoversItsRowsButTheLast) {
  Raster r = Uniform(12, 10, kBlack);
  // Vertices in any order: (1, 1), (9, 1), (1, 7). The long edge runs from (1, 1) to (1, 7).
  EXPECT_TRUE(
      ShadeTriangle(r, V(9, 1, 200, 100, 50), V(1, 7, 200, 100, 50), V(1, 1, 200, 100, 50)));
  const TColor c = RGB(200, 100, 50);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 12; ++x) {
      // Row y (1..6) spans x = 1 .. round(9 - 8 * (y - 1) / 6) - 1.
      const bool inside =
          y >= 1 && y <= 6 && x >= 1 && x <= std::nearbyint(9.0f - 8.0f * (y - 1) / 6.0f) - 1;
      EXPECT_EQ(r.Pixel(x, y), inside ? c : kBlack) << x << "," << y;
    }
  }
}

TEST(ShadeTriangle, SharedRowPaintsNothingAndOrderDoesNotMatter) {
  Raster flat = Uniform(10, 10, kBlack);
  EXPECT_TRUE(ShadeTriangle(flat, V(1, 4, 9, 9, 9), V(8, 4, 9, 9, 9), V(5, 4, 9, 9, 9)));
  EXPECT_EQ(flat, Uniform(10, 10, kBlack));

  const ShadeVertex a = V(2, 1, 250, 0, 30), b = V(27, 9, 0, 255, 90), c = V(9, 22, 40, 40, 250);
  Raster first = Uniform(30, 25, kBlack);
  ShadeTriangle(first, a, b, c);
  EXPECT_EQ(Checksum(first), 9648468530585739508u);
  const ShadeVertex orders[][3] = {{a, c, b}, {b, a, c}, {b, c, a}, {c, a, b}, {c, b, a}};
  for (const auto& o : orders) {
    Raster other = Uniform(30, 25, kBlack);
    ShadeTriangle(other, o[0], o[1], o[2]);
    EXPECT_EQ(other, first);
  }
}

TEST(ShadeTriangle, ClipsAtEveryEdgeAndReportsColoursOutOfRange) {
  // The right and bottom edges cut a painted triangle without changing the pixels inside.
  const ShadeVertex a = V(-6, -5, 250, 0, 30), b = V(40, 9, 0, 255, 90), c = V(9, 45, 40, 40, 250);
  Raster big = Uniform(60, 60, kBlack);
  ShadeTriangle(big, V(a.X + 10, a.Y + 10, a.R, a.G, a.B), V(b.X + 10, b.Y + 10, b.R, b.G, b.B),
                V(c.X + 10, c.Y + 10, c.R, c.G, c.B));
  Raster small = Uniform(20, 15, kBlack);
  ShadeTriangle(small, V(a.X + 10, a.Y + 10, a.R, a.G, a.B), V(b.X + 10, b.Y + 10, b.R, b.G, b.B),
                V(c.X + 10, c.Y + 10, c.R, c.G, c.B));
  for (int y = 0; y < 15; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(small.Pixel(x, y), big.Pixel(x, y)) << x << "," << y;
  // Left and top overhangs stay inside the raster.
  Raster clipped = Uniform(20, 15, kBlack);
  EXPECT_TRUE(ShadeTriangle(clipped, a, b, c));
  EXPECT_NE(clipped.Pixel(0, 0), kBlack);
  // A vertex colour beyond 255 stops the triangle at its first bad pixel; earlier rows stay.
  Raster bad = Uniform(20, 20, kBlack);
  EXPECT_FALSE(
      ShadeTriangle(bad, V(2, 2, 10, 10, 10), V(15, 3, 10, 10, 10), V(4, 18, 900, 10, 10)));
  EXPECT_NE(bad.Pixel(5, 3), kBlack);
  EXPECT_EQ(bad.Pixel(4, 17), kBlack);
}

TEST(DetailMap, MeanDistanceToTheEightNeighbours) {
  Raster r = Uniform(5, 5, kBlack);
  r.SetPixel(2, 2, RGB(255, 255, 0));
  const std::vector<std::uint8_t> e = DetailMap(r);
  // Centre: (255 + 255 + 0) / 3; its neighbours: (31 + 31 + 0) / 3; the border stays 0.
  EXPECT_EQ(e[2 * 5 + 2], 170);
  EXPECT_EQ(e[1 * 5 + 1], 20);
  EXPECT_EQ(e[3 * 5 + 2], 20);
  EXPECT_EQ(e[0], 0);
  EXPECT_EQ(e[2 * 5 + 4], 0);
  EXPECT_TRUE(DetailMap(Uniform(2, 9, kWhite)) == std::vector<std::uint8_t>(18, 0));
}

// The improvement test as written: the drawing's window copied into the scratch raster, the
// shape drawn on it, the window's errors compared, the scratch raster copied back.
struct Window {
  int left, top, right, bottom;
};
Window LiteralWindow(int x, int y, int r, const Raster& d) {
  const int half = r / 2;
  Window w{x - half, y - half, std::min(x + half, d.Width()), std::min(y + half, d.Height())};
  w.left = std::max(w.left, 0);
  w.top = std::max(w.top, 0);
  return w;
}

bool LiteralQuadrilateral(const Raster& s, Raster& d, Raster& t, const Point (&pts)[4], TColor c,
                          int r) {
  const Window w = LiteralWindow(pts[0].x, pts[0].y, r, d);
  if (t.Width() != r) t.SetSize(r, r);
  CopyRect(t, Rect{0, 0, r, r}, d, Rect{w.left, w.top, w.left + r, w.top + r});
  Point shifted[4];
  for (int j = 0; j < 4; ++j) shifted[j] = Point{pts[j].x - w.left, pts[j].y - w.top};
  t.brushColor = c;
  t.penColor = c;
  Polygon(t, shifted);
  std::int64_t oldError = 0, newError = 0;
  for (int y = w.top; y < w.bottom; ++y)
    for (int x = w.left; x < w.right; ++x) {
      const TColor tc = t.Pixel(x - w.left, y - w.top);
      if (tc != c) continue;
      const TColor sc = s.Pixel(x, y), dc = d.Pixel(x, y);
      for (int shift : {0, 8, 16}) {
        oldError +=
            std::abs(static_cast<int>((sc >> shift) & 255) - static_cast<int>((dc >> shift) & 255));
        newError +=
            std::abs(static_cast<int>((sc >> shift) & 255) - static_cast<int>((tc >> shift) & 255));
      }
    }
  if (!(newError < oldError)) return false;
  Draw(d, w.left, w.top, t);
  return true;
}

bool LiteralTriangle(const Raster& s, Raster& d, Raster& t, const ShadeVertex (&v)[3], int r,
                     int improvement) {
  const Window w = LiteralWindow(v[0].X, v[0].Y, r, d);
  if (t.Width() != r) t.SetSize(r, r);
  CopyRect(t, Rect{0, 0, r, r}, d, Rect{w.left, w.top, w.left + r, w.top + r});
  ShadeVertex shifted[3];
  for (int j = 0; j < 3; ++j) {
    shifted[j] = v[j];
    shifted[j].X -= w.left;
    shifted[j].Y -= w.top;
  }
  ShadeTriangle(t, shifted[0], shifted[1], shifted[2]);
  std::int64_t oldError = -static_cast<std::int64_t>(improvement), newError = 0;
  for (int y = w.top; y < w.bottom; ++y)
    for (int x = w.left; x < w.right; ++x) {
      const TColor tc = t.Pixel(x - w.left, y - w.top);
      const TColor sc = s.Pixel(x, y), dc = d.Pixel(x, y);
      for (int shift : {0, 8, 16}) {
        oldError +=
            std::abs(static_cast<int>((sc >> shift) & 255) - static_cast<int>((dc >> shift) & 255));
        newError +=
            std::abs(static_cast<int>((sc >> shift) & 255) - static_cast<int>((tc >> shift) & 255));
      }
    }
  if (!(newError < oldError)) return false;
  Draw(d, w.left, w.top, t);
  return true;
}

TEST(EmergenceImprovementTest, ShapeOnlyFormMatchesTheWholeWindowForm) {
  // Random shapes of every size class on small pictures, over a drawing that already holds
  // shapes, blank areas and areas of exactly the shape's colour.
  for (auto [w, h] : {std::pair{1, 1}, {1, 9}, {9, 1}, {23, 17}, {64, 48}}) {
    const Raster s = PhotoFixture(w, h);
    Raster fast = Uniform(w, h, kBlack), literal = fast;
    Raster scratch, literalScratch;
    RandSeed = 99;
    int kept = 0;
    for (int trial = 0; trial < 600; ++trial) {
      const int r = 20 + Random(60);
      const int half = r / 2;
      const int x = Random(w), y = Random(h);
      auto cx = [&](int v) { return std::clamp(v, 0, w - 1); };
      auto cy = [&](int v) { return std::clamp(v, 0, h - 1); };
      if (trial % 2 == 0) {
        const Point pts[4] = {{x, y},
                              {cx(x + Random(r) - half), cy(y + Random(r - 7) - half)},
                              {cx(x + Random(r) - half), cy(y + Random(r) - half)},
                              {cx(x + Random(r) - half), cy(y + Random(r) - half)}};
        // Every third shape takes a colour already on the drawing.
        const TColor c = trial % 3 == 0 ? fast.Pixel(x, y) : s.Pixel(pts[1].x, pts[1].y);
        const bool a = TryQuadrilateral(s, fast, scratch, pts, c, r);
        const bool b = LiteralQuadrilateral(s, literal, literalScratch, pts, c, r);
        ASSERT_EQ(a, b) << w << "x" << h << " trial " << trial;
        kept += a;
      } else {
        auto coord = [&](int centre) { return centre + r / 16 + Random(r - r / 16) - half; };
        const int x1 = cx(coord(x)), x2 = cx(coord(x)), y1 = cy(coord(y)), y2 = cy(coord(y));
        ShadeVertex v[3];
        const Point p[3] = {{x, y}, {x1, y1}, {x2, y2}};
        for (int j = 0; j < 3; ++j) {
          const TColor c = s.Pixel(p[j].x, p[j].y);
          v[j] = ShadeVertex{p[j].x, p[j].y, static_cast<float>(RedOf(c)),
                             static_cast<float>(GreenOf(c)), static_cast<float>(BlueOf(c))};
        }
        const int improvement = (trial % 5) * 3 * r;
        const bool a = TryShadedTriangle(s, fast, v, r, improvement);
        const bool b = LiteralTriangle(s, literal, literalScratch, v, r, improvement);
        ASSERT_EQ(a, b) << w << "x" << h << " trial " << trial;
        kept += a;
      }
      ASSERT_EQ(fast, literal) << w << "x" << h << " trial " << trial;
    }
    if (w * h > 100) {
      EXPECT_GT(kept, 10);
      EXPECT_LT(kept, 590);
    }
  }
}

TEST(Emergence, GoldenWithDefaultsAndOtherSliders) {
  const Raster source = PhotoFixture(64, 48);
  struct Case {
    EmergenceStyle style;
    std::array<int, 5> params;
    bool max;
    std::uint64_t checksum;
  };
  const Case cases[] = {
      {RandomPolygons, test::DefaultsOf(22), false, 1917264681221397062u},
      {RandomPolygons, {40, 10, 80, 5, 40}, true, 15952580522913739269u},
      {ShadedTriangles, test::DefaultsOf(25), false, 4931250681841222615u},
      {ShadedTriangles, {60, 10, 0, 5, 40}, true, 1590099159538430701u},
  };
  for (const Case& c : cases) {
    PlainHost host(c.params);
    host.maxShown[1] = c.max;
    host.flags.busy = true;
    RandSeed = 12345;  // reseeded by the style
    EmergenceEnd end;
    const Raster dst = RunStyle(c.style, source, host, &end);
    EXPECT_EQ(Checksum(dst), c.checksum) << c.params[0];
    EXPECT_EQ(host.flags.previewBusyStyle, 0);  // the render or preview around it marks it slow
    RandSeed = 1;
    PlainHost again(c.params);
    again.maxShown[1] = c.max;
    again.flags.busy = true;
    EXPECT_EQ(RunStyle(c.style, source, again), dst);
  }
}

TEST(Emergence, MaxTriplesTheTrials) {
  // The trials per iteration grow only in the last 7000 iterations. On a uniform picture with
  // a high threshold no trial fails, so neither run ends itself; every 50th trial of an
  // iteration pumps, so the tripled trials show in the pumps. (Shaded triangles never reach
  // the last row and column, so style 25 keeps failing there; the trial count is shared code.)
  for (EmergenceStyle style : {RandomPolygons}) {
    CountingHost plain;
    plain.params = {255, 200, 0, 25, 130};  // no sharpening: the source stays uniform
    plain.flags.busy = true;
    RunStyle(style, Uniform(30, 20, RGB(90, 120, 150)), plain);
    const std::uint32_t plainSeed = RandSeed;
    CountingHost max;
    max.params = plain.params;
    max.flags.busy = true;
    max.maxShown[1] = true;
    RunStyle(style, Uniform(30, 20, RGB(90, 120, 150)), max);
    EXPECT_FALSE(plain.flags.stopRequested);
    EXPECT_FALSE(max.flags.stopRequested);
    EXPECT_NE(RandSeed, plainSeed);
    // k reaches 7000 / (1315 - 5 * 200) = 22: 2 * 22 + 1 = 45 trials (one pump) without MAX,
    // 133 (three pumps) with it.
    EXPECT_GT(max.pumps, plain.pumps + 2000);
  }
}

TEST(Emergence, MaximumBelowMinimumMovesTheMaximumUp) {
  PlainHost host({100, 0, 30, 90, 20});
  RunStyle(RandomPolygons, PhotoFixture(30, 20), host);
  EXPECT_EQ(host.params[3], 90);
  EXPECT_EQ(host.params[4], 90);
}

TEST(Emergence, EndsItselfAfter800FruitlessTrials) {
  // On a uniform picture nothing improves once the drawing has its colour.
  for (EmergenceStyle style : {RandomPolygons, ShadedTriangles}) {
    for (bool manualBrush : {false, true}) {
      RecordingHost host;
      host.params = {0, 80, 30, 25, 130};
      host.flags.busy = true;
      host.flags.manualBrushMode = manualBrush;
      EmergenceEnd end;
      const Raster dst = RunStyle(style, Uniform(40, 30, RGB(90, 120, 150)), host, &end);
      EXPECT_EQ(end, EmergenceEnd::EndedItself);
      EXPECT_TRUE(host.flags.stopRequested);
      EXPECT_EQ(host.parametersShown, manualBrush ? 0 : 1);
      EXPECT_EQ(host.progressClosed, 1);
      EXPECT_EQ(host.progress.back(), 100);
    }
  }
}

TEST(Emergence, AStopFromOutsideKeepsTheShapesSoFar) {
  RecordingHost host;
  host.params = test::DefaultsOf(22);
  host.flags.busy = true;
  host.stopAtPump = 400;
  EmergenceEnd end;
  const Raster dst = RunStyle(RandomPolygons, PhotoFixture(50, 40), host, &end);
  EXPECT_EQ(end, EmergenceEnd::Stopped);
  EXPECT_EQ(host.pumps, 400);
  EXPECT_EQ(host.parametersShown, 0);
  EXPECT_NE(dst, Uniform(50, 40, kBlack));
  // The drawing panel follows the work every 250 iterations.
  EXPECT_GT(host.partials, 0);
  // A stop already pending ends the run at the first check, after the first trial.
  RecordingHost early;
  early.params = test::DefaultsOf(22);
  early.flags.stopRequested = true;
  RunStyle(ShadedTriangles, PhotoFixture(50, 40), early, &end);
  EXPECT_EQ(end, EmergenceEnd::Stopped);
  EXPECT_EQ(early.pumps, 1);
}

TEST(Emergence, PreviewRunsOneTrialPerIterationAndDrawsItsProgressLine) {
  RecordingHost host;
  host.params = {100, 0, 30, 25, 130};  // N = 4000 (style 22)
  host.flags.parametersShown = true;
  const Raster crop = PhotoFixture(200, 200);
  const Raster dst = RunStyle(RandomPolygons, crop, host);
  EXPECT_EQ(host.partials, 0);
  // At f = 4000, 3000, 2000, 1000 and 0, whenever the first trial got placed.
  ASSERT_GE(host.previews.size(), 1u);
  ASSERT_LE(host.previews.size(), 5u);
  const Raster& last = host.previews.back();
  EXPECT_EQ(last.Width(), 200);
  EXPECT_EQ(last.Pixel(0, 199), 0xFFBE80u);
  EXPECT_EQ(last.Pixel(0, 0), kWhite);
  EXPECT_EQ(last.Pixel(199, 100), kWhite);
  EXPECT_EQ(last.Pixel(100, 100), dst.Pixel(100, 100));
  // Every iteration pumps at least once, also in a preview.
  EXPECT_GT(host.pumps, 4000);
}

TEST(Emergence, TinyPicturesRun) {
  for (auto [w, h] : {std::pair{1, 1}, {2, 2}, {3, 3}, {1, 7}, {7, 1}}) {
    for (EmergenceStyle style : {RandomPolygons, ShadedTriangles}) {
      PlainHost host({100, 0, 30, 25, 130});
      host.flags.busy = true;
      const Raster dst = RunStyle(style, PhotoFixture(w, h), host);
      EXPECT_EQ(dst.Width(), w);
      EXPECT_EQ(dst.Height(), h);
    }
  }
}

}  // namespace
}  // namespace qy
