#pragma once
// Conversions between the program's 24-bit rasters and Qt images.

#include <QImage>

#include "graphics/core/raster.h"

namespace qy {

// A copy of the raster as a QImage (RGB888 layout, rows padded by Qt).
QImage ToQImage(const Raster& raster);
// A 24-bit copy of any QImage; transparent pixels are composed onto white.
Raster FromQImage(const QImage& image);

}  // namespace qy
