/*
 * Finds the EXIF payload of a JPEG by walking its markers, reads the orientation tag from it with
 * libexif, and rebuilds a raster so the picture stands upright. FindExifSegment's span feeds
 * ExifOrientation, whose value feeds ApplyOrientation; the first two give an empty span or 1 on
 * anything unexpected.
 */
#include "graphics/io/exif_orientation.h"

#include <libexif/exif-data.h>

#include <cstring>
#include <string>

namespace qy {

std::span<const std::uint8_t> FindExifSegment(std::span<const std::uint8_t> b) {
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return {};
  std::size_t pos = 2;
  // Four bytes are needed so that the marker and its two-byte length can be read.
  while (pos + 4 <= b.size()) {
    if (b[pos] != 0xFF) return {};
    const int marker = b[pos + 1];
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return {};  // the scan or the end: no EXIF before it
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
      pos += 2;
      continue;
    }
    // The big-endian length counts its own two bytes but not the marker: FF E1 00 10 gives 16, so
    // the next marker starts at pos + 18.
    const std::size_t length = std::size_t{b[pos + 2]} << 8 | b[pos + 3];
    if (length < 2 || pos + 2 + length > b.size()) return {};
    // The returned payload starts after the length field and keeps the "Exif\0\0" header, length -
    // 2 bytes in all.
    if (marker == 0xE1 && length >= 8 && std::memcmp(b.data() + pos + 4, "Exif\0\0", 6) == 0)
      return b.subspan(pos + 4, length - 2);
    pos += 2 + length;
  }
  return {};
}

int ExifOrientation(std::span<const std::uint8_t> segment) {
  // Six header bytes plus the eight-byte TIFF header.
  if (segment.size() < 6 + 8) return 1;  // the header and the smallest TIFF header
  ExifData* data = exif_data_new();
  if (!data) return 1;
  // Read only: no tags added or fixed up, maker notes left alone.
  exif_data_unset_option(data, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_set_option(data, EXIF_DATA_OPTION_DONT_CHANGE_MAKER_NOTE);
  exif_data_load_data(data, segment.data(), static_cast<unsigned int>(segment.size()));
  int orientation = 1;
  if (ExifEntry* e = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION)) {
    if (e->format == EXIF_FORMAT_SHORT && e->components >= 1 && e->data && e->size >= 2) {
      // The byte order comes from the TIFF header inside the segment.
      const int v = exif_get_short(e->data, exif_data_get_byte_order(data));
      if (v >= 1 && v <= 8) orientation = v;
    }
  }
  // The entry belongs to data, so the value is copied out before this release.
  exif_data_unref(data);
  return orientation;
}

void ApplyOrientation(Raster& picture, int orientation) {
  if (orientation < 2 || orientation > 8 || picture.Empty()) return;
  const int w = picture.Width(), h = picture.Height();
  const bool swaps = orientation >= 5;
  // Orientation 6 on a 400 x 300 picture gives a 300 x 400 result.
  const int ow = swaps ? h : w, oh = swaps ? w : h;
  if (ow > kMaxRowPixels)
    throw RasterSizeError("the picture turned upright would be " + std::to_string(ow) +
                          " pixels wide");
  Raster out(ow, oh);
  for (int y = 0; y < oh; ++y) {
    Bgr* row = out.Row(y);
    for (int x = 0; x < ow; ++x) {
      int sx = x, sy = y;  // the source pixel shown at (x, y)
      switch (orientation) {
        case 2:
          sx = w - 1 - x;
          break;
        case 3:
          sx = w - 1 - x, sy = h - 1 - y;
          break;
        case 4:
          sy = h - 1 - y;
          break;
        case 5:
          sx = y, sy = x;
          break;
        case 6:
          // For output (0, 0) this reads source (0, h - 1): the bottom-left corner becomes the
          // top-left, a quarter turn clockwise.
          sx = y, sy = h - 1 - x;
          break;
        case 7:
          sx = w - 1 - y, sy = h - 1 - x;
          break;
        case 8:
          sx = w - 1 - y, sy = x;
          break;
      }
      row[x] = picture.Row(sy)[sx];
    }
  }
  // The picture is replaced only after the whole result is built, so the earlier throw leaves it
  // unchanged.
  picture = std::move(out);
}

}  // namespace qy
