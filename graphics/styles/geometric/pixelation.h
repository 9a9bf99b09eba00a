#pragma once
// Pixelation (style 10) and coloured dots (style 11): the picture rebuilt from flat squares or
// discs, size by size from the largest to the smallest. At each size shapes are tried at random
// centres; a shape of the window's mean colour is painted where the drawing still is blank or
// represents the source worse than the flat shape would.
//
// Parameters: 1 level of abstraction (0..255, default 65): how much worse than the flat shape
// the drawing must be before a shape is painted; 2 number of shapes (0..255, 100): shapes tried
// per size; 3 colour intensity (0..100, 55): final saturation change 2 * P3 - 100 per cent;
// 4 minimum size (0..255, 15): smallest size P4 / 5 + 2; 5 maximum size (0..255, 180): largest
// size P5 / 5 + 3. A maximum below the minimum moves slider 4 down to it.
//
// Neither style reseeds the generator: every run draws a different arrangement.

#include "graphics/core/host.h"
#include "graphics/core/raster.h"

namespace qy {

// Style 10. src is only read; dst is resized to src and receives the squares on white. On a
// stop request dst keeps what was drawn, the saturation step is skipped and Busy stays set;
// otherwise the call ends by clearing Busy.
void ColouredSquares(const Raster& src, Raster& dst, Host& host);

// Style 11: the same with discs, outlined ten levels darker than their fill.
void ColouredCircles(const Raster& src, Raster& dst, Host& host);

}  // namespace qy
