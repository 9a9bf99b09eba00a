// The brushstroke paintings (styles 15 and 20) and the oil pastel sketch (style 16) through the
// render command: what the recipes paint on. (What holds for every style is tested in
// every_style_test.cpp.)
#include <gtest/gtest.h>

#include "graphics/core/random.h"
#include "pipeline/render/render_command.h"
#include "support/fixtures.h"
#include "support/style_defaults.h"

namespace qy {
namespace {

using test::HostWithDefaults;

// Styles 15 and 16 (StampPainting) paint into the drawing as it was, their stroke budget taken
// from its size before the render, so an earlier drawing of another size gives another
// painting; style 20 paints over the source whatever was there.
TEST(BrushstrokeRecipes, TheStrokeBudgetComesFromTheDrawingBeforeTheRender) {
  const Raster photo = test::PhotoFixture(51, 40);
  for (const int style : {15, 16, 20}) {
    const auto render = [&](const Raster& before) {
      PlainHost host = HostWithDefaults(style);
      Workspace ws;
      ws.source = photo;
      ws.drawing = before;
      UpdateNaturalSizes(ws, host);
      RandSeed = 5;
      RenderStyle(style, ws, host);
      return ws.drawing;
    };
    const Raster small = render(test::Uniform(30, 20, kBlack));
    const Raster large = render(test::Uniform(51, 40, kBlack));
    EXPECT_EQ(small.Width(), 51) << "style " << style;
    EXPECT_EQ(small != large, style != 20) << "style " << style;
  }
}

}  // namespace
}  // namespace qy
