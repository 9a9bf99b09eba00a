#pragma once
// The pictures the program carries (drawn by datagen/, stored in data/, linked in by the build).
// Algorithms address them by the layouts noted here.

#include <string_view>

#include "graphics/raster.h"

namespace qy::builtin {

// 512 x 166: cross-hatched pencil strokes on white, near black at column 0 to white at column
// 511; each row a different variation of the ramp. Column 2 L is the tone for luminance L.
inline constexpr std::string_view kPencilToneStrip = "pencil-tone-strip.png";
// 1280 x 512: ten embossed relief textures around mid-grey, 256 x 256 cells, two rows of five;
// texture n is the cell in column n % 5, row n / 5.
inline constexpr std::string_view kTextureSet = "texture-set.png";
// The sample source picture shown at start-up.
inline constexpr std::string_view kSampleSource = "sample-source.png";

}  // namespace qy::builtin

namespace qy {

// The built-in picture stored under this file name, decoded on first use and kept. Throws
// std::out_of_range when the program carries no such picture.
const Raster& BuiltinPicture(std::string_view fileName);

}  // namespace qy
