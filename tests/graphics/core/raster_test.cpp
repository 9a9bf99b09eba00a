#include <gtest/gtest.h>

#include <cmath>

#include "graphics/core/canvas.h"
#include "graphics/core/edge_angle.h"
#include "graphics/core/host.h"
#include "graphics/core/parallel.h"
#include "graphics/core/random.h"
#include "graphics/core/raster.h"
#include "graphics/filters/filters.h"

namespace qy {
namespace {

TEST(Arithmetic, TruncatingDivisionAndHalfEvenRounding) {
  EXPECT_EQ(-7 / 2, -3);
  EXPECT_EQ(-7 % 2, -1);
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(ClampByte(300), 255);
  EXPECT_EQ(ClampByte(-4), 0);
}

TEST(RasterModel, ResizeKeepsTopLeftAndFillsWithBrush) {
  Raster r(2, 2);
  r.SetPixel(1, 1, RGB(10, 20, 30));
  r.brushColor = RGB(1, 2, 3);
  r.SetSize(3, 3);
  EXPECT_EQ(r.Pixel(1, 1), RGB(10, 20, 30));
  EXPECT_EQ(r.Pixel(0, 0), kWhite);
  EXPECT_EQ(r.Pixel(2, 0), RGB(1, 2, 3));
  EXPECT_EQ(r.Pixel(0, 2), RGB(1, 2, 3));
  r.SetSize(1, 1);
  EXPECT_EQ(r.Width(), 1);
  // Rows of no pixels, and back: nothing is copied from or into an empty row.
  r.SetSize(0, 2);
  EXPECT_EQ(r.Width(), 0);
  EXPECT_EQ(r.Height(), 2);
  r.SetSize(2, 2);
  EXPECT_EQ(r.Pixel(1, 1), RGB(1, 2, 3));
}

TEST(RasterModel, RowLimitIsThirtyTwoThousandSevenHundredSixtyEight) {
  Raster wide(kMaxRowPixels, 1);
  wide.SetPixel(kMaxRowPixels - 1, 0, kBlack);
  EXPECT_EQ(wide.Pixel(kMaxRowPixels - 1, 0), kBlack);
  EXPECT_THROW(Raster(kMaxRowPixels + 1, 1), RasterSizeError);
  EXPECT_THROW(Raster(-1, 1), RasterSizeError);
}

// Pixels come unzeroed from the allocator (and in huge pages when large): a new raster is
// still white everywhere, a grown one keeps its pixels and fills the rest with the brush, and
// one made uninitialised has its size and keeps what is written.
TEST(RasterModel, LargeAndUninitialisedRastersHoldTheirPixels) {
  Raster large(3000, 700);  // 6.3 MB: the huge-page path
  large.SetPixel(2999, 699, kBlack);
  EXPECT_EQ(large.Pixel(0, 0), kWhite);
  EXPECT_EQ(large.Pixel(1500, 350), kWhite);
  EXPECT_EQ(large.Pixel(2999, 699), kBlack);
  large.brushColor = RGB(9, 8, 7);
  large.SetSize(3001, 701);
  EXPECT_EQ(large.Pixel(2999, 699), kBlack);
  EXPECT_EQ(large.Pixel(3000, 0), RGB(9, 8, 7));
  EXPECT_EQ(large.Pixel(0, 700), RGB(9, 8, 7));
  Raster fresh = Raster::Uninitialized(3000, 700);
  EXPECT_EQ(fresh.Width(), 3000);
  EXPECT_EQ(fresh.Height(), 700);
  fresh.Fill(kBlack);
  EXPECT_EQ(fresh.Pixel(2999, 699), kBlack);
  EXPECT_TRUE(Raster::Uninitialized(0, 0).Empty());
  EXPECT_THROW(Raster::Uninitialized(kMaxRowPixels + 1, 1), RasterSizeError);
}

// A freed large picture's block serves the next picture of its size (a reused block is white
// like a fresh one); after the kept blocks are given back, or for small pictures, nothing is
// kept, and a reused block was taken out of the spares (two pictures never share one).
TEST(RasterModel, AFreedLargeBlockServesTheNextPictureOfItsSize) {
  ReleaseSparePixels();
  const std::uint8_t* freed = nullptr;
  {
    Raster first(3000, 700);
    first.Fill(kBlack);
    freed = first.ScanLine(0);
  }
  Raster sameBytes(700, 3000);
  EXPECT_EQ(sameBytes.ScanLine(0), freed);
  EXPECT_EQ(sameBytes.Pixel(0, 0), kWhite);
  Raster another(3000, 700);
  EXPECT_NE(another.ScanLine(0), sameBytes.ScanLine(0));
  ReleaseSparePixels();
}

TEST(BusyScope, ClearsBusyOnEveryWayOutAnExceptionIncluded) {
  RenderFlags flags;
  try {
    const BusyScope busy(flags);
    EXPECT_TRUE(flags.busy);
    throw std::bad_alloc();
  } catch (const std::bad_alloc&) {
  }
  EXPECT_FALSE(flags.busy);
}

TEST(RandomGenerator, ExactSequenceAndZeroRangeStillAdvances) {
  RandSeed = 1969;
  const int a1 = Random(100), a2 = Random(100);
  RandSeed = 1969;
  EXPECT_EQ(Random(1), 0);
  EXPECT_EQ(Random(100), a2);
  RandSeed = 1969;
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(100), a2);
  // State 1969 * 134775813 + 1 mod 2^32; the value is the top 32 bits of state * n.
  RandSeed = 1969;
  Random(100);
  EXPECT_EQ(RandSeed, static_cast<std::uint32_t>(1969u * 134775813u + 1u));
  EXPECT_EQ(a1, static_cast<int>((static_cast<std::uint64_t>(RandSeed) * 100) >> 32));
  // Several steps at once land where single steps do, across the wrap of the state.
  for (std::uint32_t seed : {0u, 1969u, 0xFFFFFFFFu}) {
    RandSeed = seed;
    Random(1), Random(1), Random(1);
    EXPECT_EQ(SeedAfter<3>(seed), RandSeed);
    EXPECT_EQ(SeedAfter<1>(seed), NextSeed(seed));
    EXPECT_EQ(SeedAfter<0>(seed), seed);
  }
}

// Large pictures are copied in pieces on several threads, with a last piece that is short.
TEST(Raster, CopiesOfLargePicturesAreExactAndIndependent) {
  const ScopedParallelism threads(3, 1);
  Raster big(701, 633);
  for (int y = 0; y < big.Height(); ++y)
    for (int x = 0; x < big.Width(); ++x) big.SetPixel(x, y, RGB(x & 255, y & 255, (x ^ y) & 255));
  const Raster copy(big);
  EXPECT_EQ(copy, big);
  Raster same(701, 633), smaller(3, 2), larger(900, 800);
  for (Raster* target : {&same, &smaller, &larger}) {
    *target = big;
    EXPECT_EQ(*target, big);
  }
  big.SetPixel(700, 632, kBlack);
  EXPECT_NE(copy, big);
  EXPECT_EQ(copy.Pixel(700, 632), RGB(700 & 255, 632 & 255, (700 ^ 632) & 255));
  Raster& alias = same;
  same = alias;
  EXPECT_EQ(same, copy);
}

TEST(Canvas, CopyRectRightAndBottomAreExclusive) {
  Raster src(4, 3), dst(4, 3);
  src.Fill(kBlack);
  CopyRect(dst, Rect{0, 0, 3, 2}, src, Rect{0, 0, 3, 2});
  EXPECT_EQ(dst.Pixel(2, 1), kBlack);
  EXPECT_EQ(dst.Pixel(3, 0), kWhite);  // last column untouched
  EXPECT_EQ(dst.Pixel(0, 2), kWhite);  // last row untouched
}

TEST(Canvas, StretchedCopyTakesTheCentredSourcePixel) {
  Raster src(2, 1);
  src.SetPixel(0, 0, RGB(10, 0, 0));
  src.SetPixel(1, 0, RGB(20, 0, 0));
  Raster dst(4, 1);
  StretchDraw(dst, Rect{0, 0, 4, 1}, src);
  // i -> ((2i + 1) * 2) / 8: 0, 0, 1, 1.
  EXPECT_EQ(dst.Pixel(1, 0), RGB(10, 0, 0));
  EXPECT_EQ(dst.Pixel(2, 0), RGB(20, 0, 0));
}

TEST(Canvas, CopyReachingOutsideTheSourceKeepsDestination) {
  Raster src(2, 2), dst(4, 4);
  src.Fill(kBlack);
  dst.Fill(RGB(5, 5, 5));
  CopyRect(dst, Rect{0, 0, 4, 4}, src, Rect{-1, -1, 3, 3});
  EXPECT_EQ(dst.Pixel(0, 0), RGB(5, 5, 5));
  EXPECT_EQ(dst.Pixel(1, 1), kBlack);
  EXPECT_EQ(dst.Pixel(3, 3), RGB(5, 5, 5));
}

// A same-size copy with either rectangle reaching past either picture's edges on any side moves
// exactly the pixels that lie inside both pictures, as a pixel-by-pixel copy does.
TEST(Canvas, SameSizeCopyClipsToBothPictures) {
  Raster src(5, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) src.SetPixel(x, y, RGB(40 * x + 1, 50 * y + 1, 7));
  for (int dx : {-6, -2, 0, 1, 3, 6})
    for (int dy : {-5, -1, 0, 2, 4})
      for (int sx : {-3, 0, 2})
        for (int sy : {-2, 0, 1}) {
          Raster dst(6, 5), expected(6, 5);
          CopyRect(dst, Rect{dx, dy, dx + 5, dy + 3}, src, Rect{sx, sy, sx + 5, sy + 3});
          for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 5; ++i)
              if (dx + i >= 0 && dx + i < 6 && dy + j >= 0 && dy + j < 5 && sx + i >= 0 &&
                  sx + i < 5 && sy + j >= 0 && sy + j < 4)
                expected.SetPixel(dx + i, dy + j, src.Pixel(sx + i, sy + j));
          EXPECT_EQ(dst, expected) << dx << "," << dy << " from " << sx << "," << sy;
        }
}

// A copy within one picture reads the pixels as they were before it: overlapping, stretched and
// reaching outside, it gives what a copy from a separate picture gives.
TEST(Canvas, CopyWithinOnePictureReadsThePixelsAsTheyWere) {
  struct Case {
    Rect d, s;
  };
  for (const Case c : {Case{{1, 0, 2, 5}, {0, 0, 1, 5}}, Case{{1, 1, 7, 5}, {0, 0, 6, 4}},
                       Case{{0, 0, 6, 4}, {1, 1, 7, 5}}, Case{{0, 0, 7, 5}, {2, 1, 4, 3}},
                       Case{{0, 0, 4, 4}, {-1, -2, 5, 3}}, Case{{3, 2, 9, 7}, {4, 0, 7, 5}}}) {
    Raster picture(7, 5);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) picture.SetPixel(x, y, RGB(30 * x, 40 * y, x * y));
    Raster expected = picture;
    CopyRect(expected, c.d, Raster(picture), c.s);
    CopyRect(picture, c.d, picture, c.s);
    EXPECT_EQ(picture, expected) << c.d.left << "," << c.d.top << " from " << c.s.left << ","
                                 << c.s.top;
  }
}

TEST(Canvas, LineExcludesItsEndPointAndStepsTowardTheEnd) {
  Raster r(6, 4);
  r.penColor = kBlack;
  MoveTo(r, 0, 0);
  LineTo(r, 4, 2);
  // dx = 4, dy = 2: y = (4 i + 4) / 8 -> 0, 1, 1, 2 (the half-way case at i = 1 steps on).
  EXPECT_EQ(r.Pixel(0, 0), kBlack);
  EXPECT_EQ(r.Pixel(1, 1), kBlack);
  EXPECT_EQ(r.Pixel(2, 1), kBlack);
  EXPECT_EQ(r.Pixel(3, 2), kBlack);
  EXPECT_EQ(r.Pixel(1, 0), kWhite);
  EXPECT_EQ(r.Pixel(4, 2), kWhite);  // end point excluded
  EXPECT_EQ(r.penPos.x, 4);
  MoveTo(r, 5, 3);
  LineTo(r, 5, 3);  // length 0 draws nothing
  EXPECT_EQ(r.Pixel(5, 3), kWhite);
}

TEST(Canvas, EllipseFillsTheInscribedCentresAndOutlinesThem) {
  Raster r(10, 10);
  r.brushColor = RGB(0, 0, 255);
  r.penColor = RGB(255, 0, 0);
  Ellipse(r, Rect{0, 0, 10, 10});
  EXPECT_EQ(r.Pixel(0, 0), kWhite);          // corner outside
  EXPECT_EQ(r.Pixel(5, 5), RGB(0, 0, 255));  // inside
  EXPECT_EQ(r.Pixel(0, 5), RGB(255, 0, 0));  // boundary
  EXPECT_EQ(r.Pixel(5, 9), RGB(255, 0, 0));
  r.Fill(kWhite);
  r.brushStyle = BrushStyle::Clear;
  Ellipse(r, Rect{0, 0, 10, 10});
  EXPECT_EQ(r.Pixel(5, 5), kWhite);
  // An ellipse far larger than the picture (sides of 120000: their fourth powers pass 64 bits)
  // covers it near its centre, and its outline crosses a picture at its edge.
  r.brushStyle = BrushStyle::Solid;
  Ellipse(r, Rect{-59995, -59995, 60005, 60005});
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(r.Pixel(x, y), RGB(0, 0, 255)) << x << ", " << y;
  Raster edge(3, 3);
  edge.penColor = RGB(255, 0, 0);
  edge.brushStyle = BrushStyle::Clear;
  Ellipse(edge, Rect{1, -60000, 120001, 60000});  // its left end lies at (1, 0)
  EXPECT_EQ(edge.Pixel(1, 0), RGB(255, 0, 0));
  EXPECT_EQ(edge.Pixel(0, 0), kWhite);
}

// Every pixel tested on its own: the reference for Ellipse, which finds each row's run.
bool InInscribedEllipse(const Rect& r, long long x, long long y) {
  using Wide = __int128;
  const Wide w = Wide{r.right} - r.left, h = Wide{r.bottom} - r.top;
  const Wide u = 2 * Wide{x} + 1 - r.left - r.right, v = 2 * Wide{y} + 1 - r.top - r.bottom;
  return u * u * h * h + v * v * w * w <= w * w * h * h;
}

void PlainEllipseOutline(Raster& dst, const Rect& r, TColor colour) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  for (int y = std::max(r.top, 0); y < std::min(r.bottom, dst.Height()); ++y)
    for (int x = std::max(r.left, 0); x < std::min(r.right, dst.Width()); ++x) {
      if (!InInscribedEllipse(r, x, y)) continue;
      if (x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1 ||
          !InInscribedEllipse(r, x - 1, y) || !InInscribedEllipse(r, x + 1, y) ||
          !InInscribedEllipse(r, x, y - 1) || !InInscribedEllipse(r, x, y + 1))
        dst.SetPixel(x, y, colour);
    }
}

TEST(Canvas, EllipseMatchesThePixelByPixelTest) {
  const TColor fill = RGB(0, 0, 255), pen = RGB(255, 0, 0);
  const Rect rects[] = {{0, 0, 10, 10},
                        {0, 0, 7, 5},
                        {-3, -2, 4, 9},
                        {2, 3, 3, 4},
                        {1, 1, 2, 9},
                        {0, 4, 24, 5},
                        {-20, 5, 30, 60},
                        {5, -40, 18, 31},
                        {24, 24, 40, 40},
                        {-59995, -59995, 60005, 60005},
                        {1, -60000, 120001, 60000}};
  for (const Rect& rect : rects)
    for (int penWidth : {1, 2})
      for (bool filled : {true, false}) {
        Raster fast(25, 25);
        fast.brushColor = fill;
        fast.brushStyle = filled ? BrushStyle::Solid : BrushStyle::Clear;
        fast.penColor = pen;
        fast.penWidth = penWidth;
        Ellipse(fast, rect);
        Raster plain(25, 25);
        for (int y = std::max(rect.top, 0); filled && y < std::min(rect.bottom, 25); ++y)
          for (int x = std::max(rect.left, 0); x < std::min(rect.right, 25); ++x)
            if (InInscribedEllipse(rect, x, y)) plain.SetPixel(x, y, fill);
        PlainEllipseOutline(plain, rect, pen);
        if (penWidth >= 2)
          PlainEllipseOutline(
              plain, Rect{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, pen);
        ASSERT_EQ(fast, plain) << rect.left << "," << rect.top << " " << rect.right << ","
                               << rect.bottom << " pen " << penWidth << " filled " << filled;
      }
}

TEST(Canvas, PolygonFillsByTheEvenOddRule) {
  Raster r(10, 10);
  r.brushColor = kBlack;
  r.penStyle = PenStyle::Clear;
  const Point square[] = {{2, 2}, {8, 2}, {8, 8}, {2, 8}};
  Polygon(r, square);
  EXPECT_EQ(r.Pixel(2, 2), kBlack);
  EXPECT_EQ(r.Pixel(7, 7), kBlack);
  EXPECT_EQ(r.Pixel(8, 5), kWhite);  // right edge exclusive
  r.Fill(kWhite);
  const Point bowTie[] = {{0, 0}, {10, 10}, {10, 0}, {0, 10}};
  Polygon(r, bowTie);
  // The crossing quadrilateral covers its left and right triangles only.
  EXPECT_EQ(r.Pixel(1, 5), kBlack);
  EXPECT_EQ(r.Pixel(8, 5), kBlack);
  EXPECT_EQ(r.Pixel(5, 1), kWhite);
  EXPECT_EQ(r.Pixel(5, 8), kWhite);
}

TEST(Canvas, SurfaceFloodFillStaysInTheFourConnectedArea) {
  Raster r(5, 5);
  r.penColor = kBlack;
  MoveTo(r, 2, 0);
  LineTo(r, 2, 5);
  r.brushColor = RGB(255, 127, 0);
  FloodFillSurface(r, 0, 0, kWhite);
  EXPECT_EQ(r.Pixel(1, 4), RGB(255, 127, 0));
  EXPECT_EQ(r.Pixel(3, 0), kWhite);
  EXPECT_EQ(r.Pixel(2, 2), kBlack);
}

TEST(Padding, PadImageRepeatsFirstRowsAndColumnsAndLeavesRightAndBottomWhite) {
  Raster src(3, 2);
  int v = 0;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) src.SetPixel(x, y, RGB(v, v, v)), v += 10;
  const Raster p = PadImage(src, 2);
  ASSERT_EQ(p.Width(), 7);
  ASSERT_EQ(p.Height(), 6);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(p.Pixel(x, y), src.Pixel(x, y));
  for (int y = 0; y < 6; ++y) {
    EXPECT_EQ(p.Pixel(5, y), kWhite);
    EXPECT_EQ(p.Pixel(6, y), kWhite);
  }
  for (int x = 0; x < 7; ++x) {
    EXPECT_EQ(p.Pixel(x, 4), kWhite);
    EXPECT_EQ(p.Pixel(x, 5), kWhite);
  }
  EXPECT_EQ(p.Pixel(2, 2), src.Pixel(0, 0));
  EXPECT_EQ(p.Pixel(4, 3), src.Pixel(2, 1));
  EXPECT_EQ(p.Pixel(4, 0), src.Pixel(2, 0));  // top band, shifted right by k
}

}  // namespace
}  // namespace qy

namespace qy {
namespace {

TEST(SharedTables, EdgeAngleTableUsesItsDecimalConstants) {
  EXPECT_EQ(EdgeAngleTable(0, 17), 3.14159);
  EXPECT_EQ(EdgeAngleTable(0, -255), 3.14159);
  EXPECT_EQ(EdgeAngleTable(1, 1), static_cast<double>(std::atan(1.0L) + 1.5707L));
  EXPECT_NEAR(EdgeAngleTable(-255, 255), -0.785398 + 1.5707, 1e-6);
}

TEST(Padding, CopyImageCellTakesTheCellOfTheGrid) {
  Raster grid(6, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) grid.SetPixel(x, y, RGB(x, y, 0));
  Raster cell(3, 2);
  CopyImageCell(grid, cell, 3, 2, 1, 1);
  EXPECT_EQ(cell.Pixel(0, 0), RGB(3, 2, 0));
  EXPECT_EQ(cell.Pixel(2, 1), RGB(5, 3, 0));
}

}  // namespace
}  // namespace qy
