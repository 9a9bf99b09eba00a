// Recipes and previews of the photo effects (12, 13, 14, 19).
#include "pipeline/styles/photo.h"

#include "graphics/core/canvas.h"
#include "graphics/filters/tone.h"
#include "graphics/styles/photo/photo_effects.h"
#include "pipeline/finish/finalize.h"

namespace qy {

void ProcessAlphaBlend(Workspace& ws, Host& host) {
  host.NaturalSizeDisplay();
  const int sw = ws.source.Width(), sh = ws.source.Height();
  const int dw = ws.drawing.Width(), dh = ws.drawing.Height();
  // A drawing that a frame has made larger is taken from its centre; a rectangle of another
  // size than the source is scaled to it, and pixels it finds outside the drawing stay white.
  const int dx = (dw - sw) / 2, dy = (dh - sh) / 2;
  Raster b(sw, sh);
  CopyRect(b, Rect{0, 0, sw, sh}, ws.drawing, Rect{dx, dy, dw - dx, dh - dy});
  MergeImages(ws.source, b, host);
  ws.drawing = std::move(b);
  ApplySoftenAndTexture(ws.drawing, ws.drawing, host);
  Finalize(ws, host);
}

void ProcessNoFilter(Workspace& ws, Host& host) {
  host.NaturalSizeDisplay();
  ApplySoftenAndTexture(ws.source, ws.drawing, host);
  Finalize(ws, host);
}

Raster PreviewVivify(const PreviewInput& in, Host& host) {
  Raster result(in.crop.Width(), in.crop.Height());
  result.brushColor = kWhite;
  VivifyPhoto(in.crop, result, host);
  ApplySoftenAndTexture(result, result, host);
  return result;
}

Raster PreviewAlphaBlend(const PreviewInput& in, Host& host) {
  Raster result = in.drawingCrop;
  MergeImages(in.crop, result, host);
  ApplySoftenAndTexture(result, result, host);
  return result;
}

Raster PreviewNoFilter(const PreviewInput& in, Host& host) {
  Raster result(in.crop.Width(), in.crop.Height());
  ApplySoftenAndTexture(in.crop, result, host);
  return result;
}

Raster PreviewSepia(const PreviewInput& in, Host& host) {
  Raster result(in.crop.Width(), in.crop.Height());
  host.flags.busy = true;
  VintagePhoto(in.crop, result, host);
  host.flags.busy = false;
  ApplySoftenAndTexture(result, result, host);
  return result;
}

}  // namespace qy
