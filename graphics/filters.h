#pragma once
// The basic neighbourhood filters that nearly every style ends with, and the padding and cell
// helpers that larger windows use.

#include "graphics/host.h"
#include "graphics/raster.h"

namespace qy {

// Sharpens in place over 3 x 3: c + (c - mean of the 8 neighbours) / 4; the border is kept.
void Sharpen(Raster& raster);

// Softens in place: interior pixels keep one third of themselves and take two thirds of their
// 3 x 3 mean; border rows and columns average along themselves; corners are kept.
void SoftBlur(Raster& raster);

// Raises contrast against a 9 x 9 blur (pulled toward the source mean colour) by `amount`
// percent, in place; the last row and column are kept. Pumps messages while a render runs.
void UnsharpMask(Raster& raster, int amount, Host& host);

// A copy of src with a band of k pixels around it: src drawn at (0,0), (k,0), (0,k), (k,k) on
// white, so src sits at (k, k), the top and left bands repeat its first rows and columns and
// the right and bottom bands are white.
Raster PadImage(const Raster& src, int k);

// Copies cell (column, row) of a grid picture of cellWidth x cellHeight cells onto dst at (0, 0).
void CopyImageCell(const Raster& image, Raster& dst, int cellWidth, int cellHeight, int column,
                   int row);

}  // namespace qy
