#pragma once
// The recipe contract shared by the styles that make their drawing from the source in one call.

#include "pipeline/finish/finalize.h"
#include "pipeline/styles/catalogue.h"

namespace qy {

// Sets Busy, shows the panels at natural size, runs `Style` on the source into the drawing,
// finishes it and clears Busy.
template <Raster (*Style)(const Raster&, Host&)>
void RunRecipe(Workspace& ws, Host& host) {
  host.flags.busy = true;
  host.NaturalSizeDisplay();
  ws.drawing = Style(ws.source, host);
  Finalize(ws, host);
  host.flags.busy = false;
}

}  // namespace qy
