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
  EnsureApp();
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
  // Cut and damaged data is refused, never a crash.
  for (const auto* data : {&webp, &tiff}) {
    const std::vector<std::uint8_t> cut(data->begin(), data->begin() + 16);
    EXPECT_NE(DecodeError(cut), "");
  }
}

}  // namespace
}  // namespace qy::test
