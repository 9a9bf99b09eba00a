#pragma once
// Hue, luminance and saturation on the integer scale 0..240, as the desktop platforms' colour
// dialogs use it: hue 0 is red, 80 green, 160 blue; luminance 0 is black, 240 white, 120 the
// pure colours; saturation 0 is grey. All arithmetic is integer with the rounding offsets
// noted in hls.cpp, so a round trip may move a channel by one step.

#include "graphics/core/raster.h"

namespace qy {

struct Hls {
  int hue = 0;         // 0..239; 160 for greys, whose hue is undefined
  int luminance = 0;   // 0..240
  int saturation = 0;  // 0..240
};

// The hue, luminance and saturation of a colour.
Hls ColorRGBToHLS(TColor colour);

// The colour of a hue, luminance and saturation (each 0..240; a hue outside 0..240 wraps once).
TColor ColorHLSToRGB(int hue, int luminance, int saturation);

}  // namespace qy
