#pragma once
// Recipes and previews of the pen-and-ink styles: sketch 1 (style 3) and sketch 2 (style 21).

#include "pipeline/styles/catalogue.h"

namespace qy {

void ProcessPenandInkSketch(Workspace& ws, Host& host);   // style 3
void ProcessPenandInkSketch2(Workspace& ws, Host& host);  // style 21

Raster PreviewPenandInkSketch(const PreviewInput& in, Host& host);
Raster PreviewPenandInkSketch2(const PreviewInput& in, Host& host);

}  // namespace qy
