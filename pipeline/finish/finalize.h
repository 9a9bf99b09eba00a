#pragma once
// The finishing stage: the last step of every recipe.

#include "graphics/core/host.h"
#include "pipeline/model/workspace.h"

namespace qy {

// Trims the drawing to the source size around its centre and applies the finishing (margin,
// frame, text); with a stop requested it only closes the bookkeeping and leaves the drawing as
// the style left it.
void Finalize(Workspace& ws, Host& host);

}  // namespace qy
