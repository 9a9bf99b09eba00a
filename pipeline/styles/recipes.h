#pragma once
// The render recipes, one per style number (see RecipeFor in render_command.h). Each sets Busy,
// runs its style on the source image, puts the result into the drawing, calls Finalize and
// clears Busy.

#include "graphics/core/host.h"
#include "pipeline/model/workspace.h"

namespace qy {

void ProcessPencilSketch(Workspace& ws, Host& host);      // style 0
void ProcessSobelFilter(Workspace& ws, Host& host);       // style 1
void ProcessColourSobel(Workspace& ws, Host& host);       // style 2
void ProcessPenandInkSketch(Workspace& ws, Host& host);   // style 3
void ProcessPenandInkSketch2(Workspace& ws, Host& host);  // style 21
void ProcessNewPencilSketch(Workspace& ws, Host& host);   // style 23
void ProcessPencilSketch5(Workspace& ws, Host& host);     // style 24

}  // namespace qy
