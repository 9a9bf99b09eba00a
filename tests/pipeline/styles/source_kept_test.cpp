// No style changes the source picture: a render reads the user's photo and writes only the
// drawing, so a second render starts from the same photo and gives the same drawing.
#include <gtest/gtest.h>

#include "graphics/core/random.h"
#include "pipeline/model/history.h"
#include "pipeline/render/render_command.h"
#include "pipeline/styles/catalogue.h"
#include "support/fixtures.h"

namespace qy {
namespace {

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
