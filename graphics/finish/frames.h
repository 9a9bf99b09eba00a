#pragma once
// Frames around a finished drawing: the inner shadow along a picture's top and left edges, the
// horizontal triptych, and setting a drawing into a frame picture (a photograph of a frame whose
// inner window is white).

#include "graphics/core/host.h"
#include "graphics/core/raster.h"

namespace qy {

// Darkens the top and left edges of the rectangle (clipped to the raster) as if it lay below
// the frame: 80 levels on its top row and left column, 8 levels less per pixel inwards, nothing
// from distance 10 on. The corner is split along its diagonal, so no pixel is darkened twice.
void InnerShadow(Raster& raster, Rect rect);

// Cuts the drawing into three panels of width / 3 pixels (the last width % 3 columns are
// dropped) and sets them side by side, `distance` pixels apart, on a canvas in `fill` with a
// margin of margin / 2 around them; the canvas is width + 2 distance + margin - 1 wide (at least
// one pixel) and height + margin high. Each panel's bottom row stays in the fill colour, and each
// panel gets an InnerShadow.
void TriptychFrame(Raster& drawing, int margin, int distance, TColor fill);

// A pixel of a frame picture belongs to the white window when its colour value (0x00BBGGRR) is
// at least this: bright pixels with a strong blue part.
constexpr TColor kFrameWindowThreshold = 0xD2F000;

// The borders of a frame picture's window, found by walking from a quarter of the way in along
// the middle row and column: left a and top d are the border widths; right c and bottom f are
// two pixels less than the border widths. A side whose start pixel is not window gives 0.
struct FrameWindow {
  int left = 0;    // a
  int right = 0;   // c
  int top = 0;     // d
  int bottom = 0;  // f
};
FrameWindow FindFrameWindow(const Raster& picture);

// Adds the tint to every pixel's channels, clamped to 0..255.
void TintPicture(Raster& picture, int red, int green, int blue);

// Replaces the drawing by the frame picture scaled so that its window fits the drawing, with the
// drawing set into it unscaled. A portrait drawing turns a landscape frame a quarter turn
// clockwise first. The result is one row lower than the scaled frame. Sets the natural drawing
// size, returns the display to 100 % and centres it, with the hourglass shown meanwhile.
void AddFrame(Raster& drawing, const Raster& framePicture, Host& host);

// AddFrame with the frame picture tinted after its window was found (frame and window alike;
// the window is covered by the drawing).
void AddColorFrame(Raster& drawing, const Raster& framePicture, int tintRed, int tintGreen,
                   int tintBlue, Host& host);

}  // namespace qy
