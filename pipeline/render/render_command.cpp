#include "pipeline/render/render_command.h"

namespace qy {

void RenderStyle(int style, Workspace& ws, Host& host) {
  const StyleEntry* entry = FindStyle(style);
  if (entry && entry->recipe) {
    entry->recipe(ws, host);
  } else {
    host.ProcessMessages();
    host.flags.busy = false;
  }
  host.flags.busy = false;
}

void UpdateNaturalSizes(const Workspace& ws, Host& host) {
  host.shared.sourceWidth = ws.source.Width();
  host.shared.sourceHeight = ws.source.Height();
  host.shared.drawingWidth = ws.drawing.Width();
  host.shared.drawingHeight = ws.drawing.Height();
}

}  // namespace qy
