#pragma once
// Canvas operations on a Raster. Every shape is rasterised by exact integer rules so that each
// result is reproducible:
// - rectangles are (left, top, right, bottom) with right and bottom exclusive;
// - lines are Bresenham lines, start included, end excluded, ties stepping toward the end;
// - an ellipse covers the pixels whose centres lie in the inscribed ellipse; its outline is the
//   set's 4-connected boundary;
// - a polygon covers the pixel centres inside by the even-odd rule (top-left rule on edges);
// - a copy between rectangles of different sizes maps destination pixel i to source pixel
//   ((2i + 1) * source length) / (2 * destination length).
// Nothing is ever read or written outside a raster: destination pixels whose source pixel does
// not exist keep their values.

#include <span>

#include "graphics/core/raster.h"

namespace qy {

// Copies all of src with its top-left corner at (x, y), clipped to dst.
void Draw(Raster& dst, int x, int y, const Raster& src);

// Copies src scaled onto the rectangle, each target pixel taking one source pixel.
void StretchDraw(Raster& dst, Rect rect, const Raster& src);

// Copies the source rectangle onto the destination rectangle, scaling when the sizes differ.
// src may be dst itself.
void CopyRect(Raster& dst, Rect dstRect, const Raster& src, Rect srcRect);

// Fills the rectangle with the brush colour (nothing with a clear brush).
void FillRect(Raster& dst, Rect rect);

void MoveTo(Raster& dst, int x, int y);
// A line from the pen position to (x, y) in the pen colour, width and style, end point excluded;
// the pen position becomes (x, y).
void LineTo(Raster& dst, int x, int y);

// Filled with the brush colour, outlined with closed LineTo segments in the pen colour.
void Polygon(Raster& dst, std::span<const Point> points);

// The ellipse inscribed in the rectangle, filled with the brush, outlined with the pen.
void Ellipse(Raster& dst, Rect rect);

// Surface flood fill: the 4-connected area of pixels equal to `surface` that contains (x, y)
// takes the brush colour. Nothing happens when (x, y) is not of that colour.
void FloodFillSurface(Raster& dst, int x, int y, TColor surface);

}  // namespace qy
