#pragma once
// The shapes a style's recipe takes, for the registry's entries. RenderStyle holds Busy around
// every recipe. A recipe shows the panels at natural size, runs its style from the source into
// the drawing and finishes it (Finalize); the source stays as it was opened.

#include "graphics/filters/tone.h"
#include "pipeline/finish/finalize.h"
#include "pipeline/styles/catalogue.h"

namespace qy {

using DrawingStyle = Raster (*)(const Raster& source, Host& host);
// Paints from the picture it is given into the second one.
using PaintingStyle = void (*)(const Raster& source, Raster& painting, Host& host);

// One call: the style makes the drawing from the source. With `sourceShownMeanwhile`, the
// drawing panel shows the source until the style's first partial drawing replaces it.
template <DrawingStyle Style, bool sourceShownMeanwhile = false>
void DrawFromSource(Workspace& ws, Host& host) {
  host.NaturalSizeDisplay();
  if constexpr (sourceShownMeanwhile) ws.drawing = ws.source;
  ws.drawing = Style(ws.source, host);
  Finalize(ws, host);
}

// A photo effect: the drawing panel shows the source, centred, while the effect works from the
// source into a blank picture, which then gets soften and texture into the drawing.
template <PaintingStyle Effect>
void EffectOverSource(Workspace& ws, Host& host) {
  host.NaturalSizeDisplay();
  ws.drawing = ws.source;
  host.CenterImages();
  Raster result(ws.source.Width(), ws.source.Height());
  Effect(ws.source, result, host);
  ws.drawing = std::move(result);
  ApplySoftenAndTexture(ws.drawing, ws.drawing, host);
  Finalize(ws, host);
}

// Strokes painted into the drawing as it is (its size before the render sets the stroke
// budget), from the source; then soften and texture.
template <PaintingStyle Strokes>
void PaintIntoDrawing(Workspace& ws, Host& host) {
  host.NaturalSizeDisplay();
  Strokes(ws.source, ws.drawing, host);
  ApplySoftenAndTexture(ws.drawing, ws.drawing, host);
  Finalize(ws, host);
}

// The preview of a style that runs on the 200 x 200 crop as it runs on the source (or its own
// preview form), its soften and texture options part of the algorithm.
template <DrawingStyle Style>
Raster PreviewOnCrop(const PreviewInput& in, Host& host) {
  return Style(in.crop, host);
}

// The preview of a painting style: from the crop into a copy of it (the painting starts from the
// crop), showing its intermediate states on the preview picture; then soften and texture as
// the recipe does.
template <PaintingStyle Strokes>
Raster PreviewPaintingOnCrop(const PreviewInput& in, Host& host) {
  Raster painting = in.crop;
  Strokes(in.crop, painting, host);
  Raster result;
  ApplySoftenAndTexture(painting, result, host);
  host.flags.busy = false;
  return result;
}

}  // namespace qy
