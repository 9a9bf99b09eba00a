#include "graphics/filters/rotate_angle.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "graphics/core/parallel.h"

namespace qy {

namespace {

struct Turn {
  double s, c;           // sine and cosine of the angle
  long long wBig, hBig;  // the rotated extent before the two-pixel trim
};

Turn TurnOf(int w, int h, double degrees) {
  // The angle and its sine and cosine in extended precision, stored as doubles: for 30 or 60
  // degrees this gives exactly +-0.5, which decides the size of odd-sized results.
  const long double theta =
      -static_cast<long double>(degrees) * std::numbers::pi_v<long double> / 180.0L;
  Turn t;
  t.s = static_cast<double>(std::sin(theta));
  t.c = static_cast<double>(std::cos(theta));
  t.wBig = std::llabs(RoundHalfEven(h * t.s)) + std::llabs(RoundHalfEven(w * t.c));
  t.hBig = std::llabs(RoundHalfEven(w * t.s)) + std::llabs(RoundHalfEven(h * t.c));
  return t;
}

}  // namespace

RotatedExtent RotatedSize(int w, int h, double degrees) {
  const Turn t = TurnOf(w, h, degrees);
  return {std::max(t.wBig - 2, 0LL), std::max(t.hBig - 2, 0LL)};
}

namespace {

// Rotates into dst the part of the whole result under `window` (nullptr: all of it).
void Rotate(const Raster& src, Raster& dst, double degrees, Host& host, bool progress,
            const Rect* window) {
  const int w = src.Width(), h = src.Height();
  const Turn turn = TurnOf(w, h, degrees);
  const double s = turn.s, c = turn.c;
  const long long wBig = turn.wBig, hBig = turn.hBig;
  const Rect area = window ? *window
                           : Rect{0, 0, static_cast<int>(std::max(wBig - 2, 0LL)),
                                  static_cast<int>(std::max(hBig - 2, 0LL))};
  dst.SetSize(area.Width(), area.Height());
  // The window's corner moves the centre the same way for every pixel.
  const int offX = static_cast<int>((wBig - w) / 2) - area.left,
            offY = static_cast<int>((hBig - h) / 2) - area.top;
  const int halfW = w >> 1, halfH = h >> 1;
  const int pass = degrees >= 1 ? 1 : 3;
  const Bgr white{255, 255, 255};
  const int dh = dst.Height(), dw = dst.Width();
  auto row = [&](int r) {
    const double y2 = 2 * (r - offY - halfH) + 1;
    Bgr* out = dst.Row(r);
    for (int q = dw - 1; q >= 0; --q) {
      const double x2 = 2 * (q - offX - halfW) + 1;
      const long long sx2 = RoundHalfEven(c * x2 - s * y2);
      const long long sy2 = RoundHalfEven(s * x2 + c * y2);
      const long long sx = halfW + (sx2 - 1) / 2;
      const long long sy = halfH + (sy2 - 1) / 2;
      out[q] = (sx >= 0 && sx < w && sy >= 0 && sy < h) ? src.Row(static_cast<int>(sy))[sx] : white;
    }
  };
  // The rows are turned from the bottom up in bands: the messages, stop checks and progress of
  // a band's rows come first, in that order, and then the rows before any stop are computed on
  // every core, so a stop leaves the same rows done as a row-by-row loop.
  constexpr int kBandRows = 128;
  for (int end = dh; end > 0;) {
    const int begin = std::max(0, end - kBandRows);
    int first = begin;  // the lowest row to compute
    for (int r = end - 1; r >= begin; --r) {
      if (r % 10 == 0) host.PumpUnlessPreview();
      if (host.Stopped()) {
        first = r + 1;
        break;
      }
      if (progress) host.ShowProgress(dh - 1 - r, dh - 1, pass, 3);
    }
    ForEachRow(
        end - first, [&](int i) { row(first + i); }, 0, dw);
    if (first != begin) return;
    end = begin;
  }
}

}  // namespace

void RotateByAngle(const Raster& src, Raster& dst, double degrees, Host& host) {
  Rotate(src, dst, degrees, host, true, nullptr);
}

void RotateByAngleWindow(const Raster& src, Raster& dst, double degrees, Rect window, Host& host) {
  Rotate(src, dst, degrees, host, true, &window);
}

void RotateByAngleSilent(const Raster& src, Raster& dst, double degrees, Host& host) {
  Rotate(src, dst, degrees, host, false, nullptr);
}

}  // namespace qy
