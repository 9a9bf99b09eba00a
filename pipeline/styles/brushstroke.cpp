// Recipes and previews of the brushstroke paintings (15, 20).
#include "pipeline/styles/brushstroke.h"

#include "graphics/filters/tone.h"
#include "graphics/styles/brushstroke/brushstroke_paintings.h"
#include "pipeline/finish/finalize.h"

namespace qy {

// Style 15 paints into the drawing; the stroke budget comes from the drawing's size before the
// render. The algorithm sharpens the picture it paints from, so it works on a copy: the user's
// source stays as it was opened (repeated renders would otherwise sharpen it again each time,
// with no history entry).
void ProcessRandomStrokes(Workspace& ws, Host& host) {
  host.flags.busy = true;
  host.NaturalSizeDisplay();
  Raster working = ws.source;
  RandomStrokesPainting(working, ws.drawing, host);
  ApplySoftenAndTexture(ws.drawing, ws.drawing, host);
  Finalize(ws, host);
  host.flags.busy = false;
}

// Style 20 paints over a copy of the unsharpened source, from a second copy that the algorithm
// sharpens (the user's source stays as it was opened).
void ProcessExpressivePainting(Workspace& ws, Host& host) {
  // The algorithm sets Busy itself; setting it here already keeps other commands away while
  // the panels are repainted below.
  host.flags.busy = true;
  host.NaturalSizeDisplay();
  ws.drawing = ws.source;
  host.shared.drawingWidth = host.shared.sourceWidth;
  host.shared.drawingHeight = host.shared.sourceHeight;
  host.CenterImages();
  host.PaintPartial(ws.drawing);
  host.ProcessMessages();
  Raster working = ws.source;
  ExpressivePainting(working, ws.drawing, host);
  ApplySoftenAndTexture(ws.drawing, ws.drawing, host);
  Finalize(ws, host);
  host.flags.busy = false;
}

// Both previews paint on two copies of the crop (the second one is the painting, so style 20
// starts from the crop) and show their intermediate states on the preview picture.
Raster PreviewRandomStrokes(const PreviewInput& in, Host& host) {
  Raster source = in.crop, painting = in.crop;
  RandomStrokesPainting(source, painting, host);
  Raster result;
  ApplySoftenAndTexture(painting, result, host);
  host.flags.busy = false;
  return result;
}

Raster PreviewExpressivePainting(const PreviewInput& in, Host& host) {
  Raster source = in.crop, painting = in.crop;
  ExpressivePainting(source, painting, host);
  Raster result;
  ApplySoftenAndTexture(painting, result, host);
  host.flags.busy = false;
  return result;
}

}  // namespace qy
