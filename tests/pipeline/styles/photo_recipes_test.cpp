// The photo effects through the render command and the preview: the merge of a drawing of
// another size, the frame-only style, and the previews of the four styles.
#include <gtest/gtest.h>

#include "graphics/core/canvas.h"
#include "graphics/filters/filters.h"
#include "graphics/filters/tone.h"
#include "graphics/io/builtin.h"
#include "graphics/styles/photo/photo_effects.h"
#include "pipeline/render/preview.h"
#include "pipeline/render/render_command.h"
#include "pipeline/styles/catalogue.h"
#include "support/fixtures.h"
#include "support/style_defaults.h"

namespace qy {
namespace {

const std::vector<int> kPhotoStyles = StylesOfFamily(StyleFamily::Photo);

using test::HostWithDefaults;

void ChooseTexture(Host& host, int n) {
  CopyImageCell(BuiltinPicture(builtin::kTextureSet), host.shared.paperTexture, 256, 256, n % 5,
                n / 5);
}

Workspace WorkspaceOf(const Raster& source, Host& host) {
  Workspace ws;
  ws.source = source;
  ws.drawing = source;
  UpdateNaturalSizes(ws, host);
  return ws;
}

TEST(PhotoRecipes, NoEffectGivesTheSourceWithOnlySoftenAndTexture) {
  const Raster source = test::PhotoFixture(51, 40);
  PlainHost host = HostWithDefaults(14);
  Workspace ws = WorkspaceOf(source, host);
  ws.drawing = test::Uniform(9, 9, kBlack);
  RenderStyle(14, ws, host);
  EXPECT_EQ(ws.drawing, source);

  host.options.softenEdges = true;
  host.options.texture = true;
  host.options.textureStrength = TextureStrength::Strong;
  ChooseTexture(host, 1);
  RenderStyle(14, ws, host);
  Raster expected;
  ApplySoftenAndTexture(source, expected, host);
  EXPECT_EQ(ws.drawing, expected);
}

TEST(PhotoRecipes, NoEffectFramesThePhotoUnchanged) {
  const Raster source = test::PhotoFixture(51, 40);
  PlainHost host = HostWithDefaults(14);
  host.options.addFrame = true;
  Workspace ws = WorkspaceOf(source, host);
  ws.finishing.frame.style = kSimpleFrame;
  ws.finishing.frame.margin = 20;
  RenderStyle(14, ws, host);
  ASSERT_EQ(ws.drawing.Width(), 71);
  ASSERT_EQ(ws.drawing.Height(), 60);
  // Inside the frame's two pixel rings the photograph is as it was.
  for (int y = 2; y < 38; ++y)
    for (int x = 2; x < 49; ++x) ASSERT_EQ(ws.drawing.Pixel(10 + x, 10 + y), source.Pixel(x, y));
}

TEST(PhotoRecipes, MergeTakesTheCentreOfALargerDrawing) {
  // A drawing framed with a margin of 10 (an odd difference on one side): with the drawing's
  // full share the result is the centre of the drawing.
  const Raster source = test::PhotoFixture(31, 20);
  const Raster picture = test::PhotoFixture(20, 31);
  Raster inner(31, 20);
  CopyRect(inner, Rect{0, 0, 31, 20}, picture, Rect{0, 0, 31, 20});
  PlainHost host({255, 0, 50, 0, 0});
  Workspace ws = WorkspaceOf(source, host);
  ws.drawing = Raster(41, 30);
  ws.drawing.Fill(kBlack);
  Draw(ws.drawing, 5, 5, inner);
  RenderStyle(13, ws, host);
  EXPECT_EQ(ws.drawing, inner);

  // A drawing one pixel wider is scaled from a rectangle of its full width.
  ws.drawing = Raster(32, 20);
  Draw(ws.drawing, 0, 0, inner);
  Raster scaled(31, 20);
  CopyRect(scaled, Rect{0, 0, 31, 20}, ws.drawing, Rect{0, 0, 32, 20});
  RenderStyle(13, ws, host);
  EXPECT_EQ(ws.drawing, scaled);

  // A smaller drawing: the pixels that its rectangle finds outside it stay white before the
  // blend, so with the drawing's full share they are white.
  ws.drawing = test::Uniform(21, 10, kBlack);
  RenderStyle(13, ws, host);
  ASSERT_EQ(ws.drawing.Width(), 31);
  EXPECT_EQ(ws.drawing.Pixel(0, 0), kWhite);
  EXPECT_EQ(ws.drawing.Pixel(15, 10), kBlack);
  EXPECT_EQ(ws.drawing.Pixel(30, 19), kWhite);
}

TEST(PhotoPreviews, EachStyleRunsOnTheCropInsideTheFrame) {
  const Raster source = test::PhotoFixture(260, 230);
  const Point origin{30, 20};
  auto inner = [](const Raster& r) {
    Raster out(196, 196);
    CopyRect(out, Rect{0, 0, 196, 196}, r, Rect{2, 2, 198, 198});
    return out;
  };
  for (int style : kPhotoStyles) {
    ASSERT_NE(FindStyle(style)->preview, nullptr) << "style " << style;
    PlainHost host = HostWithDefaults(style);
    host.flags.parametersShown = true;
    host.options.texture = true;
    ChooseTexture(host, 2);
    const PreviewInput input = MergePreviewInput(source, test::PhotoFixture(230, 260), origin);
    const Raster preview = RenderPreview(style, input, host);
    Raster crop = input.crop, expected(200, 200);
    if (style == 12) {
      VivifyPhoto(crop, expected, host);
    } else if (style == 13) {
      expected = input.drawingCrop;
      MergeImages(crop, expected, host);
    } else if (style == 14) {
      expected = crop;
    } else {
      VintagePhoto(crop, expected, host);
    }
    ApplySoftenAndTexture(expected, expected, host);
    EXPECT_EQ(inner(preview), inner(expected)) << "style " << style;
    EXPECT_FALSE(host.flags.busy) << "style " << style;
  }
}

TEST(PhotoPreviews, TheMergeBlendsTheUnscaledSquares) {
  const Raster source = test::PhotoFixture(260, 230);
  const Raster drawing = test::PhotoFixture(230, 260);
  const PreviewInput input = MergePreviewInput(source, drawing, Point{30, 20});
  for (int y = 1; y < 198; ++y)
    for (int x = 1; x < 198; ++x) {
      ASSERT_EQ(input.crop.Pixel(x, y), source.Pixel(30 + x, 20 + y));
      ASSERT_EQ(input.drawingCrop.Pixel(x, y), drawing.Pixel(30 + x, 20 + y));
    }
  // A small picture: what lies outside it stays white (the drawing) or keeps the crop.
  const PreviewInput small =
      MergePreviewInput(test::PhotoFixture(50, 40), test::PhotoFixture(50, 40), Point{0, 0});
  EXPECT_EQ(small.drawingCrop.Pixel(100, 100), kWhite);
  EXPECT_EQ(small.drawingCrop.Pixel(10, 10), test::PhotoFixture(50, 40).Pixel(10, 10));
}

}  // namespace
}  // namespace qy
