#pragma once
// Recipes and previews of the brushstroke paintings: painting 7 (style 15) and painting 8
// (style 20).

#include "pipeline/styles/catalogue.h"

namespace qy {

void ProcessRandomStrokes(Workspace& ws, Host& host);       // style 15
void ProcessExpressivePainting(Workspace& ws, Host& host);  // style 20

Raster PreviewRandomStrokes(const PreviewInput& in, Host& host);
Raster PreviewExpressivePainting(const PreviewInput& in, Host& host);

}  // namespace qy
