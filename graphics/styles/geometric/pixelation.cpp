#include "graphics/styles/geometric/pixelation.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "graphics/core/canvas.h"
#include "graphics/core/random.h"
#include "graphics/filters/tone.h"

namespace qy {
namespace {

enum class Shape { Square, Circle };

// Shapes tried per size are capped so that the smallest sizes of a large picture stay bounded.
constexpr std::int64_t kMaxShapesPerSize = 100000;

// The mean colour of the window and the three sums that decide whether a shape is painted.
struct WindowStats {
  int m[3] = {0, 0, 0};  // mean of the source (blue, green, red)
  int d[3] = {0, 0, 0};  // mean of the drawing
  int dev = 0;           // mean spread of the source around m, plus 15
  int diff = 0;          // mean difference between source and drawing
};

// Window X = xa..xb, Y = ya..yb (inclusive, already restricted to the picture without its
// first row and column); empty when xa > xb or ya > yb.
WindowStats Measure(const Raster& src, const Raster& dst, int xa, int xb, int ya, int yb) {
  WindowStats w;
  if (xa > xb || ya > yb) return w;
  const int j = (xb - xa + 1) * (yb - ya + 1);
  int sum[3] = {0, 0, 0};
  for (int y = ya; y <= yb; ++y) {
    const Bgr* s = src.Row(y);
    for (int x = xa; x <= xb; ++x) {
      sum[0] += s[x].b;
      sum[1] += s[x].g;
      sum[2] += s[x].r;
    }
  }
  for (int c = 0; c < 3; ++c) w.m[c] = sum[c] / j;
  const int mb = w.m[0], mg = w.m[1], mr = w.m[2];
  int d[3] = {0, 0, 0};
  int dev = 0, diff = 0;
  for (int y = ya; y <= yb; ++y) {
    const Bgr* s = src.Row(y);
    const Bgr* p = dst.Row(y);
    for (int x = xa; x <= xb; ++x) {
      d[0] += p[x].b;
      d[1] += p[x].g;
      d[2] += p[x].r;
      dev += std::abs(s[x].b - mb) + std::abs(s[x].g - mg) + std::abs(s[x].r - mr);
      diff += std::abs(s[x].b - p[x].b) + std::abs(s[x].g - p[x].g) + std::abs(s[x].r - p[x].r);
    }
  }
  for (int c = 0; c < 3; ++c) w.d[c] = d[c] / j;
  w.dev = dev / j + 15;
  w.diff = diff / j;
  return w;
}

void PaintShapes(const Raster& src, Raster& dst, Host& host, Shape shape) {
  const bool panels = host.flags.busy && !host.flags.manualBrushMode;
  if (panels) {
    // The drawing panel shows the source while the first shapes are laid down.
    host.PaintPartial(src);
    host.CenterImages();
  }
  const int w = src.Width(), h = src.Height();
  dst.SetSize(w, h);
  dst.penColor = kWhite;
  dst.brushColor = kWhite;
  dst.brushStyle = BrushStyle::Solid;
  dst.penStyle = PenStyle::Solid;
  dst.penWidth = 1;
  dst.Fill(kWhite);
  host.ShowProgress(0, 50, 1, 1);

  if (host.Param(5) < host.Param(4)) host.MoveSlider(4, host.Param(5));
  const int smin = host.Param(4) / 5 + 2;
  const int smax = host.Param(5) / 5 + 3;
  const std::int64_t area = static_cast<std::int64_t>(w) * h;

  for (int s = smax; s >= smin; --s) {
    host.ShowProgress(smax - s, smax - smin, 1, 1);
    const std::int64_t n = area / (static_cast<std::int64_t>(s) * s) / (smax - smin + 1);
    std::int64_t count = host.Param(2) * n / 255 * 300 + 1;
    // A preview tries three times as many of the few shapes a small picture gets.
    if (!host.flags.busy && count < 5000) count *= 3;
    count = std::min(count, kMaxShapesPerSize);
    const int half = s / 2;
    for (std::int64_t k = 0; k <= count; ++k) {
      if (host.Stopped()) {
        if (host.flags.busy && !host.flags.manualBrushMode) host.PaintPartial(dst);
        return;
      }
      const int cx = Random(w - 1);
      const int cy = Random(h - 1);
      if (host.flags.busy) host.ProcessMessages();
      // Column 0 and row 0 never count.
      const WindowStats st = Measure(src, dst, std::max(cx - half, 1), std::min(cx + half, w - 1),
                                     std::max(cy - half, 1), std::min(cy + half, h - 1));
      const bool blank = st.d[2] > 250 && st.d[1] > 250 && st.d[0] > 250;
      if (!(host.Param(1) + st.dev < st.diff || blank)) continue;
      dst.brushColor = RGB(st.m[2], st.m[1], st.m[0]);
      const Rect rect{cx - s, cy - s, cx + s, cy + s};
      if (shape == Shape::Square) {
        FillRect(dst, rect);
      } else {
        dst.penColor =
            RGB(std::max(st.m[2] - 10, 0), std::max(st.m[1] - 10, 0), std::max(st.m[0] - 10, 0));
        Ellipse(dst, rect);
      }
    }
    if (host.flags.busy && !host.flags.manualBrushMode) host.PaintPartial(dst);
  }
  ChangeSaturation(dst, 2 * host.Param(3) - 100, host);
  host.ShowProgress(100, 100, 1, 1);
  if (host.flags.busy && !host.flags.manualBrushMode) host.PaintPartial(dst);
  host.SetBusyCursor(false);
  host.flags.busy = false;
}

}  // namespace

void ColouredSquares(const Raster& src, Raster& dst, Host& host) {
  PaintShapes(src, dst, host, Shape::Square);
}

void ColouredCircles(const Raster& src, Raster& dst, Host& host) {
  PaintShapes(src, dst, host, Shape::Circle);
}

}  // namespace qy
