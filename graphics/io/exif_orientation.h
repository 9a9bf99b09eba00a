#pragma once
// The orientation a camera or phone records in a JPEG's EXIF data (tag 0x0112), and turning a
// picture upright by it.

#include <cstdint>
#include <span>

#include "graphics/core/raster.h"

namespace qy {

// The EXIF segment of a JPEG: the payload of the first APP1 segment that starts with
// "Exif\0\0", found by walking the markers before the first scan. Empty when there is none.
std::span<const std::uint8_t> FindExifSegment(std::span<const std::uint8_t> jpeg);

// The orientation value 1..8 of an EXIF segment as FindExifSegment returns it (read with
// libexif); 1 (as stored) when there is none or it is damaged or out of range.
int ExifOrientation(std::span<const std::uint8_t> exifSegment);

// The picture as it is meant to be seen for an orientation value: 2 mirrored, 3 turned half
// round, 4 upside down, 5 transposed, 6 turned a quarter clockwise, 7 transversed, 8 turned a
// quarter anticlockwise. 1 and other values leave it as it is. Values 5..8 swap width and
// height; throws RasterSizeError when the turned picture would be wider than the model holds.
void ApplyOrientation(Raster& picture, int orientation);

}  // namespace qy
