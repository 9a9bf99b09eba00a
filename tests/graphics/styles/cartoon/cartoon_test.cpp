#include "graphics/styles/cartoon/cartoon.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics/core/canvas.h"
#include "graphics/core/random.h"
#include "graphics/filters/filters.h"
#include "graphics/filters/tone.h"
#include "graphics/styles/painting/paintings.h"
#include "graphics/styles/pen/pen_and_ink.h"
#include "support/fixtures.h"
#include "support/style_defaults.h"

namespace qy {
namespace {

using test::Checksum;
using test::CountingHost;
using test::PhotoFixture;
using test::Uniform;

const std::pair<int, int> kSizes[] = {{1, 1},   {2, 2},   {3, 3},   {1, 7},   {7, 1},   {4, 5},
                                      {5, 5},   {6, 9},   {11, 12}, {12, 12}, {14, 10}, {31, 17},
                                      {60, 45}, {97, 61}, {150, 7}, {70, 131}};

constexpr TColor kMarker = RGB(255, 127, 0);
bool IsWhite(const Bgr& p) {
  return p.b == 255 && p.g == 255 && p.r == 255;
}
bool IsMarker(const Bgr& p) {
  return p.b == 0 && p.g == 127 && p.r == 255;
}
TColor ColorOf(const Bgr& p) {
  return RGB(p.r, p.g, p.b);
}
Bgr Below255(long long b, long long g, long long r) {
  return Bgr{static_cast<std::uint8_t>(std::min<long long>(b, 254)),
             static_cast<std::uint8_t>(std::min<long long>(g, 254)),
             static_cast<std::uint8_t>(std::min<long long>(r, 254))};
}

// The region painting candidate by candidate, with the square scanned column by column and
// cleared with the canvas.
bool ReferenceRegions(const Raster& src, Raster& dst, Raster& mask, Host& host) {
  const int w = src.Width(), h = src.Height();
  const bool preview = host.InPreview();
  const long long pixels = static_cast<long long>(w) * h;
  // Below 140 (100) pixels the quotient would be 0; it is taken as at least 1.
  const long long coverageUnit = std::max<long long>(pixels / 140, 1);
  const long long percentUnit = std::max<long long>(pixels / 100, 1);
  if (!preview) host.ShowProgress(0, 85, 1, 3);
  long long painted = 0;
  const int regions = (w + h) * 100;
  for (int l = 0; l <= regions; ++l) {
    // A seed: an unpainted pixel that is not nearly white.
    int x = 0, y = 0;
    bool found = false;
    for (int tries = 0; tries < 151 && !found; ++tries) {
      x = Random(w - 1);
      y = Random(h - 1);
      const Bgr s = src.Row(y)[x];
      found = IsWhite(dst.Row(y)[x]) && (s.r < 250 || s.g < 250 || s.b < 250);
    }
    if (!found) break;
    if (host.Param(1) / 2 < painted / coverageUnit) break;

    // Grow ring by ring: pixels close to the seed's colour are set to it in the mask.
    const Bgr seed = src.Row(y)[x];
    const int rmax = std::max({x, w - x, y, h - y});
    const int p2 = host.Param(2);
    const long long growth = (static_cast<long long>(p2) + 1) * l / (host.flags.busy ? 512 : 32);
    int n = 1;
    for (; n <= rmax; ++n) {
      const long long tol = std::max(p2 - n, p2 / 8) + 1 + growth;
      int longest = 0;  // the four sides' longest runs added up
      // One side of the ring from (x0, y0) in steps of (dx, dy), 2n + 1 candidates; those
      // outside the picture are skipped, painted ones neither extend nor break a run.
      auto side = [&](int x0, int y0, int dx, int dy) {
        int run = 0, best = 0;
        int from = 0, to = 2 * n;
        if (dx != 0) {
          from = std::max(from, -x0);
          to = std::min(to, w - 1 - x0);
        } else {
          from = std::max(from, -y0);
          to = std::min(to, h - 1 - y0);
        }
        for (int i = from; i <= to; ++i) {
          const int px = x0 + dx * i, py = y0 + dy * i;
          if (!IsWhite(dst.Row(py)[px])) continue;
          const Bgr p = src.Row(py)[px];
          if (std::abs(p.r - seed.r) + std::abs(p.g - seed.g) + std::abs(p.b - seed.b) < tol) {
            mask.Row(py)[px] = seed;
            best = std::max(best, ++run);
          } else {
            run = 0;
          }
        }
        longest += best;
      };
      if (y - n >= 0) side(x - n, y - n, 1, 0);
      if (y + n < h) side(x - n, y + n, 1, 0);
      if (x - n >= 0) side(x - n, y - n, 0, 1);
      if (x + n < w) side(x + n, y - n, 0, 1);
      if ((n < 20 && longest < 4) || (n >= 20 && longest < 11)) break;
    }
    // A region that never stopped growing reached the last ring.
    n = std::min(n, rmax);

    host.PumpUnlessPreview();
    if (host.Stopped()) return false;

    if (n >= 4) {
      // The seed's connected area in the mask becomes the marker colour.
      mask.Row(y)[x] = seed;
      mask.brushColor = kMarker;
      mask.brushStyle = BrushStyle::Solid;
      FloodFillSurface(mask, x, y, ColorOf(seed));

      // Mean source colour and bounding box of the marked pixels, column by column. The count
      // starts at 1; the box is widened by "smaller, else larger" tests from (W, H, 1, 1).
      const int left = std::max(x - n, 0), right = std::min(x + n, w - 1);
      const int top = std::max(y - n, 0), bottom = std::min(y + n, h - 1);
      long long sr = 0, sg = 0, sb = 0, count = 1;
      int minX = w, minY = h, maxX = 1, maxY = 1;
      for (int cx = left; cx <= right; ++cx)
        for (int cy = top; cy <= bottom; ++cy) {
          if (!IsMarker(mask.Row(cy)[cx])) continue;
          const Bgr p = src.Row(cy)[cx];
          sr += p.r, sg += p.g, sb += p.b;
          ++count;
          if (cx < minX) {
            minX = cx;
          } else if (cx > maxX) {
            maxX = cx;
          }
          if (cy < minY) {
            minY = cy;
          } else if (cy > maxY) {
            maxY = cy;
          }
        }
      // The initial 1 of the upper bounds may lie outside a one-pixel picture.
      maxX = std::min(maxX, w - 1);
      maxY = std::min(maxY, h - 1);
      const Bgr avg = Below255(sb / count, sg / count, sr / count);

      for (int cy = minY; cy <= maxY; ++cy) {
        const Bgr* m = mask.Row(cy);
        Bgr* d = dst.Row(cy);
        for (int cx = minX; cx <= maxX; ++cx)
          if (IsMarker(m[cx])) {
            d[cx] = avg;
            ++painted;
          }
      }
      // Holes: an unmarked pixel with at least 8 marked ones (green 127) in its 5 x 5.
      for (int cy = minY + 2; cy <= maxY - 2; ++cy) {
        Bgr* d = dst.Row(cy);
        for (int cx = minX + 2; cx <= maxX - 2; ++cx) {
          if (!IsWhite(mask.Row(cy)[cx])) continue;
          int marked = 0;
          for (int dy = -2; dy <= 2; ++dy) {
            const Bgr* m = mask.Row(cy + dy);
            for (int dx = -2; dx <= 2; ++dx) marked += m[cx + dx].g == 127;
          }
          if (marked >= 8) d[cx] = avg;
        }
      }

      mask.brushColor = kWhite;
      FillRect(mask, Rect{x - n - 1, y - n - 1, x + n + 1, y + n + 1});
    }

    if (l % 150 == 0 && host.flags.busy && !preview && !host.flags.manualBrushMode)
      host.PaintPartial(dst);
    if (l % 33 == 0 && !preview)
      host.ShowProgress(static_cast<int>(painted / percentUnit), 85, 1, 3);
  }
  return true;
}

// A host that keeps the pictures shown on the drawing panel.
class PanelHost : public CountingHost {
 public:
  void PaintPartial(const Raster& drawing) override { shown.push_back(drawing); }
  std::vector<Raster> shown;
};

void WithSoftenAndTexture(PlainHost& host) {
  host.options.softenEdges = true;
  host.options.texture = true;
  host.options.textureStrength = TextureStrength::Strong;
  host.shared.paperTexture = PhotoFixture(40, 30);
}

TEST(ForEachDarkDetailRow, EqualsTheKernelSummedPixelByPixel) {
  for (auto [w, h] : kSizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const Raster r = PhotoFixture(w, h);
    std::vector<int> rows;
    ForEachDarkDetailRow(r, [&](int y, const int* totals) {
      rows.push_back(y);
      for (int x = 2; x <= w - 3; ++x) {
        int total = 0;
        for (int dy = -2; dy <= 2; ++dy)
          for (int dx = -2; dx <= 2; ++dx) {
            const int k = dx == 0 && dy == 0 ? 30 : (dx == 0 && dy == 2 ? -5 : -1);
            const TColor c = r.Pixel(x + dx, y + dy);
            total += k * (RedOf(c) + GreenOf(c) + BlueOf(c));
          }
        ASSERT_EQ(totals[x], total) << x << "," << y;
      }
    });
    EXPECT_EQ(static_cast<int>(rows.size()), std::max(h - 4, 0) * (w >= 5 ? 1 : 0));
  }
}

TEST(PaintCartoonRegions, EqualsTheCandidateByCandidateFormOnEverySize) {
  struct Params {
    std::array<int, 5> p;
    bool busy;
  } params[] = {{test::DefaultsOf(17), true},
                {{255, 255, 55, 220, 127}, false},
                {{0, 10, 55, 220, 127}, true},
                {{120, 0, 55, 220, 127}, false}};
  for (auto [w, h] : kSizes)
    for (const Params& c : params) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
      for (const Raster& src : {PhotoFixture(w, h), Uniform(w, h, RGB(90, 100, 110))}) {
        PlainHost a(c.p), b(c.p);
        a.flags.busy = b.flags.busy = c.busy;
        Raster dstA(w, h), maskA(w, h), dstB(w, h), maskB(w, h);
        RandSeed = 21;
        const bool doneA = PaintCartoonRegions(src, dstA, maskA, a);
        const std::uint32_t seedA = RandSeed;
        RandSeed = 21;
        const bool doneB = ReferenceRegions(src, dstB, maskB, b);
        EXPECT_EQ(doneA, doneB);
        EXPECT_EQ(seedA, RandSeed);
        EXPECT_EQ(dstA, dstB);
        EXPECT_EQ(maskA, maskB);
      }
    }
}

TEST(PaintCartoonRegions, ClosesHolesWhoseMarkedNeighboursLieAcrossA64PixelBoundary) {
  // Three-pixel stripes far from the ground colour over rows 10..19 at columns 61..63 and
  // 128..130: a region grows around them and leaves them white in the mask, so columns 63 and
  // 128 see their marked neighbours (green 127) only across a 64-pixel boundary.
  Raster src = Uniform(200, 40, RGB(90, 127, 60));
  for (int y = 10; y < 20; ++y)
    for (int x : {61, 62, 63, 128, 129, 130}) src.SetPixel(x, y, RGB(250, 10, 250));
  PlainHost a({255, 40, 55, 220, 127}), b({255, 40, 55, 220, 127});
  a.flags.busy = b.flags.busy = true;
  Raster dstA(200, 40), maskA(200, 40), dstB(200, 40), maskB(200, 40);
  RandSeed = 3;
  PaintCartoonRegions(src, dstA, maskA, a);
  RandSeed = 3;
  ReferenceRegions(src, dstB, maskB, b);
  EXPECT_EQ(dstA, dstB);
  EXPECT_EQ(maskA, maskB);
  EXPECT_NE(dstA.Pixel(63, 15), kWhite);
  EXPECT_NE(dstA.Pixel(128, 15), kWhite);
}

TEST(Cartoonify, GoldensOfARenderAndOfAPreview) {
  PlainHost host(test::DefaultsOf(17));
  host.flags.busy = true;
  RandSeed = 7;
  Raster dst;
  Cartoonify(PhotoFixture(64, 48), dst, host);
  EXPECT_EQ(Checksum(dst), 15153414582678151360u);
  EXPECT_FALSE(host.flags.busy);

  // A preview with other sliders: the tolerance grows by l / 512 while Busy is set (the preview
  // sets it), and by l / 32 without it.
  PlainHost preview({60, 120, 70, 255, 200});
  preview.flags.parametersShown = true;
  WithSoftenAndTexture(preview);
  RandSeed = 7;
  EXPECT_EQ(Checksum(CartoonifyPreview(PhotoFixture(64, 48), preview)), 3607554159927000817u);
  EXPECT_FALSE(preview.flags.busy);
  RandSeed = 7;
  Cartoonify(PhotoFixture(64, 48), dst, preview);
  EXPECT_EQ(Checksum(dst), 13653823547100793019u);
}

TEST(Cartoonify, AWhiteSourceAcceptsNoSeed) {
  // 151 tries of two draws, then every pixel takes its colour limited to 254.
  PanelHost host;
  host.params = test::DefaultsOf(17);
  host.flags.busy = true;
  RandSeed = 99;
  std::uint32_t expected = 99;
  for (int i = 0; i < 302; ++i) expected = expected * 134775813u + 1u;
  Raster dst;
  Cartoonify(Uniform(40, 30, RGB(250, 255, 251)), dst, host);
  EXPECT_EQ(RandSeed, expected);
  ASSERT_FALSE(host.shown.empty());
  EXPECT_EQ(host.shown.front(), Uniform(40, 30, kWhite));  // the panel is cleared first
}

TEST(Cartoonify, OneRegionCoversAUniformPictureInItsMeanWithTheCountStartingAtOne) {
  // Grey 100 everywhere: the first region grows until its ring leaves the picture, the flood
  // fill marks every pixel, and the mean is 100 * N / (N + 1) = 99. The panel shows it after
  // region 0; no second seed is found.
  PanelHost full;
  full.params = test::DefaultsOf(17);
  full.flags.busy = true;
  RandSeed = 3;
  Raster dst;
  Cartoonify(Uniform(30, 20, RGB(100, 100, 100)), dst, full);
  ASSERT_EQ(full.shown.size(), 3u);  // white, region 0, the result
  EXPECT_EQ(full.shown[0], Uniform(30, 20, kWhite));
  EXPECT_EQ(full.shown[1], Uniform(30, 20, RGB(99, 99, 99)));
  EXPECT_EQ(full.shown[2], dst);
  EXPECT_FALSE(full.flags.busy);

  // A stop at the pump after region 0 comes before the region is painted: dst stays white and
  // the later phases are skipped (Busy stays for the recipe to clear).
  PanelHost stopped;
  stopped.params = test::DefaultsOf(17);
  stopped.flags.busy = true;
  stopped.stopAtPump = 1;
  RandSeed = 3;
  Cartoonify(Uniform(30, 20, RGB(100, 100, 100)), dst, stopped);
  EXPECT_EQ(dst, Uniform(30, 20, kWhite));
  EXPECT_TRUE(stopped.flags.busy);
}

TEST(Cartoonify, PreviewsAndManualBrushShowNothingOnThePanel) {
  for (int which : {0, 1}) {
    PanelHost host;
    host.params = test::DefaultsOf(17);
    host.flags.busy = true;
    host.flags.parametersShown = which == 0;
    host.flags.manualBrushMode = which == 1;
    RandSeed = 3;
    Raster dst;
    Cartoonify(PhotoFixture(30, 20), dst, host);
    EXPECT_TRUE(host.shown.empty());
  }
}

TEST(Cartoonify, TinyPicturesRunWithoutFaults) {
  for (auto [w, h] : kSizes)
    for (bool preview : {false, true}) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
      PlainHost host({255, 255, 55, 255, 127});
      host.flags.busy = !preview;
      host.flags.parametersShown = preview;
      WithSoftenAndTexture(host);
      RandSeed = 11;
      const Raster d = preview ? CartoonifyPreview(PhotoFixture(w, h), host)
                               : CartoonifyDrawing(PhotoFixture(w, h), host);
      EXPECT_EQ(d.Width(), w);
      EXPECT_EQ(d.Height(), h);
    }
}

TEST(ColourInk, GoldensWithDefaultsAndWithTexture) {
  PlainHost host(test::DefaultsOf(18));
  EXPECT_EQ(Checksum(ColourInkDrawing(PhotoFixture(64, 48), host)), 1905489847002246940u);
  PlainHost other({80, 0, 3, 180, 0});
  WithSoftenAndTexture(other);
  EXPECT_EQ(Checksum(ColourInkDrawing(PhotoFixture(64, 48), other)), 10847257281593265960u);
}

TEST(ColourInk, BorderKeepsThePaintingWithBrightnessAppliedTwice) {
  // Darken/lighten 200 goes into the painting pass and again as brightness 73 %.
  const Raster src = PhotoFixture(33, 21);
  PlainHost host({30, 30, 2, 200, 0});
  const Raster ink = ColourInkDrawing(src, host);
  Raster softened = src;
  SoftBlur(softened);
  Raster work = softened, painting = softened;
  RecursiveFilterPainting(work, painting, host);
  ChangeBrightness(painting, 73);
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 33; ++x)
      if (x < 2 || y < 2 || x > 30 || y > 18) {
        ASSERT_EQ(ink.Pixel(x, y), painting.Pixel(x, y));
      }
  // Inside, ink is black or the lightened painting colour; never the painting colour of a
  // mid-grey (luminance rises by 25 - saturation / 10).
  int black = 0;
  for (int y = 2; y <= 18; ++y)
    for (int x = 2; x <= 30; ++x) black += ink.Pixel(x, y) == kBlack;
  EXPECT_GT(black, 0);
  EXPECT_LT(black, 29 * 17);
}

TEST(ColourInk, InkAppearsOnlyWhereTheResponseIsBelowTheThreshold) {
  // The weights add up to 30 - 5 - 23 = 2: a flat grey c answers 2 * 3c, so r = 2c; with
  // c = 50 ink needs P2 - 64 > 100.
  const Raster flat = Uniform(12, 12, RGB(50, 50, 50));
  PlainHost host({30, 164, 0, 127, 0});
  Raster ink = ColourInkDrawing(flat, host);
  EXPECT_NE(ink.Pixel(5, 5), kBlack);
  host.params = {30, 165, 0, 127, 0};
  ink = ColourInkDrawing(flat, host);
  EXPECT_EQ(ink.Pixel(5, 5), kBlack);
  EXPECT_NE(ink.Pixel(1, 1), kBlack);
}

TEST(ColourInk, TinyPicturesRunWithoutFaults) {
  for (auto [w, h] : kSizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    PlainHost host({255, 255, 3, 0, 0});
    WithSoftenAndTexture(host);
    const Raster d = ColourInkDrawing(PhotoFixture(w, h), host);
    EXPECT_EQ(d.Width(), w);
    const Raster p = ColourInkPreview(PhotoFixture(w, h), host);
    EXPECT_EQ(p.Height(), h);
    EXPECT_FALSE(host.flags.busy);
  }
}

}  // namespace
}  // namespace qy
