// The geometric abstractions through the render command and the preview: an emergence run that
// ends itself finishing like a complete render, and the preview's computation.
#include <gtest/gtest.h>

#include "graphics/core/random.h"
#include "graphics/filters/tone.h"
#include "graphics/styles/geometric/emergence.h"
#include "graphics/styles/geometric/pixelation.h"
#include "pipeline/render/preview.h"
#include "pipeline/render/render_command.h"
#include "pipeline/styles/catalogue.h"
#include "support/fixtures.h"
#include "support/style_defaults.h"

namespace qy {
namespace {

const std::vector<int> kGeometricStyles = StylesOfFamily(StyleFamily::Geometric);

using test::HostWithDefaults;

class ParametersHost : public test::CountingHost {
 public:
  void ShowParameters() override { ++parametersShown; }
  int parametersShown = 0;
};

// With a frame the finishing stage makes the drawing larger than the source; its stop path
// leaves the drawing at the source's size.
TEST(GeometricStyleRecipes, AnEmergenceThatEndsItselfIsFinishedAUserStopIsNot) {
  const Raster uniform = test::Uniform(40, 30, RGB(90, 120, 150));
  for (int style : {22, 25}) {
    ParametersHost host;
    host.params = {0, 80, 30, 25, 130};
    host.options.addFrame = true;
    Workspace ws;
    ws.finishing.frame.margin = 20;
    ws.source = uniform;
    ws.drawing = uniform;
    UpdateNaturalSizes(ws, host);
    RenderStyle(style, ws, host);
    EXPECT_EQ(host.parametersShown, 1) << style;
    EXPECT_FALSE(host.flags.stopRequested) << style;
    EXPECT_EQ(ws.drawing.Width(), 60) << style;
    EXPECT_EQ(ws.drawing.Height(), 50) << style;

    ParametersHost stopped;
    stopped.params = {0, 80, 30, 25, 130};
    stopped.options.addFrame = true;
    stopped.stopAtPump = 30;
    ws.drawing = uniform;
    RenderStyle(style, ws, stopped);
    EXPECT_EQ(stopped.parametersShown, 0) << style;
    EXPECT_TRUE(stopped.flags.stopRequested) << style;
    EXPECT_EQ(ws.drawing.Width(), 40) << style;
    EXPECT_EQ(ws.drawing.Height(), 30) << style;
  }
}

TEST(GeometricStylePreviews, TheCropGetsTheStyle) {
  const Raster source = test::PhotoFixture(260, 230);
  for (int style : kGeometricStyles) {
    ASSERT_NE(FindStyle(style)->preview, nullptr) << "style " << style;
    PlainHost host = HostWithDefaults(style);
    host.params[1] = 0;
    host.flags.parametersShown = true;
    PreviewInput input;
    input.crop = PreviewCrop(source, Point{30, 20});
    RandSeed = 8;
    const Raster preview = RenderPreview(style, input, host);
    // The same computation as the algorithm on the crop.
    PlainHost direct = HostWithDefaults(style);
    direct.params[1] = 0;
    direct.flags.parametersShown = true;
    RandSeed = 8;
    Raster a = input.crop, b = input.crop;
    if (style == 10) ColouredSquares(a, b, direct);
    if (style == 11) ColouredCircles(a, b, direct);
    if (style == 22) RandomPolygons(a, b, direct);
    if (style == 25) ShadedTriangles(a, b, direct);
    EXPECT_EQ(preview.Pixel(100, 100), b.Pixel(100, 100)) << "style " << style;
    EXPECT_EQ(preview.Pixel(2, 197), b.Pixel(2, 197)) << "style " << style;
  }
}

}  // namespace
}  // namespace qy
