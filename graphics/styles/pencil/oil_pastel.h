#pragma once
// Style 16, "Oil pastel sketch (color)": a cream sheet covered with turned copies of the pencil
// stamp (builtin::kPencilStamp, a round patch of diagonal hatching), each tinted with the mean
// source colour under it and kept only when it brings the sheet closer to the source; stamps
// start at P2 + 6 pixels and shrink by 10 % per level; at the end the edges of the source are
// darkened into the sheet with pencil edge strokes, then saturation and sharpening.
//
// Parameters: 1 minimum stroke size (0..255, default 0): the levels end below P1 + 5 pixels,
// and a P1 at or above P2 moves slider 1 down to P2; 2 maximum stroke size (0..255, 200);
// 3 number of iterations (0..100, 20): trials per level, from the drawing's size before the
// render; 4 edge intensity (0..255, 100); 5 filter precision (0..255, 200): acceptance factor
// P5 * 150 / 100 + 640 and centre threshold (255 - P5) / 10.
//
// The generator is not reseeded: every run differs unless the caller seeds it. Shares the
// trial loop of the brushstroke paintings (StampPainting).

#include "graphics/core/host.h"
#include "graphics/core/raster.h"

namespace qy {

// Works from a sharpened copy of source; dest is resized to source and receives the sketch. A
// stop request ends it before the next trial with the stamps laid so far. Clears Busy.
void OilPastelSketch(const Raster& source, Raster& dest, Host& host);

}  // namespace qy
