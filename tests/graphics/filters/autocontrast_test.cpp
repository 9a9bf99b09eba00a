/*
 * Tests the automatic-contrast filters: per-channel histograms, their running sums, histogram
 * equalisation with an exponent on the counts, and an adaptive sharpen that can run in place.
 * Equalisation and sharpening are each checked against a slow reference built here from the
 * filter's definition, over synthetic photos of several sizes including ones too small to have an
 * inner pixel. Golden checksums on a 64x48 fixture pin each filter and the equalise-then-sharpen
 * pipeline.
 */
#include "graphics/filters/autocontrast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "support/fixtures.h"

namespace qy {
namespace {

using test::Checksum;
using test::PhotoFixture;
using test::Uniform;

TEST(ChannelHistograms, CountsEveryChannel) {
  Raster r = Uniform(4, 3, RGB(10, 20, 30));
  r.SetPixel(3, 2, RGB(255, 0, 30));
  ChannelCounts red, green, blue;
  // The 99s show that the counts are reset, not added to.
  red.fill(99);
  ChannelHistograms(r, red, green, blue);
  // Of the 12 pixels, 11 keep (10, 20, 30); the changed one still has blue 30, so blue[30] counts
  // all 12.
  EXPECT_EQ(red[10], 11);
  EXPECT_EQ(red[255], 1);
  EXPECT_EQ(red[0], 0);
  EXPECT_EQ(green[20], 11);
  EXPECT_EQ(green[0], 1);
  EXPECT_EQ(blue[30], 12);
}

TEST(CumulateHistogram, RunningSums) {
  ChannelWeights w{}, s;
  w[0] = 1.5f;
  w[3] = 2.0f;
  w[255] = 0.25f;
  // Each sum takes in every bin up to its index, so an empty bin repeats the total before it: s[2]
  // = 1.5, s[3] = 1.5 + 2.0, s[255] = 3.5 + 0.25.
  CumulateHistogram(w, s);
  EXPECT_EQ(s[0], 1.5f);
  EXPECT_EQ(s[2], 1.5f);
  EXPECT_EQ(s[3], 3.5f);
  EXPECT_EQ(s[255], 3.75f);
}

TEST(EqualizeHistogram, SingleColourAndHalves) {
  Raster flat = Uniform(7, 5, RGB(3, 100, 254));
  // With one value per channel its cumulative weight equals the total, so 255 * total / total
  // sends every channel to 255 whatever the exponent.
  EqualizeHistogram(flat, 0.23f);
  EXPECT_EQ(flat, Uniform(7, 5, kWhite));

  Raster halves(10, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 10; ++x) halves.SetPixel(x, y, RGB(x < 5 ? 0 : 255, 9, 9));
  EqualizeHistogram(halves, 1.0f);
  // Red holds 20 zeros and 20 values of 255; with exponent 1, cdf[0] = 20 of 40, and 255 * 20 / 40
  // = 127.5 truncates to 127.
  EXPECT_EQ(RedOf(halves.Pixel(0, 0)), 127);
  EXPECT_EQ(RedOf(halves.Pixel(9, 3)), 255);
}

// The mapping in double precision, multiplication first: the same results as extended.
Raster ReferenceEqualize(const Raster& src, float x) {
  // Each channel is the bytes at offset c, c + 3, ... of a row. Empty bins weigh 0 and others
  // count^x.
  Raster out = src;
  for (int c = 0; c < 3; ++c) {
    int counts[256] = {};
    for (int y = 0; y < src.Height(); ++y)
      for (int i = c; i < src.Width() * 3; i += 3) ++counts[src.ScanLine(y)[i]];
    float cdf[256], total = 0;
    for (int v = 0; v < 256; ++v) {
      const float w =
          counts[v] == 0 ? 0.0f : static_cast<float>(std::pow(double(counts[v]), double(x)));
      total += w;
      cdf[v] = total;
    }
    for (int y = 0; y < src.Height(); ++y)
      for (int i = c; i < src.Width() * 3; i += 3) {
        std::uint8_t& p = out.ScanLine(y)[i];
        // The largest value present has cdf equal to total, because higher bins add 0, so it maps
        // to exactly 255.
        p = static_cast<std::uint8_t>(std::trunc(255.0 * cdf[p] / total));
      }
  }
  return out;
}

TEST(EqualizeHistogram, LargestValueGoesToWhiteAndMatchesDoubleForm) {
  for (auto [w, h] : {std::pair{1, 1}, {3, 7}, {64, 48}, {333, 101}, {1000, 999}}) {
    for (float x : {0.2f, 0.23f, 0.3f, 1.0f}) {
      const Raster photo = PhotoFixture(w, h);
      Raster r = photo;
      EqualizeHistogram(r, x);
      ASSERT_EQ(r, ReferenceEqualize(photo, x)) << w << "x" << h << " exponent " << x;
      for (int c = 0; c < 3; ++c) {
        int inMax = 0, outMax = 0, at = 0;
        for (int y = 0; y < h; ++y)
          for (int i = c; i < w * 3; i += 3) {
            if (photo.ScanLine(y)[i] > inMax) inMax = photo.ScanLine(y)[i];
            outMax = std::max<int>(outMax, r.ScanLine(y)[i]);
            // at follows the output wherever the running maximum is met, so it ends on a pixel
            // holding the channel's final maximum.
            if (photo.ScanLine(y)[i] == inMax) at = r.ScanLine(y)[i];
          }
        EXPECT_EQ(outMax, 255);
        EXPECT_EQ(at, 255);
      }
    }
  }
}

// The filter pixel by pixel from its definition, reading `from` and writing `r` (the same
// raster for the in-place filter).
void ReferenceAdaptiveSharpen(const Raster& from, Raster& r, int s) {
  // A two-pixel border is never written. When from and r are the same raster, pixels above and to
  // the left are already sharpened when read.
  for (int y = 2; y < r.Height() - 2; ++y)
    for (int x = 2; x < r.Width() - 2; ++x) {
      int d[3], value[3];
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = -2; dy <= 2; ++dy)
          for (int dx = -2; dx <= 2; ++dx)
            if (dx != 0 && dx != dy) sum += from.ScanLine(y + dy)[(x + dx) * 3 + c];
        value[c] = from.ScanLine(y)[x * 3 + c];
        d[c] = value[c] - sum / 24;
      }
      // Integer division: the three channel differences are summed first, then made positive and
      // divided by 3.
      const int spread = std::abs(d[0] + d[1] + d[2]) / 3;
      // A larger s shrinks the divisor 256 - s and so strengthens the push away from the
      // neighbours' mean.
      for (int c = 0; c < 3; ++c)
        r.ScanLine(y)[x * 3 + c] =
            static_cast<std::uint8_t>(ClampByte(value[c] + d[c] * spread / (256 - s)));
    }
}

TEST(AdaptiveSharpen, InPlaceScanOrderAndDistinctTarget) {
  for (auto [w, h] : {std::pair{4, 9}, {9, 4}, {5, 5}, {6, 7}, {31, 23}}) {
    for (int s : {0, 15, 25, 200}) {
      const Raster photo = PhotoFixture(w, h);
      Raster fast = photo, slow = photo;
      AdaptiveSharpen(fast, fast, s);
      ReferenceAdaptiveSharpen(slow, slow, s);
      ASSERT_EQ(fast, slow) << w << "x" << h << " strength " << s;
      // Below 5 pixels in either direction there is no pixel outside the border, so nothing
      // changes.
      if (w < 5 || h < 5) {
        EXPECT_EQ(fast, photo);
      }
      // A distinct target: every pixel from the unchanged source.
      Raster dst(1, 1), expected = photo;
      // The 1x1 target must come back at the source's size, its border equal to the source.
      AdaptiveSharpen(photo, dst, s);
      ReferenceAdaptiveSharpen(photo, expected, s);
      ASSERT_EQ(dst, expected) << w << "x" << h << " strength " << s;
      if (w == 31 && s == 25) {
        EXPECT_NE(dst, fast);  // the scan order matters in place
      }
    }
  }
}

TEST(AdaptiveSharpen, FlatGreyFirstPixel) {
  Raster r = Uniform(8, 8, RGB(150, 150, 150));
  AdaptiveSharpen(r, r, 25);
  // Sixteen neighbours of 150 sum to 2400, / 24 = 100, so d = 50 and spread = 50; 150 + 50 * 50 /
  // 231 = 160. Pixel (1, 2) lies in the border.
  EXPECT_EQ(r.Pixel(2, 2), RGB(160, 160, 160));
  EXPECT_EQ(r.Pixel(1, 2), RGB(150, 150, 150));
}

TEST(AutocontrastGolden, Checksums) {
  struct Case {
    std::string name;
    std::function<void(Raster&)> run;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {"equalize 0.23", [](Raster& r) { EqualizeHistogram(r, 0.23f); }, 0xb59369c280fb2154ull},
      {"equalize 1", [](Raster& r) { EqualizeHistogram(r, 1.0f); }, 0xd4a5925f3b29738ull},
      {"adaptive sharpen 25", [](Raster& r) { AdaptiveSharpen(r, r, 25); }, 0x9b8736f1256b3529ull},
      {"automatic contrast and sharpening",
       [](Raster& r) {
         EqualizeHistogram(r, 0.23f);
         AdaptiveSharpen(r, r, 25);
       },
       0xaa2214e85bcd50f9ull},
  };
  for (const Case& c : cases) {
    Raster r = PhotoFixture(64, 48);
    c.run(r);
    EXPECT_EQ(Checksum(r), c.expected) << c.name << ": 0x" << std::hex << Checksum(r);
  }
}

}  // namespace
}  // namespace qy
