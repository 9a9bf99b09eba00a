/*
 * Tells a picture's kind from its leading signature bytes and decodes PNG data through libpng's
 * simplified API into a 24-bit raster after checking the declared size; every other kind,
 * recognised or not, ends in the Unrecognized file format error. ReadImageFile reads the whole
 * file into memory and prefixes any ImageFileError with the path.
 */
#include "graphics/imagefile.h"

#include <png.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace qy {
namespace {

void CheckSize(long long w, long long h) {
  if (w <= 0 || h <= 0) throw ImageFileError("the picture has no pixels");
  // The row limit is tested before the product, so an over-wide picture gets the more specific
  // message.
  if (w > kMaxRowPixels)
    throw ImageFileError("the picture is " + std::to_string(w) + " pixels wide (at most " +
                         std::to_string(kMaxRowPixels) + ")");
  if (w * h > kMaxImagePixels)
    throw ImageFileError("the picture is too large (" + std::to_string(w) + " x " +
                         std::to_string(h) + " pixels)");
}

DecodedImage DecodePng(std::span<const std::uint8_t> bytes) {
  png_image image;
  // libpng's simplified API needs a zeroed png_image with its version set before begin_read.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    throw ImageFileError(std::string("damaged PNG data: ") + image.message);
  try {
    CheckSize(image.width, image.height);
  } catch (...) {
    // begin_read has allocated libpng's reading state; it is released before the size error goes
    // on.
    png_image_free(&image);
    throw;
  }
  // Transparent pixels are composed onto white.
  image.format = PNG_FORMAT_BGR;
  png_color white{255, 255, 255};
  DecodedImage out;
  out.raster.SetSize(static_cast<int>(image.width), static_cast<int>(image.height));
  // The raster's stride is passed so libpng writes each row straight into the raster's memory, and
  // white is the background for the removed alpha.
  if (!png_image_finish_read(&image, &white, out.raster.ScanLine(0),
                             static_cast<png_int_32>(out.raster.Stride()), nullptr))
    throw ImageFileError(std::string("damaged PNG data: ") + image.message);
  return out;
}

}  // namespace

ImageKind DetectImageKind(std::span<const std::uint8_t> h) {
  if (h.size() >= 8 && std::memcmp(h.data(), "\x89PNG\r\n\x1a\n", 8) == 0) return ImageKind::Png;
  if (h.size() >= 3 && h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF) return ImageKind::Jpeg;
  if (h.size() >= 6 &&
      (std::memcmp(h.data(), "GIF87a", 6) == 0 || std::memcmp(h.data(), "GIF89a", 6) == 0))
    return ImageKind::Gif;
  if (h.size() >= 2 && h[0] == 'B' && h[1] == 'M') return ImageKind::Bmp;
  return ImageKind::Unknown;
}

DecodedImage DecodeImage(std::span<const std::uint8_t> bytes) {
  switch (DetectImageKind(bytes)) {
    case ImageKind::Png:
      return DecodePng(bytes);
    default:
      throw ImageFileError("Unrecognized file format!");
  }
}

DecodedImage ReadImageFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ImageFileError(path + ": cannot be opened");
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  try {
    return DecodeImage(bytes);
  } catch (const ImageFileError& e) {
    throw ImageFileError(path + ": " + e.what());
  }
}

}  // namespace qy
