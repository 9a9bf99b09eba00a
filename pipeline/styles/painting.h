#pragma once
// Recipes and previews of the smoothing paintings: paintings 1 to 4 (styles 4 to 7).

#include "pipeline/styles/catalogue.h"

namespace qy {

void ProcessPainting(Workspace& ws, Host& host);   // style 4
void ProcessPainting2(Workspace& ws, Host& host);  // style 5
void ProcessPainting3(Workspace& ws, Host& host);  // style 6
void ProcessPainting4(Workspace& ws, Host& host);  // style 7

Raster PreviewPainting(const PreviewInput& in, Host& host);
Raster PreviewPainting2(const PreviewInput& in, Host& host);
Raster PreviewPainting3(const PreviewInput& in, Host& host);
Raster PreviewPainting4(const PreviewInput& in, Host& host);

}  // namespace qy
