#pragma once
// Pencil drawings made of short strokes on white paper (styles 1 and 2). Along edges a stroke
// follows the edge direction and is darker the stronger the edge; elsewhere a shading stroke in
// a pseudo-random direction darkens the paper by the darkness of the source. Style 1 leaves the
// strokes grey; style 2 tints them with the source colours.
//
// Parameters (sliders 1..5):
//   1 edge threshold (0..255; style 1 default 7, style 2 10): gradient size from which a pixel
//     draws an edge stroke;
//   2 edge intensity (0..255; 127, 200): raises the darkness of edge strokes;
//   3 stroke length (0..100; 30, 20): length and darkness of edge strokes;
//   4 darken/lighten (0..255; 127, 50): lowers the darkness of shading strokes;
//   5 colour intensity (0..255; style 2 only, 50): weight of the multiply blend against the
//     screen blend when the strokes are tinted.
// Options: soften edges, texture (strengths 64, 128, 256, as the finishing of most styles).
//
// The shading strokes draw one Random(3) each, in scan order, from the generator's current
// state (nothing reseeds it), so a drawing repeats only from the same seed.

#include "graphics/core/host.h"
#include "graphics/core/raster.h"

namespace qy {

// Style 1: dst (resized to src) receives the grey stroke drawing of src. During a full render
// the strokes appear on the drawing panel every 20 rows, and a stop request ends the call there,
// leaving the strokes drawn so far (no soften or texture).
void PencilSketch2(const Raster& src, Raster& dst, Host& host);

// Style 2: the stroke drawing with its own constants, then tinted with the colours of src
// (a blend of multiply and screen), saturated by 25 %, softened and textured as chosen.
void PencilSketch3(const Raster& src, Raster& dst, Host& host);

// The styles on a whole source picture (the recipe) or on the preview crop; both return the
// unfinished drawing.
Raster PencilSketch2Drawing(const Raster& source, Host& host);
Raster PencilSketch3Drawing(const Raster& source, Host& host);

}  // namespace qy
