#pragma once
// The paper relief as the pencil and pen styles lay it on their own drawings: with strengths of
// their own, and with the relief repeating every full width and height (the finishing step of
// most other styles repeats it one pixel earlier).

#include "graphics/core/raster.h"

namespace qy {

// Every pixel but row 0 and column 0 becomes c + a - t * ((a * 10) / 128) / 10 per channel,
// clamped, with t the same channel of the texture pixel (x mod texture width, y mod texture
// height) and a the strength. A texture value of 128 leaves a pixel unchanged for strengths
// that are multiples of 128 (128, 256, 512); lighter texture darkens, darker lightens.
// Nothing happens with an empty texture.
void AddPaperTexture(Raster& raster, const Raster& texture, int strength);

}  // namespace qy
