#include "graphics/styles/cartoon/cartoon.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics/core/random.h"
#include "graphics/filters/filters.h"
#include "graphics/filters/tone.h"
#include "graphics/styles/painting/paintings.h"
#include "graphics/styles/pen/pen_and_ink.h"
#include "support/fixtures.h"

namespace qy {
namespace {

using test::Checksum;
using test::CountingHost;
using test::PhotoFixture;
using test::Uniform;

constexpr std::array<int, 5> kStyle17Defaults{225, 70, 55, 220, 127};
constexpr std::array<int, 5> kStyle18Defaults{30, 30, 10, 127, 0};

const std::pair<int, int> kSizes[] = {{1, 1}, {2, 2}, {3, 3},   {1, 7},   {7, 1},   {4, 5},
                                      {5, 5}, {6, 9}, {11, 12}, {12, 12}, {14, 10}, {31, 17}};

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

TEST(Cartoonify, GoldensOfARenderAndOfAPreview) {
  PlainHost host(kStyle17Defaults);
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
  host.params = kStyle17Defaults;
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
  full.params = kStyle17Defaults;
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
  stopped.params = kStyle17Defaults;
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
    host.params = kStyle17Defaults;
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
  PlainHost host(kStyle18Defaults);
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
