#pragma once
// The pictures the program carries (drawn by datagen/, stored in data/, linked in by the build).
// Algorithms address them by the layouts noted here.

#include <string_view>

#include "graphics/raster.h"

namespace qy::builtin {

// 512 x 166, grey: cross-hatched pencil strokes on white. The mean of column c is
// 4 + 251 c / 511 (within half a level): near black at column 0, pure white (every row 255) at
// column 511, so column 2 L holds about tone L. Light columns carry one hatching direction,
// darker ones add up to five more; each row is a different variation of the same ramp.
inline constexpr std::string_view kPencilToneStrip = "pencil-tone-strip.png";
// 1280 x 512, grey: ten embossed relief textures, 256 x 256 cells, two rows of five; texture n
// is the cell in column n % 5, row n / 5. Each cell tiles seamlessly, is lit from the top left
// and has mean 128 (within one level): 0 fine grain, 1 canvas, 2 linen, 3 coarse weave (basket),
// 4 crackle, 5 cracked varnish, 6 smooth paper, 7 wood grain, 8 rough watercolour paper,
// 9 leather.
inline constexpr std::string_view kTextureSet = "texture-set.png";
// 800 x 600, colour: the sample source picture shown at start-up, a summer landscape (sky with
// clouds, mountains, hills, a lake with reflections, a house, a tree, a path, flowers).
inline constexpr std::string_view kSampleSource = "sample-source.png";

}  // namespace qy::builtin

namespace qy {

// The built-in picture stored under this file name, decoded on first use and kept. Throws
// std::out_of_range when the program carries no such picture.
const Raster& BuiltinPicture(std::string_view fileName);

}  // namespace qy
