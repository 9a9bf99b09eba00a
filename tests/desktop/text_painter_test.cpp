#include <gtest/gtest.h>

#include <QFontInfo>

#include "pipeline/model/text_overlay.h"
#include "qt/text_painter_qt.h"
#include "support/fixtures.h"
#include "support/qt_app.h"

namespace qy {
namespace {

class QtText : public ::testing::Test {
 protected:
  void SetUp() override { test::EnsureQtApplication(); }
  QtTextPainter painter;
};

TEST_F(QtText, UsesTheShippedFont) {
  QFont font("DejaVu Sans");
  EXPECT_EQ(QFontInfo(font).family(), "DejaVu Sans");
  EXPECT_EQ(FontPixelSize(12), 16);
  EXPECT_EQ(FontPixelSize(24), 32);
  EXPECT_EQ(FontPixelSize(13), 17);
}

TEST_F(QtText, MeasuresGrowWithTextAndSize) {
  const FontSpec font;
  const TextExtent a = painter.Measure(font, "Quillory");
  const TextExtent b = painter.Measure(font, "Quillory Quillory");
  FontSpec big = font;
  big.size = 24;
  const TextExtent c = painter.Measure(big, "Quillory");
  EXPECT_GT(a.width, 30);
  EXPECT_GT(b.width, 2 * a.width - 2);
  EXPECT_GE(a.height, 16);
  EXPECT_NEAR(c.width, 2 * a.width, 4);
  EXPECT_NEAR(c.height, 2 * a.height, 3);
}

TEST_F(QtText, DrawsInsideTheMeasuredBoxOnly) {
  Raster r = test::Uniform(120, 40, kWhite);
  const FontSpec font;
  const TextExtent e = painter.Measure(font, "Hg");
  painter.DrawText(r, 10, 5, font, kBlack, "Hg");
  int dark = 0;
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) {
      if (r.Pixel(x, y) == kWhite) continue;
      ++dark;
      EXPECT_GE(x, 10);
      EXPECT_LT(x, 10 + e.width + 2);
      EXPECT_GE(y, 5);
      EXPECT_LT(y, 5 + e.height);
    }
  EXPECT_GT(dark, 20);
}

// The finished stamp of the default text: shadow and white text, bottom right, on a fixed
// picture. The checksum pins the font file and its rendering.
TEST_F(QtText, GoldenStamp) {
  Raster drawing = test::PhotoFixture(320, 200);
  TextSettings settings;
  StampText(drawing, settings, false, 320, 200, painter);
  EXPECT_EQ(test::Checksum(drawing), 2849723349456708719u);
  TextSettings bold;
  bold.text = "Summer 2026";
  bold.font.size = 20;
  bold.font.bold = true;
  bold.colour = RGB(250, 220, 40);
  bold.position = kTopMiddle;
  StampText(drawing, bold, false, 320, 200, painter);
  EXPECT_EQ(test::Checksum(drawing), 10391399993427646983u);
}

}  // namespace
}  // namespace qy
