// The retouch chain against its steps run one by one, and the resize window's size arithmetic.

#include <gtest/gtest.h>

#include <functional>

#include "graphics/filters/filters.h"
#include "graphics/filters/smoothing.h"
#include "graphics/filters/tone.h"
#include "pipeline/model/source_tools.h"
#include "support/fixtures.h"

namespace qy::test {
namespace {

TEST(SourceRetouch, RunsItsStepsInOrderWithTheirValues) {
  const Raster photo = PhotoFixture(37, 23);
  struct Case {
    RetouchSettings settings;
    std::function<void(Raster&, Host&)> steps;
  };
  const std::vector<Case> cases = {
      {{0, 30, 0, 0, 0}, [](Raster& r, Host& h) { UnsharpMask(r, 60, h); }},
      {{0, -30, 0, 0, 0}, [](Raster& r, Host&) { ChangeContrast(r, 127, -30); }},
      {{0, 0, 0, -4, 0},
       [](Raster& r, Host&) {
         BoxBlur(r);
         for (int i = 0; i < 3; ++i) SoftBlur(r);
       }},
      {{0, 0, 0, -5, 0},
       [](Raster& r, Host&) {
         BoxBlur(r);
         BoxBlur(r);
         for (int i = 0; i < 3; ++i) SoftBlur(r);
       }},
      {{0, 0, 0, 2, 0},
       [](Raster& r, Host&) {
         Sharpen(r);
         Sharpen(r);
       }},
      {{-20, 10, 50, 1, 3},
       [](Raster& r, Host& h) {
         r = ClippedMedianFilter(r, 5);
         ChangeBrightness(r, -20);
         UnsharpMask(r, 20, h);
         ChangeSaturation(r, 50, h);
         Sharpen(r);
       }},
  };
  for (const Case& c : cases) {
    CountingHost host;
    host.shared.sourceMean = {100, 120, 90};
    Raster expected = photo, actual = photo;
    c.steps(expected, host);
    ApplyRetouch(actual, c.settings, host);
    EXPECT_EQ(Checksum(actual), Checksum(expected))
        << c.settings.brightness << "," << c.settings.contrast << "," << c.settings.saturation
        << "," << c.settings.blurSharpen << "," << c.settings.simplification;
    EXPECT_NE(actual, photo);
  }
  // All sliders at 0 leave the picture as it is, down to a single pixel.
  for (const Raster& picture : {photo, Uniform(1, 1, RGB(9, 99, 199))}) {
    CountingHost host;
    Raster same = picture;
    ApplyRetouch(same, RetouchSettings{}, host);
    EXPECT_EQ(same, picture);
  }
}

TEST(SourceResize, KeepsTheRatioToThreeDecimalsAndThePercentWithinItsRange) {
  EXPECT_EQ(KeptRatioSide(640, 1000, 750), 480);
  EXPECT_EQ(KeptRatioSide(500, 1000, 333), 166);
  EXPECT_EQ(KeptRatioSide(8, 120, 90), 5);  // 66 thousandths, not 6.67 %
  EXPECT_EQ(KeptRatioSide(3000, 1000, 750), 2250);
  EXPECT_EQ(PercentOfSide(64, 1000), 640);
  EXPECT_EQ(PercentOfSide(300, 1000), 3000);
  EXPECT_EQ(PercentOfSide(450, 1000), 3000);
  EXPECT_EQ(PercentOfSide(0, 1000), 1);
  EXPECT_EQ(PercentOfSide(7, 120), 8);
}

}  // namespace
}  // namespace qy::test
