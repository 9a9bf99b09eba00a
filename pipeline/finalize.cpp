/*
 * Brings a render to its end. A stopped run only clears the busy state and finishes the progress,
 * with the drawing size set to the source's. Otherwise the drawing is cut, unscaled, to the source
 * size around its centre before its size is published.
 */
#include "graphics/canvas.h"
#include "pipeline/render_command.h"

namespace qy {

void Finalize(Workspace& ws, Host& host) {
  const int sw = host.shared.sourceWidth, sh = host.shared.sourceHeight;
  if (host.Stopped()) {
    host.SetBusyCursor(false);
    host.shared.drawingWidth = sw;
    host.shared.drawingHeight = sh;
    host.ShowProgress(100, 100, 1, 1);
    host.CenterImages();
    host.flags.busy = false;
    return;
  }
  // Trim to the source size around the drawing's centre, without scaling.
  const int dw = ws.drawing.Width(), dh = ws.drawing.Height();
  if (dw != sw || dh != sh) {
    Raster canvas(sw, sh);
    // A 1200 x 900 drawing of a 1000 x 800 source gives left 100 and top 50, so its middle is
    // kept.
    const int left = (dw - sw) / 2, top = (dh - sh) / 2;
    CopyRect(canvas, Rect{0, 0, sw, sh}, ws.drawing, Rect{left, top, left + sw, top + sh});
    ws.drawing = std::move(canvas);
  }
  host.shared.drawingWidth = ws.drawing.Width();
  host.shared.drawingHeight = ws.drawing.Height();
  host.flags.busy = false;
  if (!host.flags.batchShown) host.flags.showParametersWhenIdle = true;
  host.CenterImages();
}

}  // namespace qy
