// The smoothing paintings through the preview: the preview forms of the preview table.
#include <gtest/gtest.h>

#include "graphics/core/canvas.h"
#include "graphics/core/random.h"
#include "graphics/styles/painting/paintings.h"
#include "pipeline/render/preview.h"
#include "pipeline/render/render_command.h"
#include "pipeline/styles/catalogue.h"
#include "support/fixtures.h"
#include "support/style_defaults.h"

namespace qy {
namespace {

// Each smoothing painting and its preview form: styles 6 and 7 preview a form of their own.
struct PaintingStyle {
  int style;
  Raster (*preview)(const Raster&, Host&);
};
const PaintingStyle kPaintings[] = {
    {4, Painting1Drawing},
    {5, Painting2Drawing},
    {6, Painting3Preview},
    {7, Painting4Preview},
};

using test::HostWithDefaults;

TEST(PaintingPreviews, TheCropGetsThePreviewFormInsideTheFrame) {
  const Raster source = test::PhotoFixture(260, 230);
  for (const PaintingStyle& s : kPaintings) {
    ASSERT_NE(FindStyle(s.style)->preview, nullptr) << "style " << s.style;
    PlainHost host = HostWithDefaults(s.style);
    host.flags.parametersShown = true;
    host.options.texture = true;  // laid by the algorithms themselves
    host.shared.paperTexture = test::PhotoFixture(30, 30);
    PreviewInput input;
    input.crop = PreviewCrop(source, Point{30, 20});
    const Raster preview = RenderPreview(s.style, input, host);
    const Raster expected = s.preview(input.crop, host);
    Raster inner(196, 196), expectedInner(196, 196);
    CopyRect(inner, Rect{0, 0, 196, 196}, preview, Rect{2, 2, 198, 198});
    CopyRect(expectedInner, Rect{0, 0, 196, 196}, expected, Rect{2, 2, 198, 198});
    EXPECT_EQ(inner, expectedInner) << "style " << s.style;
  }
}

}  // namespace
}  // namespace qy
