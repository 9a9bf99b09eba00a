// The brushstroke paintings (styles 15 and 20) and the oil pastel sketch (style 16) through the
// render command and the preview: tiny pictures, what the recipes paint on, and the flags they
// leave.
#include <gtest/gtest.h>

#include "graphics/core/random.h"
#include "graphics/filters/tone.h"
#include "graphics/styles/brushstroke/brushstroke_paintings.h"
#include "graphics/styles/pencil/oil_pastel.h"
#include "pipeline/render/preview.h"
#include "pipeline/render/render_command.h"
#include "pipeline/styles/catalogue.h"
#include "support/fixtures.h"

namespace qy {
namespace {

constexpr int kStyles[] = {15, 16, 20};

PlainHost HostWithDefaults(int style) {
  return PlainHost(StyleCatalogue()[static_cast<std::size_t>(style)].Defaults());
}

TEST(BrushstrokeRecipes, TinyPicturesRenderInEveryStyle) {
  for (const int style : kStyles) {
    for (auto [w, h] : {std::pair{1, 1}, {2, 2}, {3, 3}, {1, 7}, {7, 1}, {12, 11}}) {
      for (bool options : {false, true}) {
        PlainHost host = HostWithDefaults(style);
        host.options.softenEdges = options;
        host.options.texture = options;
        Workspace ws;
        ws.source = test::PhotoFixture(w, h);
        ws.drawing = ws.source;
        UpdateNaturalSizes(ws, host);
        RandSeed = 3;
        RenderStyle(style, ws, host);
        EXPECT_EQ(ws.drawing.Width(), w) << "style " << style;
        EXPECT_EQ(ws.drawing.Height(), h) << "style " << style;
        EXPECT_FALSE(host.flags.busy);
        EXPECT_EQ(host.flags.previewBusyStyle, 0);
      }
    }
  }
}

TEST(BrushstrokeRecipes, PaintFromACopyOfTheSourceIntoTheDrawing) {
  // Styles 15 and 16 take the budget from the drawing as it was; all three sharpen a copy of
  // the source, which stays as it was; style 20 paints over a copy of the unsharpened source.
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
    Raster source = photo;
    Raster drawing = style == 20 ? photo : test::Uniform(30, 20, kBlack);
    RandSeed = 5;
    if (style == 15) RandomStrokesPainting(source, drawing, direct);
    if (style == 16) OilPastelSketch(source, drawing, direct);
    if (style == 20) ExpressivePainting(source, drawing, direct);
    ApplySoftenAndTexture(drawing, drawing, direct);
    EXPECT_EQ(ws.drawing, drawing) << "style " << style;
    EXPECT_NE(source, photo) << "style " << style;  // the algorithm did sharpen its copy
    EXPECT_EQ(ws.source, photo) << "style " << style;
  }
}

TEST(BrushstrokePreviews, RunOnTheCropAndClearTheFlags) {
  const Raster source = test::PhotoFixture(260, 230);
  for (const int style : kStyles) {
    ASSERT_NE(FindStyle(style)->preview, nullptr) << "style " << style;
    PlainHost host = HostWithDefaults(style);
    host.flags.parametersShown = true;
    PreviewInput input;
    input.crop = PreviewCrop(source, Point{30, 20});
    RandSeed = 8;
    const Raster preview = RenderPreview(style, input, host);
    EXPECT_EQ(host.flags.previewBusyStyle, 0) << "style " << style;
    EXPECT_FALSE(host.flags.busy) << "style " << style;
    EXPECT_NE(preview, RenderPreview(14, input, host)) << "style " << style;
  }
}

}  // namespace
}  // namespace qy
