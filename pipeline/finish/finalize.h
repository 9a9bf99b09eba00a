#pragma once
// The finishing stage: the last step of every recipe.

#include "graphics/core/host.h"
#include "pipeline/model/workspace.h"

namespace qy {

// Trims the drawing to the source size around its centre and applies the finishing (margin,
// frame, text); with a stop requested it only closes the bookkeeping and leaves the drawing as
// the style left it.
void Finalize(Workspace& ws, Host& host);

// The size of the finished drawing of a sw x sh source with this frame (the margin on every
// side, or the triptych's panels and margin), known before the render; 64 bits, so a size the
// model cannot hold is told rather than wrapped.
struct FinishedSize {
  long long width = 0, height = 0;
};
FinishedSize FinishedSizeOf(const FrameSettings& frame, bool framed, int sw, int sh);

}  // namespace qy
