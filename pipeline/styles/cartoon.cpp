// The recipe of cartoon 2 (style 18).
#include "pipeline/styles/cartoon.h"

#include "graphics/styles/cartoon/cartoon.h"
#include "pipeline/styles/recipe_shapes.h"

namespace qy {

// An open-ended style: the parameters window comes back for the next try (not in a batch).
void ProcessColourInk(Workspace& ws, Host& host) {
  DrawFromSource<ColourInkDrawing>(ws, host);
  if (!host.flags.batchShown) host.ShowParameters();
}

}  // namespace qy
