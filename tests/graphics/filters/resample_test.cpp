/*
 * Checks the bilinear resizers, the rounding multiply-divide and the quarter-turn rotation against
 * an integer reference, hand-traced pixels and golden checksums of a 64×48 photographic fixture.
 * ReferenceResize works out every output pixel on its own from its position, so a result that
 * drifts along a row shows up as a mismatch. The size sweep covers both the 16-bit smooth path and
 * the 15-bit fast path, for sources and targets down to one pixel. The rotation tests rely on four
 * clockwise turns, or one clockwise and one counter-clockwise turn, giving back the original
 * exactly.
 */
#include "graphics/filters/resample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "support/fixtures.h"

namespace qy {
namespace {

using test::Checksum;
using test::PhotoFixture;
using test::Uniform;

// Computes a times b over c in long double and rounds to nearest with halves away from zero, as
// llround does; for example (3, 1, 2) gives llround(1.5) = 2 and (1, 65536, 4) gives 16384.
long long RoundedQuotient(long long a, long long b, long long c) {
  return std::llround(static_cast<long double>(a) * b / c);
}

// The resamplers pixel by pixel, positions as products instead of running sums, neighbours
// held at the last row and column.
Raster ReferenceResize(const Raster& src, int dw, int dh, bool fast) {
  Raster dst(dw, dh);
  const int sw = src.Width(), sh = src.Height();
  // The fast path keeps 15 fractional bits and the smooth path keeps 16, so one source pixel spans
  // 32768 or 65536 units.
  const int shift = fast ? 15 : 16;
  const long long one = 1LL << shift;
  // The step spreads sw - 1 source intervals over dw outputs, so the last output stops one step
  // short of the last column. For sw = 2 and dw = 4 the smooth step is 16384, and the columns fall
  // at 0, 0.25, 0.5 and 0.75. The fast step truncates instead of rounding.
  const long long xstep = fast ? ((sw - 1LL) << 15) / dw : RoundedQuotient(sw - 1, 65536, dw);
  const long long ystep = fast ? ((sh - 1LL) << 15) / dh : RoundedQuotient(sh - 1, 65536, dh);
  for (int k = 0; k < dh; ++k)
    for (int i = 0; i < dw; ++i) {
      // Each position is the index times the step rather than a running sum, so rounding never
      // builds up along a row.
      const long long d = k * ystep, e = i * xstep;
      // Clamping holds the indices at the last row and column; with sh = 1 the step is 0 and r0
      // and r1 are both 0, so a one-row source repeats its row.
      const int r0 = static_cast<int>(std::min<long long>(d >> shift, sh - 1));
      const int r1 = std::min(r0 + 1, sh - 1);
      const int c0 = static_cast<int>(std::min<long long>(e >> shift, sw - 1));
      const int c1 = std::min(c0 + 1, sw - 1);
      const long long fy = d & (one - 1), fx = e & (one - 1);
      for (int ch = 0; ch < 3; ++ch) {
        const int p00 = src.ScanLine(r0)[c0 * 3 + ch], p01 = src.ScanLine(r0)[c1 * 3 + ch];
        const int p10 = src.ScanLine(r1)[c0 * 3 + ch], p11 = src.ScanLine(r1)[c1 * 3 + ch];
        long long v;
        if (fast) {
          // The weights o (top right), m - o (top left), fy - t (bottom left) and t (bottom right)
          // add up to m + fy = 32768 exactly, so a uniform source stays uniform after the shift by
          // 15.
          const long long m = one - fy, o = (m * fx) >> 15, t = (fy * fx) >> 15;
          v = (o * p01 + (m - o) * p00 + (fy - t) * p10 + t * p11) >> 15;
        } else {
          // The two row weights add up to 65537; for a uniform value of 255, (65537 × 255) >> 16
          // is still 255, so truncation returns the input.
          const long long wy0 = one - fy, wy1 = fy + 1;
          const long long a1 = RoundedQuotient(fx, wy0, 65536),
                          b1 = RoundedQuotient(fx, wy1, 65536);
          // Tracing the 2×2 test at column 2, row 0: fy = 0 and fx = 32768, so a1 = 32768 and b1 =
          // round(0.5) = 1. Red is then (32768 × 10 + 32768 × 200 + 1 × 0) >> 16 = 105.
          v = ((wy0 - a1) * p00 + a1 * p01 + (wy1 - b1) * p10 + b1 * p11) >> 16;
        }
        dst.ScanLine(k)[i * 3 + ch] = static_cast<std::uint8_t>(v);
      }
    }
  return dst;
}

TEST(MulDiv, RoundsHalvesAwayFromZero) {
  // Halves round away from zero: 1.5 gives 2 and -1.5 gives -2, 1.25 gives 1, and a negative
  // divisor gives -1.75, which rounds to -2. The last two cases are the scaled steps 65.536 and
  // 262078.46.
  EXPECT_EQ(MulDiv(3, 1, 2), 2);
  EXPECT_EQ(MulDiv(-3, 1, 2), -2);
  EXPECT_EQ(MulDiv(5, 1, 4), 1);
  EXPECT_EQ(MulDiv(7, 1, -4), -2);
  EXPECT_EQ(MulDiv(1, 65536, 1000), 66);
  EXPECT_EQ(MulDiv(3999, 65536, 1000), 262078);
}

TEST(SmoothResize, MatchesPixelFormulaForManySizes) {
  const std::pair<int, int> sources[] = {{1, 1}, {1, 5}, {6, 1}, {2, 2}, {7, 5}, {40, 31}};
  const std::pair<int, int> targets[] = {{1, 1},   {1, 9},  {4, 4},   {3, 2},
                                         {13, 11}, {97, 3}, {1000, 2}};
  for (auto [sw, sh] : sources) {
    const Raster src = PhotoFixture(sw, sh);
    for (auto [dw, dh] : targets) {
      for (bool fast : {false, true}) {
        Raster dst(dw, dh);
        if (fast) {
          SmoothResizeFast(src, dst);
        } else {
          SmoothResize(src, dst);
        }
        // SmoothResize copies an equal-size source unchanged, so the reference is used only when
        // the size changes; the fast resizer has no such shortcut and is always checked against
        // the formula.
        const Raster expected =
            !fast && sw == dw && sh == dh ? src : ReferenceResize(src, dw, dh, fast);
        ASSERT_EQ(dst, expected) << sw << "x" << sh << " -> " << dw << "x" << dh
                                 << (fast ? " fast" : "");
      }
    }
  }
}

TEST(SmoothResize, EqualSizeCopiesAndUniformStaysUniform) {
  const Raster photo = PhotoFixture(17, 12);
  Raster dst(17, 12);
  SmoothResize(photo, dst);
  EXPECT_EQ(dst, photo);
  const Raster flat = Uniform(9, 7, RGB(255, 1, 128));
  for (auto [dw, dh] : {std::pair{30, 2}, {4, 4}, {2, 30}, {5, 3}}) {
    Raster a(dw, dh), b(dw, dh);
    SmoothResize(flat, a);
    SmoothResizeFast(flat, b);
    EXPECT_EQ(a, Uniform(dw, dh, RGB(255, 1, 128))) << dw << "x" << dh;
    EXPECT_EQ(b, Uniform(dw, dh, RGB(255, 1, 128))) << dw << "x" << dh;
  }
}

TEST(SmoothResize, TwoByTwoToFourByFour) {
  Raster src(2, 2);
  src.SetPixel(0, 0, RGB(10, 20, 30));
  src.SetPixel(1, 0, RGB(200, 0, 0));
  src.SetPixel(0, 1, RGB(0, 200, 0));
  src.SetPixel(1, 1, RGB(0, 0, 200));
  Raster dst(4, 4);
  SmoothResize(src, dst);
  // Output (0, 0) lies exactly on source (0, 0) with both fractions zero, so it copies that pixel.
  EXPECT_EQ(dst.Pixel(0, 0), RGB(10, 20, 30));
  // Steps of a quarter pixel: column 2 lies half-way between the two source columns.
  EXPECT_EQ(dst.Pixel(2, 0), RGB(105, 10, 15));
}

TEST(Rotate90, TurnsAndRoundTrips) {
  Raster r(3, 2);
  r.SetPixel(0, 1, RGB(1, 2, 3));  // bottom-left
  r.SetPixel(2, 1, RGB(4, 5, 6));  // bottom-right
  Raster turned = r;
  // A clockwise turn maps (x, y) of a w×h raster to (h - 1 - y, x), so (0, 1) goes to (0, 0) and
  // (2, 1) goes to (0, 2).
  Rotate90(turned, 90);
  ASSERT_EQ(turned.Width(), 2);
  ASSERT_EQ(turned.Height(), 3);
  EXPECT_EQ(turned.Pixel(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(turned.Pixel(0, 2), RGB(4, 5, 6));
  Rotate90(turned, -90);
  EXPECT_EQ(turned, r);
  Rotate90(turned, 270);  // any value but 90 turns counter-clockwise
  // A counter-clockwise turn maps (x, y) to (y, w - 1 - x), so (0, 1) of the 3×2 raster lands at
  // (1, 2).
  EXPECT_EQ(turned.Pixel(1, 2), RGB(1, 2, 3));

  // The sizes include an empty 0×3 raster and odd, non-square sizes.
  for (auto [w, h] : {std::pair{1, 1}, {0, 3}, {70, 130}, {129, 65}}) {
    const Raster photo = PhotoFixture(w, h);
    Raster t = photo;
    for (int i = 0; i < 4; ++i) Rotate90(t, 90);
    EXPECT_EQ(t, photo) << w << "x" << h;
    Rotate90(t, 90);
    // Angle 0 is not 90, so it turns counter-clockwise and undoes the clockwise turn before it.
    Rotate90(t, 0);
    EXPECT_EQ(t, photo) << w << "x" << h;
  }
}

TEST(ResampleGolden, Checksums) {
  struct Case {
    std::string name;
    std::function<Raster(const Raster&)> run;
    std::uint64_t expected;
  };
  auto resize = [](const Raster& src, int w, int h, bool fast) {
    Raster dst(w, h);
    if (fast) {
      SmoothResizeFast(src, dst);
    } else {
      SmoothResize(src, dst);
    }
    return dst;
  };
  const Case cases[] = {
      {"resize up", [&](const Raster& s) { return resize(s, 101, 77, false); },
       0x6e169ea68b85da51ull},
      {"resize down", [&](const Raster& s) { return resize(s, 23, 17, false); },
       0x9015b687d89092dfull},
      {"resize fast up", [&](const Raster& s) { return resize(s, 101, 77, true); },
       0xda15a0f8725b34ebull},
      {"resize fast down", [&](const Raster& s) { return resize(s, 23, 17, true); },
       0x8016d60d3cde7de0ull},
      {"rotate cw",
       [](const Raster& s) {
         Raster r = s;
         Rotate90(r, 90);
         return r;
       },
       0x934fb1ae92b73393ull},
      {"rotate ccw",
       [](const Raster& s) {
         Raster r = s;
         Rotate90(r, -90);
         return r;
       },
       0xa5a253d796e74e1bull},
  };
  const Raster photo = PhotoFixture(64, 48);
  // Every case runs on the same untouched fixture, and the hex checksum is printed on failure so
  // the new value can be seen.
  for (const Case& c : cases) {
    const Raster out = c.run(photo);
    EXPECT_EQ(Checksum(out), c.expected) << c.name << ": 0x" << std::hex << Checksum(out);
  }
}

}  // namespace
}  // namespace qy
