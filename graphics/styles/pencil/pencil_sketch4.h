#pragma once
// Pencil drawings shaded with the ten built-in pencil shading tiles (styles 23 and 24): a tone
// 0..255 picks two neighbouring tiles and blends them, so dark areas get dense shading and
// light areas white paper.
//
// Style 23 (PencilSketch4), one pass: the tone is the pixel's grey value lowered at edges; an
// optional colour pass tints the drawing with the source colours. Parameters: 1 edge threshold
// (0..255, default 30): edge strengths below it count as 0; 2 edge intensity (0..255, 50): the
// tone is lowered by P2 * edge strength / 128; 3 level of contrast (0..100, 20): local contrast
// applied to the source first, 0 skips it; 4 darken/lighten (0..255, 155): tone offset P4 - 128;
// 5 colour intensity (0..255, 0): weight out of 255 of the colour pass, 0 skips it.
//
// Style 24 (PencilSketch5): random hatching strokes whose number and darkness grow with the
// darkness of the source, coarse strokes along edges, the tile shading blended in, the source
// colours screened in, fine edge strokes, then saturation, sharpening and equalisation.
// Parameters: 1 edge threshold (0..255, 50): edge strength that starts an edge stroke; 2 edge
// intensity (0..255, 150); 3 blending intensity (0..100, 25): weight 2 * P3 out of 255 of the
// tile shading; 4 darken/lighten (0..255, 128): lightens the hatching by P4 / 8 and the shading
// tone by P4 / 2; 5 colour intensity (0..255, 200): weight out of 255 of the colour screen;
// above 50 it also saturates by P5 / 2 and equalises the histogram.
//
// Both apply soften edges and texture themselves, with texture strengths 128, 200 and 400.

#include <array>

#include "graphics/core/host.h"
#include "graphics/core/raster.h"

namespace qy {

// The ten shading tiles of 256 x 205, darkest first; tiles 2 to 7 sharpened once.
struct PencilTiles {
  static constexpr int kWidth = 256, kHeight = 205, kCount = 10;
  std::array<Raster, kCount> tiles;
};
PencilTiles LoadPencilTiles();

// The tile shading of tone g (0..255) at image position (x, y): tiles g / 24 and g / 24 + 1
// (white beyond tile 9) blended by g mod 24, each weight's quotient truncated on its own; so
// tones 240..255 give 254 where the paper is white.
Bgr TileShading(const PencilTiles& tiles, int g, int x, int y);

// Style 23. src is only read (the local contrast step works on a copy); dst (resized to src)
// receives the drawing. Resets RandSeed to 1969 (nothing is drawn from it). A stop request
// ends it at the next row.
void PencilSketch4(const Raster& src, Raster& dst, Host& host);

// Style 24. dst must have src's size (it is filled with its brush colour, white from the
// callers); src is only read. The hatching draws from the generator's current state. During a
// full render the drawing so far is shown every 200 rows; a stop request ends it at the end of
// the current row of a stroke stage, keeping what was drawn.
void PencilSketch5(const Raster& src, Raster& dst, Host& host);

// Step of style 24: blends the tile shading of src's tones into dst in place, weighted by the
// lightness of dst and by 2 * P3 / 255. P3 = 0 changes nothing. Resets RandSeed to 1969.
void PencilShading(const Raster& src, Raster& dst, Host& host);

// The styles on a whole source picture (the recipes) or on the preview crop; they return the
// unfinished drawing.
Raster PencilSketch4Drawing(const Raster& source, Host& host);
Raster PencilSketch5Drawing(const Raster& source, Host& host);

}  // namespace qy
