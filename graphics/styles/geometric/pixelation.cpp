#include "graphics/styles/geometric/pixelation.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graphics/core/byte_chunks.h"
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

// Columns xa..xb and rows ya..yb (inclusive); empty when xa > xb or ya > yb.
struct Window {
  int xa, xb, ya, yb;
};

// A trial's centre, and the generator's state before it was drawn.
struct Centre {
  int x, y;
  std::uint32_t seedBefore;
};

// Every centre of one size, drawn in the order the trials take them. Where a trial lands does not
// depend on the trials before it, so the centres can be known ahead.
void DrawCentres(std::vector<Centre>& centres, std::int64_t count, int w, int h) {
  centres.resize(static_cast<std::size_t>(count));
  for (Centre& c : centres) {
    c.seedBefore = RandSeed;
    c.x = Random(w - 1);
    c.y = Random(h - 1);
  }
}

// Rows of the source fetched ahead while a window is summed.
constexpr int kRowsAhead = 3;

// The windows lie at random places of two rasters larger than the caches, so the time goes into
// fetching their rows. While row y of the window is summed, the source's row a few rows further
// down is requested, the drawing's row y, and row y of the next trial's window (next) in both,
// so that the next window is at hand when its turn comes.
[[gnu::always_inline]] inline void PrefetchAround(const Raster& src, const Raster& dst,
                                                  const Window& window, const Window& next, int y) {
  const int n = 3 * (window.xb - window.xa + 1);
  if (y + kRowsAhead <= window.yb) Prefetch(src.ScanLine(y + kRowsAhead) + 3 * window.xa, n);
  Prefetch(dst.ScanLine(y) + 3 * window.xa, n);
  const int nextY = next.ya + (y - window.ya);
  if (next.xa <= next.xb && nextY <= next.yb) {
    const int nextBytes = 3 * (next.xb - next.xa + 1);
    Prefetch(src.ScanLine(nextY) + 3 * next.xa, nextBytes);
    Prefetch(dst.ScanLine(nextY) + 3 * next.xa, nextBytes);
  }
}

// The byte sums of a window: of the source (all bytes, blue, green), then, with the source's
// mean colour known, of the drawing, of the source's distance to its mean colour and of the
// distance between source and drawing.
struct WindowSums {
  int j = 0;  // pixels
  int total = 0, blue = 0, green = 0;
  int drawingTotal = 0, drawingBlue = 0, drawingGreen = 0;
  int dev = 0, diff = 0;
};

// Byte by byte over the window's rows, the channels told apart by their position.
WindowSums SumBytes(const Raster& src, const Raster& dst, const Window& window,
                    const Window& next) {
  const auto [xa, xb, ya, yb] = window;
  WindowSums sums;
  sums.j = (xb - xa + 1) * (yb - ya + 1);
  const int n = 3 * (xb - xa + 1);
  for (int y = ya; y < ya + kRowsAhead && y <= yb; ++y) Prefetch(src.ScanLine(y) + 3 * xa, n);
  for (int y = ya; y <= yb; ++y) {
    PrefetchAround(src, dst, window, next, y);
    const std::uint8_t* s = src.ScanLine(y) + 3 * xa;
    for (int k = 0; k < n; k += 3) {
      sums.blue += s[k];
      sums.green += s[k + 1];
      sums.total += s[k] + s[k + 1] + s[k + 2];
    }
  }
  const int mean[3] = {sums.blue / sums.j, sums.green / sums.j,
                       (sums.total - sums.blue - sums.green) / sums.j};
  for (int y = ya; y <= yb; ++y) {
    const std::uint8_t* s = src.ScanLine(y) + 3 * xa;
    const std::uint8_t* p = dst.ScanLine(y) + 3 * xa;
    for (int k = 0; k < n; ++k) {
      sums.drawingTotal += p[k];
      sums.dev += std::abs(s[k] - mean[k % 3]);
      sums.diff += std::abs(s[k] - p[k]);
    }
    for (int k = 0; k < n; k += 3) {
      sums.drawingBlue += p[k];
      sums.drawingGreen += p[k + 1];
    }
  }
  return sums;
}

#if defined(QY_BYTE_CHUNKS)
// The same sums as SumBytes. The last chunk of a row may start up to 13 bytes before the window:
// the caller makes sure those bytes lie inside the raster.
WindowSums SumChunks(const Raster& src, const Raster& dst, const Window& window,
                     const Window& next) {
  const auto [xa, xb, ya, yb] = window;
  WindowSums sums;
  sums.j = (xb - xa + 1) * (yb - ya + 1);
  const int n = 3 * (xb - xa + 1);
  const __m128i zero = _mm_setzero_si128();
  for (int y = ya; y < ya + kRowsAhead && y <= yb; ++y) Prefetch(src.ScanLine(y) + 3 * xa, n);
  __m128i total = zero, blue = zero, green = zero;
  for (int y = ya; y <= yb; ++y) {
    PrefetchAround(src, dst, window, next, y);
    const std::uint8_t* s = src.ScanLine(y) + 3 * xa;
    ForEachChunk(n, [&](int at, int phase, __m128i keep) {
      const __m128i v = _mm_and_si128(LoadChunk(s + at), keep);
      total = _mm_add_epi64(total, _mm_sad_epu8(v, zero));
      blue =
          _mm_add_epi64(blue, _mm_sad_epu8(_mm_and_si128(v, LoadChunk(kChunks.blue[phase])), zero));
      green = _mm_add_epi64(green,
                            _mm_sad_epu8(_mm_and_si128(v, LoadChunk(kChunks.green[phase])), zero));
    });
  }
  sums.total = static_cast<int>(Total(total));
  sums.blue = static_cast<int>(Total(blue));
  sums.green = static_cast<int>(Total(green));
  const int mean[3] = {sums.blue / sums.j, sums.green / sums.j,
                       (sums.total - sums.blue - sums.green) / sums.j};
  const ChannelBytes meanBytes(mean);
  __m128i dTotal = zero, dBlue = zero, dGreen = zero, dev = zero, diff = zero;
  for (int y = ya; y <= yb; ++y) {
    const std::uint8_t* s = src.ScanLine(y) + 3 * xa;
    const std::uint8_t* p = dst.ScanLine(y) + 3 * xa;
    ForEachChunk(n, [&](int at, int phase, __m128i keep) {
      const __m128i a = _mm_and_si128(LoadChunk(s + at), keep);
      const __m128i b = _mm_and_si128(LoadChunk(p + at), keep);
      dTotal = _mm_add_epi64(dTotal, _mm_sad_epu8(b, zero));
      dBlue = _mm_add_epi64(dBlue,
                            _mm_sad_epu8(_mm_and_si128(b, LoadChunk(kChunks.blue[phase])), zero));
      dGreen = _mm_add_epi64(dGreen,
                             _mm_sad_epu8(_mm_and_si128(b, LoadChunk(kChunks.green[phase])), zero));
      dev = _mm_add_epi64(dev,
                          _mm_sad_epu8(a, _mm_and_si128(LoadChunk(meanBytes.bytes[phase]), keep)));
      diff = _mm_add_epi64(diff, _mm_sad_epu8(a, b));
    });
  }
  sums.drawingTotal = static_cast<int>(Total(dTotal));
  sums.drawingBlue = static_cast<int>(Total(dBlue));
  sums.drawingGreen = static_cast<int>(Total(dGreen));
  sums.dev = static_cast<int>(Total(dev));
  sums.diff = static_cast<int>(Total(diff));
  return sums;
}
#endif

// The window (already restricted to the picture without its first row and column) measured.
WindowStats Measure(const Raster& src, const Raster& dst, const Window& window,
                    const Window& next) {
  WindowStats w;
  if (window.xa > window.xb || window.ya > window.yb) return w;
#if defined(QY_BYTE_CHUNKS)
  // The chunks may reach 13 bytes before the window: the rows above it hold them.
  const bool chunks = window.ya * src.Stride() + 3 * window.xa >= 16;
  const WindowSums sums =
      chunks ? SumChunks(src, dst, window, next) : SumBytes(src, dst, window, next);
#else
  const WindowSums sums = SumBytes(src, dst, window, next);
#endif
  const int j = sums.j;
  w.m[0] = sums.blue / j;
  w.m[1] = sums.green / j;
  w.m[2] = (sums.total - sums.blue - sums.green) / j;
  w.d[0] = sums.drawingBlue / j;
  w.d[1] = sums.drawingGreen / j;
  w.d[2] = (sums.drawingTotal - sums.drawingBlue - sums.drawingGreen) / j;
  w.dev = sums.dev / j + 15;
  w.diff = sums.diff / j;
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
  std::vector<Centre> centres;

  for (int s = smax; s >= smin; --s) {
    host.ShowProgress(smax - s, smax - smin, 1, 1);
    const std::int64_t n = area / (static_cast<std::int64_t>(s) * s) / (smax - smin + 1);
    std::int64_t count = host.Param(2) * n / 255 * 300 + 1;
    // A preview tries three times as many of the few shapes a small picture gets.
    if (!host.flags.busy && count < 5000) count *= 3;
    count = std::min(count, kMaxShapesPerSize);
    const int half = s / 2;
    // The window of trial k around its centre (column 0 and row 0 never count).
    auto windowOf = [&](const Centre& c) {
      return Window{std::max(c.x - half, 1), std::min(c.x + half, w - 1), std::max(c.y - half, 1),
                    std::min(c.y + half, h - 1)};
    };
    DrawCentres(centres, count + 1, w, h);
    for (std::int64_t k = 0; k <= count; ++k) {
      if (host.Stopped()) {
        // The generator is left as if the centres had been drawn one trial at a time.
        RandSeed = centres[static_cast<std::size_t>(k)].seedBefore;
        if (host.flags.busy && !host.flags.manualBrushMode) host.PaintPartial(dst);
        return;
      }
      const Centre& centre = centres[static_cast<std::size_t>(k)];
      const int cx = centre.x, cy = centre.y;
      if (host.flags.busy) host.ProcessMessages();
      const Window next =
          k < count ? windowOf(centres[static_cast<std::size_t>(k + 1)]) : Window{1, 0, 1, 0};
      const WindowStats st = Measure(src, dst, windowOf(centre), next);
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
