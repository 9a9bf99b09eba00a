// Recipes and previews of the geometric abstractions (10, 11, 22, 25).
#include "pipeline/styles/geometric.h"

#include "graphics/filters/tone.h"
#include "graphics/styles/geometric/emergence.h"
#include "graphics/styles/geometric/pixelation.h"
#include "pipeline/finish/finalize.h"

namespace qy {
namespace {

using ShapeStyle = void (*)(const Raster&, Raster&, Host&);
using EmergenceStyle = EmergenceEnd (*)(const Raster&, Raster&, Host&);

// Draws the shape style onto a black picture of the source's size, so any area the shapes leave
// uncovered stays black, then makes that the drawing, softens and textures it in place and
// finishes it. The style only reads the source.
void RunShapes(ShapeStyle style, Workspace& ws, Host& host) {
  host.NaturalSizeDisplay();
  Raster b(ws.source.Width(), ws.source.Height());
  b.Fill(kBlack);
  style(ws.source, b, host);
  // Moved rather than copied: b is not used again, and the drawing's earlier picture is replaced
  // whole.
  ws.drawing = std::move(b);
  ApplySoftenAndTexture(ws.drawing, ws.drawing, host);
  Finalize(ws, host);
}

// While the emergence runs, the drawing panel shows the source, centred. The style works in b,
// which starts as a copy of the source rather than blank.
void RunEmergence(EmergenceStyle style, Workspace& ws, Host& host) {
  host.NaturalSizeDisplay();
  ws.drawing = ws.source;
  host.CenterImages();
  Raster b = ws.source;
  // A run that ended itself because nothing improved any more is a finished drawing: only a
  // stop from outside takes the finishing stage's stop path.
  if (style(ws.source, b, host) == EmergenceEnd::EndedItself) host.flags.stopRequested = false;
  ws.drawing = std::move(b);
  ApplySoftenAndTexture(ws.drawing, ws.drawing, host);
  Finalize(ws, host);
}

// The result starts with no size of its own; only its brush colour is set to white before the
// shape style draws from the crop.
Raster PreviewShapes(ShapeStyle style, const PreviewInput& in, Host& host) {
  Raster result;
  result.brushColor = kWhite;
  style(in.crop, result, host);
  ApplySoftenAndTexture(result, result, host);
  return result;
}

// Runs the emergence on a copy of the crop and ignores how it ended. It then writes soften and
// texture into an empty result and clears Busy before returning.
Raster PreviewEmergence(EmergenceStyle style, const PreviewInput& in, Host& host) {
  Raster second = in.crop;
  style(in.crop, second, host);
  Raster result;
  ApplySoftenAndTexture(second, result, host);
  host.flags.busy = false;
  return result;
}

}  // namespace

void ProcessColouredSquares(Workspace& ws, Host& host) {
  RunShapes(ColouredSquares, ws, host);
}

void ProcessColouredCircles(Workspace& ws, Host& host) {
  RunShapes(ColouredCircles, ws, host);
}

void ProcessRandomPolygons(Workspace& ws, Host& host) {
  RunEmergence(RandomPolygons, ws, host);
}

void ProcessShadedTriangles(Workspace& ws, Host& host) {
  RunEmergence(ShadedTriangles, ws, host);
}

Raster PreviewColouredSquares(const PreviewInput& in, Host& host) {
  return PreviewShapes(ColouredSquares, in, host);
}

Raster PreviewColouredCircles(const PreviewInput& in, Host& host) {
  return PreviewShapes(ColouredCircles, in, host);
}

Raster PreviewRandomPolygons(const PreviewInput& in, Host& host) {
  return PreviewEmergence(RandomPolygons, in, host);
}

Raster PreviewShadedTriangles(const PreviewInput& in, Host& host) {
  return PreviewEmergence(ShadedTriangles, in, host);
}

}  // namespace qy
