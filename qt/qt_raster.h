#pragma once
// Conversions between the program's 24-bit rasters and Qt images.

#include <QColor>
#include <QImage>

#include "graphics/core/raster.h"

namespace qy {

// A copy of the raster as a QImage (RGB888 layout, rows padded by Qt).
QImage ToQImage(const Raster& raster);
// A 24-bit copy of any QImage; transparent pixels are composed onto white.
Raster FromQImage(const QImage& image);

// A colour value (0x00BBGGRR) as a QColor, and back.
QColor ToQColor(TColor colour);
TColor FromQColor(const QColor& colour);

}  // namespace qy
