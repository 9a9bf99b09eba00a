#pragma once
// Cartoon drawings (styles 17 and 18).
//
// Style 17, "Cartoon 1" (Cartoonify): the picture is repainted as flat regions grown ring by
// ring from random seeds, each in the mean colour of its pixels; then 2 x 2 blocks of similar
// colour are merged, the tone is changed, dark lines are drawn along the edges of the blurred
// source, and local contrast and saturation finish it. Parameters: 1 strength of effect
// (0..255, default 225): painting ends once about (P1 / 2 + 1) / 140 of the pixels lie in
// regions; 2 image simplification (0..255, 70): colour tolerance of the growth; 3 darken/
// lighten (0..100, 55): brightness 2 * P3 - 100 percent; 4 edge intensity (0..255, 220): lines
// where the edge strength exceeds 255 - P4; 5 colour intensity (0..255, 127): saturation
// (P5 - 127) * 100 / 127 percent. Its seeds come from the generator's current state.
//
// Style 18, "Cartoon 2" (ColourInk): painting 1's algorithm with style 18's sliders, brightness
// P4 - 127 percent once more, then black ink where the dark-detail kernel of the pen-and-ink
// style answers below P2 - 64, and everything else lifted in luminance. Parameters: 1 colour
// blending (0..255, 30); 2 edge intensity (0..255, 30); 3 strength of effect (0..100, 10); 4
// darken/lighten (0..255, 127). Texture as ticked, laid by the painting and again at the end.

#include "graphics/core/host.h"
#include "graphics/core/raster.h"

namespace qy {

// Style 17. dst takes src's size; src is only read. While the busy flag is set during a full
// render (and the manual brush is off) the drawing panel shows the regions as they appear,
// every 150 regions. A stop request during region painting ends it with dst partly painted
// (white elsewhere); the later phases do not stop. Clears the busy flag at its end.
//
// Pictures of fewer than 140 pixels: the coverage test compares P1 / 2 with the painted pixel
// count itself (its divisor, pixels / 140, is taken as at least 1), and the progress of region
// painting likewise divides by at least 1.
void Cartoonify(const Raster& src, Raster& dst, Host& host);

// Style 18. src is only read (a soft-blurred copy is painted and inked); dst takes its size. Resets
// RandSeed to 1969. The two-pixel border keeps the brightness-adjusted painting.
void ColourInk(const Raster& src, Raster& dst, Host& host);

// The region painting of Cartoonify (its first phase): regions grown from seeds drawn from the
// generator, painted into dst (white, src's size) with mask (white, src's size) as working
// raster. False when a stop request ended it. The painted pixels of dst are skipped by bit
// sets and the square of each region is scanned row by row; the results are those of visiting
// every candidate and scanning the square column by column.
bool PaintCartoonRegions(const Raster& src, Raster& dst, Raster& mask, Host& host);

// The 3 x 3 mean of style 17's edge lines, in place over the interior in scan order: each pixel
// becomes sum / 9 of its window as it stands, so the row above and the pixel to the left are
// already blurred.
void ScanOrderBoxBlur(Raster& raster);

// The styles on a whole source picture (the recipes: the unfinished drawing; the recipe of
// style 17 lays soften and texture itself) and on the preview crop (soften and texture
// included; the busy flag is set while the algorithm runs and clear afterwards).
Raster CartoonifyDrawing(const Raster& source, Host& host);
Raster ColourInkDrawing(const Raster& source, Host& host);
Raster CartoonifyPreview(const Raster& crop, Host& host);
Raster ColourInkPreview(const Raster& crop, Host& host);

}  // namespace qy
