#include "qt/qt_image_plugins.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include "graphics/io/imagefile.h"
#include "qt/qt_raster.h"

namespace qy {
namespace {

Raster DecodeWithQt(std::span<const std::uint8_t> bytes, ImageKind kind) {
  const char* format = kind == ImageKind::WebP ? "webp" : "tiff";
  const char* name = kind == ImageKind::WebP ? "WebP" : "TIFF";
  // The reader works on the bytes in place; nothing is copied.
  const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                  static_cast<qsizetype>(bytes.size()));
  QBuffer buffer;
  buffer.setData(data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  if (!reader.canRead())
    throw ImageFileError(std::string("damaged ") + name + " data or no " + name + " support (" +
                         reader.errorString().toStdString() + ")");
  // The declared size is checked before the plugin allocates the picture.
  const QSize size = reader.size();
  if (size.isValid()) CheckPictureSize(size.width(), size.height());
  // These formats can describe a picture of one colour in almost no bytes (a fax-coded TIFF
  // spends a bit on a white row, lossless WebP nothing on a pixel), so a few bytes could make
  // gigabytes. A large picture of more than kMaxPixelsPerByte pixels for each byte of the file
  // is no photograph or scan; it is refused before it is decoded.
  constexpr long long kLargePicture = 16'000'000, kMaxPixelsPerByte = 10'000;
  const long long pixels = size.isValid() ? 1LL * size.width() * size.height() : 0;
  if (pixels > kLargePicture && pixels > kMaxPixelsPerByte * static_cast<long long>(bytes.size()))
    throw ImageFileError(std::string("damaged ") + name + " data: " + std::to_string(bytes.size()) +
                         " bytes cannot be a picture of " + std::to_string(size.width()) + " x " +
                         std::to_string(size.height()) + " pixels");
  // Qt's own limit is far below ours (256 MB); the model's limit on pixels holds instead.
  QImageReader::setAllocationLimit(static_cast<int>(kMaxImagePixels * 4 / (1 << 20)) + 1);
  QImage image;
  if (!reader.read(&image) || image.isNull())
    throw ImageFileError(std::string("damaged ") + name +
                         " data: " + reader.errorString().toStdString());
  CheckPictureSize(image.width(), image.height());
  return FromQImage(image);
}

}  // namespace

void InstallQtImageDecoders() {
  SetExternalDecoder(DecodeWithQt);
}

}  // namespace qy
