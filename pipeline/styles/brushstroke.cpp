// The recipe of painting 8 (style 20, expressive brushstrokes).
#include "pipeline/styles/brushstroke.h"

#include "graphics/filters/tone.h"
#include "graphics/styles/brushstroke/brushstroke_paintings.h"
#include "pipeline/finish/finalize.h"

namespace qy {

// Style 20 paints over a copy of the source, shown at once (the algorithm sharpens its own copy
// to paint from).
void ProcessExpressivePainting(Workspace& ws, Host& host) {
  host.NaturalSizeDisplay();
  ws.drawing = ws.source;
  host.shared.drawingWidth = host.shared.sourceWidth;
  host.shared.drawingHeight = host.shared.sourceHeight;
  host.CenterImages();
  host.PaintPartial(ws.drawing);
  host.ProcessMessages();
  ExpressivePainting(ws.source, ws.drawing, host);
  ApplySoftenAndTexture(ws.drawing, ws.drawing, host);
  Finalize(ws, host);
}

}  // namespace qy
