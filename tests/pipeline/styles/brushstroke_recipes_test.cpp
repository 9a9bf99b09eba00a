// The brushstroke paintings (styles 15 and 20) and the oil pastel sketch (style 16) through the
// render command: what the recipes paint on. (Tiny pictures, the flags and the preview's frame
// are tested for every style in every_style_test.cpp.)
#include <gtest/gtest.h>

#include "graphics/core/random.h"
#include "graphics/filters/tone.h"
#include "graphics/styles/brushstroke/brushstroke_paintings.h"
#include "graphics/styles/pencil/oil_pastel.h"
#include "pipeline/render/preview.h"
#include "pipeline/render/render_command.h"
#include "pipeline/styles/catalogue.h"
#include "support/fixtures.h"
#include "support/style_defaults.h"

namespace qy {
namespace {

constexpr int kStyles[] = {15, 16, 20};

using test::HostWithDefaults;

TEST(BrushstrokeRecipes, PaintFromACopyOfTheSourceIntoTheDrawing) {
  // Styles 15 and 16 take the budget from the drawing as it was; all three sharpen their own
  // copy of the source, which stays as it was; style 20 paints over a copy of the source.
  const Raster photo = test::PhotoFixture(51, 40);
  for (const int style : kStyles) {
    PlainHost host = HostWithDefaults(style);
    Workspace ws;
    ws.source = photo;
    ws.drawing = test::Uniform(30, 20, kBlack);
    UpdateNaturalSizes(ws, host);
    RandSeed = 5;
    RenderStyle(style, ws, host);

    PlainHost direct = HostWithDefaults(style);
    const Raster& source = photo;
    Raster drawing = style == 20 ? photo : test::Uniform(30, 20, kBlack);
    RandSeed = 5;
    if (style == 15) RandomStrokesPainting(source, drawing, direct);
    if (style == 16) OilPastelSketch(source, drawing, direct);
    if (style == 20) ExpressivePainting(source, drawing, direct);
    ApplySoftenAndTexture(drawing, drawing, direct);
    EXPECT_EQ(ws.drawing, drawing) << "style " << style;
    EXPECT_EQ(ws.source, photo) << "style " << style;
  }
}

}  // namespace
}  // namespace qy
