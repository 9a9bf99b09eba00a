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

// How many trials ahead the source rows of a trial's window are fetched (its blocks twice as
// far): most trials are decided from the blocks within a few nanoseconds, so a fetch has to
// start well before.
constexpr int kTrialsAhead = 16;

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

bool Empty(const Window& window) {
  return window.xa > window.xb || window.ya > window.yb;
}

// Asks for the rows of a window (not empty) in a picture.
[[gnu::always_inline]] inline void PrefetchRows(const Raster& picture, const Window& window) {
  const int n = 3 * (window.xb - window.xa + 1);
  for (int y = window.ya; y <= window.yb; ++y) Prefetch(picture.ScanLine(y) + 3 * window.xa, n);
}

// The byte sums of a window: of the source (all bytes, blue, green), then, with the source's
// mean colour known, of the source's distance to its mean colour; and of the drawing, with the
// distance between source and drawing.
struct WindowSums {
  int j = 0;  // pixels
  int total = 0, blue = 0, green = 0;
  int dev = 0;
  int drawingTotal = 0, drawingBlue = 0, drawingGreen = 0;
  int diff = 0;

  // The source's mean colour (blue, green, red).
  void Mean(int* mean) const {
    mean[0] = blue / j;
    mean[1] = green / j;
    mean[2] = (total - blue - green) / j;
  }
};

// The chunks of a window's rows may reach 13 bytes before the window: the rows above it must
// hold them.
[[maybe_unused]] bool ChunksFit(const Raster& src, const Window& window) {
  return window.ya * src.Stride() + 3 * window.xa >= 16;
}

// The source's sums of a window (not empty), byte by byte or sixteen bytes at a time.
WindowSums SourceSums(const Raster& src, const Window& window) {
  const auto [xa, xb, ya, yb] = window;
  WindowSums sums;
  sums.j = (xb - xa + 1) * (yb - ya + 1);
  const int n = 3 * (xb - xa + 1);
  int mean[3];
#if defined(QY_BYTE_CHUNKS)
  if (ChunksFit(src, window)) {
    const __m128i zero = _mm_setzero_si128();
    ChannelSums source;
    for (int y = ya; y <= yb; ++y) {
      const std::uint8_t* s = src.ScanLine(y) + 3 * xa;
      ForEachChunk(n, [&](int at, int phase, __m128i keep) {
        source.Add(_mm_and_si128(LoadChunk(s + at), keep), phase);
      });
    }
    sums.total = static_cast<int>(Total(source.total));
    sums.blue = static_cast<int>(Total(source.blue));
    sums.green = static_cast<int>(Total(source.green));
    sums.Mean(mean);
    const ChannelBytes meanBytes(mean);
    __m128i dev = zero;
    for (int y = ya; y <= yb; ++y) {
      const std::uint8_t* s = src.ScanLine(y) + 3 * xa;
      ForEachChunk(n, [&](int at, int phase, __m128i keep) {
        dev = _mm_add_epi64(dev,
                            _mm_sad_epu8(_mm_and_si128(LoadChunk(s + at), keep),
                                         _mm_and_si128(LoadChunk(meanBytes.bytes[phase]), keep)));
      });
    }
    sums.dev = static_cast<int>(Total(dev));
    return sums;
  }
#endif
  for (int y = ya; y <= yb; ++y) {
    const std::uint8_t* s = src.ScanLine(y) + 3 * xa;
    for (int k = 0; k < n; k += 3) {
      sums.blue += s[k];
      sums.green += s[k + 1];
      sums.total += s[k] + s[k + 1] + s[k + 2];
    }
  }
  sums.Mean(mean);
  for (int y = ya; y <= yb; ++y) {
    const std::uint8_t* s = src.ScanLine(y) + 3 * xa;
    for (int k = 0; k < n; ++k) sums.dev += std::abs(s[k] - mean[k % 3]);
  }
  return sums;
}

// The drawing's sums of the same window added to the source's.
void AddDrawingSums(const Raster& src, const Raster& dst, const Window& window, WindowSums& sums) {
  const auto [xa, xb, ya, yb] = window;
  const int n = 3 * (xb - xa + 1);
#if defined(QY_BYTE_CHUNKS)
  if (ChunksFit(src, window)) {
    ChannelSums drawing;
    __m128i diff = _mm_setzero_si128();
    for (int y = ya; y <= yb; ++y) {
      const std::uint8_t* s = src.ScanLine(y) + 3 * xa;
      const std::uint8_t* p = dst.ScanLine(y) + 3 * xa;
      ForEachChunk(n, [&](int at, int phase, __m128i keep) {
        const __m128i a = _mm_and_si128(LoadChunk(s + at), keep);
        const __m128i b = _mm_and_si128(LoadChunk(p + at), keep);
        drawing.Add(b, phase);
        diff = _mm_add_epi64(diff, _mm_sad_epu8(a, b));
      });
    }
    sums.drawingTotal = static_cast<int>(Total(drawing.total));
    sums.drawingBlue = static_cast<int>(Total(drawing.blue));
    sums.drawingGreen = static_cast<int>(Total(drawing.green));
    sums.diff = static_cast<int>(Total(diff));
    return;
  }
#endif
  for (int y = ya; y <= yb; ++y) {
    const std::uint8_t* s = src.ScanLine(y) + 3 * xa;
    const std::uint8_t* p = dst.ScanLine(y) + 3 * xa;
    for (int k = 0; k < n; ++k) {
      sums.drawingTotal += p[k];
      sums.diff += std::abs(s[k] - p[k]);
    }
    for (int k = 0; k < n; k += 3) {
      sums.drawingBlue += p[k];
      sums.drawingGreen += p[k + 1];
    }
  }
}

// The means and mean distances that decide a trial, from its window's sums.
WindowStats StatsOf(const WindowSums& sums) {
  WindowStats w;
  const int j = sums.j;
  sums.Mean(w.m);
  w.d[0] = sums.drawingBlue / j;
  w.d[1] = sums.drawingGreen / j;
  w.d[2] = (sums.drawingTotal - sums.drawingBlue - sums.drawingGreen) / j;
  w.dev = sums.dev / j + 15;
  w.diff = sums.diff / j;
  return w;
}

// Most trials leave the drawing as it is, and most of those can be told from a few numbers per
// block of 4 x 4 pixels without reading the window's pixels. For a block B with any colour a:
//   sum over B of |s - d| <= sum over B of |s - a| + sum over B of |a - d|  (per channel),
// so the blocks that meet a window bound the window's distance between source and drawing from
// above (a block that sticks out of the window only adds terms that are not negative), and the
// drawing's brightest byte per channel in each block bounds the drawing's sums. A trial paints
// only when its distance reaches (P1 + 16) per pixel or the drawing under it is nearly white;
// when the bounds rule out both, the trial is passed over.

class BlockBounds {
 public:
  static constexpr int kSize = 4;

  // The drawing as it is now (the source never changes).
  BlockBounds(const Raster& src, const Raster& dst)
      : w_(src.Width()),
        h_(src.Height()),
        columns_((w_ + kSize - 1) / kSize),
        rows_((h_ + kSize - 1) / kSize),
        source_(static_cast<std::size_t>(columns_) * rows_),
        drawing_(source_.size()) {
    for (int by = 0; by < rows_; ++by)
      for (int bx = 0; bx < columns_; ++bx) {
        const auto [x0, x1, y0, y1] = Pixels(bx, by);
        int sum[3] = {0, 0, 0};
        for (int y = y0; y <= y1; ++y) {
          const std::uint8_t* p = src.ScanLine(y);
          for (int x = x0; x <= x1; ++x)
            for (int c = 0; c < 3; ++c) sum[c] += p[3 * x + c];
        }
        SourceBlock& b = source_[Index(bx, by)];
        const int n = (x1 - x0 + 1) * (y1 - y0 + 1);
        for (int c = 0; c < 3; ++c) b.mean[c] = static_cast<std::uint8_t>(sum[c] / n);
        int spread = 0;
        for (int y = y0; y <= y1; ++y) {
          const std::uint8_t* p = src.ScanLine(y);
          for (int x = x0; x <= x1; ++x)
            for (int c = 0; c < 3; ++c) spread += std::abs(p[3 * x + c] - b.mean[c]);
        }
        b.spread = static_cast<std::uint16_t>(spread);
      }
    Update(dst, Rect{0, 0, w_, h_});
  }

  // True when the trial over `window` (not empty) surely paints nothing: neither does the
  // distance per pixel reach `paintingDistance` nor is the drawing nearly white.
  bool RulesOutPainting(const Window& window, int paintingDistance) const {
    const auto [xa, xb, ya, yb] = window;
    const std::int64_t j = static_cast<std::int64_t>(xb - xa + 1) * (yb - ya + 1);
    const std::int64_t distanceLimit = paintingDistance * j;
    // Columns of the window in the first and the last block of each block row (one block: its
    // columns are counted once).
    const int bx0 = xa / kSize, bx1 = xb / kSize;
    const int firstColumns = bx0 == bx1 ? xb - xa + 1 : kSize - xa % kSize;
    const int lastColumns = bx0 == bx1 ? 0 : xb % kSize + 1;
    std::int64_t distance = 0, drawing[3] = {0, 0, 0};
    for (int by = ya / kSize; by <= yb / kSize; ++by) {
      const DrawingBlock* b = &drawing_[Index(bx0, by)];
      int bright[3];  // the brightest bytes of the block row, each block's times its columns
      for (int c = 0; c < 3; ++c) bright[c] = firstColumns * b[0].brightest[c];
      distance += b[0].distance;
      for (int i = 1; i < bx1 - bx0; ++i) {
        distance += b[i].distance;
        for (int c = 0; c < 3; ++c) bright[c] += kSize * b[i].brightest[c];
      }
      if (bx1 > bx0) {
        distance += b[bx1 - bx0].distance;
        for (int c = 0; c < 3; ++c) bright[c] += lastColumns * b[bx1 - bx0].brightest[c];
      }
      if (distance >= distanceLimit) return false;
      const int rows = std::min(by * kSize + kSize - 1, yb) - std::max(by * kSize, ya) + 1;
      for (int c = 0; c < 3; ++c) drawing[c] += rows * bright[c];
    }
    // The drawing counts as blank when every channel's mean is above 250.
    return drawing[0] < 251 * j || drawing[1] < 251 * j || drawing[2] < 251 * j;
  }

  // The blocks of the drawing that meet `painted` measured again. With `fill` (blue, green,
  // red), every pixel of `painted` has that colour, so the blocks it covers whole need no reading.
  void Update(const Raster& dst, const Rect& painted, const std::uint8_t* fill = nullptr) {
    const int l = std::max(painted.left, 0), r = std::min(painted.right, w_);
    const int t = std::max(painted.top, 0), b = std::min(painted.bottom, h_);
    if (l >= r || t >= b) return;
    for (int by = t / kSize; by <= (b - 1) / kSize; ++by)
      for (int bx = l / kSize; bx <= (r - 1) / kSize; ++bx) {
        const Window px = Pixels(bx, by);
        const bool covered = fill && px.xa >= l && px.xb < r && px.ya >= t && px.yb < b;
        if (covered)
          Uniform(bx, by, fill);
        else
          MeasureBlock(dst, bx, by);
      }
  }

  [[gnu::always_inline]] void PrefetchFor(const Window& window) const {
    if (window.xa > window.xb || window.ya > window.yb) return;
    const int n =
        static_cast<int>(sizeof(DrawingBlock)) * (window.xb / kSize - window.xa / kSize + 1);
    for (int by = window.ya / kSize; by <= window.yb / kSize; ++by)
      Prefetch(reinterpret_cast<const std::uint8_t*>(&drawing_[Index(window.xa / kSize, by)]), n);
  }

 private:
  // The source's part of a block: its mean colour a and the spread sum of |s - a|.
  struct SourceBlock {
    std::uint16_t spread = 0;
    std::uint8_t mean[3] = {0, 0, 0};
  };
  // The drawing's part: spread + sum of |a - d|, at most 2 * 16 * 765, and the brightest bytes.
  struct DrawingBlock {
    std::uint16_t distance = 0;
    std::uint8_t brightest[3] = {0, 0, 0};
  };

  // A block of one colour: the distance is its source spread plus n |a - colour|.
  void Uniform(int bx, int by, const std::uint8_t* colour) {
    const SourceBlock& s = source_[Index(bx, by)];
    int step = 0;
    for (int c = 0; c < 3; ++c) step += std::abs(colour[c] - s.mean[c]);
    DrawingBlock& d = drawing_[Index(bx, by)];
    d.distance = static_cast<std::uint16_t>(s.spread + kSize * kSize * step);
    for (int c = 0; c < 3; ++c) d.brightest[c] = colour[c];
  }

  // A block of the drawing read pixel by pixel.
  void MeasureBlock(const Raster& dst, int bx, int by) {
    const auto [x0, x1, y0, y1] = Pixels(bx, by);
    const SourceBlock& s = source_[Index(bx, by)];
    DrawingBlock& d = drawing_[Index(bx, by)];
#if defined(QY_BYTE_CHUNKS)
    // A whole block's rows are twelve bytes starting with blue; sixteen are read, which the
    // raster holds unless this is its last row's last block.
    const bool chunks =
        x1 - x0 == kSize - 1 && y1 - y0 == kSize - 1 && (y1 < h_ - 1 || 3 * x1 + 3 + 4 <= 3 * w_);
    if (chunks) {
      const __m128i twelve = FirstBytes(12);
      const __m128i mean = _mm_and_si128(
          _mm_setr_epi8(static_cast<char>(s.mean[0]), static_cast<char>(s.mean[1]),
                        static_cast<char>(s.mean[2]), static_cast<char>(s.mean[0]),
                        static_cast<char>(s.mean[1]), static_cast<char>(s.mean[2]),
                        static_cast<char>(s.mean[0]), static_cast<char>(s.mean[1]),
                        static_cast<char>(s.mean[2]), static_cast<char>(s.mean[0]),
                        static_cast<char>(s.mean[1]), static_cast<char>(s.mean[2]), 0, 0, 0, 0),
          twelve);
      __m128i distance = _mm_setzero_si128(), brightest = distance;
      for (int y = y0; y <= y1; ++y) {
        const __m128i v = _mm_and_si128(LoadChunk(dst.ScanLine(y) + 3 * x0), twelve);
        distance = _mm_add_epi64(distance, _mm_sad_epu8(v, mean));
        brightest = _mm_max_epu8(brightest, v);
      }
      brightest = _mm_max_epu8(brightest, _mm_srli_si128(brightest, 6));
      brightest = _mm_max_epu8(brightest, _mm_srli_si128(brightest, 3));
      const int low = _mm_cvtsi128_si32(brightest);
      d.distance = static_cast<std::uint16_t>(s.spread + Total(distance));
      for (int c = 0; c < 3; ++c) d.brightest[c] = static_cast<std::uint8_t>(low >> (8 * c));
      return;
    }
#endif
    int distance = s.spread;
    std::uint8_t brightest[3] = {0, 0, 0};
    for (int y = y0; y <= y1; ++y) {
      const std::uint8_t* p = dst.ScanLine(y);
      for (int x = x0; x <= x1; ++x)
        for (int c = 0; c < 3; ++c) {
          distance += std::abs(p[3 * x + c] - s.mean[c]);
          brightest[c] = std::max(brightest[c], p[3 * x + c]);
        }
    }
    d.distance = static_cast<std::uint16_t>(distance);
    for (int c = 0; c < 3; ++c) d.brightest[c] = brightest[c];
  }

  std::size_t Index(int bx, int by) const {
    return static_cast<std::size_t>(by) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(bx);
  }
  Window Pixels(int bx, int by) const {
    return Window{bx * kSize, std::min(bx * kSize + kSize, w_) - 1, by * kSize,
                  std::min(by * kSize + kSize, h_) - 1};
  }

  int w_, h_, columns_, rows_;
  std::vector<SourceBlock> source_;
  std::vector<DrawingBlock> drawing_;
};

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
  BlockBounds bounds(src, dst);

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
      // The blocks of a later trial are fetched while this one is decided, and the source
      // rows of a nearer one that its blocks, as they are now, cannot settle.
      if (k + 2 * kTrialsAhead <= count)
        bounds.PrefetchFor(windowOf(centres[static_cast<std::size_t>(k + 2 * kTrialsAhead)]));
      if (k + kTrialsAhead <= count) {
        const Window later = windowOf(centres[static_cast<std::size_t>(k + kTrialsAhead)]);
        if (!Empty(later) && !bounds.RulesOutPainting(later, host.Param(1) + 16))
          PrefetchRows(src, later);
      }
      const Window window = windowOf(centre);
      // The trial paints where the distance per pixel passes P1 + the source's spread per pixel
      // + 15, or where the drawing is nearly white. The blocks decide most trials with the
      // spread taken as 0, and more once the source's window gives the spread; the drawing's
      // window is read for the rest. A window's rows are asked for at once, so that their
      // fetches overlap.
      if (Empty(window) || bounds.RulesOutPainting(window, host.Param(1) + 16)) continue;
      PrefetchRows(src, window);
      WindowSums sums = SourceSums(src, window);
      if (bounds.RulesOutPainting(window, host.Param(1) + sums.dev / sums.j + 16)) continue;
      PrefetchRows(dst, window);
      AddDrawingSums(src, dst, window, sums);
      const WindowStats st = StatsOf(sums);
      const bool blank = st.d[2] > 250 && st.d[1] > 250 && st.d[0] > 250;
      if (!(host.Param(1) + st.dev < st.diff || blank)) continue;
      dst.brushColor = RGB(st.m[2], st.m[1], st.m[0]);
      const Rect rect{cx - s, cy - s, cx + s, cy + s};
      if (shape == Shape::Square) {
        FillRect(dst, rect);
        const std::uint8_t colour[3] = {static_cast<std::uint8_t>(st.m[0]),
                                        static_cast<std::uint8_t>(st.m[1]),
                                        static_cast<std::uint8_t>(st.m[2])};
        bounds.Update(dst, rect, colour);
      } else {
        dst.penColor =
            RGB(std::max(st.m[2] - 10, 0), std::max(st.m[1] - 10, 0), std::max(st.m[0] - 10, 0));
        Ellipse(dst, rect);
        bounds.Update(dst, rect);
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
