// The EXIF orientation of JPEG photos: found among the markers, read with libexif, applied when
// a picture is opened unless turned off.

#include "graphics/io/exif_orientation.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "graphics/io/imagefile.h"

namespace qy {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A picture whose every pixel tells its own position.
Raster Numbered(int w, int h) {
  Raster r(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) r.SetPixel(x, y, RGB(x * 40, y * 40, 7));
  return r;
}

// The APP1 segment "Exif\0\0" + a TIFF header + IFD0 with the orientation tag.
Bytes ExifSegment(int orientation, bool bigEndian) {
  Bytes seg;
  for (char c : std::string_view("Exif\0\0", 6)) seg.push_back(static_cast<std::uint8_t>(c));
  const auto put16 = [&](int v) {
    const auto hi = static_cast<std::uint8_t>(v >> 8), lo = static_cast<std::uint8_t>(v);
    seg.push_back(bigEndian ? hi : lo);
    seg.push_back(bigEndian ? lo : hi);
  };
  const auto put32 = [&](int v) {
    if (bigEndian)
      put16(v >> 16), put16(v & 0xFFFF);
    else
      put16(v & 0xFFFF), put16(v >> 16);
  };
  put16(bigEndian ? 0x4D4D : 0x4949);  // "MM" or "II"
  put16(42);
  put32(8);       // IFD0 right after the header
  put16(1);       // one entry
  put16(0x0112);  // Orientation
  put16(3);       // SHORT
  put32(1);       // one value, held in the entry
  put16(orientation), put16(0);
  put32(0);  // no next IFD
  return seg;
}

Bytes JpegWithExif(const Raster& picture, int orientation, bool bigEndian = false) {
  Bytes jpeg = EncodeJpeg(picture, 95);
  const Bytes seg = ExifSegment(orientation, bigEndian);
  Bytes app1 = {0xFF, 0xE1, static_cast<std::uint8_t>((seg.size() + 2) >> 8),
                static_cast<std::uint8_t>(seg.size() + 2)};
  app1.insert(app1.end(), seg.begin(), seg.end());
  jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
  return jpeg;
}

TEST(ExifOrientation, TurnsEachCornerWhereItBelongs) {
  const Raster p = Numbered(3, 2);  // a b c / d e f
  struct Case {
    int orientation, w, h;
    Point topLeft, topRight, bottomLeft;  // source pixels that land in these corners
  };
  const Case cases[] = {
      {1, 3, 2, {0, 0}, {2, 0}, {0, 1}}, {2, 3, 2, {2, 0}, {0, 0}, {2, 1}},
      {3, 3, 2, {2, 1}, {0, 1}, {2, 0}}, {4, 3, 2, {0, 1}, {2, 1}, {0, 0}},
      {5, 2, 3, {0, 0}, {0, 1}, {2, 0}}, {6, 2, 3, {0, 1}, {0, 0}, {2, 1}},
      {7, 2, 3, {2, 1}, {2, 0}, {0, 1}}, {8, 2, 3, {2, 0}, {2, 1}, {0, 0}},
      {0, 3, 2, {0, 0}, {2, 0}, {0, 1}}, {9, 3, 2, {0, 0}, {2, 0}, {0, 1}},
  };
  for (const Case& c : cases) {
    Raster r = p;
    ApplyOrientation(r, c.orientation);
    ASSERT_EQ(r.Width(), c.w) << c.orientation;
    ASSERT_EQ(r.Height(), c.h) << c.orientation;
    EXPECT_EQ(r.Pixel(0, 0), p.Pixel(c.topLeft.x, c.topLeft.y)) << c.orientation;
    EXPECT_EQ(r.Pixel(c.w - 1, 0), p.Pixel(c.topRight.x, c.topRight.y)) << c.orientation;
    EXPECT_EQ(r.Pixel(0, c.h - 1), p.Pixel(c.bottomLeft.x, c.bottomLeft.y)) << c.orientation;
  }
  // A tall picture turned would be wider than the model holds.
  Raster tall(2, kMaxRowPixels + 1);
  EXPECT_THROW(ApplyOrientation(tall, 6), RasterSizeError);
}

// A phone's portrait photo is stored landscape with orientation 6: it opens upright, also from
// big-endian data; turned off, it opens as stored.
TEST(ExifOrientation, PhotosOpenUprightUnlessTurnedOff) {
  const Raster stored = Numbered(6, 4);
  const Raster plain = DecodeImage(EncodeJpeg(stored, 95)).raster;
  for (int o = 1; o <= 8; ++o)
    for (bool big : {false, true}) {
      const Bytes jpeg = JpegWithExif(stored, o, big);
      EXPECT_EQ(ExifOrientation(FindExifSegment(jpeg)), o) << o << big;
      const DecodedImage opened = DecodeImage(jpeg);
      Raster expected = plain;
      ApplyOrientation(expected, o);
      EXPECT_EQ(opened.raster, expected) << o << big;
      EXPECT_EQ(opened.orientation, o);
      EXPECT_EQ(DecodeImage(jpeg, DecodeOptions{.autoRotate = false}).raster, plain);
    }
}

TEST(ExifOrientation, MissingOrDamagedDataMeansAsStored) {
  const Raster stored = Numbered(6, 4);
  EXPECT_EQ(FindExifSegment(EncodeJpeg(stored, 95)).size(), 0u);
  Bytes jpeg = JpegWithExif(stored, 6);
  const std::span<const std::uint8_t> seg = FindExifSegment(jpeg);
  ASSERT_GT(seg.size(), 20u);
  // Cut inside the entry, an orientation of 0 and of 300, and the wrong type.
  EXPECT_EQ(ExifOrientation(seg.first(18)), 1);
  for (int bad : {0, 300})
    EXPECT_EQ(ExifOrientation(FindExifSegment(JpegWithExif(stored, bad))), 1);
  Bytes wrongType = ExifSegment(6, false);
  wrongType[6 + 8 + 2 + 2] = 4;  // LONG instead of SHORT
  EXPECT_EQ(ExifOrientation(wrongType), 1);
  // A segment length past the end of the file is no segment.
  jpeg[4] = 0xFF;
  EXPECT_EQ(FindExifSegment(jpeg).size(), 0u);
}

}  // namespace
}  // namespace qy
