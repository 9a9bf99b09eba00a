#pragma once
// The frame window's small preview: the top-left corner of the framed result at full scale,
// with the source picture standing in for the drawing (no style is run for it). Qt-free.

#include "graphics/core/raster.h"
#include "pipeline/model/finishing_settings.h"

namespace qy {

constexpr int kFramePreviewSize = 200;

// The 200 x 200 preview of `frame` around `source`:
// - simple and lined frames: grey, the margin (half of it shown) in the fill colour along the
//   top and left, the source inside, and for the lined frame its line;
// - realistic and coloured frames: the frame picture stretched to 700 x 700 (its top-left part
//   shows), tinted for the coloured frame, the margin from the window's edge on, the source in
//   it;
// - the triptych: the whole result scaled to fit, centred on grey (on white when the fill
//   colour is dark).
Raster FramePreview(const Raster& source, const FrameSettings& frame);

}  // namespace qy
