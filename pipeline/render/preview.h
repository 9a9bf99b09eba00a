#pragma once
// The parameters window's preview: each style's computation on the 200 x 200 crop of the
// source. Styles register their preview renderer in the table of preview.cpp; a style without
// one shows the crop unchanged.

#include "graphics/core/host.h"
#include "graphics/core/raster.h"

namespace qy {

struct PreviewInput {
  Raster crop;         // 200 x 200: the source square, white around a smaller source
  Raster drawingCrop;  // the drawing's same square (style 13 blends the two)
};

// Returns the preview result (200 x 200).
using PreviewRenderer = Raster (*)(const PreviewInput& input, Host& host);

// The preview renderer of a style, or nullptr when it has none yet.
PreviewRenderer PreviewFor(int style);

// Runs the preview of `style` and frames it: the result's square (1, 1)-(198, 198) on the crop,
// and the two black outlines (1, 1)-(198, 198) and (0, 0)-(199, 199).
Raster RenderPreview(int style, const PreviewInput& input, Host& host);

// The crop of the preview: the source's square from `origin` (200 x 200 pixels, right and
// bottom exclusive at origin + 199) scaled into (1, 1)-(199, 199) of a white 200 x 200 picture.
Raster PreviewCrop(const Raster& source, Point origin);

}  // namespace qy
