// The smoothing paintings through the render command and the preview: the recipe's drawing,
// and the preview forms of the preview table.
#include <gtest/gtest.h>

#include "graphics/core/canvas.h"
#include "graphics/core/random.h"
#include "graphics/styles/painting/paintings.h"
#include "pipeline/render/preview.h"
#include "pipeline/render/render_command.h"
#include "pipeline/styles/catalogue.h"
#include "support/fixtures.h"
#include "support/style_defaults.h"

namespace qy {
namespace {

struct PaintingStyle {
  int style;
  Raster (*drawing)(const Raster&, Host&);
  Raster (*preview)(const Raster&, Host&);
};
const PaintingStyle kPaintings[] = {
    {4, Painting1Drawing, Painting1Drawing},
    {5, Painting2Drawing, Painting2Drawing},
    {6, Painting3Drawing, Painting3Preview},
    {7, Painting4Drawing, Painting4Preview},
};

using test::HostWithDefaults;

TEST(PaintingRecipes, RecipesPutTheStyleIntoTheDrawing) {
  for (const PaintingStyle& s : kPaintings) {
    PlainHost host = HostWithDefaults(s.style);
    host.params[1] = s.style == 5 ? 100 : host.params[1];  // style 5 with dabs
    Workspace ws;
    ws.source = test::PhotoFixture(71, 64);
    ws.drawing = test::Uniform(7, 7, kBlack);
    UpdateNaturalSizes(ws, host);
    RenderStyle(s.style, ws, host);
    PlainHost direct = host;
    direct.flags = RenderFlags{};
    EXPECT_EQ(ws.drawing, s.drawing(ws.source, direct)) << "style " << s.style;
    EXPECT_NE(ws.drawing, ws.source) << "style " << s.style;
  }
}

TEST(PaintingPreviews, TheCropGetsThePreviewFormInsideTheFrame) {
  const Raster source = test::PhotoFixture(260, 230);
  for (const PaintingStyle& s : kPaintings) {
    ASSERT_NE(FindStyle(s.style)->preview, nullptr) << "style " << s.style;
    PlainHost host = HostWithDefaults(s.style);
    host.flags.parametersShown = true;
    host.options.texture = true;  // laid by the algorithms themselves
    host.shared.paperTexture = test::PhotoFixture(30, 30);
    PreviewInput input;
    input.crop = PreviewCrop(source, Point{30, 20});
    const Raster preview = RenderPreview(s.style, input, host);
    const Raster expected = s.preview(input.crop, host);
    Raster inner(196, 196), expectedInner(196, 196);
    CopyRect(inner, Rect{0, 0, 196, 196}, preview, Rect{2, 2, 198, 198});
    CopyRect(expectedInner, Rect{0, 0, 196, 196}, expected, Rect{2, 2, 198, 198});
    EXPECT_EQ(inner, expectedInner) << "style " << s.style;
  }
}

}  // namespace
}  // namespace qy
