#pragma once
// Recipes and previews of the geometric abstractions: pixelation (style 10), coloured dots
// (style 11), emergence (style 22) and emergence 2 (style 25).

#include "pipeline/styles/catalogue.h"

namespace qy {

void ProcessColouredSquares(Workspace& ws, Host& host);  // style 10
void ProcessColouredCircles(Workspace& ws, Host& host);  // style 11
void ProcessRandomPolygons(Workspace& ws, Host& host);   // style 22
void ProcessShadedTriangles(Workspace& ws, Host& host);  // style 25

Raster PreviewColouredSquares(const PreviewInput& in, Host& host);
Raster PreviewColouredCircles(const PreviewInput& in, Host& host);
Raster PreviewRandomPolygons(const PreviewInput& in, Host& host);
Raster PreviewShadedTriangles(const PreviewInput& in, Host& host);

}  // namespace qy
