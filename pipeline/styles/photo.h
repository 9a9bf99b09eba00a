#pragma once
// Recipes and previews of the photo effects: merge of source and drawing (style 13) and the
// finishing options alone (style 14); previews of vivify (style 12) and the vintage photo
// (style 19), whose recipes are the effect-over-source shape.

#include "pipeline/styles/catalogue.h"

namespace qy {

void ProcessAlphaBlend(Workspace& ws, Host& host);  // style 13
void ProcessNoFilter(Workspace& ws, Host& host);    // style 14

Raster PreviewVivify(const PreviewInput& in, Host& host);
// Blends in.crop with in.drawingCrop (see MergePreviewInput); without a drawing square of the
// crop's size the result is the drawing square as it is.
Raster PreviewAlphaBlend(const PreviewInput& in, Host& host);
Raster PreviewNoFilter(const PreviewInput& in, Host& host);
Raster PreviewSepia(const PreviewInput& in, Host& host);

}  // namespace qy
