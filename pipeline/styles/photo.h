#pragma once
// Recipes and previews of the photo effects: vivify (style 12), merge of source and drawing
// (style 13), the finishing options alone (style 14) and the vintage photo (style 19).

#include "pipeline/styles/catalogue.h"

namespace qy {

void ProcessVivify(Workspace& ws, Host& host);      // style 12
void ProcessAlphaBlend(Workspace& ws, Host& host);  // style 13
void ProcessNoFilter(Workspace& ws, Host& host);    // style 14
void ProcessSepia(Workspace& ws, Host& host);       // style 19

Raster PreviewVivify(const PreviewInput& in, Host& host);
// Blends in.crop with in.drawingCrop (see MergePreviewInput); without a drawing square of the
// crop's size the result is the drawing square as it is.
Raster PreviewAlphaBlend(const PreviewInput& in, Host& host);
Raster PreviewNoFilter(const PreviewInput& in, Host& host);
Raster PreviewSepia(const PreviewInput& in, Host& host);

}  // namespace qy
