#include <gtest/gtest.h>

#include <functional>

#include "graphics/core/canvas.h"
#include "pipeline/model/text_overlay.h"
#include "support/fixtures.h"

namespace qy {
namespace {

// A font engine of fixed metrics: every character is 8 x 20 pixels at 12 points, scaled with
// the size; the text is a solid block (or whatever `draw` paints).
class BlockPainter : public TextPainter {
 public:
  TextExtent Measure(const FontSpec& font, const std::string& text) override {
    const int chars = static_cast<int>(text.size());
    return {8 * chars * font.size / 12, 20 * font.size / 12};
  }
  void DrawText(Raster& raster, int x, int y, const FontSpec& font, TColor colour,
                const std::string& text) override {
    calls.push_back({x, y, font.size});
    if (draw) return draw(raster, x, y, colour);
    const TextExtent e = Measure(font, text);
    raster.brushColor = colour;
    FillRect(raster, Rect{x, y, x + e.width, y + e.height});
  }
  struct Call {
    int x, y, size;
  };
  std::vector<Call> calls;
  std::function<void(Raster&, int, int, TColor)> draw;
};

TEST(TextOverlay, SetPosAnchors) {
  struct Case {
    int position, horizontal, vertical;
  };
  // 400 x 300 drawing, text 80 x 20, no frame; user defined keeps (7, 9).
  const Case cases[] = {{kUserDefined, 7, 9},     {kTopLeft, 3, 3},      {kTopMiddle, 160, 3},
                        {kTopRight, 317, 3},      {kMiddleLeft, 3, 140}, {kCenter, 160, 140},
                        {kMiddleRight, 317, 140}, {kBottomLeft, 3, 283}, {kBottomMiddle, 160, 283},
                        {kBottomRight, 317, 283}};
  for (const Case& c : cases) {
    const TextPlacement p = SetPos(c.position, {7, 9}, 400, 300, 0, 0, 80, 20);
    EXPECT_EQ(p.horizontal, c.horizontal) << c.position;
    EXPECT_EQ(p.vertical, c.vertical) << c.position;
  }
  // Inside a 150-pixel margin (550 x 450, picture at 75, 75).
  const TextPlacement framed = SetPos(kTopLeft, {}, 550, 450, 75, 75, 80, 20);
  EXPECT_EQ(framed.horizontal, 78);
  EXPECT_EQ(framed.vertical, 78);
  EXPECT_EQ(SetPos(kBottomRight, {}, 550, 450, 75, 75, 80, 20).horizontal, 392);
  // Truncation toward zero for a text wider than the drawing.
  EXPECT_EQ(SetPos(kCenter, {}, 10, 10, 0, 0, 15, 13).horizontal, -2);
}

TEST(TextOverlay, ItalicAloneMeasuresATrailingSpace) {
  BlockPainter painter;
  FontSpec font;
  font.italic = true;
  EXPECT_EQ(AnchorTextWidth(painter, font, "abcd"), 40);
  font.bold = true;
  EXPECT_EQ(AnchorTextWidth(painter, font, "abcd"), 32);
}

TEST(TextOverlay, StampLandsAtTheAnchorBottomRight) {
  BlockPainter painter;
  Raster drawing = test::Uniform(400, 300, kWhite);
  TextSettings s;
  s.text = "ABCDEFGHIJ";  // 80 x 20
  s.colour = RGB(10, 20, 30);
  s.shadow = false;
  const TextStampPlace place = PlaceText(drawing, s, false, 400, 300, painter);
  EXPECT_EQ(place.placement.horizontal, 317);
  EXPECT_EQ(place.placement.vertical, 283);
  EXPECT_EQ(place.x, 316);
  EXPECT_EQ(place.y, 278);
  StampText(drawing, s, false, 400, 300, painter);
  ASSERT_EQ(painter.calls.size(), 1u);
  EXPECT_EQ(painter.calls[0].x, -2);  // on the double-size copy
  EXPECT_EQ(painter.calls[0].size, 24);
  EXPECT_EQ(drawing.Pixel(316, 278), s.colour);
  EXPECT_EQ(drawing.Pixel(399, 297), s.colour);
  EXPECT_EQ(drawing.Pixel(315, 278), kWhite);
  EXPECT_EQ(drawing.Pixel(316, 277), kWhite);
  EXPECT_EQ(drawing.Pixel(316, 298), kWhite);
}

TEST(TextOverlay, ShadowGoesFirstOnePixelDownRight) {
  BlockPainter painter;
  Raster drawing = test::Uniform(200, 100, kWhite);
  TextSettings s;
  s.text = "AB";
  s.position = kTopLeft;
  s.colour = RGB(255, 0, 0);
  StampText(drawing, s, false, 200, 100, painter);
  ASSERT_EQ(painter.calls.size(), 2u);
  // "AB " is 24 pixels wide and 20 high: the text covers columns 2..24 and rows -2..17, the
  // shadow one pixel further right and down shows along its right and bottom edges.
  EXPECT_EQ(drawing.Pixel(2, 0), s.colour);
  EXPECT_EQ(drawing.Pixel(24, 0), s.colour);
  EXPECT_EQ(drawing.Pixel(25, 0), kBlack);
  EXPECT_EQ(drawing.Pixel(26, 0), kWhite);
  EXPECT_EQ(drawing.Pixel(2, 17), s.colour);
  EXPECT_EQ(drawing.Pixel(3, 18), kBlack);
  EXPECT_EQ(drawing.Pixel(2, 18), kWhite);
  EXPECT_EQ(drawing.Pixel(3, 19), kWhite);
}

TEST(TextOverlay, AntiAliasAveragesTwoByTwoTruncating) {
  BlockPainter painter;
  // One dark column at odd column 1 of the double-size copy: the text's first pixel column
  // becomes (2 x 255 + 2 x 0) / 4 = 127 and nothing else changes.
  painter.draw = [](Raster& big, int x, int, TColor) {
    for (int y = 0; y < big.Height(); ++y) big.SetPixel(x + 3, y, kBlack);
  };
  Raster canvas = test::Uniform(30, 30, kWhite);
  WriteAntiAlias(canvas, 5, "A", 4, FontSpec{}, kBlack, painter);
  EXPECT_EQ(canvas.Pixel(5, 4), RGB(127, 127, 127));
  EXPECT_EQ(canvas.Pixel(5, 23), RGB(127, 127, 127));
  EXPECT_EQ(canvas.Pixel(5, 24), kWhite);
  EXPECT_EQ(canvas.Pixel(6, 4), kWhite);
  EXPECT_EQ(canvas.Pixel(4, 4), kWhite);
}

TEST(TextOverlay, ScrollRangesClampUserPositions) {
  BlockPainter painter;
  Raster drawing = test::Uniform(100, 50, kWhite);
  TextSettings s;
  s.text = "ABCDEFGHIJ";
  s.position = kUserDefined;
  s.horizontal = 500;
  s.vertical = 70;
  const TextStampPlace place = PlaceText(drawing, s, false, 100, 50, painter);
  EXPECT_EQ(place.placement.horizontal, 100);
  EXPECT_EQ(place.placement.vertical, 50);
  // A right anchor on a narrow drawing stops at one and a half text widths before the edge.
  s.position = kTopRight;
  Raster narrow = test::Uniform(10, 50, kWhite);
  EXPECT_EQ(PlaceText(narrow, s, false, 10, 50, painter).placement.horizontal, -73);
  s.text = "ABCDEFGHIJABCDEFGHIJ";  // 160 wide: 10 - 3 - 160 = -153, not below -240
  EXPECT_EQ(PlaceText(narrow, s, false, 10, 50, painter).placement.horizontal, -153);
}

}  // namespace
}  // namespace qy
