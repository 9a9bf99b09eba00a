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

// Results that would grow past the widest row the model holds: the render reports it and leaves
// the drawing and its natural size as they were, instead of ending the program.
TEST(RenderCommand, ResultsWiderThanTheModelAreReportedAndLeaveTheDrawing) {
  struct Case {
    int style, width, height;
    bool frame;
  };
  // A simple frame with its 150-pixel margin on each side; style 21 pads its working copy.
  for (const Case c : {Case{1, 32619, 2, true}, Case{21, 32751, 2, false}}) {
    PlainHost host(StyleCatalogue()[c.style].Defaults());
    Workspace ws = WorkspaceOf(PhotoFixture(c.width, c.height), host);
    ws.drawing = PhotoFixture(12, 7);
    host.shared.drawingWidth = 12;
    host.shared.drawingHeight = 7;
    host.options.addFrame = c.frame;
    ws.finishing.frame.style = kSimpleFrame;
    const std::string message = RenderStyleOrExplain(c.style, ws, host);
    EXPECT_NE(message.find("too large"), std::string::npos) << c.style << ": " << message;
    EXPECT_EQ(ws.drawing, PhotoFixture(12, 7)) << c.style;
    EXPECT_EQ(host.shared.drawingWidth, 12);
    EXPECT_FALSE(host.flags.busy);
  }
  PlainHost host(StyleCatalogue()[1].Defaults());
  Workspace ws = WorkspaceOf(PhotoFixture(9, 5), host);
  EXPECT_EQ(RenderStyleOrExplain(1, ws, host), "");
  EXPECT_EQ(ws.drawing.Width(), 9);
}

// Pencil sketch 1 works on its picture turned by 40 degrees and back: a 32768 x 1 picture needs
// pictures of 25101 x 21062 and 32764 x 32267 pixels. A render is checked before it starts.
TEST(RenderCommand, RendersWhosePicturesDoNotFitAreRefusedBeforeTheyStart) {
  const RenderNeeds thin = EstimateRenderNeeds(0, 32768, 1);
  EXPECT_EQ(thin.widestRow, 32764);
  EXPECT_EQ(thin.bytes, 3ull * (2 * 32768 + 2 * 25101ull * 21062 + 32764ull * 32267));
  EXPECT_GT(EstimateRenderNeeds(0, 1, 40000).widestRow, kMaxRowPixels);
  EXPECT_EQ(EstimateRenderNeeds(1, 100, 10).bytes, 4u * 3000);

  struct Case {
    int width, height;
    std::uint64_t limit;
    const char* says;
  };
  for (const Case c : {Case{32768, 1, 1ull << 30, "6050 MB"}, Case{1, 40000, 0, "too large"}}) {
    SetRenderMemoryLimit(c.limit);
    PlainHost host(StyleCatalogue()[0].Defaults());
    Workspace ws = WorkspaceOf(PhotoFixture(c.width, c.height), host);
    ws.drawing = PhotoFixture(3, 2);
    host.flags.busy = true;
    const std::string message = RenderStyleOrExplain(0, ws, host);
    SetRenderMemoryLimit(0);
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
    EXPECT_NE(message.find(size), std::string::npos) << message;
    EXPECT_EQ(ws.drawing, PhotoFixture(3, 2));
    EXPECT_FALSE(host.flags.busy);
  }
  EXPECT_GT(RenderMemoryLimit(), 1ull << 26);
}

}  // namespace
}  // namespace qy
