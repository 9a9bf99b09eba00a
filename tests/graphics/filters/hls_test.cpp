/*
 * Tests conversion between RGB and hue, luminance and saturation on 0..240 scales. Known colours
 * are checked in both directions; then a sweep over RGB checks that every converted value stays in
 * range and that a round trip back to RGB moves each channel by at most 4. Colours with no
 * saturation, such as white, black and the greys, get hue 160 in the expected table.
 */
#include "graphics/filters/hls.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qy {
namespace {

// A colour with the hue, luminance and saturation it must convert to.
struct Known {
  TColor rgb;
  int h, l, s;
};

// Colours whose scale values are fixed by the definition of the 0..240 scales.
const Known kKnown[] = {
    {RGB(255, 0, 0), 0, 120, 240},     {RGB(255, 255, 0), 40, 120, 240},
    {RGB(0, 255, 0), 80, 120, 240},    {RGB(0, 255, 255), 120, 120, 240},
    {RGB(0, 0, 255), 160, 120, 240},   {RGB(255, 0, 255), 200, 120, 240},
    {RGB(255, 255, 255), 160, 240, 0}, {RGB(0, 0, 0), 160, 0, 0},
    {RGB(128, 128, 128), 160, 120, 0}, {RGB(255, 128, 0), 20, 120, 240},
    {RGB(0, 0, 128), 160, 60, 240},    {RGB(255, 128, 128), 0, 180, 240},
    {RGB(192, 64, 64), 0, 120, 120},
};

TEST(ColorRGBToHLS, KnownColours) {
  for (const Known& k : kKnown) {
    const Hls hls = ColorRGBToHLS(k.rgb);
    EXPECT_EQ(hls.hue, k.h) << std::hex << k.rgb;
    EXPECT_EQ(hls.luminance, k.l) << std::hex << k.rgb;
    EXPECT_EQ(hls.saturation, k.s) << std::hex << k.rgb;
  }
}

// Zero luminance gives black whatever the hue, and full luminance gives white whatever the
// saturation.
TEST(ColorHLSToRGB, KnownColours) {
  struct Case {
    int h, l, s;
    TColor rgb;
  } cases[] = {
      {0, 120, 240, RGB(255, 0, 0)},   {80, 120, 240, RGB(0, 255, 0)},
      {160, 120, 240, RGB(0, 0, 255)}, {40, 120, 240, RGB(255, 255, 0)},
      {0, 240, 0, RGB(255, 255, 255)}, {123, 0, 0, RGB(0, 0, 0)},
      {7, 120, 0, RGB(127, 127, 127)},  // greys truncate: 120 * 255 / 240 = 127.5
      {160, 60, 240, RGB(0, 0, 128)},  {0, 240, 240, RGB(255, 255, 255)},
      {240, 120, 240, RGB(255, 0, 0)},  // hue 240 is hue 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(ColorHLSToRGB(c.h, c.l, c.s), c.rgb) << c.h << " " << c.l << " " << c.s;
}

TEST(HlsRoundTrip, StaysWithinTheScaleSteps) {
  // 240 steps for 256 values: a round trip moves a channel by at most a few values.
  int worst = 0;
  // Steps of 5, 7 and 3 give 52 x 37 x 86 colours, including black at the start of each range.
  for (int r = 0; r < 256; r += 5)
    for (int g = 0; g < 256; g += 7)
      for (int b = 0; b < 256; b += 3) {
        const Hls hls = ColorRGBToHLS(RGB(r, g, b));
        // Hue stays below 240, since 240 is the same hue as 0.
        ASSERT_GE(hls.hue, 0);
        ASSERT_LT(hls.hue, 240);
        ASSERT_LE(hls.luminance, 240);
        ASSERT_LE(hls.saturation, 240);
        const TColor back = ColorHLSToRGB(hls.hue, hls.luminance, hls.saturation);
        worst = std::max({worst, std::abs(RedOf(back) - r), std::abs(GreenOf(back) - g),
                          std::abs(BlueOf(back) - b)});
      }
  // The scales have 240 steps for 256 channel values, so a small drift in each channel is allowed.
  EXPECT_LE(worst, 4);
}

}  // namespace
}  // namespace qy
