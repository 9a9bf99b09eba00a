#pragma once
// The parameters window's preview: each style's computation on the 200 x 200 crop of the
// source, through the preview function of the style registry; a style without one shows the
// crop unchanged.

#include "graphics/core/host.h"
#include "graphics/core/raster.h"
#include "pipeline/styles/catalogue.h"

namespace qy {

// Runs the preview of `style` and frames it: the result's square (1, 1)-(198, 198) on the crop,
// and the two black outlines (1, 1)-(198, 198) and (0, 0)-(199, 199).
Raster RenderPreview(int style, const PreviewInput& input, Host& host);

// The crop of the preview: the source's square from `origin` (200 x 200 pixels, right and
// bottom exclusive at origin + 199) scaled into (1, 1)-(199, 199) of a white 200 x 200 picture.
Raster PreviewCrop(const Raster& source, Point origin);

// What the merge preview blends: the crop with the source's square (x + 1, y + 1)-(x + 198,
// y + 198) copied unscaled into (1, 1)-(198, 198), and a white 200 x 200 picture with the
// drawing's same square there. Pixels that the squares find outside a picture stay as they were.
PreviewInput MergePreviewInput(const Raster& source, const Raster& drawing, Point origin);

}  // namespace qy
