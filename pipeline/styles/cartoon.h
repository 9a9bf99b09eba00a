#pragma once
// Recipes and previews of the cartoon styles: cartoon 1 (style 17) and cartoon 2 (style 18).

#include "pipeline/styles/catalogue.h"

namespace qy {

void ProcessCartoonify(Workspace& ws, Host& host);  // style 17
void ProcessColourInk(Workspace& ws, Host& host);   // style 18

Raster PreviewCartoonify(const PreviewInput& in, Host& host);
Raster PreviewColourInk(const PreviewInput& in, Host& host);

}  // namespace qy
