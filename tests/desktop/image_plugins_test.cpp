// WebP and TIFF pictures open through Qt's image plugins, with the limits and messages of the
// built-in formats.

#include "qt/qt_image_plugins.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>
#include <vector>

#include "desktop/desktop_support.h"
#include "graphics/io/imagefile.h"
#include "qt/qt_raster.h"
#include "support/fixtures.h"

namespace qy::test {
namespace {

std::vector<std::uint8_t> Encoded(const QImage& image, const char* format, int quality = -1) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  if (quality >= 0) writer.setQuality(quality);
  EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
  return {data.begin(), data.end()};
}

std::string DecodeError(const std::vector<std::uint8_t>& bytes) {
  try {
    DecodeImage(bytes);
  } catch (const ImageFileError& e) {
    return e.what();
  }
  return "";
}

TEST(ImagePlugins, WebPAndTiffOpenLikeTheBuiltInFormats) {
  EnsureQtApplication();
  InstallQtImageDecoders();
  const Raster photo = PhotoFixture(37, 23);
  const QImage image = ToQImage(photo);
  const auto webp = Encoded(image, "webp", 100);  // quality 100 is lossless
  const auto tiff = Encoded(image, "tiff");
  EXPECT_EQ(DetectImageKind(webp), ImageKind::WebP);
  EXPECT_EQ(DetectImageKind(tiff), ImageKind::Tiff);
  EXPECT_EQ(DecodeImage(webp).raster, photo);
  EXPECT_EQ(DecodeImage(tiff).raster, photo);
  // Transparency is composed onto white, as for PNG.
  QImage clear(4, 3, QImage::Format_ARGB32);
  clear.fill(Qt::transparent);
  EXPECT_EQ(DecodeImage(Encoded(clear, "tiff")).raster.Pixel(2, 1), kWhite);

  // Too wide for the model: the size is refused with the built-in message.
  const auto wide = Encoded(QImage(40000, 1, QImage::Format_RGB32), "tiff");
  EXPECT_NE(DecodeError(wide).find("40000 pixels wide"), std::string::npos) << DecodeError(wide);
  // A few hundred bytes that declare 20000 x 20000 pixels (as a fax-coded TIFF of one colour
  // can) are refused before the plugin decodes them.
  auto declared = Encoded(QImage(8, 8, QImage::Format_RGB32), "tiff");
  ASSERT_EQ(declared[0], 'I');  // little-endian: the first directory's entries follow
  const std::size_t ifd = declared[4] | declared[5] << 8 | declared[6] << 16 | declared[7] << 24;
  const int entries = declared[ifd] | declared[ifd + 1] << 8;
  for (int i = 0; i < entries; ++i) {
    const std::size_t e = ifd + 2 + 12 * static_cast<std::size_t>(i);
    const int tag = declared[e] | declared[e + 1] << 8;
    if (tag == 256 || tag == 257) declared[e + 8] = 20000 & 0xFF, declared[e + 9] = 20000 >> 8;
  }
  EXPECT_NE(DecodeError(declared).find("cannot be a picture of 20000 x 20000"), std::string::npos)
      << DecodeError(declared);
  // Cut and damaged data is refused, never a crash.
  for (const auto* data : {&webp, &tiff}) {
    const std::vector<std::uint8_t> cut(data->begin(), data->begin() + 16);
    EXPECT_NE(DecodeError(cut), "");
  }
}

}  // namespace
}  // namespace qy::test
