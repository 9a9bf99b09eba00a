/*
 * Tests the per-pixel tone operations (brightness, contrast and saturation), the tiled local
 * contrast and the soften and texture finish. The point operations are checked byte by byte
 * against integer formulas that divide with truncation and clamp to 0 to 255, including amounts
 * and pivots far outside the usual range. LocalContrast is compared with a slow tile-by-tile
 * procedure built from ChangeContrast and CopyRect. The functions that take a host are also
 * checked for how often they pump, how they stop and that they don't pump in preview, and golden
 * checksums on a 64×48 fixture fix the results.
 */
#include "graphics/filters/tone.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "graphics/core/canvas.h"
#include "support/fixtures.h"

namespace qy {
namespace {

using test::Checksum;
using test::CountingHost;
using test::PhotoFixture;
using test::Uniform;

TEST(ChangeBrightness, KnownValues) {
  struct Case {
    // Brightness moves toward 0 for negative amounts, as c + a × c / 100, and toward 255 for
    // positive ones, as c + a × (255 - c) / 100. So 50 on 100 gives 100 + 7750 / 100 = 177, and -1
    // on 99 stays 99 because -99 / 100 truncates to 0.
    int amount, in, out;
  } cases[] = {{-100, 200, 0}, {100, 3, 255}, {0, 77, 77},     {50, 100, 177},
               {-50, 100, 50}, {-1, 99, 99},  {1000, 10, 255}, {-1000, 250, 0}};
  for (const Case& c : cases) {
    Raster r = Uniform(3, 2, RGB(c.in, c.in, c.in));
    ChangeBrightness(r, c.amount);
    EXPECT_EQ(r, Uniform(3, 2, RGB(c.out, c.out, c.out))) << c.amount << " on " << c.in;
  }
  Raster photo = PhotoFixture(17, 9);
  const Raster before = photo;
  ChangeBrightness(photo, 0);
  EXPECT_EQ(photo, before);
}

TEST(ChangeContrast, KnownValues) {
  Raster r(2, 1);
  r.SetPixel(0, 0, RGB(227, 27, 127));
  r.SetPixel(1, 0, RGB(0, 255, 126));
  // Contrast moves each byte by amount percent of its distance from the pivot: 227 becomes 227 +
  // 10 × 100 / 100 = 237, 27 becomes 17, and 127, which is the pivot, stays.
  ChangeContrast(r, 127, 10);
  EXPECT_EQ(r.Pixel(0, 0), RGB(237, 17, 127));
  // 0 - 12.7 truncates to -12, 255 + 12.8 to 267 (clamped), 126 - 0.1 to 126.
  EXPECT_EQ(r.Pixel(1, 0), RGB(0, 255, 126));
  // Amount -100 subtracts the whole distance, so every byte collapses to the pivot.
  ChangeContrast(r, 127, -100);
  EXPECT_EQ(r.Pixel(0, 0), RGB(127, 127, 127));
}

// Every byte value against the formulas, for amounts and pivots inside and outside the usual
// ranges.
TEST(PointOperations, MatchFormulasForEveryValue) {
  Raster ramp(86, 1);  // 258 bytes: 0..255 then two more
  // Byte index i runs over every channel of all 86 pixels, so the last two bytes repeat 0 and 1.
  for (int i = 0; i < 258; ++i) ramp.ScanLine(0)[i] = static_cast<std::uint8_t>(i % 256);
  auto expectEach = [&](const Raster& r, auto formula, const std::string& what) {
    for (int i = 0; i < 258; ++i) {
      // The formula is worked in long long, so amounts near ±2e9 don't overflow in the reference,
      // and the implementation must give the same clamped byte.
      const long long v = formula(static_cast<long long>(i % 256));
      ASSERT_EQ(r.ScanLine(0)[i], v < 0 ? 0 : (v > 255 ? 255 : v)) << what << " at " << i;
    }
  };
  for (int a : {-2000000000, -101, -100, -99, -37, -1, 0, 1, 50, 99, 100, 101, 2000000000}) {
    Raster r = ramp;
    ChangeBrightness(r, a);
    expectEach(
        r, [a](long long c) { return a <= 0 ? c + a * c / 100 : c + a * (255 - c) / 100; },
        "brightness " + std::to_string(a));
  }
  for (int pivot : {-300, -1, 0, 1, 127, 200, 255, 256, 1000000}) {
    for (int a : {-1000000, -129, -128, -100, -33, 0, 10, 77, 128, 129, 25600, 2000000000}) {
      Raster r = ramp;
      ChangeContrast(r, pivot, a);
      expectEach(
          r, [a, pivot](long long c) { return c + a * (c - pivot) / 100; },
          "contrast " + std::to_string(pivot) + " " + std::to_string(a));
    }
  }
}

TEST(ChangeSaturation, MinusHundredGivesGreyEverywhere) {
  Raster photo = PhotoFixture(13, 7);
  const Raster before = photo;
  PlainHost host;
  ChangeSaturation(photo, -100, host);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x) {
      const TColor c = before.Pixel(x, y);
      // Grey is the truncated mean of the three channels; at -100 each channel becomes v - (v -
      // grey) = grey.
      const int grey = (RedOf(c) + GreenOf(c) + BlueOf(c)) / 3;
      ASSERT_EQ(photo.Pixel(x, y), RGB(grey, grey, grey)) << x << "," << y;
    }
}

TEST(ChangeSaturation, GreyPixelsStayForAnyAmount) {
  Raster r(4, 3);
  // Equal channels make v - grey zero, so no amount changes these pixels.
  for (int i = 0; i < 12; ++i) r.SetPixel(i % 4, i / 4, RGB(i * 20, i * 20, i * 20));
  const Raster before = r;
  PlainHost host;
  for (int amount : {-100, -7, 55, 100, 100000}) {
    ChangeSaturation(r, amount, host);
    EXPECT_EQ(r, before) << amount;
  }
}

TEST(ChangeSaturation, MatchesPixelFormula) {
  const Raster photo = PhotoFixture(19, 6);
  PlainHost host;
  for (int amount : {45, -30, 7, 100, -100, 128, -128, 129, -129, 300, -2000000000}) {
    Raster r = photo;
    ChangeSaturation(r, amount, host);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 19; ++x) {
        const TColor c = photo.Pixel(x, y);
        const long long grey = (RedOf(c) + GreenOf(c) + BlueOf(c)) / 3;
        auto ch = [&](long long v) {
          // This has the same form as contrast, but around the pixel's own grey; for example,
          // amount 45 on v = 200 with grey 100 gives 200 + 4500 / 100 = 245.
          const long long o = v + amount * (v - grey) / 100;
          return static_cast<int>(o < 0 ? 0 : (o > 255 ? 255 : o));
        };
        ASSERT_EQ(r.Pixel(x, y), RGB(ch(RedOf(c)), ch(GreenOf(c)), ch(BlueOf(c))))
            << x << "," << y << " amount " << amount;
      }
  }
}

TEST(ChangeSaturation, PumpsPerRowAndStopsKeepingRowsDone) {
  const Raster photo = PhotoFixture(11, 8);
  Raster full = photo;
  PlainHost plain;
  ChangeSaturation(full, 60, plain);

  CountingHost host;
  // The stop reported at the third pump ends the work after pixel row 2, so rows 0 to 2 equal the
  // full result and rows 3 to 7 keep the original.
  host.stopAtPump = 3;
  Raster stopped = photo;
  ChangeSaturation(stopped, 60, host);
  EXPECT_EQ(host.pumps, 3);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 11; ++x)
      ASSERT_EQ(stopped.Pixel(x, y), (y < 3 ? full : photo).Pixel(x, y)) << x << "," << y;

  CountingHost preview;
  // In preview, with parameters shown, nothing is pumped, yet the result is the same.
  preview.flags.parametersShown = true;
  Raster previewed = photo;
  ChangeSaturation(previewed, 60, preview);
  EXPECT_EQ(preview.pumps, 0);
  EXPECT_EQ(previewed, full);
}

// LocalContrast written as the plain tile procedure: copy each 10 x 10 block into an 11 x 11
// tile, change the tile's contrast around the running mean, copy the block back.
void ReferenceLocalContrast(Raster& raster, int amount) {
  // Only the top-left 10×10 of the 11×11 tile is used.
  Raster tile(11, 11);
  for (int offset : {0, 5}) {
    // With offset 5 the second pass shifts the grid by half a tile. For a height of 9, (9 - 10) /
    // 10 truncates to 0, so one row is tried and then skipped by the bounds check.
    for (int ty = 0; ty <= (raster.Height() - 10 - offset) / 10; ++ty) {
      // The running mean restarts at 127 for each tile row and moves halfway to each tile's mean:
      // a tile mean of 87 makes it 127 + (87 - 127) / 2 = 107.
      int r = 127;
      for (int tx = 0; tx <= (raster.Width() - 10 - offset) / 10; ++tx) {
        const Rect block{10 * tx + offset, 10 * ty + offset, 10 * tx + offset + 10,
                         10 * ty + offset + 10};
        if (block.right > raster.Width() || block.bottom > raster.Height()) continue;
        CopyRect(tile, Rect{0, 0, 10, 10}, raster, block);
        int sum = 0;
        for (int y = 0; y < 10; ++y)
          for (int i = 0; i < 30; ++i) sum += tile.ScanLine(y)[i];
        r += (sum / 300 - r) / 2;
        // Half the amount is applied around the running mean, not around the tile's own mean.
        ChangeContrast(tile, r, amount >> 1);
        CopyRect(raster, block, tile, Rect{0, 0, 10, 10});
      }
    }
  }
}

TEST(LocalContrast, MatchesTileProcedureAndKeepsPartialTiles) {
  PlainHost host;
  for (auto [w, h] :
       {std::pair{1, 1}, {9, 30}, {30, 9}, {10, 10}, {14, 14}, {15, 15}, {109, 23}, {41, 67}}) {
    const Raster photo = PhotoFixture(w, h);
    Raster fast = photo, slow = photo;
    LocalContrast(fast, 60, host);
    ReferenceLocalContrast(slow, 60);
    ASSERT_EQ(fast, slow) << w << "x" << h;
    // A raster narrower or shorter than a tile has no whole block, so it stays unchanged.
    if (w < 10 || h < 10) {
      EXPECT_EQ(fast, photo) << w << "x" << h;
    }
  }
  // Columns 105..108 of a 109-pixel-wide raster lie outside every whole tile.
  const Raster photo = PhotoFixture(109, 23);
  Raster r = photo;
  LocalContrast(r, 80, host);
  for (int y = 0; y < 23; ++y)
    for (int x = 105; x < 109; ++x) ASSERT_EQ(r.Pixel(x, y), photo.Pixel(x, y));
}

TEST(LocalContrast, ProgressOnlyForTwentyAndStopsAfterTileRow) {
  const Raster photo = PhotoFixture(40, 40);
  for (int amount : {20, 40}) {
    CountingHost host;
    host.flags.busy = true;
    Raster r = photo;
    LocalContrast(r, amount, host);
    // Tile rows: 4 in the first pass, 3 in the second, one pump after each.
    EXPECT_EQ(host.pumps, 7) << amount;
    // Only amount 20 opens the progress display and reports one value per tile row; amount 40
    // pumps the same seven times without reporting.
    EXPECT_EQ(host.progressOpened, amount == 20 ? 1 : 0) << amount;
    EXPECT_EQ(host.progress.size(), amount == 20 ? 7u : 0u) << amount;
  }
  CountingHost host;
  // Stopping at the first pump keeps only the first tile row of the first pass. A 40×10 strip
  // processed alone gives the same pixels, because each tile reads only its own block and the
  // running mean restarts at each row.
  host.stopAtPump = 1;
  Raster r = photo;
  LocalContrast(r, 60, host);
  Raster expected = photo;
  Raster firstRow(40, 10);
  CopyRect(firstRow, Rect{0, 0, 40, 10}, photo, Rect{0, 0, 40, 10});
  ReferenceLocalContrast(firstRow, 60);  // one tile row of the first pass
  CopyRect(expected, Rect{0, 0, 40, 10}, firstRow, Rect{0, 0, 40, 10});
  EXPECT_EQ(r, expected);
}

TEST(ApplySoftenAndTexture, OptionsOffCopiesAndMidGreyTextureKeeps) {
  const Raster photo = PhotoFixture(23, 19);
  PlainHost host;
  Raster dst(5, 5);
  // With texture and softening both off, dst is resized to the source and gets a copy of it.
  ApplySoftenAndTexture(photo, dst, host);
  EXPECT_EQ(dst, photo);

  host.options.texture = true;
  host.options.textureStrength = TextureStrength::Normal;
  // Normal strength adds 128 - t, so a texture value of 128 cancels out.
  host.shared.paperTexture = Uniform(16, 16, RGB(128, 128, 128));
  ApplySoftenAndTexture(photo, dst, host);
  EXPECT_EQ(dst, photo);
}

TEST(ApplySoftenAndTexture, TextureFormulaAndUntexturedFirstRowAndColumn) {
  const Raster photo = PhotoFixture(23, 19);
  // The 7×5 texture is sampled at (x mod 6, y mod 4), so its last column and last row are never
  // used.
  Raster texture = PhotoFixture(7, 5);
  for (TextureStrength s :
       {TextureStrength::Light, TextureStrength::Normal, TextureStrength::Strong}) {
    PlainHost host;
    host.options.texture = true;
    host.options.textureStrength = s;
    host.shared.paperTexture = texture;
    Raster dst;
    ApplySoftenAndTexture(photo, dst, host);
    for (int y = 0; y < 19; ++y)
      for (int x = 0; x < 23; ++x) {
        const TColor c = photo.Pixel(x, y);
        TColor expected = c;
        // Row 0 and column 0 are left untextured.
        if (x > 0 && y > 0) {
          const TColor t = texture.Pixel(x % 6, y % 4);
          auto ch = [&](int v, int tv) {
            switch (s) {
              case TextureStrength::Light:
                // Light adds 64 - t / 2, Normal adds 128 - t and Strong adds 256 - 2t, each
                // clamped; a texture byte of 128 cancels at all three strengths.
                return ClampByte(v + 64 - tv / 2);
              case TextureStrength::Normal:
                return ClampByte(v + 128 - tv);
              default:
                return ClampByte(v + 256 - 2 * tv);
            }
          };
          expected =
              RGB(ch(RedOf(c), RedOf(t)), ch(GreenOf(c), GreenOf(t)), ch(BlueOf(c), BlueOf(t)));
        }
        ASSERT_EQ(dst.Pixel(x, y), expected) << x << "," << y << " strength " << int(s);
      }
  }
}

// Golden checksums on the photographic fixture: any change of these results is a bug.
TEST(ToneGolden, Checksums) {
  struct Case {
    std::string name;
    std::function<void(Raster&, test::CountingHost&)> run;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {"brightness +37", [](Raster& r, CountingHost&) { ChangeBrightness(r, 37); },
       0xab364e25300d0900ull},
      {"brightness -23", [](Raster& r, CountingHost&) { ChangeBrightness(r, -23); },
       0xbd7966331946d50aull},
      {"contrast 100 +35", [](Raster& r, CountingHost&) { ChangeContrast(r, 100, 35); },
       0xa8adbfedfd215649ull},
      {"contrast 140 -60", [](Raster& r, CountingHost&) { ChangeContrast(r, 140, -60); },
       0xe05b0644023febbbull},
      {"saturation +45", [](Raster& r, CountingHost& h) { ChangeSaturation(r, 45, h); },
       0x89033c439bf2bd18ull},
      {"saturation -30", [](Raster& r, CountingHost& h) { ChangeSaturation(r, -30, h); },
       0xe9d19648e3a025b8ull},
      {"local contrast 20", [](Raster& r, CountingHost& h) { LocalContrast(r, 20, h); },
       0xf595d0a876f132c1ull},
      {"local contrast 100", [](Raster& r, CountingHost& h) { LocalContrast(r, 100, h); },
       0x6392fe5759c07ff5ull},
      {"soften + strong texture",
       [](Raster& r, CountingHost& h) {
         h.options.softenEdges = true;
         h.options.texture = true;
         h.options.textureStrength = TextureStrength::Strong;
         h.shared.paperTexture = PhotoFixture(33, 29);
         // Softening and texture run together, in place, with the same raster as source and
         // destination.
         ApplySoftenAndTexture(r, r, h);
       },
       0xaf503ced15265bedull},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh fixture and host, so options set in one case don't carry into the
    // next.
    Raster r = PhotoFixture(64, 48);
    CountingHost host;
    c.run(r, host);
    EXPECT_EQ(Checksum(r), c.expected) << c.name << ": 0x" << std::hex << Checksum(r);
  }
}

}  // namespace
}  // namespace qy
