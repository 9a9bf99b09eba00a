// What holds for every style of the registry: tiny pictures render and keep their size, and no
// style changes the source picture (a render reads the user's photo and writes only the
// drawing, so a second render starts from the same photo and gives the same drawing).
#include <gtest/gtest.h>

#include "graphics/core/random.h"
#include "pipeline/model/history.h"
#include "pipeline/render/render_command.h"
#include "pipeline/styles/catalogue.h"
#include "support/fixtures.h"

namespace qy {
namespace {

// The sizes where a rotation, a kernel or a border step runs out of pixels first; the
// sanitizer build (make asan) turns any read outside a row into a failure here.
TEST(EveryStyle, RendersTheTiniestPicturesWithAndWithoutTheFinishingOptions) {
  for (const StyleEntry& style : StyleCatalogue()) {
    if (!style.Built()) continue;
    for (auto [w, h] : {std::pair{1, 1}, {1, 2}, {2, 1}, {1, 3}, {3, 1}, {2, 2}})
      for (bool options : {false, true}) {
        SCOPED_TRACE("style " + std::to_string(style.style) + ", " + std::to_string(w) + " x " +
                     std::to_string(h) + (options ? ", soften and texture" : ""));
        PlainHost host(style.Defaults());
        host.options.softenEdges = options;
        host.options.texture = options;
        Workspace ws;
        ws.source = test::PhotoFixture(w, h);
        ws.drawing = ws.source;
        UpdateNaturalSizes(ws, host);
        host.shared.sourceMean = SourceMeanColour(ws.source);
        RandSeed = 7;
        RenderStyle(style.style, ws, host);
        EXPECT_EQ(ws.drawing.Width(), w);
        EXPECT_EQ(ws.drawing.Height(), h);
        EXPECT_EQ(ws.source, test::PhotoFixture(w, h));
        EXPECT_FALSE(host.flags.busy);
      }
  }
}

TEST(EveryStyle, LeavesTheSourceAsItWasAndRepeatsOnASecondRender) {
  for (const StyleEntry& style : StyleCatalogue()) {
    if (!style.Built()) continue;
    SCOPED_TRACE("style " + std::to_string(style.style));
    PlainHost host(style.Defaults());
    Workspace ws;
    ws.source = test::PhotoFixture(37, 23);
    ws.drawing = ws.source;
    UpdateNaturalSizes(ws, host);
    host.shared.sourceMean = SourceMeanColour(ws.source);
    RandSeed = 99;
    RenderStyle(style.style, ws, host);
    EXPECT_EQ(ws.source, test::PhotoFixture(37, 23));
    const Raster first = ws.drawing;
    ws.drawing = ws.source;
    UpdateNaturalSizes(ws, host);
    host.flags = RenderFlags{};
    RandSeed = 99;
    RenderStyle(style.style, ws, host);
    EXPECT_EQ(ws.drawing, first);
  }
}

}  // namespace
}  // namespace qy
