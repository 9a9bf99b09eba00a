/*
 * Makes the shared test pictures and checksums. PhotoFixture paints a sky and meadow split at a
 * horizon, then lays a sun disc and a house over them (later rules win where they overlap), then
 * adds seeded grain. Checksum folds the size and every row's bytes into one FNV-1a hash, and
 * Uniform fills a raster with one colour. A static initialiser applies the row-block override from
 * the environment before any test runs.
 */
#include "support/fixtures.h"

#include <cmath>
#include <cstdlib>

#include "graphics/core/parallel.h"

namespace qy::test {

namespace {

// QUILLORY_TEST_ROW_BLOCK=N cuts every picture into blocks of N rows (tests/CMakeLists.txt runs
// the algorithm tests so), before any test runs.
const bool rowBlocksSet = [] {
  // If the variable is unset, nothing is called and the default blocking stays.
  if (const char* rows = std::getenv("QUILLORY_TEST_ROW_BLOCK"))
    SetRowBlockOverride(std::atoi(rows));
  return true;
}();

}  // namespace

Raster PhotoFixture(int width, int height) {
  Raster r(width, height);
  // The seed is reset on every call, so two calls with the same size give identical pictures.
  std::uint32_t seed = 12345;
  auto noise = [&seed]() {
    // Linear congruential step; bits from 16 up, taken mod 21 and shifted, give grain from -10 to
    // +10.
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) % 21) - 10;
  };
  // The sky takes the top three fifths, e.g. height 61 gives a horizon at row 36.
  const int horizon = height * 3 / 5;
  for (int y = 0; y < height; ++y) {
    Bgr* row = r.Row(y);
    for (int x = 0; x < width; ++x) {
      int red, green, blue;
      if (y < horizon) {  // sky: blue to pale toward the horizon
        red = 90 + 120 * y / std::max(horizon, 1);
        green = 140 + 90 * y / std::max(horizon, 1);
        blue = 230 - 20 * y / std::max(horizon, 1);
      } else {  // meadow: green darkening toward the bottom, with stripes
        red = 60 + 30 * ((x / 7 + y / 5) % 3);
        green = 150 - 60 * (y - horizon) / std::max(height - horizon, 1);
        blue = 40 + (x * 3 % 25);
      }
      // Sun disc.
      const int sx = x - width * 3 / 4, sy = y - height / 5;
      // Radius is height/8 with a strict test, e.g. height 61 gives radius 7 centred at (3w/4,
      // 12).
      if (sx * sx + sy * sy < (height / 8) * (height / 8)) red = 250, green = 220, blue = 90;
      // House: a dark red wall with a lighter window.
      if (x > width / 6 && x < width / 2 && y > horizon - height / 4 && y < horizon + height / 10) {
        red = 150, green = 40, blue = 30;
        if (x > width / 4 && x < width / 3 && y > horizon - height / 6 && y < horizon - height / 12)
          red = 240, green = 240, blue = 200;
      }
      const int n = noise();
      // Bgr takes blue first; the same grain goes on all three channels before each is clamped to
      // 0..255.
      row[x] = Bgr{static_cast<std::uint8_t>(ClampByte(blue + n)),
                   static_cast<std::uint8_t>(ClampByte(green + n)),
                   static_cast<std::uint8_t>(ClampByte(red + n))};
    }
  }
  return r;
}

std::uint64_t Checksum(const Raster& raster) {
  // Width and height go in byte by byte first, so equal pixel bytes in a different shape hash
  // differently.
  std::uint64_t h = 1469598103934665603ULL;
  auto add = [&h](std::uint8_t byte) {
    h ^= byte;
    h *= 1099511628211ULL;
  };
  for (int shift = 0; shift < 32; shift += 8) {
    add(static_cast<std::uint8_t>(raster.Width() >> shift));
    add(static_cast<std::uint8_t>(raster.Height() >> shift));
  }
  for (int y = 0; y < raster.Height(); ++y) {
    const std::uint8_t* row = raster.ScanLine(y);
    // Each row is hashed over its whole stride, so any bytes past the last pixel count too.
    for (std::ptrdiff_t i = 0; i < raster.Stride(); ++i) add(row[i]);
  }
  return h;
}

Raster Uniform(int width, int height, TColor colour) {
  Raster r(width, height);
  r.Fill(colour);
  return r;
}

}  // namespace qy::test
