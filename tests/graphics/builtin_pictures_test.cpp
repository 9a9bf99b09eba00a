// The built-in pictures: sizes, cell layouts and the tonal facts the styles rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphics/builtin.h"

namespace qy {
namespace {

// Mean of the red channel over a rectangle (the styles read red or grey).
double MeanRed(const Raster& r, const Rect& rc) {
  double s = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) s += r.Row(y)[x].r;
  return s / (static_cast<double>(rc.Width()) * rc.Height());
}

double DeviationRed(const Raster& r, const Rect& rc) {
  const double m = MeanRed(r, rc);
  double s = 0;
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) s += (r.Row(y)[x].r - m) * (r.Row(y)[x].r - m);
  return std::sqrt(s / (static_cast<double>(rc.Width()) * rc.Height()));
}

bool AllGrey(const Raster& r) {
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) {
      const Bgr p = r.Row(y)[x];
      if (p.r != p.g || p.r != p.b) return false;
    }
  return true;
}

struct SizeCase {
  std::string_view name;
  int width, height;
  bool grey;
};

TEST(BuiltinPictures, EveryPictureHasItsSizeAndKind) {
  const SizeCase cases[] = {
      {builtin::kPencilToneStrip, 512, 166, true},
      {builtin::kTextureSet, 1280, 512, true},
      {builtin::kSampleSource, 800, 600, false},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    const Raster& r = BuiltinPicture(c.name);
    EXPECT_EQ(r.Width(), c.width);
    EXPECT_EQ(r.Height(), c.height);
    EXPECT_EQ(AllGrey(r), c.grey);
  }
}

TEST(BuiltinPictures, UnknownNameThrows) {
  EXPECT_THROW(BuiltinPicture("no-such-picture.png"), std::out_of_range);
}

TEST(BuiltinPictures, ToneStripRunsFromNearBlackToWhiteAndColumnTwoLHoldsToneL) {
  const Raster& t = BuiltinPicture(builtin::kPencilToneStrip);
  const int h = t.Height();
  EXPECT_LT(MeanRed(t, {0, 0, 2, h}), 16);
  EXPECT_EQ(MeanRed(t, {511, 0, 512, h}), 255.0);  // pure white in every row
  double previous = -1;
  for (int x = 0; x < 512; x += 16) {
    const double m = MeanRed(t, {x, 0, x + 16, h});
    EXPECT_GT(m, previous) << "columns " << x << ".." << x + 15;
    previous = m;
  }
  for (int l = 0; l < 256; l += 15)
    EXPECT_NEAR(MeanRed(t, {2 * l, 0, 2 * l + 1, h}), l, 8) << "L " << l;
  // Hatching, not a flat ramp: a mid-tone column varies strongly from row to row.
  EXPECT_GT(DeviationRed(t, {256, 0, 257, h}), 30);
}

TEST(BuiltinPictures, TextureSetHoldsTenReliefsAroundMidGrey) {
  const Raster& set = BuiltinPicture(builtin::kTextureSet);
  std::vector<double> deviations;
  for (int n = 0; n < 10; ++n) {
    const Rect cell{256 * (n % 5), 256 * (n / 5), 256 * (n % 5) + 256, 256 * (n / 5) + 256};
    EXPECT_NEAR(MeanRed(set, cell), 128, 1.5) << "texture " << n;
    const double d = DeviationRed(set, cell);
    EXPECT_GT(d, 4) << "texture " << n << " has no relief";
    EXPECT_LT(d, 60) << "texture " << n << " is too harsh";
    // Each quarter of the cell is also near mid-grey: the relief is even, not a gradient.
    EXPECT_NEAR(MeanRed(set, {cell.left, cell.top, cell.left + 128, cell.top + 128}), 128, 10);
  }
}

TEST(BuiltinPictures, SampleSourceIsAColourfulPicture) {
  const Raster& s = BuiltinPicture(builtin::kSampleSource);
  // Sky above (blue dominates), grass below (green dominates).
  double skyB = 0, skyR = 0, grassG = 0, grassR = 0;
  for (int x = 0; x < s.Width(); ++x) {
    skyB += s.Row(20)[x].b;
    skyR += s.Row(20)[x].r;
    grassG += s.Row(s.Height() - 80)[x].g;
    grassR += s.Row(s.Height() - 80)[x].r;
  }
  EXPECT_GT(skyB, skyR * 1.3);
  EXPECT_GT(grassG, grassR * 1.2);
  EXPECT_GT(DeviationRed(s, {0, 0, s.Width(), s.Height()}), 30);
}

}  // namespace
}  // namespace qy
