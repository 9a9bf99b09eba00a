/*
 * Tests the basic filters Sharpen, SoftBlur and UnsharpMask, and the host's progress reports.
 * UnsharpMask is checked against a reference that sums every window in full from a padded copy,
 * using the source means the filter leaves in the host's shared values. Golden checksums of a
 * 64x48 fixture pin all three filters. ShowProgress is driven through a recording host to check
 * when the progress display opens, updates and closes, and the percentages it reports.
 */
#include <gtest/gtest.h>

#include "graphics/filters/filters.h"
#include "support/fixtures.h"

namespace qy {
namespace {

using test::Checksum;
using test::PhotoFixture;
using test::Uniform;

// UnsharpMask as written: every window summed in full from the padded copy.
void UnsharpMaskReference(Raster& raster, int amount, const SharedValues& shared) {
  // Padding by 9 puts pixel (x, y) at (x + 9, y + 9), so rows and columns +5 to +13 form the 9x9
  // window centred on it; without the centre that is 80 cells, hence / 80.
  const Raster p = PadImage(raster, 9);
  // The means are read in reverse: sourceMean[2] goes with the first byte of each pixel.
  const std::int64_t mean[3] = {shared.sourceMean[2], shared.sourceMean[1], shared.sourceMean[0]};
  // The loops stop one short of the last row and column, which keep their values.
  for (int y = 0; y <= raster.Height() - 2; ++y) {
    for (int x = 0; x <= raster.Width() - 2; ++x) {
      for (int c = 0; c < 3; ++c) {
        int s = 0;
        for (int py = y + 5; py <= y + 13; ++py)
          for (int px = x + 5; px <= x + 13; ++px) s += p.ScanLine(py)[px * 3 + c];
        const int v = p.ScanLine(y + 9)[(x + 9) * 3 + c];
        const int m = (s - v) / 80;
        // The blur weighs the source mean once and the local mean twice.
        const std::int64_t blur = (mean[c] + 2 * static_cast<std::int64_t>(m)) / 3;
        // amount is a percentage of the pixel's distance from the blur.
        raster.ScanLine(y)[x * 3 + c] =
            static_cast<std::uint8_t>(ClampByte(static_cast<int>(v + (amount * (v - blur)) / 100)));
      }
    }
  }
}

TEST(Sharpen, WorkedExamplesAndUniformAndThinRasters) {
  Raster r = Uniform(3, 3, RGB(100, 100, 100));
  r.SetPixel(1, 1, RGB(200, 200, 200));
  Sharpen(r);
  EXPECT_EQ(r.Pixel(1, 1), RGB(225, 225, 225));  // (1000 - 100) shr 2
  r = Uniform(3, 3, RGB(255, 255, 255));
  r.SetPixel(1, 1, kBlack);
  Sharpen(r);
  EXPECT_EQ(r.Pixel(1, 1), kBlack);
  const Raster flat = Uniform(7, 5, RGB(12, 130, 250));
  Raster copy = flat;
  Sharpen(copy);
  EXPECT_EQ(copy, flat);
  // A single row has no pixel with neighbours above and below, so Sharpen leaves it as it was.
  const Raster line = PhotoFixture(9, 1);
  copy = line;
  Sharpen(copy);
  EXPECT_EQ(copy, line);
}

TEST(SoftBlur, UniformUnchangedAndSingleRowBlursOnlyItsInnerPixels) {
  const Raster flat = Uniform(6, 4, RGB(12, 130, 250));
  Raster copy = flat;
  SoftBlur(copy);
  EXPECT_EQ(copy, flat);
  Raster row(3, 1);
  row.SetPixel(0, 0, RGB(0, 0, 0));
  row.SetPixel(1, 0, RGB(30, 30, 30));
  row.SetPixel(2, 0, RGB(90, 90, 90));
  SoftBlur(row);
  EXPECT_EQ(row.Pixel(0, 0), RGB(0, 0, 0));
  // The middle pixel becomes the mean of the row, (0 + 30 + 90) / 3 = 40; both ends keep their
  // values.
  EXPECT_EQ(row.Pixel(1, 0), RGB(40, 40, 40));
  EXPECT_EQ(row.Pixel(2, 0), RGB(90, 90, 90));
}

TEST(UnsharpMask, RunningSumsMatchTheFullWindowAndKeepLastRowAndColumn) {
  PlainHost host;
  for (auto [w, h] : {std::pair{1, 1}, {2, 2}, {5, 3}, {23, 17}, {40, 31}}) {
    const Raster src = PhotoFixture(w, h);
    Raster fast = src, slow = src;
    UnsharpMask(fast, 60, host);
    // The reference runs after UnsharpMask and reads host.shared as the filter left it, so both
    // use the same source means.
    UnsharpMaskReference(slow, 60, host.shared);
    EXPECT_EQ(fast, slow) << w << " x " << h;
    for (int y = 0; y < h; ++y) EXPECT_EQ(fast.Pixel(w - 1, y), src.Pixel(w - 1, y));
    for (int x = 0; x < w; ++x) EXPECT_EQ(fast.Pixel(x, h - 1), src.Pixel(x, h - 1));
  }
}

TEST(Golden, BasicFilters) {
  const Raster src = PhotoFixture(64, 48);
  Raster r = src;
  Sharpen(r);
  EXPECT_EQ(Checksum(r), 0x91ff12c49165f857ULL);
  r = src;
  SoftBlur(r);
  EXPECT_EQ(Checksum(r), 0x8e9625fd60be220eULL);
  r = src;
  PlainHost host;
  UnsharpMask(r, 25, host);
  EXPECT_EQ(Checksum(r), 0x62330ca73411d4d5ULL);
}

TEST(ShowProgress, PositionsOpeningAndClosing) {
  struct Recorder : PlainHost {
    void OnProgress(ProgressEvent e, int percent) override { events.emplace_back(e, percent); }
    std::vector<std::pair<ProgressEvent, int>> events;
  } host;
  host.ShowProgress(0, 100, 1, 1);  // nothing while not busy
  EXPECT_TRUE(host.events.empty());
  host.flags.busy = true;
  // While busy, the first report opens the display and then updates it; after that each call gives
  // a single event.
  host.ShowProgress(0, 100, 1, 1);
  ASSERT_EQ(host.events.size(), 2u);
  EXPECT_EQ(host.events[0].first, ProgressEvent::Open);
  EXPECT_EQ(host.events[1], std::pair(ProgressEvent::Update, 0));
  // Each pass takes an equal share: step 25 of 50 in pass 2 of 2 is 50 + 25 = 75, and 991 of 1000
  // reports 100, rounding up; reaching the last step of the last pass closes the display.
  const struct {
    int step, steps, pass, passes;
    ProgressEvent event;
    int percent;
  } cases[] = {
      {0, 50, 2, 2, ProgressEvent::Update, 50},      {25, 50, 2, 2, ProgressEvent::Update, 75},
      {50, 50, 2, 2, ProgressEvent::Close, 100},     {99, 100, 1, 1, ProgressEvent::Update, 99},
      {991, 1000, 1, 1, ProgressEvent::Update, 100}, {100, 100, 1, 1, ProgressEvent::Close, 100},
      {0, 0, 2, 3, ProgressEvent::Update, 33},  // a one-row pass never divides by zero
  };
  for (const auto& c : cases) {
    host.events.clear();
    host.ShowProgress(c.step, c.steps, c.pass, c.passes);
    ASSERT_EQ(host.events.size(), 1u);
    EXPECT_EQ(host.events[0], std::pair(c.event, c.percent)) << c.step << "/" << c.steps;
  }
  host.events.clear();
  // With no passes there is nothing to report.
  host.ShowProgress(3, 10, 1, 0);
  EXPECT_TRUE(host.events.empty());
}

}  // namespace
}  // namespace qy
