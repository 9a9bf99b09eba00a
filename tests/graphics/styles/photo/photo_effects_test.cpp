#include "graphics/styles/photo/photo_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "graphics/core/canvas.h"
#include "graphics/core/parallel.h"
#include "graphics/io/builtin.h"
#include "support/fixtures.h"
#include "support/style_defaults.h"

namespace qy {
namespace {

using test::Checksum;
using test::CountingHost;
using test::PhotoFixture;
using test::Uniform;

const std::pair<int, int> kSizes[] = {{1, 1},  {2, 2},  {3, 3},   {1, 7},  {7, 1},   {2, 5},
                                      {5, 2},  {4, 4},  {6, 9},   {12, 9}, {13, 13}, {31, 17},
                                      {40, 3}, {3, 40}, {64, 48}, {17, 40}};

// --- Plain forms, as the steps read ----------------------------------------------------------

// Rings of ellipse outlines drawn with the canvas, pen width 2, brush clear.
void ReferenceVignette(Raster& b) {
  const int w = b.Width(), h = b.Height();
  Raster v(w, h);
  v.penStyle = PenStyle::Solid;
  v.penWidth = 2;
  v.brushStyle = BrushStyle::Clear;
  const int half = std::max(w, h) / 2;
  for (int i = 0; i <= half; ++i) {
    const int grey = half == 0 ? 255 : ((half - (16 * i) / 10) * 255) / half;
    v.penColor = grey >= 0 ? RGB(grey, grey, grey) : kBlack;
    Ellipse(v, Rect{-i, -i, w + i, h + i});
  }
  for (int y = 0; y < h; ++y)
    for (int i = 0; i < 3 * w; ++i)
      b.ScanLine(y)[i] = static_cast<std::uint8_t>((b.ScanLine(y)[i] * v.ScanLine(y)[i]) >> 8);
}

// The vintage photo step by step, with the blur pixel by pixel in place.
Raster ReferenceVintage(Raster s, const std::array<int, 5>& p, bool preview) {
  const int w = s.Width(), h = s.Height();
  if (!preview) ReferenceVignette(s);
  const Raster& o = BuiltinPicture(builtin::kOldPaper);
  const int a = 255 - p[1], passes = p[1] / 10 + 1;
  auto px = [&](int x, int y, int c) -> std::uint8_t& { return s.ScanLine(y)[3 * x + c]; };
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 1; y <= h - 2; ++y)
      for (int x = 1; x <= w - 2; ++x)
        for (int c = 2; c >= 0; --c) {
          int sum = 0;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
              if (dx || dy) sum += px(x + dx, y + dy, c);
          px(x, y, c) = static_cast<std::uint8_t>((sum + a * px(x, y, c)) / (a + 8));
        }
    // A neighbour outside a picture one pixel high or wide is read from the nearest pixel.
    auto five = [&](int x, int y, std::initializer_list<std::pair<int, int>> n) {
      for (int c = 2; c >= 0; --c) {
        int sum = 0;
        for (auto [nx, ny] : n) sum += px(std::clamp(nx, 0, w - 1), std::clamp(ny, 0, h - 1), c);
        px(x, y, c) = static_cast<std::uint8_t>((sum + a * px(x, y, c)) / (a + 5));
      }
    };
    for (int x = 1; x <= w - 2; ++x)
      five(x, 0, {{x - 1, 0}, {x + 1, 0}, {x - 1, 1}, {x, 1}, {x + 1, 1}});
    for (int x = 1; x <= w - 2; ++x)
      five(x, h - 1, {{x - 1, h - 1}, {x + 1, h - 1}, {x - 1, h - 2}, {x, h - 2}, {x + 1, h - 2}});
    for (int y = 1; y <= h - 2; ++y)
      five(0, y, {{0, y - 1}, {0, y + 1}, {1, y - 1}, {1, y}, {1, y + 1}});
    for (int y = 1; y <= h - 2; ++y)
      five(w - 1, y, {{w - 1, y - 1}, {w - 1, y + 1}, {w - 2, y - 1}, {w - 2, y}, {w - 2, y + 1}});
  }
  Raster d(w, h);
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y) {
      const int t = RedOf(o.Pixel(x % (o.Width() - 1), y % (o.Height() - 1)));
      const int dd = ((190 - t) * p[2]) / 50;
      const int sr = px(x, y, 2), sg = px(x, y, 1), sb = px(x, y, 0);
      const int e = ClampByte(sr + dd), f = ClampByte(sg + dd), g = ClampByte(sb + dd);
      const int r2 = ClampByte((420 * e + 769 * f + 189 * g) / 1000);
      const int g2 = ClampByte((349 * e + 686 * f + 168 * g) / 1000);
      const int b2 = ClampByte((272 * e + 534 * f + 131 * g) / 1000);
      int dr = ((255 - p[0]) * sr) / 255 + (p[0] * r2) / 255;
      int dg = ((255 - p[0]) * sg) / 255 + (p[0] * g2) / 255;
      int db = ((255 - p[0]) * sb) / 255 + (p[0] * b2) / 255;
      const int avg = (e + f + g) / 3;
      auto tone = [&](int c) {
        return ClampByte((c * p[3]) / 255 + p[4] - 127 + (avg * (255 - p[3])) / 255);
      };
      dr = tone(dr), dg = tone(dg), db = tone(db);
      d.SetPixel(x, y, RGB(dr, dg, db));
    }
  return d;
}

// --- Vignette --------------------------------------------------------------------------------

TEST(Vignette, EqualsTheRingsDrawnOneByOneOnEverySize) {
  for (auto [w, h] : kSizes) {
    Raster fast = PhotoFixture(w, h), plain = fast;
    Vignette(fast);
    ReferenceVignette(plain);
    EXPECT_EQ(fast, plain) << w << " x " << h;
  }
}

TEST(Vignette, KeepsTheCentreAndBlackensTheCorners) {
  Raster r = Uniform(101, 61, kWhite);
  Vignette(r);
  EXPECT_EQ(r.Pixel(50, 30), RGB(254, 254, 254));  // 255 * 255 >> 8
  // The corners lie on ring 17 of 50: grey (50 - 27) * 255 / 50 = 117.
  EXPECT_EQ(r.Pixel(0, 0), RGB(116, 116, 116));
  EXPECT_EQ(r.Pixel(100, 60), RGB(116, 116, 116));
  // One pixel: only ring 0, which is white.
  Raster one = Uniform(1, 1, RGB(200, 100, 50));
  Vignette(one);
  EXPECT_EQ(one.Pixel(0, 0), RGB(199, 99, 49));
}

// --- Vivify ----------------------------------------------------------------------------------

TEST(VivifyPhoto, GoldenWithDefaultsAndOtherSliders) {
  PlainHost host(test::DefaultsOf(12));
  Raster src = PhotoFixture(64, 48), dst;
  VivifyPhoto(src, dst, host);
  EXPECT_EQ(dst.Width(), 64);
  EXPECT_EQ(dst.Height(), 48);
  EXPECT_EQ(Checksum(dst), 6533044249670374952u);

  host.params = {10, 250, 90, 60, 0};
  src = PhotoFixture(64, 48);
  VivifyPhoto(src, dst, host);
  EXPECT_EQ(Checksum(dst), 1878493124387598181u);
}

TEST(VivifyPhoto, FlatAreasAndTheLastRowAndColumn) {
  // Without sharpening and saturation: threshold 0 makes every pixel an edge pixel, and a flat
  // one (e = 0) keeps the source colour; the last row and column only get the offset P4 - 127.
  const TColor c = RGB(90, 140, 200);
  PlainHost host({0, 135, 50, 150, 0});
  Raster src = Uniform(9, 7, c), dst;
  VivifyPhoto(src, dst, host);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x)
      EXPECT_EQ(dst.Pixel(x, y), x == 8 || y == 6 ? RGB(113, 163, 223) : c) << x << "," << y;
  // With a threshold above every measure the whole picture gets the offset.
  host.params = {255, 135, 50, 100, 0};
  src = Raster(20, 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) src.SetPixel(x, y, RGB(3 * x, 10 + 2 * y, 7 * x + y));
  const Raster copy = src;
  VivifyPhoto(src, dst, host);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      const TColor s = copy.Pixel(x, y);
      EXPECT_EQ(dst.Pixel(x, y), RGB(ClampByte(RedOf(s) - 27), ClampByte(GreenOf(s) - 27),
                                     ClampByte(BlueOf(s) - 27)));
    }
  // A dark edge pixel: black next to white gives g = (3 * 255 + 3 * 255) / 4 = 382 and
  // e = 382 * 256 / (256 - 135), far above 255: the pixel becomes black.
  Raster edge = Uniform(3, 3, kWhite);
  edge.SetPixel(0, 0, RGB(10, 10, 10));
  host.params = {40, 135, 50, 127, 0};
  VivifyPhoto(edge, dst, host);
  EXPECT_EQ(dst.Pixel(0, 0), kBlack);
}

TEST(VivifyPhoto, ClearsBusyAndShowsProgressByColumns) {
  CountingHost host;
  host.params = {40, 135, 60, 140, 0};  // no sharpening, which shows its own progress
  host.flags.busy = true;
  Raster src = PhotoFixture(45, 12), dst;
  VivifyPhoto(src, dst, host);
  EXPECT_FALSE(host.flags.busy);
  EXPECT_EQ(host.progressClosed, 1);
  // 0 (start), after columns 0, 20 and 40, then the close.
  EXPECT_EQ(host.progress, (std::vector<int>{0, 0, 44, 89, 100}));
}

// --- Merge -----------------------------------------------------------------------------------

TEST(MergeImages, SharesOfSourceDrawingAndProduct) {
  const Raster src = PhotoFixture(23, 17);
  Raster drawing = PhotoFixture(17, 23);
  drawing.SetSize(23, 17);
  PlainHost host({255, 0, 50, 0, 0});
  Raster d = drawing;
  MergeImages(src, d, host);
  EXPECT_EQ(d, drawing);  // the drawing's share is everything
  host.params = {0, 0, 50, 0, 0};
  d = drawing;
  MergeImages(src, d, host);
  EXPECT_EQ(d, src);  // the source's share is everything
  host.params = {0, 255, 50, 0, 0};
  d = drawing;
  MergeImages(src, d, host);
  for (int y = 0; y < 17; ++y)
    for (int i = 0; i < 69; ++i)
      ASSERT_EQ(d.ScanLine(y)[i], (src.ScanLine(y)[i] * drawing.ScanLine(y)[i]) / 255);
  // Darken/Lighten 100: divisor 55, the product is limited to 255.
  host.params = {0, 255, 100, 0, 0};
  d = Uniform(2, 2, RGB(200, 100, 10));
  MergeImages(Uniform(2, 2, RGB(200, 100, 10)), d, host);
  EXPECT_EQ(d.Pixel(1, 1), RGB(255, 181, 1));

  host.params = test::DefaultsOf(13);
  d = drawing;
  MergeImages(src, d, host);
  EXPECT_EQ(Checksum(d), 17291924725969926974u);
  host.params = {60, 200, 20, 0, 0};
  d = drawing;
  MergeImages(src, d, host);
  EXPECT_EQ(Checksum(d), 15767693887907148966u);
}

TEST(MergeImages, PicturesOfDifferentSizesStayAsTheyWere) {
  PlainHost host({0, 0, 50, 0, 0});
  host.flags.busy = true;
  for (auto [w, h] : {std::pair{23, 18}, {22, 17}}) {
    Raster d = PhotoFixture(w, h);
    const Raster before = d;
    MergeImages(PhotoFixture(23, 17), d, host);
    EXPECT_EQ(d, before);
  }
  Raster d = PhotoFixture(23, 17);
  MergeImages(PhotoFixture(23, 17), d, host);
  EXPECT_FALSE(host.flags.busy);
}

// --- Vintage ---------------------------------------------------------------------------------

TEST(VintagePhoto, EqualsTheStepsOnEverySize) {
  const std::array<int, 5> sliders[] = {
      test::DefaultsOf(19), {120, 255, 0, 0, 127}, {0, 0, 100, 255, 200}};
  for (bool preview : {false, true})
    for (const auto& p : sliders)
      for (auto [w, h] : kSizes) {
        PlainHost host(p);
        host.flags.parametersShown = preview;
        Raster src = PhotoFixture(w, h), dst;
        const Raster expected = ReferenceVintage(src, p, preview);
        VintagePhoto(src, dst, host);
        EXPECT_EQ(dst, expected) << w << " x " << h << " P2 " << p[1] << " preview " << preview;
      }
}

// The blur runs its rows as a wavefront on several threads once the picture is large enough:
// each row follows the one above, also where a block of rows starts on another thread.
TEST(VintagePhoto, EqualsTheStepsOnSeveralThreads) {
  const Raster src = PhotoFixture(1100, 40);  // pieces of 512 pixels, and one of 76
  const Raster expected = ReferenceVintage(src, test::DefaultsOf(19), false);
  for (auto [threads, blockRows] : {std::pair{2, 1}, {3, 5}, {2, 0}}) {
    const ScopedParallelism scope(threads, blockRows);
    PlainHost host(test::DefaultsOf(19));
    Raster dst;
    VintagePhoto(src, dst, host);
    EXPECT_EQ(dst, expected) << threads << " threads, blocks of " << blockRows << " rows";
  }
}

TEST(VintagePhoto, GoldenBusyPumpsAndProgress) {
  CountingHost host;
  host.params = test::DefaultsOf(19);
  Raster src = PhotoFixture(64, 48), dst;
  VintagePhoto(src, dst, host);
  EXPECT_EQ(Checksum(dst), 5761076847353783320u);
  // Busy is set while it runs and cleared at the end, also in a preview; messages are pumped
  // once per blur pass (127 / 10 + 1) and once per column, also in a preview.
  EXPECT_FALSE(host.flags.busy);
  EXPECT_EQ(host.pumps, 13 + 64);
  EXPECT_EQ(host.progress.back(), 100);

  CountingHost preview;
  preview.params = {200, 40, 80, 128, 100};
  preview.flags.parametersShown = true;
  src = PhotoFixture(64, 48);
  VintagePhoto(src, dst, preview);
  EXPECT_EQ(Checksum(dst), 16688383178966575401u);
  EXPECT_EQ(preview.pumps, 5 + 64);
  EXPECT_EQ(preview.progressOpened, 0);
  EXPECT_FALSE(preview.flags.busy);
}

TEST(VintagePhoto, WithoutPaperDefectsThePaperHasNoInfluence) {
  // A uniform picture stays uniform under the blur; with P3 = 0 every pixel gets one colour.
  PlainHost host({255, 127, 0, 220, 140});
  host.flags.parametersShown = true;
  Raster src = Uniform(30, 20, RGB(120, 110, 90)), dst;
  VintagePhoto(src, dst, host);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(dst.Pixel(x, y), dst.Pixel(0, 0));
  host.params[2] = 100;
  src = Uniform(30, 20, RGB(120, 110, 90));
  VintagePhoto(src, dst, host);
  bool varies = false;
  for (int x = 0; x < 30; ++x) varies = varies || dst.Pixel(x, 7) != dst.Pixel(0, 0);
  EXPECT_TRUE(varies);
}

}  // namespace
}  // namespace qy
