#pragma once
// The render command: dispatch on the style number to the style's recipe, which runs the style
// on the source image, puts the result into the drawing and finishes it. Every caller (window,
// batch, scripts, command line) goes through RenderStyle.

#include "graphics/core/host.h"
#include "pipeline/finish/finalize.h"
#include "pipeline/model/workspace.h"
#include "pipeline/styles/catalogue.h"

namespace qy {

// Runs the registered recipe of `style`. A style without recipe pumps messages once, clears Busy
// and leaves the drawing unchanged. Afterwards Busy is clear; a stopped render leaves a valid,
// possibly unfinished drawing.
void RenderStyle(int style, Workspace& ws, Host& host);

// Sets the natural sizes from the pictures (after opening or replacing them).
void UpdateNaturalSizes(const Workspace& ws, Host& host);

}  // namespace qy
