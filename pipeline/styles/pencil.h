#pragma once
// Recipes and previews of the pencil styles: pencil sketch 1 (style 0), 2 and 3 (styles 1 and
// 2, the Sobel strokes), the oil pastel sketch (style 16), 4 and 5 (styles 23 and 24, tile
// shading).

#include "pipeline/styles/catalogue.h"

namespace qy {

void ProcessPencilSketch(Workspace& ws, Host& host);     // style 0
RenderNeeds PencilSketchNeeds(int w, int h);             // style 0's working pictures
void ProcessSobelFilter(Workspace& ws, Host& host);      // style 1
void ProcessColourSobel(Workspace& ws, Host& host);      // style 2
void ProcessPencilStrokes(Workspace& ws, Host& host);    // style 16
void ProcessNewPencilSketch(Workspace& ws, Host& host);  // style 23
void ProcessPencilSketch5(Workspace& ws, Host& host);    // style 24

Raster PreviewPencilSketch(const PreviewInput& in, Host& host);
Raster PreviewSobelFilter(const PreviewInput& in, Host& host);
Raster PreviewColourSobel(const PreviewInput& in, Host& host);
Raster PreviewPencilStrokes(const PreviewInput& in, Host& host);
Raster PreviewNewPencilSketch(const PreviewInput& in, Host& host);
Raster PreviewPencilSketch5(const PreviewInput& in, Host& host);

}  // namespace qy
