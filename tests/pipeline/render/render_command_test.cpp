#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "pipeline/render/memory_limit.h"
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
// the drawing and its natural size as they were, instead of ending the program. A caller that
// drops the drawing after a failure gets the same message and natural sizes.
TEST(RenderCommand, ResultsWiderThanTheModelAreReportedAndLeaveTheDrawing) {
  struct Case {
    int style, width, height;
    bool frame;
  };
  // A simple frame with its 150-pixel margin on each side; style 21 pads its working copy.
  for (const DrawingAfterFailure after : {DrawingAfterFailure::Kept, DrawingAfterFailure::Dropped})
    for (const Case c : {Case{1, 32619, 2, true}, Case{21, 32751, 2, false}}) {
      PlainHost host(StyleCatalogue()[c.style].Defaults());
      Workspace ws = WorkspaceOf(PhotoFixture(c.width, c.height), host);
      ws.drawing = PhotoFixture(12, 7);
      host.shared.drawingWidth = 12;
      host.shared.drawingHeight = 7;
      host.options.addFrame = c.frame;
      ws.finishing.frame.style = kSimpleFrame;
      const std::string message = RenderStyleOrExplain(c.style, ws, host, after);
      EXPECT_NE(message.find("too large"), std::string::npos) << c.style << ": " << message;
      if (after == DrawingAfterFailure::Kept) {
        EXPECT_EQ(ws.drawing, PhotoFixture(12, 7)) << c.style;
      }
      EXPECT_EQ(host.shared.drawingWidth, 12);
      EXPECT_EQ(host.shared.drawingHeight, 7);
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
  EXPECT_EQ(thin.bytes, 3ull * (2 * 32768 + 25101ull * 21062 + 32764ull * 32267));
  EXPECT_GT(EstimateRenderNeeds(0, 1, 40000).widestRow, kMaxRowPixels);
  EXPECT_EQ(EstimateRenderNeeds(1, 100, 10).bytes, 4u * 3000);
  // Expressive painting also keeps a sharpened copy, its detail map and its kept matches; the
  // region-growing paintings their work map, the source by columns and the painted flags.
  EXPECT_EQ(EstimateRenderNeeds(20, 100, 10).bytes, 5u * 3000);
  EXPECT_EQ(EstimateRenderNeeds(8, 100, 10).bytes, 6u * 3000);
  EXPECT_EQ(EstimateRenderNeeds(20, 100, 10).widestRow, 100);

  struct Case {
    int width, height;
    std::uint64_t limit;
    const char* says;
  };
  for (const Case c : {Case{32768, 1, 1ull << 30, "4538 MB"}, Case{1, 40000, 0, "too large"}}) {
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
  // Renders running at once share the budget.
  SetRenderMemoryLimit(1200);
  SetConcurrentRenders(4);
  EXPECT_EQ(RenderMemoryLimit(), 300u);
  SetConcurrentRenders(1);
  EXPECT_EQ(RenderMemoryLimit(), 1200u);
  SetRenderMemoryLimit(0);
}

// A frame that would make the drawing wider than the model allows is refused before the style
// runs (it used to be refused after the whole render), naming the margin.
TEST(RenderMemory, AFrameTooWideIsRefusedBeforeTheRender) {
  for (int frameStyle : {kSimpleFrame, kTriptychFrame}) {
    PlainHost host(StyleCatalogue()[14].Defaults());
    host.options.addFrame = true;
    Workspace ws = WorkspaceOf(PhotoFixture(32700, 1), host);
    ws.finishing.frame.style = frameStyle;
    ws.finishing.frame.margin = 100;
    ws.drawing = PhotoFixture(3, 2);
    const std::string message = RenderStyleOrExplain(14, ws, host);
    EXPECT_NE(message.find("frame's margin"), std::string::npos) << message;
    EXPECT_EQ(ws.drawing, PhotoFixture(3, 2));
    EXPECT_FALSE(host.flags.busy);
  }
  // The widest that fits is drawn.
  PlainHost host(StyleCatalogue()[14].Defaults());
  host.options.addFrame = true;
  Workspace ws = WorkspaceOf(PhotoFixture(kMaxRowPixels - 100, 1), host);
  ws.finishing.frame.style = kSimpleFrame;
  ws.finishing.frame.margin = 100;
  EXPECT_EQ(RenderStyleOrExplain(14, ws, host), "");
  EXPECT_EQ(ws.drawing.Width(), kMaxRowPixels);
  EXPECT_EQ(FinishedSizeOf(ws.finishing.frame, true, 601, 400).width, 701);
  ws.finishing.frame.style = kTriptychFrame;
  EXPECT_EQ(FinishedSizeOf(ws.finishing.frame, true, 601, 400).width, 601 + 150 + 100 - 1);
  EXPECT_EQ(FinishedSizeOf(ws.finishing.frame, false, 601, 400).width, 601);
}

// The limits of a container or a service reach the budget: a made-up control-group tree of
// each version, with the limit set on the group itself or on a group above it.
TEST(RenderMemory, TheSmallestOfPhysicalMemoryControlGroupsAndAddressSpaceLimits) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("quillory-cgroup-" + std::to_string(getpid()));
  auto put = [&](const std::string& file, const std::string& text) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text << "\n";
  };
  put("memory.max", "max");
  put("user.slice/memory.max", "8000000000");
  put("user.slice/app.scope/memory.max", "max");
  put("memory/memory.limit_in_bytes", "9223372036854771712");
  put("memory/docker/abc/memory.limit_in_bytes", "2000000000");
  struct Case {
    std::string selfCgroup;
    std::uint64_t addressSpace;
    std::uint64_t limit;
  };
  const std::uint64_t physical = 24'000'000'000;
  const Case cases[] = {
      {"", UINT64_MAX, physical},
      {"0::/\n", UINT64_MAX, physical},
      {"0::/user.slice/app.scope\n", UINT64_MAX, 8'000'000'000},
      {"0::/user.slice/app.scope\n", 1'000'000'000, 1'000'000'000},
      {"0::/no/such/group\n", UINT64_MAX, physical},
      {"12:cpu,cpuacct:/docker/abc\n9:memory:/docker/abc\n", UINT64_MAX, 2'000'000'000},
      {"9:memory:/\n", UINT64_MAX, physical},
      {"0::/../user.slice\n", UINT64_MAX, physical},
      {"garbage\n", UINT64_MAX, physical},
  };
  for (const Case& c : cases) {
    const MemoryFacts facts{physical, c.selfCgroup, root.string(), c.addressSpace};
    EXPECT_EQ(MemoryLimitOf(facts), c.limit) << c.selfCgroup;
  }
  fs::remove_all(root);
  // This process: something sensible, at most the physical memory.
  const MemoryFacts own = MemoryFactsOfProcess();
  EXPECT_LE(MemoryLimitOf(own), own.physical);
  EXPECT_GT(MemoryLimitOf(own), 1ull << 26);
}

}  // namespace
}  // namespace qy
