// Recipes and previews of the pencil styles (0, 1, 2, 16, 23, 24).
#include "pipeline/styles/pencil.h"

#include <algorithm>
#include <cstdint>

#include "graphics/filters/rotate_angle.h"
#include "graphics/filters/tone.h"
#include "graphics/styles/pencil/oil_pastel.h"
#include "graphics/styles/pencil/pencil_sketch1.h"
#include "graphics/styles/pencil/pencil_sketch2.h"
#include "graphics/styles/pencil/pencil_sketch4.h"
#include "pipeline/styles/recipe_contract.h"

namespace qy {

// Pencil sketch 1 turns the picture by 40 degrees, sketches that into a second picture of the
// turned size and turns the result back, which is larger again; a long thin picture makes both
// far larger than itself.
RenderNeeds PencilSketchNeeds(int w, int h) {
  const std::uint64_t picture = std::uint64_t(w) * std::uint64_t(h) * 3;
  const RotatedExtent there = RotatedSize(w, h, 40);
  const RotatedExtent back =
      RotatedSize(static_cast<int>(std::min<long long>(there.width, INT32_MAX)),
                  static_cast<int>(std::min<long long>(there.height, INT32_MAX)), -40);
  const std::uint64_t turned = std::uint64_t(there.width) * std::uint64_t(there.height) * 3;
  const std::uint64_t turnedBack = std::uint64_t(back.width) * std::uint64_t(back.height) * 3;
  return RenderNeeds{.bytes = 2 * picture + 2 * turned + turnedBack,
                     .widestRow = std::max(there.width, back.width)};
}

void ProcessPencilSketch(Workspace& ws, Host& host) {
  RunRecipe<PencilSketch1Drawing>(ws, host);
}

void ProcessSobelFilter(Workspace& ws, Host& host) {
  RunRecipe<PencilSketch2Drawing>(ws, host);
}

void ProcessColourSobel(Workspace& ws, Host& host) {
  RunRecipe<PencilSketch3Drawing>(ws, host);
}

// The oil pastel sketch lays its stamps on the two pictures themselves: the source receives the
// sharpening (once more with every run), and the trial budget comes from the drawing's size
// before the render.
void ProcessPencilStrokes(Workspace& ws, Host& host) {
  host.flags.busy = true;
  host.NaturalSizeDisplay();
  // The sketch sharpens the picture it draws from: a copy, so that the source stays as opened.
  Raster working = ws.source;
  OilPastelSketch(working, ws.drawing, host);
  ApplySoftenAndTexture(ws.drawing, ws.drawing, host);
  Finalize(ws, host);
  host.flags.busy = false;
}

void ProcessNewPencilSketch(Workspace& ws, Host& host) {
  RunRecipe<PencilSketch4Drawing>(ws, host);
}

void ProcessPencilSketch5(Workspace& ws, Host& host) {
  host.flags.busy = true;
  host.NaturalSizeDisplay();
  // The drawing starts as the source; the partial drawings shown during the render replace it.
  ws.drawing = ws.source;
  ws.drawing = PencilSketch5Drawing(ws.source, host);
  Finalize(ws, host);
  host.flags.busy = false;
}

// The pencil styles run their algorithm on the crop as their recipes do on the source; their
// soften and texture options are part of the algorithms.
Raster PreviewPencilSketch(const PreviewInput& in, Host& host) {
  return PencilSketch1Preview(in.crop, host);
}

Raster PreviewSobelFilter(const PreviewInput& in, Host& host) {
  return PencilSketch2Drawing(in.crop, host);
}

Raster PreviewColourSobel(const PreviewInput& in, Host& host) {
  return PencilSketch3Drawing(in.crop, host);
}

// On two copies of the crop; soften and texture afterwards as the recipe does.
Raster PreviewPencilStrokes(const PreviewInput& in, Host& host) {
  Raster source = in.crop, sketch = in.crop;
  OilPastelSketch(source, sketch, host);
  Raster result;
  ApplySoftenAndTexture(sketch, result, host);
  host.flags.busy = false;
  return result;
}

Raster PreviewNewPencilSketch(const PreviewInput& in, Host& host) {
  return PencilSketch4Drawing(in.crop, host);
}

Raster PreviewPencilSketch5(const PreviewInput& in, Host& host) {
  return PencilSketch5Drawing(in.crop, host);
}

}  // namespace qy
