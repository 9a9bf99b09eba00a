/*
 * Tests the box blur, the selective smooth/sharpen, the histogram median and the clipped median by
 * comparing each with a slow reference that rebuilds every window from scratch. The comparisons
 * run over a table of sizes from 1×1 up to 40×3 and 31×17. The references read only from a copy or
 * a padded copy, so no output feeds a later window. Further tests pin down size clamping, the
 * median's rank rule, progress and stop behaviour through a counting host, and golden checksums on
 * a 64×48 fixture.
 */
#include "graphics/filters/smoothing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "graphics/filters/filters.h"
#include "support/fixtures.h"

namespace qy {
namespace {

using test::Checksum;
using test::CountingHost;
using test::PhotoFixture;
using test::Uniform;

// The sizes include single rows, single columns and rasters too small for a 3×3 interior, so each
// filter's edge handling is tested.
const std::pair<int, int> kSizes[] = {{1, 1}, {2, 2},  {3, 2},   {1, 7},   {7, 1}, {5, 5},
                                      {4, 9}, {12, 9}, {13, 13}, {31, 17}, {40, 3}};

// The plain forms, window by window.

void ReferenceBoxBlur(Raster& raster) {
  // Windows read the untouched copy, so each output depends only on original pixels.
  const Raster copy = raster;
  // Only interior pixels change: rows 1 to h - 2 and bytes 3 to (w - 1) × 3 - 1. When w or h is 2
  // or less, nothing changes.
  for (int y = 1; y < raster.Height() - 1; ++y)
    for (int i = 3; i < (raster.Width() - 1) * 3; ++i) {
      int s = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -3; dx <= 3; dx += 3) s += copy.ScanLine(y + dy)[i + dx];
      raster.ScanLine(y)[i] = static_cast<std::uint8_t>(s / 9);
    }
}

void ReferenceSelectiveSmoothSharpen(Raster& raster, int a, const Host& host) {
  // The padded copy puts pixel (x, y) at (x + 9, y + 9), so offsets 5 to 13 form a 9×9 window
  // centred on it.
  const Raster p = PadImage(raster, 9);
  // Each threshold is half of sourceMean, taken in reverse index order, so channel byte 0 uses
  // sourceMean[2].
  const long long half[3] = {host.shared.sourceMean[2] / 2, host.shared.sourceMean[1] / 2,
                             host.shared.sourceMean[0] / 2};
  for (int y = 0; y < raster.Height(); ++y)
    for (int x = 0; x < raster.Width(); ++x) {
      int d[3], c[3];
      bool smooth = true;
      for (int ch = 0; ch < 3; ++ch) {
        int s = 0;
        for (int py = y + 5; py <= y + 13; ++py)
          for (int px = x + 5; px <= x + 13; ++px) s += p.ScanLine(py)[px * 3 + ch];
        c[ch] = p.ScanLine(y + 9)[(x + 9) * 3 + ch];
        // d is the centre minus the truncated mean of the other 80 window values; for example, 200
        // in a field of 100 gives 200 - 8000 / 80 = 100.
        d[ch] = c[ch] - (s - c[ch]) / 80;
        // A pixel is smoothed only if all three channels are within their thresholds; otherwise
        // every channel is sharpened.
        smooth = smooth && std::abs(d[ch]) <= half[ch];
      }
      // Smoothing moves the value toward its neighbours by amount percent of d, and sharpening
      // moves it away. Amount 0 leaves the pixel as it is, and a negative amount reverses the
      // direction.
      for (int ch = 0; ch < 3; ++ch)
        raster.ScanLine(y)[x * 3 + ch] = static_cast<std::uint8_t>(
            ClampByte(smooth ? c[ch] - (a * d[ch]) / 100 : c[ch] + (a * d[ch]) / 100));
    }
}

Raster ReferenceMedian(const Raster& src, int size) {
  // Sizes below 2 act as 2 and sizes above 11 act as 11.
  const int n = std::clamp(size, 2, 11);
  const Raster p = PadImage(src, n);
  Raster out(src.Width(), src.Height());
  // The rank counts from 1 in ascending order. Size 3 gives (9 - 1) >> 1 = 4, the fourth smallest
  // of nine, and size 2 gives 1, the smallest of four.
  const int rank = (n * n - 1) >> 1;
  for (int y = 0; y < src.Height(); ++y)
    for (int x = 0; x < src.Width(); ++x)
      for (int ch = 0; ch < 3; ++ch) {
        std::vector<std::uint16_t> values;
        int minimum = 255;
        // These are n rows of the copy padded by n. For n = 3 they span offsets -1 to +1 around
        // the centre y + n; for n = 4 they span -2 to +1.
        for (int py = y + n - n / 2; py < y + 2 * n - n / 2; ++py)
          for (int px = x + n - n / 2; px < x + 2 * n - n / 2; ++px) {
            values.push_back(p.ScanLine(py)[px * 3 + ch]);
            minimum = std::min<int>(minimum, values.back());
          }
        out.ScanLine(y)[x * 3 + ch] =
            static_cast<std::uint8_t>(HistogramMedian(values, minimum, rank));
      }
  return out;
}

Raster ReferenceClippedMedian(const Raster& src, int size) {
  // Half-width of the window: sizes 2 and 3 both give 3×3, and sizes 4 and 5 both give 5×5.
  const int r = size / 2;
  Raster out(src.Width(), src.Height());
  for (int x = 0; x < src.Width(); ++x)
    for (int y = 0; y < src.Height(); ++y)
      for (int ch = 0; ch < 3; ++ch) {
        std::vector<std::uint8_t> list;
        for (int dx = -r; dx <= r; ++dx)
          for (int dy = -r; dy <= r; ++dy)
            if (src.Contains(x + dx, y + dy))
              list.push_back(src.ScanLine(y + dy)[(x + dx) * 3 + ch]);
        SortBytes(list, true);
        const std::size_t n = list.size();
        // An even count takes the truncated mean of the middle pair.
        out.ScanLine(y)[x * 3 + ch] =
            n % 2 == 1 ? list[n / 2]
                       : static_cast<std::uint8_t>((list[n / 2 - 1] + list[n / 2]) / 2);
      }
  return out;
}

TEST(BoxBlur, MatchesWindowSumsAndKeepsBorder) {
  for (auto [w, h] : kSizes) {
    const Raster photo = PhotoFixture(w, h);
    Raster fast = photo, slow = photo;
    BoxBlur(fast);
    ReferenceBoxBlur(slow);
    ASSERT_EQ(fast, slow) << w << "x" << h;
  }
  Raster flat = Uniform(9, 6, RGB(13, 200, 77));
  BoxBlur(flat);
  EXPECT_EQ(flat, Uniform(9, 6, RGB(13, 200, 77)));
}

TEST(SelectiveSmoothSharpen, MatchesFullWindowSums) {
  for (auto [w, h] : kSizes) {
    // Amounts beyond ±100 and very large negatives test clamping and the integer arithmetic of the
    // fast path.
    for (int amount : {0, 35, 100, -60, 128, -129, 300, -100000}) {
      PlainHost host;
      const Raster photo = PhotoFixture(w, h);
      Raster fast = photo, slow = photo;
      SelectiveSmoothSharpen(fast, amount, host);
      ReferenceSelectiveSmoothSharpen(slow, amount, host);
      ASSERT_EQ(fast, slow) << w << "x" << h << " amount " << amount;
      if (amount == 0) {
        EXPECT_EQ(fast, photo);
      }
    }
  }
}

TEST(SelectiveSmoothSharpen, SharpensLonePeakAndFlattensNoise) {
  PlainHost host;
  host.shared.sourceMean = {100, 100, 100};  // deviations up to 50 count as noise
  Raster r = Uniform(30, 30, RGB(100, 100, 100));
  r.SetPixel(10, 10, RGB(200, 200, 200));  // deviation ~99: sharpened
  r.SetPixel(20, 20, RGB(110, 110, 110));  // deviation ~10: smoothed
  // Amount 50 with thresholds of 50: the peak's deviation of 100 is sharpened to 200 + 50 = 250,
  // and the 110 pixel's deviation of 10 is smoothed to 110 - 5 = 105.
  SelectiveSmoothSharpen(r, 50, host);
  EXPECT_GT(RedOf(r.Pixel(10, 10)), 200);
  EXPECT_LT(RedOf(r.Pixel(20, 20)), 110);
  EXPECT_GE(RedOf(r.Pixel(20, 20)), 100);
}

TEST(MedianFilter, MatchesHistogramOfEveryWindow) {
  for (auto [w, h] : kSizes) {
    const Raster photo = PhotoFixture(w, h);
    for (int size : {2, 3, 4, 5, 8, 11}) {
      PlainHost host;
      Raster dst;
      // The two 1 arguments run the filter as pass 1 of 1.
      MedianFilter(photo, dst, size, 1, 1, host);
      ASSERT_EQ(dst, ReferenceMedian(photo, size)) << w << "x" << h << " size " << size;
    }
  }
}

TEST(MedianFilter, SizeLimitsAndRankRule) {
  const Raster photo = PhotoFixture(23, 19);
  PlainHost host;
  Raster a, b;
  // Size 1 is raised to 2 and size 20 is lowered to 11, so each pair of results must match.
  MedianFilter(photo, a, 1, 1, 1, host);
  MedianFilter(photo, b, 2, 1, 1, host);
  EXPECT_EQ(a, b);
  MedianFilter(photo, a, 20, 1, 1, host);
  MedianFilter(photo, b, 11, 1, 1, host);
  EXPECT_EQ(a, b);

  // Size 3 on black and white: white exactly where at least 6 of the 9 window values are white.
  Raster bw = Uniform(16, 12, kBlack);
  std::uint32_t seed = 7;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) {
      // A linear congruential step makes about two thirds of the pixels white, giving windows with
      // varying counts of white.
      seed = seed * 1103515245u + 12345u;
      if ((seed >> 16) % 3 != 0) bw.SetPixel(x, y, kWhite);
    }
  // Padding by 3 with window offsets 2 to 4 reproduces ReferenceMedian's size-3 window.
  const Raster padded = PadImage(bw, 3);
  MedianFilter(bw, a, 3, 1, 1, host);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) {
      int white = 0;
      for (int py = y + 2; py <= y + 4; ++py)
        for (int px = x + 2; px <= x + 4; ++px) white += padded.Pixel(px, py) == kWhite;
      // With rank 4, the result is white only when at most three of the nine values are black.
      ASSERT_EQ(a.Pixel(x, y), white >= 6 ? kWhite : kBlack) << x << "," << y;
    }

  Raster dot = Uniform(9, 9, kBlack);
  dot.SetPixel(4, 4, kWhite);
  // One white value among nine is below rank 4, so the lone dot disappears.
  MedianFilter(dot, a, 3, 1, 1, host);
  EXPECT_EQ(a, Uniform(9, 9, kBlack));
}

TEST(MedianFilter, ProgressPumpsAndStopLeavesDstUnchanged) {
  const Raster photo = PhotoFixture(20, 15);
  CountingHost host;
  host.flags.busy = true;
  Raster dst;
  MedianFilter(photo, dst, 5, 2, 3, host);
  EXPECT_EQ(host.pumps, 15 + 5);      // every padded row 0 .. height + size - 1
  EXPECT_EQ(host.progressOpened, 0);  // pass 2 of 3 does not open the display
  EXPECT_EQ(host.progress.front(), 33);
  // Steps run past height - size - 1 (the last step), so the bar reaches its 100 % cap.
  EXPECT_EQ(host.progress.back(), 100);
  EXPECT_TRUE(std::is_sorted(host.progress.begin(), host.progress.end()));

  CountingHost preview;
  preview.flags.parametersShown = true;
  MedianFilter(photo, dst, 5, 1, 1, preview);
  EXPECT_EQ(preview.pumps, 0);

  CountingHost stopping;
  // The host reports a stop at its fourth pump, and the filter then leaves dst with its old size
  // and content.
  stopping.stopAtPump = 4;
  Raster untouched = Uniform(3, 3, kWhite);
  MedianFilter(photo, untouched, 5, 1, 1, stopping);
  EXPECT_EQ(untouched, Uniform(3, 3, kWhite));
}

TEST(HistogramMedian, RankOfValues) {
  const std::vector<std::uint16_t> nine{9, 1, 8, 2, 7, 3, 6, 4, 5};
  // Returns the rank-th smallest value: ranks 4, 1 and 9 of the values 1 to 9 give 4, 1 and 9.
  // Rank 10 is more than the nine values hold and gives 0.
  EXPECT_EQ(HistogramMedian(nine, 1, 4), 4);
  EXPECT_EQ(HistogramMedian(nine, 0, 1), 1);
  EXPECT_EQ(HistogramMedian(nine, 1, 9), 9);
  EXPECT_EQ(HistogramMedian(nine, 1, 10), 0);
}

TEST(ClippedMedianFilter, MatchesSortedWindows) {
  for (auto [w, h] : kSizes) {
    const Raster photo = PhotoFixture(w, h);
    for (int size : {2, 3, 4, 5, 7, 11}) {
      ASSERT_EQ(ClippedMedianFilter(photo, size), ReferenceClippedMedian(photo, size))
          << w << "x" << h << " size " << size;
    }
    EXPECT_EQ(ClippedMedianFilter(photo, 1), photo);
    EXPECT_EQ(ClippedMedianFilter(photo, -4), photo);
  }
}

TEST(ClippedMedianFilter, CornerTakesMeanOfMiddlePair) {
  Raster r(2, 2);
  r.SetPixel(0, 0, RGB(1, 10, 0));
  r.SetPixel(1, 0, RGB(3, 10, 255));
  r.SetPixel(0, 1, RGB(4, 11, 255));
  r.SetPixel(1, 1, RGB(9, 11, 0));
  // On a 2×2 raster every clipped 3×3 window holds all four pixels. Red 1, 3, 4, 9 gives (3 + 4) /
  // 2 = 3; green 10, 10, 11, 11 gives 10; blue 0, 0, 255, 255 gives 127.
  const Raster out = ClippedMedianFilter(r, 3);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out.Pixel(i % 2, i / 2), RGB(3, 10, 127));
}

TEST(SortBytes, BothDirections) {
  std::vector<std::uint8_t> v{5, 255, 0, 5, 17, 3};
  // true sorts ascending and false sorts descending; duplicates are kept.
  SortBytes(v, true);
  EXPECT_EQ(v, (std::vector<std::uint8_t>{0, 3, 5, 5, 17, 255}));
  SortBytes(v, false);
  EXPECT_EQ(v, (std::vector<std::uint8_t>{255, 17, 5, 5, 3, 0}));
}

TEST(SmoothingGolden, Checksums) {
  struct Case {
    std::string name;
    std::function<void(Raster&)> run;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {"box blur", [](Raster& r) { BoxBlur(r); }, 0x1a1d6f5cf7528370ull},
      {"selective 40",
       [](Raster& r) {
         PlainHost h;
         SelectiveSmoothSharpen(r, 40, h);
       },
       0x85c9cc958ed8761ull},
      {"median 3",
       [](Raster& r) {
         PlainHost h;
         // Source and destination are the same raster here, so the checksum covers the in-place
         // call.
         MedianFilter(r, r, 3, 1, 1, h);
       },
       0xc93da2a493cc7a7ull},
      {"median 6",
       [](Raster& r) {
         PlainHost h;
         MedianFilter(r, r, 6, 1, 1, h);
       },
       0xcb29c286d4c563d2ull},
      {"clipped median 5", [](Raster& r) { r = ClippedMedianFilter(r, 5); }, 0xeb39e3901889ac55ull},
      {"clipped median 10", [](Raster& r) { r = ClippedMedianFilter(r, 10); },
       0x3b4db4007087e694ull},
  };
  for (const Case& c : cases) {
    Raster r = PhotoFixture(64, 48);
    c.run(r);
    EXPECT_EQ(Checksum(r), c.expected) << c.name << ": 0x" << std::hex << Checksum(r);
  }
}

}  // namespace
}  // namespace qy
