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

// The widest window: sizes reach 255 / 5 + 3 = 54, windows s / 2 * 2 + 1 = 55 pixels.
constexpr int kMaxWindowBytes = 3 * 55;
// Rows of the source fetched ahead while a window is summed.
constexpr int kRowsAhead = 3;

// Byte masks of the blue and green positions of a row of pixels. The window's sums run over
// its bytes, so that they vectorise; the masks split the channels (red is the rest).
struct ChannelMasks {
  std::uint8_t blue[kMaxWindowBytes];
  std::uint8_t green[kMaxWindowBytes];
  constexpr ChannelMasks() : blue{}, green{} {
    for (int k = 0; k < kMaxWindowBytes; ++k) {
      blue[k] = k % 3 == 0 ? 0xFF : 0;
      green[k] = k % 3 == 1 ? 0xFF : 0;
    }
  }
};
constexpr ChannelMasks kMasks;

// Asks for the cache lines of n bytes from p.
inline void Prefetch(const std::uint8_t* p, int n) {
  for (int k = 0; k < n; k += 64) __builtin_prefetch(p + k);
  __builtin_prefetch(p + n - 1);
}

// Window X = xa..xb, Y = ya..yb (inclusive, already restricted to the picture without its
// first row and column); empty when xa > xb or ya > yb. The windows lie at random places of two
// large rasters, so the time goes into fetching their rows: the source's rows are requested a
// few rows ahead, and the drawing's row while the source's is summed.
WindowStats Measure(const Raster& src, const Raster& dst, int xa, int xb, int ya, int yb) {
  WindowStats w;
  if (xa > xb || ya > yb) return w;
  const int j = (xb - xa + 1) * (yb - ya + 1);
  const int n = 3 * (xb - xa + 1);
  const std::uint8_t* blue = kMasks.blue;
  const std::uint8_t* green = kMasks.green;
  for (int y = ya; y < ya + kRowsAhead && y <= yb; ++y) Prefetch(src.ScanLine(y) + 3 * xa, n);
  int total = 0, sb = 0, sg = 0;
  for (int y = ya; y <= yb; ++y) {
    if (y + kRowsAhead <= yb) Prefetch(src.ScanLine(y + kRowsAhead) + 3 * xa, n);
    Prefetch(dst.ScanLine(y) + 3 * xa, n);
    const std::uint8_t* s = src.ScanLine(y) + 3 * xa;
    for (int k = 0; k < n; ++k) {
      total += s[k];
      sb += s[k] & blue[k];
      sg += s[k] & green[k];
    }
  }
  w.m[0] = sb / j;
  w.m[1] = sg / j;
  w.m[2] = (total - sb - sg) / j;
  std::uint8_t mean[kMaxWindowBytes];
  for (int k = 0; k < n; ++k) mean[k] = static_cast<std::uint8_t>(w.m[k % 3]);
  int dTotal = 0, db = 0, dg = 0, dev = 0, diff = 0;
  for (int y = ya; y <= yb; ++y) {
    const std::uint8_t* s = src.ScanLine(y) + 3 * xa;
    const std::uint8_t* p = dst.ScanLine(y) + 3 * xa;
    for (int k = 0; k < n; ++k) {
      dTotal += p[k];
      db += p[k] & blue[k];
      dg += p[k] & green[k];
      dev += std::abs(s[k] - mean[k]);
      diff += std::abs(s[k] - p[k]);
    }
  }
  w.d[0] = db / j;
  w.d[1] = dg / j;
  w.d[2] = (dTotal - db - dg) / j;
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
