// The cartoon styles through the render command and the preview: the parameters window after
// style 18, and the preview forms.
#include <gtest/gtest.h>

#include "graphics/core/canvas.h"
#include "graphics/core/random.h"
#include "graphics/styles/cartoon/cartoon.h"
#include "pipeline/render/preview.h"
#include "pipeline/render/render_command.h"
#include "pipeline/styles/catalogue.h"
#include "support/fixtures.h"
#include "support/style_defaults.h"

namespace qy {
namespace {

using test::HostWithDefaults;

// Counts the requests to show the parameters window again.
class ShowingHost : public PlainHost {
 public:
  using PlainHost::PlainHost;
  void ShowParameters() override { ++shown; }
  int shown = 0;
};

// Cartoon 2 shows the parameters window again after its render, except while the batch window
// is shown; cartoon 1 does not.
TEST(CartoonRecipes, ColourInkShowsTheParametersAgainExceptDuringABatch) {
  for (int style : StylesOfFamily(StyleFamily::Cartoon)) {
    ShowingHost host(test::DefaultsOf(style));
    Workspace ws;
    ws.source = test::PhotoFixture(30, 20);
    ws.drawing = ws.source;
    UpdateNaturalSizes(ws, host);
    RenderStyle(style, ws, host);
    EXPECT_EQ(host.shown, style == 18 ? 1 : 0) << "style " << style;
  }
  ShowingHost batch(test::DefaultsOf(18));
  batch.flags.batchShown = true;
  Workspace ws;
  ws.source = test::PhotoFixture(20, 20);
  RenderStyle(18, ws, batch);
  EXPECT_EQ(batch.shown, 0);
}

TEST(CartoonPreviews, TheCropGetsTheStyleWithSoftenAndTextureAndBusyEndsClear) {
  const Raster source = test::PhotoFixture(260, 230);
  for (int style : StylesOfFamily(StyleFamily::Cartoon)) {
    ASSERT_NE(FindStyle(style)->preview, nullptr) << "style " << style;
    PlainHost host = HostWithDefaults(style);
    host.flags.parametersShown = true;
    host.options.softenEdges = true;
    PreviewInput input;
    input.crop = PreviewCrop(source, Point{30, 20});
    RandSeed = 8;
    const Raster preview = RenderPreview(style, input, host);
    EXPECT_FALSE(host.flags.busy);
    RandSeed = 8;
    const Raster expected =
        style == 17 ? CartoonifyPreview(input.crop, host) : ColourInkPreview(input.crop, host);
    Raster inner(196, 196), expectedInner(196, 196);
    CopyRect(inner, Rect{0, 0, 196, 196}, preview, Rect{2, 2, 198, 198});
    CopyRect(expectedInner, Rect{0, 0, 196, 196}, expected, Rect{2, 2, 198, 198});
    EXPECT_EQ(inner, expectedInner) << "style " << style;
  }
}

}  // namespace
}  // namespace qy
