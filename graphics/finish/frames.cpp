/*
 * Measures and decorates frames: IsWindowPixel and the four walks of FindFrameWindow find a frame
 * picture's white window, TintPicture shifts colours with clamping, and TriptychFrame lays three
 * panels of a drawing on a filled canvas with CopyRect, calling InnerShadow on each.
 */
#include "graphics/finish/frames.h"

#include <algorithm>

#include "graphics/core/canvas.h"

namespace qy {
namespace {

// Packed as 0x00BBGGRR, blue decides first: any blue below 210 is never window, and (R, G, B) =
// (0, 240, 210) just counts.
bool IsWindowPixel(const Raster& p, int x, int y) {
  const Bgr px = p.Row(y)[x];
  const TColor value = (static_cast<TColor>(px.b) << 16) | (static_cast<TColor>(px.g) << 8) | px.r;
  return value >= kFrameWindowThreshold;
}

}  // namespace

void InnerShadow(Raster& raster, Rect rect) {
  // Only the first 11 rows and columns of the rectangle change.
  const int x0 = rect.left, y0 = rect.top;
  const int xEnd = std::min(rect.right, raster.Width());
  const int yEnd = std::min(rect.bottom, raster.Height());
  for (int y = std::max(y0, 0); y < yEnd; ++y) {
    const int dy = y - y0;
    Bgr* row = raster.Row(y);
    const int xLast = dy <= 10 ? xEnd : std::min(xEnd, x0 + 11);
    for (int x = std::max(x0, 0); x < xLast; ++x) {
      const int dx = x - x0;
      int amount;
      // Top band above the diagonal, left band on and below it: (dx, dy) = (7, 2) loses 64 levels,
      // while (3, 5) and (4, 4) fall to the left band and lose 56 and 48.
      if (dy <= 10 && dx > dy) {
        amount = (10 - dy) * 8;
      } else if (dx <= 10 && dy >= dx) {
        amount = (10 - dx) * 8;
      } else {
        continue;
      }
      Bgr& p = row[x];
      p.r = static_cast<std::uint8_t>(std::max(p.r - amount, 0));
      p.g = static_cast<std::uint8_t>(std::max(p.g - amount, 0));
      p.b = static_cast<std::uint8_t>(std::max(p.b - amount, 0));
    }
  }
}

void TriptychFrame(Raster& drawing, int margin, int distance, TColor fill) {
  const int w = drawing.Width(), h = drawing.Height();
  const int half = margin / 2, panel = w / 3;
  Raster t;
  t.brushColor = fill;
  // A picture one pixel wide without margin and gaps would leave no column at all: the
  // result keeps one, so that a frame never turns a drawing into nothing.
  t.SetSize(std::max(w + 2 * distance + margin - 1, 1), std::max(h + margin, 1));
  t.Fill(fill);
  for (int k = 0; k < 3; ++k) {
    // Example: width 300, margin 20 and distance 10 give panels of 100 at x = 10, 120 and 230 on a
    // 339-wide canvas, leaving 9 columns right of the last.
    const int left = half + k * (panel + distance);
    CopyRect(t, Rect{left, half, left + panel, half + h - 1}, drawing,
             Rect{k * panel, 0, k * panel + panel, h - 1});
    InnerShadow(t, Rect{left, half, left + panel, half + h});
  }
  drawing = std::move(t);
}

FrameWindow FindFrameWindow(const Raster& p) {
  FrameWindow win;
  const int w = p.Width(), h = p.Height();
  if (w <= 0 || h <= 0) return win;
  const int midRow = h / 2, midColumn = w / 2;
  // Each walk keeps its last window pixel: width 1500 with window columns 200..1299 gives left 200
  // (the border width) and right 1500 - 1299 - 3 = 198.
  for (int x = w / 4; IsWindowPixel(p, x, midRow) && x > 0; --x) win.left = x;
  for (int x = w - w / 4; x < w && IsWindowPixel(p, x, midRow) && x < w - 1; ++x)
    win.right = w - x - 3;
  for (int y = h / 4; IsWindowPixel(p, midColumn, y) && y > 0; --y) win.top = y;
  for (int y = h - h / 4; y < h && IsWindowPixel(p, midColumn, y) && y < h - 1; ++y)
    win.bottom = h - y - 3;
  return win;
}

void TintPicture(Raster& picture, int red, int green, int blue) {
  for (int y = 0; y < picture.Height(); ++y) {
    Bgr* row = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x) {
      row[x].r = static_cast<std::uint8_t>(ClampByte(row[x].r + red));
      row[x].g = static_cast<std::uint8_t>(ClampByte(row[x].g + green));
      row[x].b = static_cast<std::uint8_t>(ClampByte(row[x].b + blue));
    }
  }
}

}  // namespace qy
