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
  // The settings are, in order, brightness, contrast, saturation, blurSharpen and simplification,
  // as the message below prints them. Contrast 30 becomes an unsharp mask of 60, while -30 uses
  // ChangeContrast. A blurSharpen of -4 is one box blur and -5 is two, each followed by three soft
  // blurs; +2 is two sharpens. The last case shows the order: simplification 3 as a median of 5,
  // then brightness, contrast 10 as a mask of 20, saturation, and one sharpen.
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
    // One host serves both the hand-run steps and ApplyRetouch, so any step that reads the host
    // sees the same values in both runs.
    host.shared.sourceMean = {100, 120, 90};
    Raster expected = photo, actual = photo;
    c.steps(expected, host);
    ApplyRetouch(actual, c.settings, host);
    EXPECT_EQ(Checksum(actual), Checksum(expected))
        << c.settings.brightness << "," << c.settings.contrast << "," << c.settings.saturation
        << "," << c.settings.blurSharpen << "," << c.settings.simplification;
    // Each case must really change the photo, so an ApplyRetouch that did nothing cannot pass by
    // matching an empty chain.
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
  // The new side over the old one is kept in whole thousandths and then applied to the other side.
  // For example, 640 / 1000 is 640 thousandths, which gives 750 x 640 / 1000 = 480, and 500
  // thousandths of 333 truncates 166.5 to 166.
  EXPECT_EQ(KeptRatioSide(640, 1000, 750), 480);
  EXPECT_EQ(KeptRatioSide(500, 1000, 333), 166);
  EXPECT_EQ(KeptRatioSide(8, 120, 90), 5);  // 66 thousandths, not 6.67 %
  EXPECT_EQ(KeptRatioSide(3000, 1000, 750), 2250);
  // The percent is truncated onto the side: 7 % of 120 is 8.4, which gives 8. Requests above 300 %
  // give the same 3000 as 300 %, and 0 % still gives 1.
  EXPECT_EQ(PercentOfSide(64, 1000), 640);
  EXPECT_EQ(PercentOfSide(300, 1000), 3000);
  EXPECT_EQ(PercentOfSide(450, 1000), 3000);
  EXPECT_EQ(PercentOfSide(0, 1000), 1);
  EXPECT_EQ(PercentOfSide(7, 120), 8);
}

// A resize meets the limits of an opened picture before anything is allocated: 300 % of a
// 10922 x 10922 picture would be 1.07 gigapixels.
TEST(SourceResize, TheResizedSizeMeetsThePictureLimits) {
  struct Case {
    SourceEdits edits;
    int sw, sh;
    int w, h;  // the size given, when allowed
    const char* refusal;
  };
  const auto percent = [](int n) {
    SourceEdits e;
    e.resizePercent = n;
    return e;
  };
  const auto pixels = [](int w, int h) {
    SourceEdits e;
    e.resizePixels = std::array{w, h};
    return e;
  };
  // At 7 % of 120 x 90 the width is 8, and the height follows the kept ratio, not 7 % of 90: 8 /
  // 120 is 66 thousandths, and 90 x 66 / 1000 truncates to 5. A width of 361 against the 120-pixel
  // source is refused for exceeding three times, and 1 % of 120 rounds down below 2 pixels.
  const Case cases[] = {
      {SourceEdits{}, 120, 90, 120, 90, ""},
      {percent(7), 120, 90, 8, 5, ""},
      {pixels(200, 60), 120, 90, 200, 60, ""},
      {percent(100), 10922, 10922, 10922, 10922, ""},
      {percent(300), 10922, 10922, 0, 0, "more than a picture may have"},
      {pixels(32769, 10), 20000, 10, 0, 0, "more than a picture may have"},
      {pixels(32768, 15259), 20000, 6000, 0, 0, "megapixels"},
      {pixels(361, 90), 120, 90, 0, 0, "three times"},
      {percent(1), 120, 90, 0, 0, "below 2 pixels"},
  };
  for (const Case& c : cases) {
    // Both start at -1 so that an accepted size that was never written shows up. On a refusal the
    // outputs are not checked.
    int w = -1, h = -1;
    const std::string why = ResizedSize(c.edits, c.sw, c.sh, w, h);
    if (*c.refusal == 0) {
      EXPECT_EQ(why, "") << c.sw << " x " << c.sh;
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(h, c.h);
    } else {
      EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
    }
  }
}

}  // namespace
}  // namespace qy::test
