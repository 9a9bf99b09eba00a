#pragma once
// Coloured pencil drawing: flat areas are shaded with a hatching tone from the pencil tone strip
// by their luminance, edges are drawn darker. The recipe draws it at 40 degrees so the hatching
// runs diagonally.
//
// Parameters (sliders 1..5): edge threshold (0..255, default 25), edge intensity (0..255, 100),
// colour intensity in percent (0..100, 80), darken/lighten (0..255, 160), level of contrast
// (0..255, 25). Options: soften edges, texture with its strength.

#include "graphics/core/host.h"
#include "graphics/core/raster.h"

namespace qy {

// dst receives the sketch of src (dst takes src's size; the result is shifted one pixel up and
// left, so the last two rows and columns stay white). Resets RandSeed to 1969 first, so the
// same input gives the same drawing.
void PencilSketch1(const Raster& src, Raster& dst, Host& host);

// The whole style on `source`: rotate by 40 degrees, sketch, rotate back, cut to the source
// size, repeat column 1 into column 0, soften. Returns the unfinished drawing.
Raster PencilSketch1Drawing(const Raster& source, Host& host);

// Whether the style turns the sketch of a w x h source back straight into the w x h part it
// keeps (every picture but the tiniest), rather than into the whole turned-back picture, which
// is larger than the source.
bool SketchTurnsBackIntoWindow(int w, int h);

// The preview's version on its crop: as the drawing but without the column repeat, and with
// the softening of the whole picture.
Raster PencilSketch1Preview(const Raster& crop, Host& host);

}  // namespace qy
