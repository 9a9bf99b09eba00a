// Recipes and previews of the pen-and-ink styles (3, 21).
#include "pipeline/styles/pen.h"

#include "graphics/styles/pen/pen_and_ink.h"
#include "pipeline/styles/recipe_contract.h"

namespace qy {

void ProcessPenandInkSketch(Workspace& ws, Host& host) {
  RunRecipe<PenAndInkSketch1Drawing>(ws, host);
}

void ProcessPenandInkSketch2(Workspace& ws, Host& host) {
  RunRecipe<PenAndInkSketch2Drawing>(ws, host);
}

// Sketch 1's preview runs on the crop the same drawing function that RunRecipe runs on the source,
// with no further soften or texture step; sketch 2 has a preview form of its own.
Raster PreviewPenandInkSketch(const PreviewInput& in, Host& host) {
  return PenAndInkSketch1Drawing(in.crop, host);
}

Raster PreviewPenandInkSketch2(const PreviewInput& in, Host& host) {
  return PenAndInkSketch2Preview(in.crop, host);
}

}  // namespace qy
