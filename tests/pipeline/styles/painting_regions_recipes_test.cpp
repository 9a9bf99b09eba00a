// The region-growing paintings through the render command and the preview: a stopped render,
// and the previews.
#include <gtest/gtest.h>

#include "graphics/core/canvas.h"
#include "graphics/core/random.h"
#include "graphics/filters/filters.h"
#include "graphics/filters/tone.h"
#include "graphics/io/builtin.h"
#include "graphics/styles/painting/region_growing.h"
#include "pipeline/render/preview.h"
#include "pipeline/render/render_command.h"
#include "pipeline/styles/catalogue.h"
#include "support/fixtures.h"
#include "support/style_defaults.h"

namespace qy {
namespace {

// Each region-growing style with the paper its expected preview passes to RegionGrowingPainting:
// style 8 with watercolour paper, style 9 with impasto.
struct PaintingStyle {
  int style;
  PaintingPaper paper;
};
constexpr PaintingStyle kPaintings[] = {{8, PaintingPaper::Watercolor},
                                        {9, PaintingPaper::Impasto}};

using test::HostWithDefaults;

// The drawing before the render is a copy of the source, and the natural sizes are taken from
// both, as a render from a fresh copy of the photo would see them.
Workspace WorkspaceOf(const Raster& source, Host& host) {
  Workspace ws;
  ws.source = source;
  ws.drawing = source;
  UpdateNaturalSizes(ws, host);
  return ws;
}

TEST(PaintingRegionsRecipes, AStoppedRenderKeepsTheRegionsAndSkipsTheFrame) {
  test::CountingHost host;
  host.params = HostWithDefaults(9).params;
  host.options.addFrame = true;
  // The host raises the stop request partway through the run, so the render takes its stop path
  // rather than finishing.
  host.stopAtPump = 300;
  Workspace ws = WorkspaceOf(test::PhotoFixture(90, 70), host);
  // Had the frame been added, a margin of 40 would make the drawing 130 x 110; staying at 90 x 70
  // shows the stop path skipped it.
  ws.finishing.frame.margin = 40;
  RandSeed = 2;
  RenderStyle(9, ws, host);
  EXPECT_TRUE(host.flags.stopRequested);
  EXPECT_FALSE(host.flags.busy);
  // No frame was added, and unpainted pixels are still white.
  EXPECT_EQ(ws.drawing.Width(), 90);
  EXPECT_EQ(ws.drawing.Height(), 70);
  // At least one pixel still white shows the regions had not yet covered the picture when the stop
  // came.
  int white = 0;
  for (int y = 0; y < 70; ++y)
    for (int x = 0; x < 90; ++x) white += ws.drawing.Pixel(x, y) == kWhite;
  EXPECT_GT(white, 0);
}

// The preview must match a direct run of RegionGrowingPainting on the same crop followed by soften
// and texture, compared only inside the frame.
TEST(PaintingRegionsPreviews, ThePaintingRunsOnTheCropAsAPreview) {
  const Raster source = test::PhotoFixture(260, 230);
  for (const PaintingStyle& p : kPaintings) {
    ASSERT_NE(FindStyle(p.style)->preview, nullptr);
    PlainHost host = HostWithDefaults(p.style);
    host.flags.parametersShown = true;
    host.options.softenEdges = true;
    PreviewInput input;
    input.crop = PreviewCrop(source, Point{30, 20});
    RandSeed = 8;
    const Raster preview = RenderPreview(p.style, input, host);
    // Reseeding to the same value as before the preview makes the direct run grow the same random
    // regions.
    RandSeed = 8;
    Raster expected;
    RegionGrowingPainting(input.crop, expected, p.paper, host);
    ApplySoftenAndTexture(expected, expected, host);
    // Rows and columns 0, 1, 198 and 199 hold the frame's outlines, so only pixels 2 to 197 are
    // compared.
    Raster inner(196, 196), expectedInner(196, 196);
    CopyRect(inner, Rect{0, 0, 196, 196}, preview, Rect{2, 2, 198, 198});
    CopyRect(expectedInner, Rect{0, 0, 196, 196}, expected, Rect{2, 2, 198, 198});
    EXPECT_EQ(inner, expectedInner) << "style " << p.style;
    EXPECT_FALSE(host.flags.busy);
  }
}

}  // namespace
}  // namespace qy
