// Recipes and previews of the region-growing paintings (8, 9).
#include "pipeline/styles/painting_regions.h"

#include "graphics/filters/tone.h"
#include "pipeline/finish/finalize.h"

namespace qy {
namespace {

Raster Preview(const PreviewInput& in, Host& host, PaintingPaper paper) {
  Raster result(in.crop.Width(), in.crop.Height());
  result.brushColor = kWhite;
  RegionGrowingPainting(in.crop, result, paper, host);
  ApplySoftenAndTexture(result, result, host);
  return result;
}

}  // namespace

void ProcessRegionGrowing(Workspace& ws, Host& host, PaintingPaper paper) {
  host.NaturalSizeDisplay();
  ws.drawing = ws.source;
  host.CenterImages();
  // The painting goes into the drawing itself, which it starts white (the painter's own maps
  // are held meanwhile; a second picture would be one more). A stopped painting keeps the
  // regions painted so far on white and goes on to the finishing's stop path.
  RegionGrowingPainting(ws.source, ws.drawing, paper, host);
  ApplySoftenAndTexture(ws.drawing, ws.drawing, host);
  Finalize(ws, host);
}

void ProcessRegionGrowingWatercolor(Workspace& ws, Host& host) {
  ProcessRegionGrowing(ws, host, PaintingPaper::Watercolor);
}

void ProcessRegionGrowingImpasto(Workspace& ws, Host& host) {
  ProcessRegionGrowing(ws, host, PaintingPaper::Impasto);
}

Raster PreviewRegionGrowingWatercolor(const PreviewInput& in, Host& host) {
  return Preview(in, host, PaintingPaper::Watercolor);
}

Raster PreviewRegionGrowingImpasto(const PreviewInput& in, Host& host) {
  return Preview(in, host, PaintingPaper::Impasto);
}

}  // namespace qy
