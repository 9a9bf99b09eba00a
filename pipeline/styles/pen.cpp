// Recipes of the stroke, pen-and-ink and tile-shaded pencil styles (1, 2, 3, 21, 23, 24).
#include "graphics/styles/pen/pen_and_ink.h"
#include "graphics/styles/pencil/pencil_sketch2.h"
#include "graphics/styles/pencil/pencil_sketch4.h"
#include "pipeline/finish/finalize.h"
#include "pipeline/styles/recipes.h"

namespace qy {
namespace {

// The recipe contract around a style that makes its drawing from the source in one call.
template <Raster (*Style)(const Raster&, Host&)>
void RunRecipe(Workspace& ws, Host& host) {
  host.flags.busy = true;
  host.NaturalSizeDisplay();
  ws.drawing = Style(ws.source, host);
  Finalize(ws, host);
  host.flags.busy = false;
}

}  // namespace

void ProcessSobelFilter(Workspace& ws, Host& host) {
  RunRecipe<PencilSketch2Drawing>(ws, host);
}

void ProcessColourSobel(Workspace& ws, Host& host) {
  RunRecipe<PencilSketch3Drawing>(ws, host);
}

void ProcessPenandInkSketch(Workspace& ws, Host& host) {
  RunRecipe<PenAndInkSketch1Drawing>(ws, host);
}

void ProcessPenandInkSketch2(Workspace& ws, Host& host) {
  RunRecipe<PenAndInkSketch2Drawing>(ws, host);
}

void ProcessNewPencilSketch(Workspace& ws, Host& host) {
  RunRecipe<PencilSketch4Drawing>(ws, host);
}

void ProcessPencilSketch5(Workspace& ws, Host& host) {
  host.flags.busy = true;
  host.NaturalSizeDisplay();
  // The drawing starts as the source; the partial drawings shown during the render replace it.
  ws.drawing = ws.source;
  ws.drawing = PencilSketch5Drawing(ws.source, host);
  Finalize(ws, host);
  host.flags.busy = false;
}

}  // namespace qy
