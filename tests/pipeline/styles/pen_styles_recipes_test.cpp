// The pencil and pen styles through the preview: each previews its own drawing of the crop.
#include <gtest/gtest.h>

#include "graphics/core/canvas.h"
#include "graphics/core/random.h"
#include "graphics/styles/pen/pen_and_ink.h"
#include "graphics/styles/pencil/pencil_sketch2.h"
#include "graphics/styles/pencil/pencil_sketch4.h"
#include "pipeline/render/preview.h"
#include "pipeline/render/render_command.h"
#include "pipeline/styles/catalogue.h"
#include "support/fixtures.h"
#include "support/style_defaults.h"

namespace qy {
namespace {

// Each pencil or pen style paired with the function whose drawing of the crop its preview must
// show inside the frame.
struct PenStyle {
  int style;
  Raster (*drawing)(const Raster&, Host&);
};
const PenStyle kPenStyleTable[] = {
    {1, PencilSketch2Drawing},     {2, PencilSketch3Drawing},  {3, PenAndInkSketch1Drawing},
    {21, PenAndInkSketch2Drawing}, {23, PencilSketch4Drawing}, {24, PencilSketch5Drawing},
};

using test::HostWithDefaults;

// For every style in the table, the preview's inner square must equal that style's own drawing
// function run on the same crop, and the busy flag must end clear.
TEST(PenStylePreviews, TheCropGetsTheStyleInsideTheFrame) {
  const Raster source = test::PhotoFixture(260, 230);
  for (const PenStyle& s : kPenStyleTable) {
    ASSERT_NE(FindStyle(s.style)->preview, nullptr) << "style " << s.style;
    PlainHost host = HostWithDefaults(s.style);
    host.flags.parametersShown = true;
    PreviewInput input;
    input.crop = PreviewCrop(source, Point{30, 20});
    RandSeed = 8;
    const Raster preview = RenderPreview(s.style, input, host);
    // Reseeding to 8 again makes any random strokes in the direct drawing fall where they fell in
    // the preview.
    RandSeed = 8;
    const Raster expected = s.drawing(input.crop, host);
    // Only the 196 x 196 square from pixel 2 to 197 is compared, leaving out the two black
    // outlines that only the preview has.
    Raster inner(196, 196), expectedInner(196, 196);
    CopyRect(inner, Rect{0, 0, 196, 196}, preview, Rect{2, 2, 198, 198});
    CopyRect(expectedInner, Rect{0, 0, 196, 196}, expected, Rect{2, 2, 198, 198});
    EXPECT_EQ(inner, expectedInner) << "style " << s.style;
    EXPECT_FALSE(host.flags.busy);
  }
}

}  // namespace
}  // namespace qy
