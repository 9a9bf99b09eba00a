#pragma once
// Picture files: reading JPEG, PNG, GIF (first frame) and BMP into 24-bit rasters, and writing
// JPEG, PNG and BMP. The kind of a file is told by its first bytes, never by its name.
//
// Every decoder refuses a picture whose declared size is outside the model (a row wider than
// kMaxRowPixels) or larger than kMaxImagePixels before allocating anything; damaged and
// truncated data give an ImageFileError that says what is wrong. Transparent and partly
// transparent pixels (PNG alpha, GIF transparency, BMP alpha masks) are composed onto white.
//
// Writers encode into memory first and then replace the target file through a temporary file in
// the same folder, so a failed write leaves the previous file as it was.

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphics/core/raster.h"

namespace qy {

class ImageFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The largest picture accepted, in pixels (1.5 GB as a 24-bit raster).
constexpr long long kMaxImagePixels = 500'000'000LL;

// The largest picture file read: a 32-bit bitmap of the largest picture, with room for its
// headers. Anything larger is refused before it is read.
constexpr std::uint64_t kMaxImageFileBytes = kMaxImagePixels * 4 + (1 << 20);
// The most bytes read from a pipe or device, which has no size to check before reading.
constexpr std::uint64_t kMaxStreamBytes = std::uint64_t{256} << 20;

// How many first bytes DetectImageKind needs at most.
constexpr std::size_t kSignatureBytes = 12;

enum class ImageKind { Unknown, Bmp, Jpeg, Png, Gif, WebP, Tiff };

// The kind told by the first bytes: "BM" a bitmap, "GIF" a GIF, "PNG" at offsets 1..3 a PNG,
// FF D8 a JPEG, "RIFF" with "WEBP" at offset 8 a WebP, "II*\0" or "MM\0*" a TIFF; anything
// else is Unknown.
ImageKind DetectImageKind(std::span<const std::uint8_t> head);

// The same check every decoder makes before allocating: throws ImageFileError unless width x
// height fits the model (both positive, a row of at most kMaxRowPixels, at most kMaxImagePixels).
void CheckPictureSize(long long width, long long height);

// WebP and TIFF are read by a decoder that a higher layer provides (Qt's image plugins); it
// returns the picture or throws ImageFileError, and must check the size with CheckPictureSize
// before it allocates.
using ExternalDecoder = Raster (*)(std::span<const std::uint8_t> bytes, ImageKind kind);
void SetExternalDecoder(ExternalDecoder decoder);

struct DecodeOptions {
  // Turn a JPEG upright by the orientation its camera recorded (EXIF).
  bool autoRotate = DefaultAutoRotate();
  // The program-wide default of autoRotate (the window's setting); true at start.
  static bool DefaultAutoRotate();
  static void SetDefaultAutoRotate(bool on);
};

struct DecodedImage {
  Raster raster;
  // For a JPEG: the resolution the Open command takes (JfifDpi); 0 for the other kinds.
  int dpi = 0;
  // The EXIF orientation 1..8 that was applied (1 when none was, or when turned off).
  int orientation = 1;
};

// Decodes a picture held in memory. Unknown data gives "Unrecognized file format!".
DecodedImage DecodeImage(std::span<const std::uint8_t> bytes, const DecodeOptions& options = {});

// Reads a picture file; errors name the file and the reason.
DecodedImage ReadImageFile(const std::string& path, const DecodeOptions& options = {});

// The JFIF density field: the bytes "JFIF\0" searched for within the first 50 bytes; found at
// offset p, the units byte is at p + 7 and the horizontal and vertical densities are big-endian
// 16-bit numbers at p + 8 and p + 10. Returns p, or -1 when there is no complete field.
int FindJfifDensity(std::span<const std::uint8_t> head);

// The resolution in dots per inch that opening a JPEG gives: 72 without a JFIF field, otherwise
// the horizontal density clamped to 72..2400 (the units byte is not looked at, so 118 dots per
// centimetre give 118).
int JfifDpi(std::span<const std::uint8_t> head);
// The same for a file (72 when the file cannot be read).
int ReadJpegDpi(const std::string& path);

// Writes units 1 (dots per inch) and dpi (low 16 bits) as both densities into the JFIF field;
// false, and nothing changed, when there is no field.
bool PatchJfifDensity(std::span<std::uint8_t> bytes, int dpi);

// Takes an encoder's bytes in order as they are made, so that a file is written without the
// whole encoded picture in memory; false when it cannot take them (the encoder then stops with
// an error).
using ByteSink = std::function<bool(std::span<const std::uint8_t>)>;

// A 24-bit colour JPEG of the raster. quality 1..100 (clamped). dpi > 0 applies the density
// patch; dpi = 0 keeps the encoder's field (no unit, aspect 1:1).
std::vector<std::uint8_t> EncodeJpeg(const Raster& raster, int quality, int dpi = 0);
void EncodeJpeg(const Raster& raster, int quality, int dpi, const ByteSink& sink);

enum class PngAlpha {
  Opaque,          // 8-bit red, green, blue; no alpha channel
  DarkTransparent  // 8-bit RGBA; alpha 0 where red + green + blue <= 5, else 255
};
// A PNG at zlib compression level 3.
std::vector<std::uint8_t> EncodePng(const Raster& raster, PngAlpha alpha = PngAlpha::Opaque);
void EncodePng(const Raster& raster, PngAlpha alpha, const ByteSink& sink);

// An uncompressed 24-bit bottom-up Windows bitmap.
std::vector<std::uint8_t> EncodeBmp(const Raster& raster);
void EncodeBmp(const Raster& raster, const ByteSink& sink);

// Writers of files. They throw ImageFileError naming the file; the previous file stays whole.
void WriteJpegFile(const std::string& path, const Raster& raster, int quality, int dpi = 0);
void WritePngFile(const std::string& path, const Raster& raster, PngAlpha alpha = PngAlpha::Opaque);
void WriteBmpFile(const std::string& path, const Raster& raster);

// Replaces a file's contents: writes a temporary file in the same folder, flushes it and renames
// it over the target. An existing target keeps its permission bits. A symbolic link is
// followed and stays a link (the file it names is replaced); a target that exists and is not a
// regular file (a device, a pipe) is refused. Throws ImageFileError "path: reason"; on failure
// the target is untouched and no temporary file is left.
void ReplaceFileContents(const std::string& path, std::span<const std::uint8_t> bytes);
// The same with the contents `write` gives its sink as it makes them. An ImageFileError or a
// lack of memory in `write` fails the same way ("path: what it says").
void ReplaceFileWith(const std::string& path, const std::function<void(const ByteSink&)>& write);

}  // namespace qy
