/*
 * Checks the pen-and-ink styles in three groups: checksums and exact pixel cases for the first
 * sketch (white paper, hatching tiles, paper texture), InkThreshold and InkSimplify against
 * plainly written loops, and checksums and preview flags for the second sketch. The reference
 * loops show the rules directly. The threshold compares each pixel with the mean of its 9 x 9
 * neighbourhood, then forces dark edges through a 5 x 5 kernel. The smoothing flips pixels by a
 * weighted diamond majority for up to 11 rounds.
 */
#include "graphics/styles/pen/pen_and_ink.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/filters/filters.h"
#include "graphics/io/builtin.h"
#include "support/fixtures.h"
#include "support/style_defaults.h"

namespace qy {
namespace {

using test::Checksum;
using test::CountingHost;
using test::PhotoFixture;
using test::Uniform;

TEST(PenAndInkSketch1, GoldenWithDefaults) {
  PlainHost host(test::DefaultsOf(3));
  Raster src = PhotoFixture(64, 48);
  Raster dst;
  PenAndInkSketch1(src, dst, host);
  EXPECT_EQ(Checksum(dst), 11586984094926096467u);

  // The second checksum turns on soft edges and normal-strength texture over a 40 x 30 relief.
  host.options.softenEdges = true;
  host.options.texture = true;
  host.options.textureStrength = TextureStrength::Normal;
  host.shared.paperTexture = PhotoFixture(40, 30);
  src = PhotoFixture(64, 48);
  PenAndInkSketch1(src, dst, host);
  EXPECT_EQ(Checksum(dst), 4060359390017673898u);
}

TEST(PenAndInkSketch1, WhiteStaysWhiteUnlessDarkenedIntoTheHatching) {
  for (int p4 : {110, 127, 255}) {
    PlainHost host({50, 50, 90, p4, 0});
    Raster src = Uniform(30, 20, kWhite);
    Raster dst;
    PenAndInkSketch1(src, dst, host);
    EXPECT_EQ(dst, Uniform(30, 20, kWhite)) << p4;
  }
  // With P4 = 0 white gives tile 5 (255 - 127) / 25 = 5, the middle cell of the second row,
  // laid from (1, 1) on at its image position; row 0 and column 0 stay white.
  PlainHost host({50, 50, 90, 0, 0});
  Raster src = Uniform(130, 220, kWhite);
  Raster dst;
  PenAndInkSketch1(src, dst, host);
  const Raster& sheet = BuiltinPicture(builtin::kPenHatchingTiles);
  for (int y = 0; y < 220; ++y)
    for (int x = 0; x < 130; ++x) {
      // Each pixel repeats the 100 x 200 tile that starts at (200, 200) of the sheet.
      const TColor expected =
          (x == 0 || y == 0) ? kWhite : sheet.Pixel(200 + x % 100, 200 + y % 200);
      ASSERT_EQ(dst.Pixel(x, y), expected) << x << "," << y;
    }
}

TEST(PenAndInkSketch1, TextureStrengthsAreTheirOwnAndTheReliefRepeatsItsFullWidth) {
  // White paper under a 4 x 4 relief of 200 with a darker last column (100): c + a - t * (a *
  // 10 / 128) / 10 with a = 128, 256, 512 for light, normal, strong.
  Raster relief = Uniform(4, 4, RGB(200, 200, 200));
  for (int y = 0; y < 4; ++y) relief.SetPixel(3, y, RGB(100, 100, 100));
  struct Case {
    TextureStrength strength;
    int on200, on100;
  } cases[] = {{TextureStrength::Light, 183, 255},
               {TextureStrength::Normal, 111, 255},
               {TextureStrength::Strong, 0, 255 + 512 - 400}};
  for (const Case& c : cases) {
    PlainHost host({50, 50, 90, 127, 0});
    host.options.texture = true;
    host.options.textureStrength = c.strength;
    host.shared.paperTexture = relief;
    Raster src = Uniform(10, 6, kWhite);
    Raster dst;
    PenAndInkSketch1(src, dst, host);
    const int on100 = std::min(255, c.on100);
    EXPECT_EQ(dst.Pixel(1, 1), RGB(c.on200, c.on200, c.on200));
    EXPECT_EQ(dst.Pixel(3, 2), RGB(on100, on100, on100));  // column 3 mod 4
    EXPECT_EQ(dst.Pixel(7, 5), RGB(on100, on100, on100));  // column 7 mod 4
    EXPECT_EQ(dst.Pixel(4, 0), kWhite);                    // row 0 is not textured
  }
}

// InkThreshold written out plainly: the full 81-pixel window per pixel, then the 5 x 5 kernel.
Raster ReferenceThreshold(const Raster& raster, int p1, int p2,
                          const std::array<std::int64_t, 3>& mean) {
  // The padding of 9 keeps every 9 x 9 window inside the blurred copy. Offsets 5..13 are the
  // window, and (x + 9, y + 9) is the centre.
  Raster padded = PadImage(raster, 9);
  SoftBlur(padded);
  Raster out = raster;
  for (int y = 0; y < raster.Height(); ++y)
    for (int x = 0; x < raster.Width(); ++x) {
      std::int64_t sum[3] = {0, 0, 0};
      for (int dy = 5; dy <= 13; ++dy)
        for (int dx = 5; dx <= 13; ++dx) {
          const TColor p = padded.Pixel(x + dx, y + dy);
          sum[0] += RedOf(p), sum[1] += GreenOf(p), sum[2] += BlueOf(p);
        }
      const TColor c = padded.Pixel(x + 9, y + 9);
      const int cc[3] = {RedOf(c), GreenOf(c), BlueOf(c)};
      std::int64_t b = 0;
      // The window sum includes the centre, so subtracting it leaves 80 neighbours. Each channel
      // is divided separately, and integer division truncates per channel.
      for (int k = 0; k < 3; ++k) b += ((sum[k] - cc[k]) / 20 + mean[k] + 192 - p2) / 6;
      out.SetPixel(x, y, cc[0] + cc[1] + cc[2] > b ? kWhite : kBlack);
    }
  // The kernel reads a blurred copy of the unpadded picture. Its weights total 2: centre 30, the
  // pixel two below -5, the other 23 pixels -1. It runs only on pixels at least 2 from every edge,
  // so pictures under 5 pixels on a side skip it.
  Raster soft = raster;
  SoftBlur(soft);
  for (int y = 2; y <= raster.Height() - 3; ++y)
    for (int x = 2; x <= raster.Width() - 3; ++x) {
      int total = 0;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          const int k = (dx == 0 && dy == 0) ? 30 : (dx == 0 && dy == 2 ? -5 : -1);
          const TColor p = soft.Pixel(x + dx, y + dy);
          total += k * (RedOf(p) + GreenOf(p) + BlueOf(p));
        }
      if ((p1 - 15) * 5 > total) out.SetPixel(x, y, kBlack);
    }
  return out;
}

TEST(InkThreshold, MatchesTheWindowComparisonAndLeavesOnlyBlackAndWhite) {
  for (auto [w, h] : {std::pair{23, 17}, {1, 1}, {4, 9}, {50, 6}, {5, 5}}) {
    // The slider pairs include both extremes of P1 and P2.
    for (auto [p1, p2] : {std::pair{40, 160}, {0, 255}, {255, 0}}) {
      const Raster photo = PhotoFixture(w, h);
      PlainHost host({p1, p2, 40, 0, 0});
      host.shared.sourceMean = {120, 130, 90};
      Raster r = photo;
      InkThreshold(r, host);
      ASSERT_EQ(r, ReferenceThreshold(photo, p1, p2, host.shared.sourceMean))
          << w << " x " << h << " P1 " << p1 << " P2 " << p2;
    }
  }
  PlainHost host(test::DefaultsOf(21));
  Raster r = PhotoFixture(64, 48);
  InkThreshold(r, host);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_TRUE(r.Pixel(x, y) == kWhite || r.Pixel(x, y) == kBlack);
  EXPECT_EQ(Checksum(r), 15485811665778490728u);
}

// The smoothing written out plainly: every round reads a white-framed copy of the picture.
void ReferenceSimplify(Raster& raster, int p3) {
  const int w = raster.Width(), h = raster.Height();
  for (int i = 0; i < 11; ++i) {
    Raster q(w + 6, h + 6);
    q.Fill(kWhite);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) q.SetPixel(x + 3, y + 3, raster.Pixel(x, y));
    int changes = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int s = 0;
        for (int dy = -3; dy <= 3; ++dy)
          for (int dx = -3; dx <= 3; ++dx)
            s += (7 - std::abs(dx) - std::abs(dy)) * RedOf(q.Pixel(x + 3 + dx, y + 3 + dy));
        // Changes go straight into raster, but each round reads only the frozen copy q, so no
        // pixel sees a change made in the same round.
        Bgr& p = raster.Row(y)[x];
        if (s <= p3 * 175 && p.r == 255) {
          p.r = 0, ++changes;
        } else if (s >= (255 - p3) * 175 && p.r == 0) {
          p.r = 255, ++changes;
        }
      }
    // A round with fewer than 20 changes ends the smoothing early.
    if (changes < 20) break;
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) raster.Row(y)[x].g = raster.Row(y)[x].b = raster.Row(y)[x].r;
}

TEST(InkSimplify, MatchesTheDiamondMajority) {
  for (int p3 : {40, 100, 127}) {
    for (auto [w, h] : {std::pair{31, 27}, {1, 1}, {2, 9}, {60, 5}}) {
      PlainHost host(test::DefaultsOf(21));
      Raster r = PhotoFixture(w, h);
      InkThreshold(r, host);
      Raster expected = r;
      host.params[2] = p3;
      InkSimplify(r, host);
      ReferenceSimplify(expected, p3);
      ASSERT_EQ(r, expected) << p3 << " on " << w << " x " << h;
    }
  }
}

// With P3 = 0 nothing can flip: the centre alone gives a white pixel s >= 1785 > 0, and a black
// pixel always falls short of 255 * 175. The first round therefore ends the smoothing.
TEST(InkSimplify, ZeroStrengthChangesNothingAndClosesTheProgress) {
  CountingHost host;
  host.params = {40, 160, 0, 0, 0};
  host.flags.busy = true;
  Raster r = PhotoFixture(20, 12);
  const Raster before = r;
  InkSimplify(r, host);
  EXPECT_EQ(r, before);
  EXPECT_EQ(host.progressClosed, 1);
}

TEST(InkSimplify, LoneWhitePixelTurnsBlackAndRoundsEndAfterEleven) {
  PlainHost host({40, 160, 100, 0, 0});
  Raster r = Uniform(15, 15, kBlack);
  // Alone in black, the white centre gives s = 7 * 255 = 1785, well under 100 * 175.
  r.SetPixel(7, 7, kWhite);
  InkSimplify(r, host);
  EXPECT_EQ(r.Pixel(7, 7), kBlack);

  // A checkerboard with P3 = 127 inverts in every round (white centres weigh 87 / 175 of
  // white, black ones 88 / 175), so the rounds never settle: 11 of them run, one pump each,
  // and the interior ends inverted (the white frame settles the board from its edges inward,
  // a few pixels per round). Rows 0, 50 and 100 pump in every round.
  CountingHost counting;
  counting.params = {40, 160, 127, 0, 0};
  counting.flags.busy = true;
  Raster board(120, 120);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x) board.SetPixel(x, y, (x + y) % 2 ? kBlack : kWhite);
  InkSimplify(board, counting);
  // Three pumps per round over 11 rounds.
  EXPECT_EQ(counting.pumps, 3 * 11);
  EXPECT_EQ(board.Pixel(60, 60), kBlack);
  EXPECT_EQ(board.Pixel(61, 60), kWhite);
}

TEST(PenAndInkSketch2, GoldenWithDefaults) {
  PlainHost host(test::DefaultsOf(21));
  // The second sketch's drawing with its default sliders is checked against a fixed checksum.
  EXPECT_EQ(Checksum(PenAndInkSketch2Drawing(PhotoFixture(64, 48), host)), 6918872456337814719u);
}

TEST(PenAndInkSketch2, PreviewClearsBusyAndTheSlowPreviewMark) {
  PlainHost host(test::DefaultsOf(21));
  host.flags.parametersShown = true;
  host.flags.busy = true;
  host.flags.previewBusyStyle = 21;
  const Raster crop = PhotoFixture(40, 40);
  const Raster result = PenAndInkSketch2Preview(crop, host);
  EXPECT_FALSE(host.flags.busy);
  EXPECT_EQ(host.flags.previewBusyStyle, 0);
  PlainHost plain(test::DefaultsOf(21));
  // The preview of a crop must equal the full drawing of that crop on a fresh host.
  EXPECT_EQ(result, PenAndInkSketch2Drawing(crop, plain));
}

}  // namespace
}  // namespace qy
