#pragma once
// Shared pieces of the picture-file decoders and encoders (imagefile_*.cpp); not part of the
// library's interface.

#include <cstdint>
#include <span>
#include <vector>

#include "graphics/io/imagefile.h"

namespace qy::detail {

// Throws ImageFileError unless width x height fits the model: both positive, width at most
// kMaxRowPixels, width x height at most kMaxImagePixels. Called before any allocation.
void CheckImageSize(long long width, long long height);

Raster DecodeJpeg(std::span<const std::uint8_t> bytes);
Raster DecodePng(std::span<const std::uint8_t> bytes);
Raster DecodeGif(std::span<const std::uint8_t> bytes);
Raster DecodeBmp(std::span<const std::uint8_t> bytes);

// A sink that appends the bytes to `out`.
ByteSink AppendingTo(std::vector<std::uint8_t>& out);

// One channel value with coverage alpha (0..255) composed onto white, rounded to nearest.
inline std::uint8_t OnWhite(int value, int alpha) {
  return static_cast<std::uint8_t>((value * alpha + 255 * (255 - alpha) + 127) / 255);
}

}  // namespace qy::detail
