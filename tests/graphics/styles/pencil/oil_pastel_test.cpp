#include "graphics/styles/pencil/oil_pastel.h"

#include <gtest/gtest.h>

#include "graphics/core/random.h"
#include "support/fixtures.h"
#include "support/style_defaults.h"

namespace qy {
namespace {

using test::Checksum;
using test::PhotoFixture;

// The trial loop itself is proven against its plain form with the brushstroke paintings.

TEST(OilPastelSketch, GoldensDependOnTheSeedAndTheDrawingsSize) {
  PlainHost host(test::DefaultsOf(16));
  Raster src = PhotoFixture(64, 48), dst = PhotoFixture(64, 48);
  RandSeed = 1;
  OilPastelSketch(src, dst, host);
  EXPECT_EQ(Checksum(dst), 9623558753533271114u);
  EXPECT_EQ(src, PhotoFixture(64, 48));  // sharpened in a copy of its own

  PlainHost other({10, 50, 60, 200, 100});
  other.options.softenEdges = true;
  other.options.texture = true;
  other.shared.paperTexture = PhotoFixture(40, 30);
  src = PhotoFixture(64, 48);
  dst = Raster(10, 10);  // a small drawing before the render: a small budget
  RandSeed = 1;
  OilPastelSketch(src, dst, other);
  EXPECT_EQ(dst.Width(), 64);
  EXPECT_EQ(Checksum(dst), 18140693243347734592u);
}

TEST(OilPastelSketch, MinimumAboveMaximumAndAZeroBudget) {
  PlainHost host({200, 30, 0, 100, 200});
  Raster src = PhotoFixture(40, 30), dst = PhotoFixture(40, 30);
  RandSeed = 3;
  OilPastelSketch(src, dst, host);
  EXPECT_EQ(host.params[0], 30);
  EXPECT_FALSE(host.flags.busy);
}

}  // namespace
}  // namespace qy
