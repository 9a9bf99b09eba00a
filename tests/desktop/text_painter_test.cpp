#include <gtest/gtest.h>

#include <QFontInfo>

#include "graphics/core/canvas.h"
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

// Only the text's columns on the drawing are worked on, in stretches: the pixels on the drawing
// are those the whole text would give. Checked on a text longer than two stretches, against the
// same text drawn from a place where no cut or stretch edge falls on the columns compared.
TEST_F(QtText, ALongTextGivesThePixelsOfTheWholeTextOnTheDrawing) {
  std::string text;
  for (int i = 0; i < 160; ++i) text += "Quillory ";  // about 10000 pixels at 12 points
  const FontSpec font;
  const int width = painter.Measure(font, text).width;
  ASSERT_GT(width, 8192 + 200);
  Raster whole = test::PhotoFixture(width + 20, 24);
  WriteAntiAlias(whole, 5, text, 2, font, kBlack, painter);
  for (int left : {0, 4000, 8192 - 70, width - 100}) {
    // A drawing 140 columns wide that starts at column `left` of the wide one.
    Raster part(140, 24);
    CopyRect(part, Rect{0, 0, 140, 24}, test::PhotoFixture(width + 20, 24),
             Rect{left, 0, left + 140, 24});
    WriteAntiAlias(part, 5 - left, text, 2, font, kBlack, painter);
    Raster expected(140, 24);
    CopyRect(expected, Rect{0, 0, 140, 24}, whole, Rect{left, 0, left + 140, 24});
    EXPECT_EQ(part, expected) << left;
  }
  // A text far wider than the model's rows on a small drawing is cut at its edge, no error.
  std::string longer;
  for (int i = 0; i < 6; ++i) longer += text;
  Raster small = test::PhotoFixture(48, 32);
  TextSettings settings;
  settings.text = longer;
  settings.position = kTopLeft;
  EXPECT_NO_THROW(StampText(small, settings, false, 48, 32, painter));
  EXPECT_NE(small, test::PhotoFixture(48, 32));
}

}  // namespace
}  // namespace qy
