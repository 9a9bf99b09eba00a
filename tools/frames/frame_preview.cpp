#include "tools/frames/frame_preview.h"

#include <algorithm>

#include "graphics/core/canvas.h"
#include "graphics/filters/resample.h"
#include "graphics/finish/frames.h"

namespace qy {

namespace {

constexpr TColor kGrey = 0x808080;
constexpr int kStretched = 700;

bool IsWindow(TColor c) {
  return c >= kFrameWindowThreshold;
}

void Fill(Raster& r, Rect rect, TColor colour) {
  r.brushColor = colour;
  r.brushStyle = BrushStyle::Solid;
  FillRect(r, rect);
}

void Line(Raster& r, Point from, Point to, TColor colour) {
  r.penColor = colour;
  r.penWidth = 1;
  r.penStyle = PenStyle::Solid;
  MoveTo(r, from.x, from.y);
  LineTo(r, to.x, to.y);
}

// A picture shrunk to fit `limit` x `limit` (at least one pixel a side), or itself when it fits.
Raster FitInto(const Raster& picture, int limit) {
  const int w = picture.Width(), h = picture.Height();
  if (w <= limit && h <= limit) return picture;
  const double scale = std::min(static_cast<double>(limit) / w, static_cast<double>(limit) / h);
  Raster fitted(std::max(1, static_cast<int>(w * scale)), std::max(1, static_cast<int>(h * scale)));
  SmoothResize(picture, fitted);
  return fitted;
}

void TriptychPreview(Raster& preview, const Raster& source, const FrameSettings& f) {
  preview.Fill(f.fillColour >= 0xA279C0 ? kGrey : kWhite);
  // The triptych of a large picture is built from a smaller copy, its margin and distance
  // scaled alike: the look is the same at a fraction of the work.
  Raster copy = FitInto(source, 600);
  const double scale = source.Width() > 0 ? static_cast<double>(copy.Width()) / source.Width() : 1;
  TriptychFrame(copy, static_cast<int>(f.margin * scale), static_cast<int>(f.panelDistance * scale),
                f.fillColour);
  const int w = copy.Width(), h = copy.Height();
  if (w <= 0 || h <= 0) return;
  int pw = kFramePreviewSize, ph = kFramePreviewSize;
  if (w >= h)
    ph = std::max(1, static_cast<int>(static_cast<long long>(h) * pw / w));
  else
    pw = std::max(1, static_cast<int>(static_cast<long long>(w) * ph / h));
  Raster scaled(pw, ph);
  SmoothResize(copy, scaled);
  Draw(preview, (kFramePreviewSize - pw) / 2, (kFramePreviewSize - ph) / 2, scaled);
}

}  // namespace

Raster FramePreview(const Raster& source, const FrameSettings& settings) {
  FrameSettings f = settings;
  f.Clamp();
  Raster preview(kFramePreviewSize, kFramePreviewSize);
  const int n = kFramePreviewSize;
  const int m = f.margin / 2;
  switch (f.style) {
    case kSimpleFrame:
    case kLinedFrame:
      preview.Fill(kGrey);
      Fill(preview, Rect{2, 2, n, m + 2}, f.fillColour);
      Fill(preview, Rect{2, 2, m + 2, n}, f.fillColour);
      Draw(preview, m, m, source);
      if (f.style == kLinedFrame) {
        Line(preview, {m - 2, m - 2}, {n, m - 2}, f.lineColour);
        Line(preview, {m - 2, m - 2}, {m - 2, n}, f.lineColour);
      }
      break;
    case kRealisticFrame:
    case kColoredFrame: {
      const int number = f.style == kRealisticFrame ? f.realisticNumber : f.coloredNumber;
      // Only the top-left 200 x 200 of the 700 x 700 stretch is computed: it is all that shows.
      Raster stretched(kStretched, kStretched);
      StretchDraw(stretched, Rect{0, 0, kStretched, kStretched},
                  BuiltinFramePicture(f.style, number));
      CopyRect(preview, Rect{0, 0, n, n}, stretched, Rect{0, 0, n, n});
      // From the bottom right, back to the frame's inner edge along column and row 180. The
      // window is found before the tint, as the coloured frame itself does: a tint that dims
      // the white window would otherwise hide it.
      int y0 = n - 1, x0 = n - 1;
      while (y0 > 0 && IsWindow(preview.Pixel(180, y0))) --y0;
      while (x0 > 0 && IsWindow(preview.Pixel(x0, 180))) --x0;
      if (f.style == kColoredFrame) TintPicture(preview, f.tintRed, f.tintGreen, f.tintBlue);
      Fill(preview, Rect{x0, y0, n, n}, f.fillColour);
      Draw(preview, x0 + m, y0 + m, source);
      break;
    }
    default:
      TriptychPreview(preview, source, f);
      break;
  }
  return preview;
}

}  // namespace qy
