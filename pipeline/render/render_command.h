#pragma once
// The render command: dispatch on the style number to the style's recipe, which runs the style
// on the source image, puts the result into the drawing and finishes it. Every caller (window,
// batch, scripts, command line) goes through RenderStyle.

#include "graphics/core/host.h"
#include "pipeline/finish/finalize.h"
#include "pipeline/model/workspace.h"

namespace qy {

// A recipe: sets Busy, runs the style from ws.source into ws.drawing, calls Finalize, clears
// Busy.
using Recipe = void (*)(Workspace& ws, Host& host);

// Style numbers run by the render command (0..31; 26..31 have no recipe).
constexpr int kStyleCount = 32;

// The recipe of a style number, or nullptr when it has none.
Recipe RecipeFor(int style);

// Runs the recipe of `style`. A style without recipe pumps messages once, clears Busy and
// leaves the drawing unchanged. Afterwards Busy is clear; a stopped render leaves a valid,
// possibly unfinished drawing.
void RenderStyle(int style, Workspace& ws, Host& host);

// Sets the natural sizes from the pictures (after opening or replacing them).
void UpdateNaturalSizes(const Workspace& ws, Host& host);

}  // namespace qy
