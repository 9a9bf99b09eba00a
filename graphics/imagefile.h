#pragma once
// Picture files: reading JPEG, PNG, GIF (first frame) and BMP into 24-bit rasters, and writing
// JPEG, PNG and BMP. The kind of a file is told by its first bytes, never by its name.
//
// Every decoder refuses a picture whose declared size is outside the model (a row wider than
// kMaxRowPixels) or larger than kMaxImagePixels before allocating anything; damaged and
// truncated data give an ImageFileError that says what is wrong.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphics/raster.h"

namespace qy {

class ImageFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The largest picture accepted, in pixels.
constexpr long long kMaxImagePixels = 500'000'000LL;

enum class ImageKind { Unknown, Bmp, Jpeg, Png, Gif };

// The kind told by the first bytes of a file.
ImageKind DetectImageKind(std::span<const std::uint8_t> head);

struct DecodedImage {
  Raster raster;
  int dpi = 0;  // horizontal density of a JPEG file in dots per inch; 0 when none was given
};

// Decodes a picture held in memory. Unknown data gives "Unrecognized file format!".
DecodedImage DecodeImage(std::span<const std::uint8_t> bytes);

// Reads a picture file; errors name the file and the reason.
DecodedImage ReadImageFile(const std::string& path);

}  // namespace qy
