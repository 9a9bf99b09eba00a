#pragma once
// Recipes and previews of the region-growing paintings: watercolour (style 8) and oil painting
// (style 9), one recipe with the paper as the only difference.

#include "graphics/styles/painting/region_growing.h"
#include "pipeline/styles/catalogue.h"

namespace qy {

void ProcessRegionGrowing(Workspace& ws, Host& host, PaintingPaper paper);
void ProcessRegionGrowingWatercolor(Workspace& ws, Host& host);  // style 8
void ProcessRegionGrowingImpasto(Workspace& ws, Host& host);     // style 9

Raster PreviewRegionGrowingWatercolor(const PreviewInput& in, Host& host);
Raster PreviewRegionGrowingImpasto(const PreviewInput& in, Host& host);

}  // namespace qy
