#pragma once
// Rotation by an arbitrary angle about the centre, nearest pixel, onto a white background.

#include "graphics/core/host.h"
#include "graphics/core/raster.h"

namespace qy {

// dst receives src rotated by `degrees` (counter-clockwise for positive values) about its
// centre; dst is resized to hold the whole rotated picture. Reports progress as pass 1 of 3
// (degrees >= 1) or pass 3 of 3, pumps messages every 10 rows outside a preview, and returns
// at a stop request with the rows done so far.
void RotateByAngle(const Raster& src, Raster& dst, double degrees, Host& host);

// The part of RotateByAngle's result under `window`, a rectangle inside the whole result: dst
// takes the window's size and its pixel (x, y) is pixel (window.left + x, window.top + y) of the
// whole result, which is never made. Progress, messages and stops as RotateByAngle, over the
// window's rows.
void RotateByAngleWindow(const Raster& src, Raster& dst, double degrees, Rect window, Host& host);

// The size RotateByAngle gives a w x h picture (it may exceed the model; nothing is allocated).
struct RotatedExtent {
  long long width = 0, height = 0;
};
RotatedExtent RotatedSize(int w, int h, double degrees);

// The same rotation without progress reports (brush marks turned inside a running style); it
// still pumps messages and stops as RotateByAngle does.
void RotateByAngleSilent(const Raster& src, Raster& dst, double degrees, Host& host);

}  // namespace qy
