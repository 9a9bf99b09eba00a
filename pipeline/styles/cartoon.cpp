// Recipes and previews of the cartoon styles (17, 18).
#include "pipeline/styles/cartoon.h"

#include "graphics/styles/cartoon/cartoon.h"
#include "pipeline/styles/recipe_contract.h"

namespace qy {

void ProcessCartoonify(Workspace& ws, Host& host) {
  host.flags.busy = true;
  host.NaturalSizeDisplay();
  // The drawing panel shows the source while the regions are painted over it. The algorithm
  // clears Busy at its end, so the finishing stage runs with Busy clear.
  ws.drawing = ws.source;
  ws.drawing = CartoonifyDrawing(ws.source, host);
  Finalize(ws, host);
  host.flags.busy = false;
}

void ProcessColourInk(Workspace& ws, Host& host) {
  RunRecipe<ColourInkDrawing>(ws, host);
  if (!host.flags.batchShown) host.ShowParameters();
}

Raster PreviewCartoonify(const PreviewInput& in, Host& host) {
  return CartoonifyPreview(in.crop, host);
}

Raster PreviewColourInk(const PreviewInput& in, Host& host) {
  return ColourInkPreview(in.crop, host);
}

}  // namespace qy
