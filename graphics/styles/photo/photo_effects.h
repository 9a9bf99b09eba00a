#pragma once
// Photo effects that keep the photograph recognisable and only change its look.
//
// Vivify photo (style 12): sharpened, with dark edges and a tone offset on flat areas, then
// saturated. Parameters: 1 edge threshold (0..255, default 40): edge measures below it count as
// flat; 2 edge intensity (0..255, 135): the edge measure is scaled by 256 / (256 - P2); 3 colour
// intensity (0..100, 60): saturation change 2 P3 - 100 per cent; 4 darken/lighten (0..255, 140):
// offset P4 - 127 of flat pixels; 5 level of contrast (0..255, 30): unsharp mask of P5 / 2 per
// cent first (only when P5 > 1).
//
// Merge (style 13): the source blended with the drawing, then a multiplied copy blended in.
// Parameters: 1 blending intensity (0..255, 127): the drawing's share out of 255; 2
// multiplication (0..255, 0): the multiplied picture's share; 3 darken/lighten (0..100, 50):
// the multiply's divisor 455 - 4 P3 (50 gives a plain multiply, 255).
//
// Vintage photo (style 19): corners darkened, blurred, laid on old paper and toned sepia.
// Parameters: 1 strength of effect (0..255, 255): the sepia picture's share; 2 blur strength
// (0..255, 127): P2 / 10 + 1 blur passes, each keeping a weight 255 - P2 of the centre pixel
// against its neighbours; 3 old paper defects (0..100, 50): weight of the paper's relief; 4
// sepia colouring (0..255, 220): 255 keeps the sepia colour, 0 gives grey; 5 darken/lighten
// (0..255, 140): offset P5 - 127.
//
// None of these poll the stop request: a stop made while they run is honoured by the finishing
// stage. Channel arithmetic is in int with truncating division; "clamped" is 0..255.

#include "graphics/core/host.h"
#include "graphics/core/raster.h"

namespace qy {

// Style 12. Works from a sharpened copy of src (when P5 > 1); dst is resized to src and
// receives the result. Clears Busy at its end.
void VivifyPhoto(const Raster& src, Raster& dst, Host& host);

// Style 13. src and dst of one size: dst holds the drawing on entry and the blend on return.
// When the sizes differ nothing changes. Clears Busy at its end.
void MergeImages(const Raster& src, Raster& dst, Host& host);

// Darkens the raster towards its corners in place: every channel becomes c * v / 256, v being
// the grey of the outermost of the 2-pixel elliptic rings i = 0 .. max(W, H) / 2 that covers the
// pixel (ring i outlines the ellipse of (-i, -i, W + i, H + i); its grey falls from 255 at i = 0
// to black from i = 10 / 16 of the half side on) and 255 inside ring 0. A picture whose larger
// side is one pixel has only ring 0, which is white.
void Vignette(Raster& raster);

// Style 19. Sets Busy at its start and clears it at its end (in a preview too). Works from a
// copy of src, vignetted first outside a preview, then blurred; dst is resized to src and
// receives the result. Pumps messages once per blur pass and once per column, in a preview too.
void VintagePhoto(const Raster& src, Raster& dst, Host& host);

}  // namespace qy
