/*
 * Copies pixels between the program's 24-bit rasters and Qt images row by row, copying Stride()
 * bytes for each row, and maps colour values to QColor and back one channel at a time.
 */
#include "qt/qt_raster.h"

#include <QPainter>
#include <cstring>

namespace qy {

QImage ToQImage(const Raster& raster) {
  if (raster.Empty()) return {};
  QImage image(raster.Width(), raster.Height(), QImage::Format_BGR888);
  const auto rowBytes = static_cast<std::size_t>(raster.Stride());
  for (int y = 0; y < raster.Height(); ++y)
    std::memcpy(image.scanLine(y), raster.ScanLine(y), rowBytes);
  return image;
}

Raster FromQImage(const QImage& image) {
  if (image.isNull()) return {};
  QImage flat = image;
  // A picture with alpha is first painted onto a white RGB32 canvas, so a transparent pixel comes
  // out white and not as whatever RGB it happens to store.
  if (image.hasAlphaChannel()) {
    flat = QImage(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, image);
  }
  // Converting every input to BGR888 gives the scan lines the byte order that the row copy below
  // writes straight into the raster.
  flat = flat.convertToFormat(QImage::Format_BGR888);
  Raster raster(flat.width(), flat.height());
  const auto rowBytes = static_cast<std::size_t>(raster.Stride());
  for (int y = 0; y < raster.Height(); ++y)
    std::memcpy(raster.ScanLine(y), flat.constScanLine(y), rowBytes);
  return raster;
}

QColor ToQColor(TColor colour) {
  return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

TColor FromQColor(const QColor& colour) {
  return RGB(colour.red(), colour.green(), colour.blue());
}

}  // namespace qy
