#pragma once
// Emergence (style 22) and Emergence 2 (style 25): the picture approximated on black by a long
// run of random trials. A trial picks a place where the drawing is still far from the source
// (or where the source has much detail) and draws a shape there: a flat quadrilateral of the
// mean colour of its corners (style 22) or a triangle shaded between the source colours of its
// corners (style 25). The shape is kept only when it brings its window of the drawing closer to
// the source. Early shapes are large and kept unconditionally; shapes shrink and trials per
// iteration grow as the run goes on. Both reseed the generator with 1969, so the same source
// and parameters give the same drawing.
//
// Parameters: 1 level of abstraction (0..255, default 100 / 150): error a place must reach
// before a shape goes there; in style 25 also the required improvement (P1 / 8 per pixel of
// shape size); 2 number of iterations (0..255, 80 / 128): 128 * P2 + 4000 (style 25: + 5000)
// iterations, and faster growth of the trials per iteration; "MAX" (the read-out's double
// click) triples the trials; 3 level of contrast (0..100, 30 / 10): the working source is
// sharpened by 2 * P3 and brightened by P3 / 8 per cent; 4 minimum radius (0..255, 25):
// smallest shape size 2 * P4 + 20; 5 maximum radius (0..255, 130 / 170): largest shape size
// 2 * P5 + 20. A maximum below the minimum moves slider 5 up to it.
//
// After 800 trials in a row that improve nothing the style ends itself: it requests a stop,
// brings the parameters window back (unless the manual brush runs) and reports it in its
// result, so that the recipe can finish the drawing as a complete one.

#include <cstdint>
#include <vector>

#include "graphics/core/host.h"
#include "graphics/core/raster.h"

namespace qy {

// One corner of a shaded triangle: a pixel position and the colour there (0..255 per channel).
struct ShadeVertex {
  std::int32_t X = 0, Y = 0;
  float R = 0, G = 0, B = 0;
};

// Paints the triangle with colours interpolated linearly (in single precision) along its edges
// and across each row, straight into the raster's rows; the vertices may come in any order.
// Rows are painted from the top vertex's row to the one above the bottom vertex; the bottom
// row and a triangle whose vertices share one row paint nothing. Returns false (with the pixels
// painted so far kept) when a colour leaves 0..255 after truncation.
bool ShadeTriangle(Raster& raster, ShadeVertex v0, ShadeVertex v1, ShadeVertex v2);

// How an emergence run ended.
enum class EmergenceEnd {
  Completed,    // every iteration ran
  Stopped,      // a stop request from outside ended it
  EndedItself,  // 800 fruitless trials in a row: the style requested the stop itself
};

// Style 22. Works from a copy of src, sharpened and brightened; dst (src's size) is filled black
// and receives the drawing. A stopped run keeps the shapes placed so far.
EmergenceEnd RandomPolygons(const Raster& src, Raster& dst, Host& host);

// Style 25: the same with shaded triangles, which must improve their window by more than
// (P1 / 8) * size to be kept.
EmergenceEnd ShadedTriangles(const Raster& src, Raster& dst, Host& host);

// The red channel of the detail map: for every pixel but the border, the mean over the three
// channels of |c - (sum of c over the 8 neighbours) >> 3|; the border is 0. W * H bytes.
std::vector<std::uint8_t> DetailMap(const Raster& src);

// The improvement test of one trial shape, exposed for tests. (x, y) is the shape's first
// vertex and r its size; the test window is (x - r / 2, y - r / 2)-(x + r / 2, y + r / 2)
// within the picture. The shape is drawn onto `scratch` (resized to r x r when its width is
// not r) and kept on dst when it lowers the window's error; returns whether it was kept.
bool TryQuadrilateral(const Raster& src, Raster& dst, Raster& scratch, const Point (&pts)[4],
                      TColor colour, int r);
// improvement = P1 / 8 * r: the error must fall by more than this.
bool TryShadedTriangle(const Raster& src, Raster& dst, const ShadeVertex (&v)[3], int r,
                       int improvement);

}  // namespace qy
