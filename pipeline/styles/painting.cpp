// Recipes and previews of the smoothing paintings (4 to 7).
#include "pipeline/styles/painting.h"

#include "graphics/styles/painting/paintings.h"
#include "pipeline/styles/recipe_contract.h"

namespace qy {

void ProcessPainting(Workspace& ws, Host& host) {
  RunRecipe<Painting1Drawing>(ws, host);
}

void ProcessPainting2(Workspace& ws, Host& host) {
  RunRecipe<Painting2Drawing>(ws, host);
}

void ProcessPainting3(Workspace& ws, Host& host) {
  RunRecipe<Painting3Drawing>(ws, host);
}

void ProcessPainting4(Workspace& ws, Host& host) {
  RunRecipe<Painting4Drawing>(ws, host);
}

// Paintings 1 and 2 run their algorithm on the crop as the recipes do on the source, without
// a further soften or texture step; paintings 3 and 4 have preview forms of their own.
Raster PreviewPainting(const PreviewInput& in, Host& host) {
  return Painting1Drawing(in.crop, host);
}

Raster PreviewPainting2(const PreviewInput& in, Host& host) {
  return Painting2Drawing(in.crop, host);
}

Raster PreviewPainting3(const PreviewInput& in, Host& host) {
  return Painting3Preview(in.crop, host);
}

Raster PreviewPainting4(const PreviewInput& in, Host& host) {
  return Painting4Preview(in.crop, host);
}

}  // namespace qy
