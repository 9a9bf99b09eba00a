// What holds for every style of the registry, one test case per registry entry: tiny pictures
// render and keep their size with and without the finishing options and with the sliders at
// their defaults and at their minimums; the recipe puts the style's drawing of the source in
// place of whatever drawing was there; soften and texture reach the drawing and the preview; no
// style changes the source picture (a render reads the user's photo and writes only the
// drawing, so a second render starts from the same photo and gives the same drawing); the flags
// end clear; the preview stays inside its framed crop; `drawsRandom` is set exactly for the
// styles whose drawing depends on the generator's seed, `blendsDrawing` exactly for those
// whose drawing and preview depend on the drawing that was there, and `readsDrawing` exactly for
// those that read that drawing at all.
// What is particular to a family (its plain form, its stops, its preview form) is tested in the
// family's own file.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "graphics/core/random.h"
#include "graphics/filters/filters.h"
#include "graphics/io/builtin.h"
#include "pipeline/model/history.h"
#include "pipeline/render/preview.h"
#include "pipeline/render/render_command.h"
#include "pipeline/styles/catalogue.h"
#include "support/fixtures.h"

namespace qy {

// The test names say which style failed; the parameter itself prints as its number.
void PrintTo(const StyleEntry& style, std::ostream* out) {
  *out << "style " << style.style;
}

namespace {

class EveryStyle : public ::testing::TestWithParam<StyleEntry> {
 protected:
  void SetUp() override {
    if (!GetParam().Built()) GTEST_SKIP() << "style " << GetParam().style << " has no algorithm";
  }

  PlainHost Host() const { return PlainHost(GetParam().Defaults()); }

  // The drawing of a fresh workspace on `source`, from the generator's state `seed`; the
  // drawing before the render is `before`, or the source.
  Raster Render(const Raster& source, PlainHost& host, int seed,
                const Raster* before = nullptr) const {
    Workspace ws;
    ws.source = source;
    ws.drawing = before ? *before : ws.source;
    UpdateNaturalSizes(ws, host);
    host.shared.sourceMean = SourceMeanColour(ws.source);
    RandSeed = seed;
    RenderStyle(GetParam().style, ws, host);
    EXPECT_EQ(ws.source, source) << "the render changed the source";
    return ws.drawing;
  }
};

// "Style08_RegionGrowing": the number, then the recipe's name.
std::string StyleTestName(const ::testing::TestParamInfo<StyleEntry>& info) {
  std::string name(info.param.recipeName);
  if (name.starts_with("Process")) name.erase(0, 7);
  char number[16];
  std::snprintf(number, sizeof number, "Style%02d_", info.param.style);
  return number + name;
}

INSTANTIATE_TEST_SUITE_P(Registry, EveryStyle, ::testing::ValuesIn(StyleCatalogue()),
                         StyleTestName);

// The help page says what each style does in the registry's sentence.
TEST_P(EveryStyle, HasOneSentenceSayingWhatItDoes) {
  const std::string_view summary = GetParam().summary;
  EXPECT_GT(summary.size(), 20u);
  EXPECT_TRUE(summary.ends_with('.')) << summary;
  EXPECT_EQ(summary.find(". "), std::string_view::npos) << summary;
}

// The sizes where a rotation, a kernel or a border step runs out of pixels first; the
// sanitizer build (make asan) turns any read outside a row into a failure here. The sliders at
// their minimums give the shortest runs (no squares, no emergence steps, the smallest brush).
TEST_P(EveryStyle, RendersTheTiniestPicturesWithAndWithoutTheFinishingOptions) {
  const StyleEntry& style = GetParam();
  std::array<int, kParamsPerStyle> minimums{};
  for (int n = 1; n <= kParamsPerStyle; ++n)
    minimums[static_cast<std::size_t>(n - 1)] = style.Param(n).min;
  for (auto [w, h] : {std::pair{1, 1},
                      {1, 2},
                      {2, 1},
                      {1, 3},
                      {3, 1},
                      {2, 2},
                      {3, 3},
                      {1, 7},
                      {7, 1},
                      {2, 9},
                      {12, 11}})
    for (bool options : {false, true})
      for (bool lowest : {false, true}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) +
                     (options ? ", soften and texture" : "") +
                     (lowest ? ", sliders at their minimums" : ""));
        PlainHost host = Host();
        if (lowest) host.params = minimums;
        host.options.softenEdges = options;
        host.options.texture = options;
        if (options)
          CopyImageCell(BuiltinPicture(builtin::kTextureSet), host.shared.paperTexture, 256, 256, 3,
                        0);
        const Raster drawing = Render(test::PhotoFixture(w, h), host, 7);
        EXPECT_EQ(drawing.Width(), w);
        EXPECT_EQ(drawing.Height(), h);
        EXPECT_FALSE(host.flags.busy);
        EXPECT_EQ(host.flags.previewBusyStyle, 0);
      }
}

TEST_P(EveryStyle, LeavesTheSourceAsItWasAndRepeatsOnASecondRender) {
  const Raster photo = test::PhotoFixture(37, 23);
  PlainHost host = Host();
  const Raster first = Render(photo, host, 99);
  host.flags = RenderFlags{};
  EXPECT_EQ(Render(photo, host, 99), first);
}

// Whatever drawing was there, of whatever size, the render puts the style's drawing of the
// source in its place: the source's size, and the source itself only for "No effect".
TEST_P(EveryStyle, PutsItsDrawingOfTheSourceInPlaceOfAnEarlierDrawing) {
  const Raster photo = test::PhotoFixture(51, 40);
  const Raster earlier = test::Uniform(7, 7, kBlack);
  PlainHost host = Host();
  const Raster drawing = Render(photo, host, 5, &earlier);
  ASSERT_EQ(drawing.Width(), 51);
  ASSERT_EQ(drawing.Height(), 40);
  EXPECT_EQ(drawing == photo, GetParam().style == kNoFilterStyle);
}

// "Soften edges" and the paper texture reach the drawing and the preview of every style.
TEST_P(EveryStyle, SoftenAndTextureReachTheDrawingAndThePreview) {
  const StyleEntry& style = GetParam();
  PlainHost plain = Host(), finished = Host();
  finished.options.softenEdges = true;
  finished.options.texture = true;
  CopyImageCell(BuiltinPicture(builtin::kTextureSet), finished.shared.paperTexture, 256, 256, 2, 0);
  const Raster photo = test::PhotoFixture(51, 40);
  EXPECT_NE(Render(photo, plain, 5), Render(photo, finished, 5)) << "in the drawing";

  const PreviewInput input =
      MergePreviewInput(test::PhotoFixture(260, 230), test::PhotoFixture(230, 260), Point{30, 20});
  Raster previews[2];
  for (PlainHost* host : {&plain, &finished}) {
    host->flags = RenderFlags{};
    host->flags.parametersShown = true;
    RandSeed = 8;
    previews[host == &finished] = RenderPreview(style.style, input, *host);
  }
  EXPECT_NE(previews[0], previews[1]) << "in the preview";
}

// Two seeds on the same photo: a style that draws from the generator without reseeding gives
// two drawings, any other style gives the same drawing twice.
TEST_P(EveryStyle, DrawsRandomHoldsExactlyWhenTwoSeedsGiveDifferentDrawings) {
  const Raster photo = test::PhotoFixture(64, 48);
  PlainHost five = Host(), six = Host();
  const bool differ = Render(photo, five, 5) != Render(photo, six, 6);
  EXPECT_EQ(differ, GetParam().drawsRandom)
      << (differ ? "the drawing depends on the seed but the registry does not say so"
                 : "the registry says the drawing depends on the seed but it does not");
}

// Two earlier drawings of the source's size: a style that blends the drawing shows which one
// was there, in the drawing and in the preview; any other style gives the same result twice.
TEST_P(EveryStyle, BlendsDrawingHoldsExactlyWhenTheEarlierDrawingShowsInTheResult) {
  const Raster photo = test::PhotoFixture(51, 40);
  const Raster earlier[2] = {photo, test::Uniform(51, 40, kBlack)};
  Raster drawings[2], previews[2];
  for (int i = 0; i < 2; ++i) {
    PlainHost render = Host();
    render.params[1] = GetParam().Param(2).min;  // the shortest emergence run
    PlainHost preview(render.params);
    drawings[i] = Render(photo, render, 5, &earlier[i]);
    preview.flags.parametersShown = true;
    RandSeed = 8;
    previews[i] = RenderPreview(
        GetParam().style,
        MergePreviewInput(test::PhotoFixture(260, 230),
                          test::Uniform(260, 230, i ? kBlack : kWhite), Point{30, 20}),
        preview);
  }
  const bool blends = GetParam().blendsDrawing;
  EXPECT_EQ(drawings[0] != drawings[1], blends) << "in the drawing";
  EXPECT_EQ(previews[0] != previews[1], blends) << "in the preview";
}

// A render from an empty drawing (with the natural size of a copy of the source) gives another
// drawing exactly for the styles that say they read the drawing; the drawing a render starts
// from on the command line and in a batch gives every style the drawing of a copy.
TEST_P(EveryStyle, ReadsDrawingHoldsExactlyWhenAnEmptyDrawingChangesTheResult) {
  const Raster photo = test::PhotoFixture(51, 40);
  const auto render = [&](bool empty, bool setUp) {
    PlainHost host = Host();
    host.params[1] = GetParam().Param(2).min;  // the shortest emergence run
    Workspace ws;
    ws.source = photo;
    if (setUp) {
      SetUpDrawingToRender(GetParam().style, ws, host);
    } else {
      if (!empty) ws.drawing = photo;
      UpdateNaturalSizes(ws, host);
      host.shared.drawingWidth = photo.Width();
      host.shared.drawingHeight = photo.Height();
    }
    host.shared.sourceMean = SourceMeanColour(ws.source);
    RandSeed = 5;
    RenderStyle(GetParam().style, ws, host);
    return ws.drawing;
  };
  const Raster fromCopy = render(false, false);
  EXPECT_EQ(render(true, false) != fromCopy, GetParam().readsDrawing);
  EXPECT_EQ(render(false, true), fromCopy);
}

// Records the slow-preview mark at every message pump.
class MarkRecordingHost : public PlainHost {
 public:
  using PlainHost::PlainHost;
  void ProcessMessages() override { marks.push_back(flags.previewBusyStyle); }
  std::vector<int> marks;
};

// While a slow style renders or previews, every pump sees its number as the mark (which holds
// back other renders and previews); any other style leaves the mark clear; both end clear.
TEST_P(EveryStyle, MarksItselfSlowWhileItRunsExactlyWhenTheRegistrySaysSo) {
  const StyleEntry& style = GetParam();
  const int expected = style.slowPreview ? style.style : 0;
  MarkRecordingHost render(style.Defaults());
  render.params[1] = style.Param(2).min;  // the shortest emergence run
  Render(test::PhotoFixture(30, 20), render, 3);
  MarkRecordingHost preview(render.params);
  preview.flags.parametersShown = true;
  PreviewInput input;
  input.crop = PreviewCrop(test::PhotoFixture(220, 210), Point{5, 5});
  input.drawingCrop = input.crop;
  RenderPreview(style.style, input, preview);
  for (const MarkRecordingHost* host : {&render, &preview}) {
    for (int mark : host->marks) ASSERT_EQ(mark, expected);
    EXPECT_EQ(host->flags.previewBusyStyle, 0);
  }
  if (style.slowPreview) {
    EXPECT_FALSE(preview.marks.empty()) << "a slow preview that never pumps";
  }
}

// The preview is the framed 200 x 200 square of the crop: the two black outlines, the style's
// result inside (the unchanged crop for "No effect"), and the flags clear afterwards.
TEST_P(EveryStyle, ThePreviewStaysInsideTheFramedCrop) {
  const StyleEntry& style = GetParam();
  ASSERT_NE(style.preview, nullptr);
  PlainHost host = Host();
  host.flags.parametersShown = true;
  const PreviewInput input =
      MergePreviewInput(test::PhotoFixture(260, 230), test::PhotoFixture(230, 260), Point{30, 20});
  RandSeed = 8;
  const Raster preview = RenderPreview(style.style, input, host);
  ASSERT_EQ(preview.Width(), 200);
  ASSERT_EQ(preview.Height(), 200);
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(preview.Pixel(i, 0), kBlack) << i;
    ASSERT_EQ(preview.Pixel(i, 199), kBlack) << i;
    ASSERT_EQ(preview.Pixel(0, i), kBlack) << i;
    ASSERT_EQ(preview.Pixel(199, i), kBlack) << i;
  }
  for (int i = 1; i < 199; ++i) {
    ASSERT_EQ(preview.Pixel(i, 1), kBlack) << i;
    ASSERT_EQ(preview.Pixel(1, i), kBlack) << i;
  }
  bool changed = false;
  for (int y = 2; y < 198 && !changed; ++y)
    for (int x = 2; x < 198 && !changed; ++x)
      changed = preview.Pixel(x, y) != input.crop.Pixel(x, y);
  EXPECT_EQ(changed, style.style != kNoFilterStyle);
  EXPECT_FALSE(host.flags.busy);
  EXPECT_EQ(host.flags.previewBusyStyle, 0);
}

}  // namespace
}  // namespace qy
