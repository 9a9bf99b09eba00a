/*
 * Sets a drawing into a photographed frame along one path shared by AddFrame and AddColorFrame:
 * turn the frame for portrait drawings, measure its white window, tint it if asked, scale it by
 * fixed-point factors so the window matches the drawing, and draw the drawing in at the scaled
 * window corner.
 */
#include <algorithm>
#include <cstdint>

#include "graphics/core/canvas.h"
#include "graphics/filters/resample.h"
#include "graphics/finish/frames.h"

namespace qy {
namespace {

struct Tint {
  int red, green, blue;
};

void SetIntoFrame(Raster& drawing, const Raster& framePicture, const Tint* tint, Host& host) {
  host.SetBusyCursor(true);
  const int w = drawing.Width(), h = drawing.Height();
  Raster p = framePicture;
  if (w < h && p.Height() < p.Width()) Rotate90(p, 90);
  const FrameWindow win = FindFrameWindow(p);
  // Scale factors in units of 1 / 20000.
  // A window of no width cannot happen with real frame pictures; never divide by zero.
  const std::int64_t sx =
      static_cast<std::int64_t>(w) * 20000 / std::max(p.Width() - (win.left + win.right), 1);
  // Example: a drawing 800 wide and a frame 1500 wide with left 200 and right 198 give sx =
  // 16000000 / 1102 = 14519, so the frame scales to 1500 * 14519 / 20000 = 1088 columns.
  const std::int64_t sy =
      static_cast<std::int64_t>(h) * 20000 / std::max(p.Height() - (win.top + win.bottom), 1);
  // Tinting after FindFrameWindow keeps the window search on the untinted colours, so a tint
  // cannot move pixels across kFrameWindowThreshold.
  if (tint) TintPicture(p, tint->red, tint->green, tint->blue);
  // One row less than the scaled picture.
  Raster r(std::max(static_cast<int>(p.Width() * sx / 20000), 1),
           std::max(static_cast<int>(p.Height() * sy / 20000 - 1), 1));
  host.shared.drawingWidth = r.Width();
  host.shared.drawingHeight = r.Height();
  SmoothResize(p, r);
  Draw(r, static_cast<int>(win.left * sx / 20000), static_cast<int>(win.top * sy / 20000), drawing);
  drawing = std::move(r);
  host.NaturalSizeDisplay();
  host.CenterImages();
  host.SetBusyCursor(false);
}

}  // namespace

void AddFrame(Raster& drawing, const Raster& framePicture, Host& host) {
  SetIntoFrame(drawing, framePicture, nullptr, host);
}

void AddColorFrame(Raster& drawing, const Raster& framePicture, int tintRed, int tintGreen,
                   int tintBlue, Host& host) {
  const Tint tint{tintRed, tintGreen, tintBlue};
  SetIntoFrame(drawing, framePicture, &tint, host);
}

}  // namespace qy
