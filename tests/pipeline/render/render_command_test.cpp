#include <gtest/gtest.h>

#include "pipeline/render/render_command.h"
#include "support/fixtures.h"

namespace qy {
namespace {

using test::PhotoFixture;

// A host that requests a stop on its first message pump, as Escape answered with OK does.
struct StoppingHost : PlainHost {
  StoppingHost() : PlainHost(StyleCatalogue()[0].Defaults()) {}
  void ProcessMessages() override { flags.stopRequested = true; }
};

Workspace WorkspaceOf(const Raster& source, Host& host) {
  Workspace ws{source, source};
  UpdateNaturalSizes(ws, host);
  return ws;
}

TEST(RenderCommand, StylesWithoutRecipeLeaveTheDrawingAndClearBusy) {
  PlainHost host;
  for (int style : {26, 31, -1, 40}) {
    Workspace ws = WorkspaceOf(PhotoFixture(30, 20), host);
    ws.drawing = PhotoFixture(10, 10);
    host.flags.busy = true;
    RenderStyle(style, ws, host);
    EXPECT_EQ(ws.drawing, PhotoFixture(10, 10)) << style;
    EXPECT_FALSE(host.flags.busy);
  }
}

TEST(RenderCommand, FinishedRenderHasTheSourceSizeAndAsksForTheParametersWindow) {
  PlainHost host(StyleCatalogue()[0].Defaults());
  Workspace ws = WorkspaceOf(PhotoFixture(41, 27), host);
  RenderStyle(0, ws, host);
  EXPECT_EQ(ws.drawing.Width(), 41);
  EXPECT_EQ(ws.drawing.Height(), 27);
  EXPECT_EQ(host.shared.drawingWidth, 41);
  EXPECT_FALSE(host.flags.busy);
  EXPECT_TRUE(host.flags.showParametersWhenIdle);
}

TEST(RenderCommand, StoppedRenderSkipsFinishingAndTakesTheSourceSizeAsNaturalSize) {
  StoppingHost host;
  Workspace ws = WorkspaceOf(PhotoFixture(41, 27), host);
  RenderStyle(0, ws, host);
  EXPECT_TRUE(host.flags.stopRequested);
  EXPECT_FALSE(host.flags.busy);
  EXPECT_FALSE(host.flags.showParametersWhenIdle);
  EXPECT_EQ(host.shared.drawingWidth, 41);
  EXPECT_EQ(host.shared.drawingHeight, 27);
  EXPECT_EQ(ws.drawing.Width(), 41);
}

}  // namespace
}  // namespace qy
