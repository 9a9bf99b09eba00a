#pragma once
// Paintings by repeated local smoothing that spares edges (styles 4 to 7).
//
// Style 4, "Painting 1" (recursive filter): the picture is smoothed P3 + 1 times by the mean of
// a 5 x 3 window; a pixel that differs from its mean by more than P1 / 2 in any channel keeps
// its original colour. Edges of the softened source are then drawn 2 % darker and the rest is
// lightened or darkened. Parameters: 1 colour blending (0..255, default 40); 2 edge intensity
// (0..255, 230): an edge is a channel-sum difference of at least 255 - P2 to the left or upper
// neighbour; 3 strength of effect (0..100, 20): smoothing passes - 1; 4 darken/lighten (0..255,
// 150): P4 - 127 added to every channel off the edges. Always softened; texture as ticked.
//
// Styles 5 and 6, "Painting 2" and "Painting 3" (bilateral filter): P3 + 1 passes over blocks of
// 2 x 2 pixels, on a grid shifted by one pixel on odd passes; the pixels whose colour is close
// to the block's top-left one (red counting double, brighter pixels blending more easily) all
// take their rounded mean. Style 5 first dabs small ellipses of the local colour over the
// picture, the more the lower P2 is. Parameters: 1 colour blending (0..255, 35): closeness
// threshold; 2 precision of paintbrush (0..255, 255; style 5) or size of paintbrush (1..10, 5;
// style 6, its median window is P2 + 1); 3 strength of effect (0..100, 30): block passes - 1;
// 4 darken/lighten (0..255, 140). Soften and texture as ticked; sharpened three times.
//
// Style 7, "Painting 4" (recursive median filter): saturation and brightness, then P1 rounds of
// a 3 x 3 median (5 x 5 in the sixth round) each sharpened twice, then selective smoothing.
// Parameters: 1 strength of effect (0..10, 5): rounds; 2 contrast enhancement (0..255, 30):
// amount of SelectiveSmoothSharpen, 0 skips it; 3 colour intensity (0..100, 60): saturation
// 2 * P3 - 100 percent; 4 darken/lighten (0..255, 140): brightness P4 - 127 percent.
//
// Styles 4 and 5 reset RandSeed to 1969 at their start, so the same picture and parameters
// always give the same painting.

#include "graphics/core/host.h"
#include "graphics/core/raster.h"

namespace qy {

// Style 4. source is only read; dest takes its size and receives the painting. During a full
// render each smoothing pass shows progress and pumps messages; a stop request (checked before
// every pass, also in a preview) leaves dest with the passes done so far.
void RecursiveFilterPainting(const Raster& source, Raster& dest, Host& host);
// The same, working in the picture it is given instead of a copy.
void RecursiveFilterPaintingOf(Raster source, Raster& dest, Host& host);

// Styles 5 and 6. source is only read; dest takes its size and receives the painting. `dabs` is
// set for style 5 (the dab pre-pass). Progress is pass `pass` of `passes`. A stop request ends it
// before the unsharp mask and after it (also in a preview) with dest white, and before a block pass
// during a full render with the passes done so far.
void BilateralFilterPainting(const Raster& source, Raster& dest, int pass, int passes, bool dabs,
                             Host& host);

// One smoothing pass of style 4 over rows 2 .. H - 2 and columns 2 .. W - 3: the mean M of the
// 14 pixels of src's 5 x 3 window around each pixel without the pixel itself (truncated) goes to
// dest when no channel of M differs from the pixel by more than `limit`, otherwise the pixel of
// `reference`. Pixels outside that rectangle are not written. All three rasters have one size.
void RecursiveSmoothingPass(const Raster& src, const Raster& reference, Raster& dest, int limit);

// One block pass of styles 5 and 6 in place: blocks of 2 x 2 at (2i + offset, 2j + offset) for
// i = 0 .. W / 2 - 2 and j = 0 .. H / 2 - 2, with the closeness threshold P1 = `blending`.
// With `pumpEachRow`, its messages are pumped after every block row.
void BilateralBlockPass(Raster& raster, int offset, int blending, Host* pumpEachRow = nullptr);

// The dabs of style 5 on dest: `count` filled ellipses of (Random(limit) + 1) x (Random(limit)
// + 2) pixels at random places, each in the colour of the pixel at its centre shifted by twice
// its height minus its width. limit is at most 8 and the picture at least 30 x 30 whenever
// count > 0.
void PaintDabs(Raster& dest, int count, int limit);

// The styles on a whole source picture (the recipes) and on the preview crop; they return the
// unfinished drawing.
Raster Painting1Drawing(const Raster& source, Host& host);
Raster Painting2Drawing(const Raster& source, Host& host);
Raster Painting3Drawing(const Raster& source, Host& host);
Raster Painting4Drawing(const Raster& source, Host& host);
Raster Painting3Preview(const Raster& crop, Host& host);
Raster Painting4Preview(const Raster& crop, Host& host);

}  // namespace qy
