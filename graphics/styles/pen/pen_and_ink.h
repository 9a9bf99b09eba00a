#pragma once
// Pen and ink drawings (styles 3 and 21).
//
// Style 3 fills flat areas with pen hatching from the nine built-in hatching tiles, chosen by
// brightness, and draws edges in grey. Parameters: 1 edge threshold (0..255, default 50):
// colour difference to the upper or left neighbour above which a pixel is an edge; 2 edge
// intensity (0..255, 50): darkens edges; 4 darken/lighten (0..255, 110): shifts which tile a
// brightness picks (127 = no shift). Options: soften edges, texture with strengths 128, 256 and
// 512 (stronger than in other styles).
//
// Style 21 reduces the picture to pure black and white with a threshold against the 9 x 9
// neighbourhood, adds dark detail, and cleans the result by repeated majority smoothing.
// Parameters: 1 level of details (0..255, 40): threshold of the dark-detail kernel; 2
// darken/lighten (0..255, 160): lowers the black/white threshold as it grows; 3 image
// simplification (0..100, 40): strength of the smoothing, 0 switches it off. The recipe
// finishes it with the usual soften and texture options.

#include <functional>

#include "graphics/core/host.h"
#include "graphics/core/raster.h"

namespace qy {

// Style 3. src is only read: a copy of it is blurred, brightened by 10 % and saturated by 25 %.
// dst (resized to src, white) receives the drawing from row 1 and column 1 on. Resets
// RandSeed to 1969 (nothing is drawn from it; later users find it in a known state).
void PenAndInkSketch1(const Raster& src, Raster& dst, Host& host);

// Style 21, first stage, in place: every pixel becomes black or white by comparing its softened
// colour with the softened 9 x 9 neighbourhood and the source mean colour; then pixels whose
// 5 x 5 dark-detail response is below (P1 - 15) * 5 turn black. A stop request during the
// threshold pass leaves the rows done so far thresholded.
void InkThreshold(Raster& raster, Host& host);

// The dark-detail kernel of style 21 (also used by the colour ink style): 5 x 5 weights, all -1
// but 30 at the centre and -5 two rows below it, summed over the three channels of raster. For
// each row y = 2 .. H - 3 in turn, `row` receives y and the totals, valid at x = 2 .. W - 3.
// Pictures under 5 x 5 have no such row.
void ForEachDarkDetailRow(const Raster& raster,
                          const std::function<void(int y, const int* totals)>& row);

// Style 21, second stage, in place: up to 11 rounds of majority smoothing over a 7 x 7 diamond
// of weights 7 - |dx| - |dy| (sum 175) on the red channel; a white pixel turns black where the
// weighted mean is at most P3, a black one white where it is at least 255 - P3. Rounds end when
// fewer than 20 pixels change. Then green and blue take red's value. P3 = 0 changes nothing.
// Always closes the progress display.
void InkSimplify(Raster& raster, Host& host);

// The styles on a whole source picture (the recipes); they return the unfinished drawing.
Raster PenAndInkSketch1Drawing(const Raster& source, Host& host);
Raster PenAndInkSketch2Drawing(const Raster& source, Host& host);

// The preview of style 21 on its crop: the drawing's steps, after which Busy is clear and no
// slow preview is marked as running.
Raster PenAndInkSketch2Preview(const Raster& crop, Host& host);

}  // namespace qy
