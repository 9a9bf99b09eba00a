/*
 * Renders one style: the host is marked busy, the drawing is built from the source and finished,
 * and busy is then cleared.
 */
#include "graphics/pencil_sketch1.h"
#include "pipeline/recipes.h"
#include "pipeline/render_command.h"

namespace qy {

void ProcessPencilSketch(Workspace& ws, Host& host) {
  host.flags.busy = true;
  host.NaturalSizeDisplay();
  ws.drawing = PencilSketch1Drawing(ws.source, host);
  Finalize(ws, host);
  host.flags.busy = false;
}

}  // namespace qy
