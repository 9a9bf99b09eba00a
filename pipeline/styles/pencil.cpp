#include "graphics/styles/pencil/pencil_sketch1.h"
#include "pipeline/finish/finalize.h"
#include "pipeline/styles/recipes.h"

namespace qy {

void ProcessPencilSketch(Workspace& ws, Host& host) {
  host.flags.busy = true;
  host.NaturalSizeDisplay();
  ws.drawing = PencilSketch1Drawing(ws.source, host);
  Finalize(ws, host);
  host.flags.busy = false;
}

}  // namespace qy
