/*
 * Tests for Finalize, which trims the working drawing to the source size around its centre, adds
 * the chosen frame, stamps the text last, and then updates the host's shared drawing size and
 * flags. Prepare sets up the source, the drawing and the source size in host.shared, and marks the
 * host busy. Frame switches the frame on with its style, margin and colours. Each test calls
 * Prepare, then Frame if it needs a frame, then Finalize. The checksums pin the exact output
 * pixels.
 */
#include <gtest/gtest.h>

#include "graphics/core/canvas.h"
#include "pipeline/render/render_command.h"
#include "support/fixtures.h"

namespace qy {
namespace {

// A dark frame picture around a white window.
Raster FramePicture(int w, int h, int left, int right, int top, int bottom) {
  // The white window runs from (left, top) to (w - right, h - bottom) on the dark ground. The
  // realistic and coloured frame test hands this picture to Finalize through framePicture.
  Raster p = test::Uniform(w, h, RGB(120, 80, 40));
  p.brushColor = kWhite;
  FillRect(p, Rect{left, top, w - right, h - bottom});
  return p;
}

// Every character 8 x 20 pixels at 12 points; the text is a solid block.
class BlockPainter : public TextPainter {
 public:
  TextExtent Measure(const FontSpec& font, const std::string& text) override {
    // The sizes scale with the point size in integer arithmetic: 10 characters at 12 points
    // measure 80 x 20, and at 24 points they measure 160 x 40.
    return {8 * static_cast<int>(text.size()) * font.size / 12, 20 * font.size / 12};
  }
  void DrawText(Raster& raster, int x, int y, const FontSpec& font, TColor colour,
                const std::string& text) override {
    const TextExtent e = Measure(font, text);
    raster.brushColor = colour;
    // A solid block of the measured size lets a test find where the text landed from one pixel's
    // colour.
    FillRect(raster, Rect{x, y, x + e.width, y + e.height});
  }
};

class FinalizeTest : public ::testing::Test {
 protected:
  // Options and finishing settings are not reset here, so a second Prepare in the same test keeps
  // the earlier frame and text settings.
  void Prepare(int sw, int sh, Raster drawing) {
    ws.source = test::PhotoFixture(sw, sh);
    ws.drawing = std::move(drawing);
    host.shared.sourceWidth = sw;
    host.shared.sourceHeight = sh;
    host.flags.busy = true;
  }
  void Frame(int style, int margin = 150) {
    host.options.addFrame = true;
    ws.finishing.frame.style = style;
    ws.finishing.frame.margin = margin;
    ws.finishing.frame.fillColour = RGB(20, 30, 40);
    ws.finishing.frame.lineColour = RGB(240, 230, 10);
  }
  Workspace ws;
  PlainHost host;
};

TEST_F(FinalizeTest, NoFrameLeavesTheDrawingAsItIs) {
  // The drawing already has the source size, so nothing is trimmed; 63 x 47 and 1 x 1 cover odd
  // sizes.
  for (auto [w, h] : {std::pair{64, 48}, std::pair{63, 47}, std::pair{1, 1}}) {
    const Raster drawing = test::PhotoFixture(w, h);
    Prepare(w, h, drawing);
    Finalize(ws, host);
    EXPECT_EQ(ws.drawing, drawing) << w << "x" << h;
    EXPECT_FALSE(host.flags.busy);
    EXPECT_TRUE(host.flags.showParametersWhenIdle);
    EXPECT_EQ(host.shared.drawingWidth, w);
  }
}

// The 71 x 52 drawing is 7 and 4 pixels too large, so the offsets are 7 / 2 = 3 and 4 / 2 = 2. The
// odd extra column is cut on the right.
TEST_F(FinalizeTest, ALargerDrawingIsTrimmedAroundItsCentre) {
  const Raster big = test::PhotoFixture(71, 52);
  Prepare(64, 48, big);
  Finalize(ws, host);
  Raster expected(64, 48);
  CopyRect(expected, Rect{0, 0, 64, 48}, big, Rect{3, 2, 67, 50});
  EXPECT_EQ(ws.drawing, expected);
}

// After the stop the drawing stays 71 x 52, while host.shared still reports the 64 x 48 source
// size.
TEST_F(FinalizeTest, AStopSkipsEverything) {
  const Raster big = test::PhotoFixture(71, 52);
  Prepare(64, 48, big);
  Frame(kSimpleFrame);
  host.options.addText = true;
  BlockPainter painter;
  ws.finishing.textPainter = &painter;
  host.flags.stopRequested = true;
  host.flags.batchShown = true;
  Finalize(ws, host);
  EXPECT_EQ(ws.drawing, big);
  EXPECT_EQ(host.shared.drawingWidth, 64);
  EXPECT_EQ(host.shared.drawingHeight, 48);
  EXPECT_FALSE(host.flags.busy);
}

TEST_F(FinalizeTest, SimpleFrame) {
  const Raster drawing = test::PhotoFixture(400, 300);
  Prepare(400, 300, drawing);
  Frame(kSimpleFrame);
  Finalize(ws, host);
  const Raster& r = ws.drawing;
  // The size is 400 + 150 by 300 + 150, and the picture sits 75 pixels in, so drawing (2, 2) lands
  // at (77, 77).
  ASSERT_EQ(r.Width(), 550);
  ASSERT_EQ(r.Height(), 450);
  const TColor fill = RGB(20, 30, 40);
  EXPECT_EQ(r.Pixel(77, 77), drawing.Pixel(2, 2));
  EXPECT_EQ(r.Pixel(472, 372), drawing.Pixel(397, 297));
  // The two outer pixel rings of the picture and the margin are in the fill colour.
  for (Point p : {Point{75, 75}, Point{76, 200}, Point{200, 76}, Point{474, 374}, Point{473, 100},
                  Point{100, 373}, Point{74, 74}, Point{0, 0}, Point{549, 449}})
    EXPECT_EQ(r.Pixel(p.x, p.y), fill) << p.x << "," << p.y;
  EXPECT_NE(r.Pixel(77, 200), fill);
  EXPECT_EQ(host.shared.drawingWidth, 550);
  EXPECT_EQ(test::Checksum(r), 15258684405347002819u);

  // Margin 0: the trimmed drawing, no rings.
  Prepare(400, 300, drawing);
  // Only the margin changes; the frame stays switched on from the first run.
  Frame(kSimpleFrame, 0);
  Finalize(ws, host);
  EXPECT_EQ(ws.drawing, drawing);
}

TEST_F(FinalizeTest, LinedFrame) {
  Prepare(400, 300, test::PhotoFixture(400, 300));
  Frame(kLinedFrame);
  Finalize(ws, host);
  const Raster& r = ws.drawing;
  const TColor line = RGB(240, 230, 10), fill = RGB(20, 30, 40);
  // Inset (150 - 5) / 2 = 72 from the outer edge.
  for (Point p : {Point{72, 72}, Point{72, 300}, Point{477, 72}, Point{477, 377}, Point{300, 377},
                  Point{300, 72}})
    EXPECT_EQ(r.Pixel(p.x, p.y), line) << p.x << "," << p.y;
  // The line is one pixel wide: its neighbours on both sides, such as 71 and 73, keep the fill
  // colour.
  for (Point p : {Point{71, 100}, Point{73, 100}, Point{478, 100}, Point{100, 378}})
    EXPECT_EQ(r.Pixel(p.x, p.y), fill) << p.x << "," << p.y;
  EXPECT_EQ(test::Checksum(r), 5514969823019227503u);
}

TEST_F(FinalizeTest, TriptychUsesTheFrameMargin) {
  Prepare(601, 90, test::PhotoFixture(601, 90));
  Frame(kTriptychFrame);
  ws.finishing.frame.panelDistance = 75;
  Finalize(ws, host);
  EXPECT_EQ(ws.drawing.Width(), 900);
  // The height is the 90-pixel source plus the 150-pixel margin.
  EXPECT_EQ(ws.drawing.Height(), 240);
  EXPECT_EQ(host.shared.drawingWidth, 900);
  EXPECT_EQ(test::Checksum(ws.drawing), 3023533002364643302u);
}

TEST_F(FinalizeTest, RealisticAndColouredFramesShadeThenFrame) {
  const Raster frame = FramePicture(600, 450, 60, 60, 40, 50);
  // The callback ignores the size it is asked for and always returns the same 600 x 450 picture.
  ws.finishing.framePicture = [&](int, int) -> const Raster& { return frame; };
  // Both styles give the same 273-pixel width and differ only in their pixels.
  for (int style : {kRealisticFrame, kColoredFrame}) {
    Prepare(200, 150, test::PhotoFixture(200, 150));
    Frame(style, 20);
    ws.finishing.frame.tintRed = 60;
    Finalize(ws, host);
    // Window of 600 - 118 = 482 for 220 pixels: sx = 9128; 600 x 9128 / 20000 = 273 wide.
    EXPECT_EQ(ws.drawing.Width(), 273) << style;
    EXPECT_EQ(host.shared.drawingWidth, 273);
    EXPECT_EQ(test::Checksum(ws.drawing),
              style == kRealisticFrame ? 2886377749237181576u : 7855799450983575616u);
  }
}

TEST_F(FinalizeTest, TextGoesOnLastAndMayLieOnTheMargin) {
  Prepare(400, 300, test::PhotoFixture(400, 300));
  Frame(kSimpleFrame);
  BlockPainter painter;
  ws.finishing.textPainter = &painter;
  ws.finishing.text.position = kTopLeft;
  ws.finishing.text.shadow = false;
  ws.finishing.text.colour = RGB(1, 2, 3);
  host.options.addText = true;
  Finalize(ws, host);
  // Top left inside the frame: position (78, 78), drawn from (77, 73) on the margin.
  EXPECT_EQ(ws.drawing.Pixel(77, 73), RGB(1, 2, 3));
  // Column 76 is part of the fill ring, so the text block begins exactly at column 77.
  EXPECT_EQ(ws.drawing.Pixel(76, 73), RGB(20, 30, 40));
  // Unticked: no text even with a painter.
  Prepare(400, 300, test::PhotoFixture(400, 300));
  // The painter is still set and the frame is still on from the first run, but with addText off
  // the margin pixel keeps the fill colour.
  host.options.addText = false;
  Finalize(ws, host);
  EXPECT_EQ(ws.drawing.Pixel(77, 73), RGB(20, 30, 40));
}

}  // namespace
}  // namespace qy
