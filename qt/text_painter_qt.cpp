/*
 * Measures and draws overlay text with QtGui fonts built from a FontSpec, turning point sizes into
 * pixels at 96 dots per inch. DrawText copies the whole raster into a 32-bit QImage, paints the
 * string there and copies every pixel back, so pixels the glyphs do not touch return with the
 * values they had.
 */
#include "qt/text_painter_qt.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstring>

namespace qy {
namespace {

QFont ToQFont(const FontSpec& spec) {
  QFont font(QString::fromStdString(spec.family));
  // QFont needs a pixel size above zero, so a size of zero or less points still gives a 1-pixel
  // font.
  font.setPixelSize(std::max(FontPixelSize(spec.size), 1));
  font.setBold(spec.bold);
  font.setItalic(spec.italic);
  font.setUnderline(spec.underline);
  font.setStrikeOut(spec.strikeOut);
  // The same glyphs on every machine with the same font file: no hinting.
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

}  // namespace

int FontPixelSize(int points) {
  // MulDiv(points, 96, 72): rounded, halves away from zero.
  const long long n = static_cast<long long>(points) * 96;
  // Adding 36 (half of 72) before the integer division rounds to the nearest pixel: 11 points are
  // 1056, and (1056 + 36) / 72 = 15; -11 points mirror this to -15.
  return static_cast<int>(n >= 0 ? (n + 36) / 72 : -((-n + 36) / 72));
}

TextExtent QtTextPainter::Measure(const FontSpec& font, const std::string& text) {
  const QFontMetrics metrics(ToQFont(font));
  return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}

void QtTextPainter::DrawText(Raster& raster, int x, int y, const FontSpec& font, TColor colour,
                             const std::string& text) {
  const int w = raster.Width(), h = raster.Height();
  if (w <= 0 || h <= 0) return;
  // Paint on a 32-bit copy (the format the raster engine draws text on natively), then copy the
  // pixels back.
  QImage image(w, h, QImage::Format_RGB32);
  // qRgb stores an alpha of 255, so the copy is an opaque RGB32 image built from the raster's r, g
  // and b fields.
  for (int row = 0; row < h; ++row) {
    const Bgr* src = raster.Row(row);
    auto* dst = reinterpret_cast<QRgb*>(image.scanLine(row));
    for (int col = 0; col < w; ++col) dst[col] = qRgb(src[col].r, src[col].g, src[col].b);
  }
  {
    QPainter painter(&image);
    const QFont qfont = ToQFont(font);
    painter.setFont(qfont);
    painter.setPen(QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
    // With a transparent background only the glyph pixels are painted, and the rest of the copy
    // keeps the raster's colours.
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics metrics(qfont);
    // drawText places the baseline at the given point, so adding the ascent makes y the top of the
    // text line.
    painter.drawText(QPoint(x, y + metrics.ascent()), QString::fromStdString(text));
  }
  // The copy back swaps to the raster's blue, green, red order and drops the alpha byte.
  for (int row = 0; row < h; ++row) {
    const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(row));
    Bgr* dst = raster.Row(row);
    for (int col = 0; col < w; ++col)
      dst[col] = Bgr{static_cast<std::uint8_t>(qBlue(src[col])),
                     static_cast<std::uint8_t>(qGreen(src[col])),
                     static_cast<std::uint8_t>(qRed(src[col]))};
  }
}

}  // namespace qy
