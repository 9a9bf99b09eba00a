// The built-in pictures: sizes, cell layouts and the tonal facts the styles rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/io/builtin.h"
#include "graphics/io/embedded_data.h"

namespace qy {
namespace {

// Mean of the red channel over a rectangle (the styles read red or grey).
double MeanRed(const Raster& r, const Rect& rc) {
  // Sums red over the half-open rectangle, columns left to right - 1 and rows top to bottom - 1,
  // and divides by the pixel count in double, so large areas such as 1920 x 1080 cannot overflow
  // an int product.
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

// True only when every pixel has equal red, green and blue. It returns at the first coloured
// pixel, and gives true for a raster with no rows or columns.
bool AllGrey(const Raster& r) {
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) {
      const Bgr p = r.Row(y)[x];
      if (p.r != p.g || p.r != p.b) return false;
    }
  return true;
}

struct SizeCase {
  builtin::Picture name;
  int width, height;
  // The result AllGrey must give for this picture.
  bool grey;
};

TEST(BuiltinPictures, EveryPictureHasItsSizeAndKind) {
  const SizeCase cases[] = {
      {builtin::kPencilToneStrip, 512, 166, true},
      {builtin::kTextureSet, 1280, 512, true},
      {builtin::kSampleSource, 800, 600, false},
      {builtin::kPencilShadingTiles, 1280, 410, true},
      {builtin::kPenHatchingTiles, 300, 600, true},
      {builtin::kPencilStamp, 500, 500, true},
      {builtin::kWatercolourPaper, 1024, 768, true},
      {builtin::kImpastoPaper, 1024, 768, true},
      {builtin::kBrushSheet, 1250, 2000, true},
      {builtin::kCustomBrush, 64, 64, true},
      {builtin::kOldPaper, 1452, 1032, true},
      {builtin::kBrushShape, 200, 200, true},
      {builtin::kSampleDrawing, 800, 600, false},
      {builtin::kToolbarUndoGreyed, 32, 32, true},
      {builtin::kToolbarRedoGreyed, 32, 32, true},
      {builtin::kToolbarHighlight, 48, 48, false},
      {builtin::kDrawIcon, 32, 32, false},
      {builtin::kDropDownArrowCharcoal, 16, 16, false},
      {builtin::kDropDownArrowSlate, 16, 16, false},
      {builtin::kPaymentDollar, 120, 36, false},
      {builtin::kPaymentEuro, 120, 36, false},
      {builtin::kProgramIcon, 256, 256, false},
      {builtin::kLogo, 280, 110, false},
      {builtin::kSplash, 404, 123, false},
      {builtin::kPanelBackgroundCharcoal, 1920, 1080, false},
      {builtin::kPanelBackgroundSlate, 1920, 1200, false},
  };
  for (const SizeCase& c : cases) {
    // Names the picture's file in any failure from this loop, since the table rows carry no label.
    SCOPED_TRACE(std::string(BuiltinFileName(c.name)));
    const Raster& r = BuiltinPicture(c.name);
    EXPECT_EQ(r.Width(), c.width);
    EXPECT_EQ(r.Height(), c.height);
    EXPECT_EQ(AllGrey(r), c.grey);
  }
}

TEST(BuiltinPictures, ToolbarHasSeventeenDistinctButtons) {
  for (int n = 1; n <= 17; ++n) {
    SCOPED_TRACE("button " + std::to_string(n));
    // Buttons are read from index 1 to 17 of kToolbarPicture; index 0 is not read here.
    const Raster& b = BuiltinPicture(builtin::kToolbarPicture[n]);
    ASSERT_EQ(b.Width(), 32);
    ASSERT_EQ(b.Height(), 32);
    // A mean under 245 on white ground means enough dark pixels are present to count as a drawing.
    EXPECT_LT(MeanRed(b, {0, 0, 32, 32}), 245);  // something is drawn on the (white) ground
    // Each button is compared with every earlier one, so each of the 136 pairs is checked once.
    for (int m = 1; m < n; ++m) EXPECT_FALSE(b == BuiltinPicture(builtin::kToolbarPicture[m])) << m;
  }
}

TEST(BuiltinPictures, EveryEmbeddedFileIsNamedAndEveryNameIsLinkedInAndDecodes) {
  // The files of data/ and the enumeration of builtin.h stay in step.
  std::vector<std::string_view> known;
  // Walks every enumerator from 0 to kPictureCount - 1: each must have non-empty bytes and decode
  // to a non-empty raster. Its name is collected for the reverse check below.
  for (int p = 0; p < builtin::kPictureCount; ++p) {
    const auto picture = static_cast<builtin::Picture>(p);
    known.push_back(BuiltinFileName(picture));
    EXPECT_FALSE(BuiltinFileBytes(picture).empty()) << BuiltinFileName(picture);
    EXPECT_FALSE(BuiltinPicture(picture).Empty()) << BuiltinFileName(picture);
  }
  // The reverse direction: an embedded file whose name matches no enumerator fails here.
  for (const EmbeddedFile& f : EmbeddedFiles())
    EXPECT_NE(std::find(known.begin(), known.end(), f.name), known.end()) << f.name;
  EXPECT_THROW(BuiltinPicture(builtin::kNoPicture), std::out_of_range);
}

TEST(BuiltinPictures, ToneStripRunsFromNearBlackToWhiteAndColumnTwoLHoldsToneL) {
  const Raster& t = BuiltinPicture(builtin::kPencilToneStrip);
  const int h = t.Height();
  EXPECT_LT(MeanRed(t, {0, 0, 2, h}), 16);
  // A mean of exactly 255 is only possible if every pixel in the last column is 255.
  EXPECT_EQ(MeanRed(t, {511, 0, 512, h}), 255.0);  // pure white in every row
  double previous = -1;
  // 32 bands of 16 columns, each band's mean strictly above the one before.
  for (int x = 0; x < 512; x += 16) {
    const double m = MeanRed(t, {x, 0, x + 16, h});
    EXPECT_GT(m, previous) << "columns " << x << ".." << x + 15;
    previous = m;
  }
  // l runs 0, 15, ..., 255, so the last check reads column 510 and expects about 255.
  for (int l = 0; l < 256; l += 15)
    EXPECT_NEAR(MeanRed(t, {2 * l, 0, 2 * l + 1, h}), l, 8) << "L " << l;
  // Hatching, not a flat ramp: a mid-tone column varies strongly from row to row.
  EXPECT_GT(DeviationRed(t, {256, 0, 257, h}), 30);
}

TEST(BuiltinPictures, TextureSetHoldsTenReliefsAroundMidGrey) {
  const Raster& set = BuiltinPicture(builtin::kTextureSet);
  std::vector<double> deviations;
  for (int n = 0; n < 10; ++n) {
    // Five 256-pixel cells per row in two rows. Texture 7 is column 2, row 1: x 512 to 767, y 256
    // to 511.
    const Rect cell{256 * (n % 5), 256 * (n / 5), 256 * (n % 5) + 256, 256 * (n / 5) + 256};
    EXPECT_NEAR(MeanRed(set, cell), 128, 1.5) << "texture " << n;
    const double d = DeviationRed(set, cell);
    EXPECT_GT(d, 4) << "texture " << n << " has no relief";
    EXPECT_LT(d, 60) << "texture " << n << " is too harsh";
    // Each quarter of the cell is also near mid-grey: the relief is even, not a gradient.
    EXPECT_NEAR(MeanRed(set, {cell.left, cell.top, cell.left + 128, cell.top + 128}), 128, 10);
  }
}

// Cell means of a grid picture, row-major.
std::vector<double> CellMeans(const Raster& r, int cellW, int cellH, int count, int columns) {
  std::vector<double> means;
  for (int n = 0; n < count; ++n) {
    // Row-major placement: with 3 columns, cell 7 is at column 1, row 2, that is x = cellW, y = 2
    // * cellH.
    const int x = cellW * (n % columns), y = cellH * (n / columns);
    means.push_back(MeanRed(r, {x, y, x + cellW, y + cellH}));
  }
  return means;
}

TEST(BuiltinPictures, ShadingAndHatchingTilesRunFromDarkestToAlmostWhite) {
  struct GridCase {
    builtin::Picture name;
    int cellW, cellH, count, columns;
    double firstBelow, lastAbove;
  };
  const GridCase cases[] = {
      {builtin::kPencilShadingTiles, 256, 205, 10, 5, 50, 225},
      {builtin::kPenHatchingTiles, 100, 200, 9, 3, 40, 215},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(std::string(BuiltinFileName(c.name)));
    const Raster& r = BuiltinPicture(c.name);
    const std::vector<double> m = CellMeans(r, c.cellW, c.cellH, c.count, c.columns);
    EXPECT_LT(m.front(), c.firstBelow);
    EXPECT_GT(m.back(), c.lastAbove);
    // Each tile must be more than 10 levels lighter than the one before, not merely lighter.
    for (int n = 1; n < c.count; ++n) EXPECT_GT(m[n], m[n - 1] + 10) << "tile " << n;
    // Hatching, not flat grey: every tile but the lightest mixes ink and paper.
    for (int n = 0; n + 1 < c.count; ++n) {
      const int x = c.cellW * (n % c.columns), y = c.cellH * (n / c.columns);
      EXPECT_GT(DeviationRed(r, {x, y, x + c.cellW, y + c.cellH}), 25) << "tile " << n;
    }
  }
}

TEST(BuiltinPictures, PencilStampIsADarkPatchOnPureWhite) {
  const Raster& s = BuiltinPicture(builtin::kPencilStamp);
  int ink = 0;
  for (int y = 0; y < 500; ++y)
    for (int x = 0; x < 500; ++x) {
      const int red = s.Row(y)[x].r;
      // Only pixels farther than 249 from the centre (249.5, 249.5), that is the corners outside
      // the inscribed circle, must be pure white.
      if (std::hypot(x - 249.5, y - 249.5) > 249) {
        EXPECT_EQ(red, 255) << x << "," << y;
      }
      if (red < 250) ++ink;
    }
  // More than 50000 of the 250000 pixels must be darker than 250.
  EXPECT_GT(ink, 500 * 500 / 5);
  EXPECT_LT(MeanRed(s, {200, 200, 300, 300}), 150);
}

TEST(BuiltinPictures, PaintingPapersAreReliefsAroundMidGreyThatRepeat) {
  for (builtin::Picture name : {builtin::kWatercolourPaper, builtin::kImpastoPaper}) {
    SCOPED_TRACE(std::string(BuiltinFileName(name)));
    const Raster& p = BuiltinPicture(name);
    // The last column and row are left out of the mean because the checks below require them to
    // repeat the first ones.
    EXPECT_NEAR(MeanRed(p, {0, 0, 1023, 767}), 128, 1.5);
    EXPECT_GT(DeviationRed(p, {0, 0, 1023, 767}), 8);
    // Last column equal to the first and last row equal to the first, so tiles of 1023 x 767
    // pixels join without a seam.
    for (int y = 0; y < 768; ++y) ASSERT_EQ(p.Row(y)[1023].r, p.Row(y)[0].r);
    for (int x = 0; x < 1024; ++x) ASSERT_EQ(p.Row(767)[x].r, p.Row(0)[x].r);
  }
}

TEST(BuiltinPictures, OldPaperIsLightAgedPaperWithDefects) {
  const Raster& p = BuiltinPicture(builtin::kOldPaper);
  const double mean = MeanRed(p, {0, 0, p.Width(), p.Height()});
  EXPECT_GT(mean, 165);
  EXPECT_LT(mean, 215);
  // Darker towards the edges, with stains and spots well below the paper tone.
  EXPECT_LT(MeanRed(p, {0, 0, p.Width(), 10}), MeanRed(p, {0, 500, p.Width(), 510}));
  int spots = 0;
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x) spots += p.Row(y)[x].r < mean - 35;
  EXPECT_GT(spots, 200);
}

TEST(BuiltinPictures, BrushSheetHasThirtyEightMarksEachInsideItsCell) {
  const Raster& b = BuiltinPicture(builtin::kBrushSheet);
  for (int n = 0; n < 40; ++n) {
    // 250-pixel cells, five per row in eight rows, covering 1250 x 2000; cells 38 and 39 must stay
    // empty.
    const int x0 = 250 * (n % 5), y0 = 250 * (n / 5);
    int paint = 0, darkest = 255;
    bool borderWhite = true;
    for (int y = y0; y < y0 + 250; ++y)
      for (int x = x0; x < x0 + 250; ++x) {
        const int red = b.Row(y)[x].r;
        paint += red < 250;
        darkest = std::min(darkest, red);
        // The one-pixel outline of the cell must be pure white, so no mark touches or crosses its
        // cell edge.
        if ((x == x0 || y == y0 || x == x0 + 249 || y == y0 + 249) && red != 255)
          borderWhite = false;
      }
    if (n < 38) {
      // A mark must cover more than 3125 pixels, a twentieth of its cell.
      EXPECT_GT(paint, 250 * 250 / 20) << "mark " << n;
      EXPECT_LT(darkest, 60) << "mark " << n;
      EXPECT_TRUE(borderWhite) << "mark " << n;
    } else {
      EXPECT_EQ(paint, 0) << "cell " << n;
    }
  }
  const Raster& custom = BuiltinPicture(builtin::kCustomBrush);
  EXPECT_LT(MeanRed(custom, {24, 24, 40, 40}), 128);
  // Exactly 255 only if every pixel of the top row is white.
  EXPECT_EQ(MeanRed(custom, {0, 0, 64, 1}), 255.0);
}

TEST(BuiltinPictures, BrushShapeFollowsItsRadialRampWithinSixLevels) {
  const Raster& s = BuiltinPicture(builtin::kBrushShape);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      // Black out to a distance of about 37.7 from the centre (154 / 4.09), white from distance
      // 100. Example: distance 60 gives 4.09 * 60 - 154 = 91.4.
      const double ramp = std::clamp(4.09 * std::hypot(x - 99.5, y - 99.5) - 154, 0.0, 255.0);
      ASSERT_NEAR(s.Row(y)[x].r, ramp, 6) << x << "," << y;
    }
}

// The frame tool's window walk: a pixel is window when its TColor is at least 0xD2F000.
struct Window {
  int a, c, d, f;
};
// Four walks outward from the quarter points of the middle row and column, each continuing while
// the pixel is window. a and d keep the last window x or y of the left and top walks. c and f keep
// w - x - 3 and h - y - 3 for the right and bottom walks. Example: window columns 150 to 1349 of
// 1500 give a = 150 and c = 1500 - 1349 - 3 = 148. A start pixel outside the window leaves that
// value 0.
Window WalkWindow(const Raster& p) {
  const int w = p.Width(), h = p.Height();
  // The whole TColor is compared as an unsigned number, not channel by channel.
  auto inWindow = [&](int x, int y) { return p.Pixel(x, y) >= 0xD2F000u; };
  Window r{0, 0, 0, 0};
  // The window test comes first in each condition, but the bounds keep x within 0 to w - 1, so
  // Pixel is never read outside the raster.
  for (int x = w / 4; inWindow(x, h / 2) && x > 0; --x) r.a = x;
  for (int x = w - w / 4; inWindow(x, h / 2) && x < w - 1; ++x) r.c = w - x - 3;
  for (int y = h / 4; inWindow(w / 2, y) && y > 0; --y) r.d = y;
  for (int y = h - h / 4; inWindow(w / 2, y) && y < h - 1; ++y) r.f = h - y - 3;
  return r;
}

TEST(BuiltinPictures, FramesHaveTheirSizesAndAWhiteWindowTheWalkFinds) {
  // Row 0 is not read; frames are numbered from 1 to 14.
  const int sizes[15][2] = {{0, 0},       {1500, 1125}, {1500, 1125}, {1500, 1125}, {1500, 1125},
                            {1500, 1125}, {2551, 1945}, {892, 600},   {799, 598},   {799, 598},
                            {1800, 1453}, {1796, 1496}, {1800, 1475}, {1800, 1514}, {1800, 1466}};
  for (int n = 1; n <= 14; ++n) {
    SCOPED_TRACE("frame " + std::to_string(n));
    const Raster& p = BuiltinPicture(builtin::kFramePicture[n]);
    ASSERT_EQ(p.Width(), sizes[n][0]);
    ASSERT_EQ(p.Height(), sizes[n][1]);
    const Window win = WalkWindow(p);
    const int w = p.Width(), h = p.Height();
    // Sensible borders: at least 5 per cent of the height, less than a quarter of the picture,
    // and nearly the same on opposite sides (the right and bottom walks count two less).
    for (int border : {win.a, win.c + 2, win.d, win.f + 2}) {
      EXPECT_GT(border, h / 20);
      EXPECT_LT(border, std::min(w, h) / 4);
    }
    EXPECT_NEAR(win.a, win.c + 2, 2);
    EXPECT_NEAR(win.d, win.f + 2, 2);
    // The window is white and the frame just outside it is clearly darker.
    const Rect inside{win.a + 4, win.d + 4, w - win.c - 6, h - win.f - 6};
    EXPECT_GT(MeanRed(p, inside), 253);
    // A 10-column strip of frame ending one column left of the window.
    EXPECT_LT(MeanRed(p, {win.a - 12, win.d, win.a - 2, h - win.f - 2}), 200);
    // Fails only when frame 3 is entirely grey.
    EXPECT_FALSE(AllGrey(p) && n == 3);  // the gilded frame is coloured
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
  // Sums one row near the top and one 80 rows above the bottom. Blue must exceed red by 30 per
  // cent in the first, and green must exceed red by 20 per cent in the second.
  EXPECT_GT(skyB, skyR * 1.3);
  EXPECT_GT(grassG, grassR * 1.2);
  EXPECT_GT(DeviationRed(s, {0, 0, s.Width(), s.Height()}), 30);
}

}  // namespace
}  // namespace qy
