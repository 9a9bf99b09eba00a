#include "graphics/styles/cartoon/cartoon.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/core/byte_chunks.h"
#include "graphics/core/canvas.h"
#include "graphics/core/parallel.h"
#include "graphics/core/random.h"
#include "graphics/filters/filters.h"
#include "graphics/filters/hls.h"
#include "graphics/filters/tone.h"
#include "graphics/styles/painting/paintings.h"
#include "graphics/styles/pen/pen_and_ink.h"

namespace qy {
namespace {

// The mask colour of the region being painted: red 255, green 127, blue 0.
constexpr TColor kMarker = RGB(255, 127, 0);
constexpr Bgr kMarkerBgr{0, 127, 255};

bool IsWhite(const Bgr& p) {
  return p.b == 255 && p.g == 255 && p.r == 255;
}
bool IsMarker(const Bgr& p) {
  return p.b == kMarkerBgr.b && p.g == kMarkerBgr.g && p.r == kMarkerBgr.r;
}
TColor ColorOf(const Bgr& p) {
  return RGB(p.r, p.g, p.b);
}
Bgr BgrOf(TColor c) {
  return Bgr{static_cast<std::uint8_t>(BlueOf(c)), static_cast<std::uint8_t>(GreenOf(c)),
             static_cast<std::uint8_t>(RedOf(c))};
}
// Painted colours stay below white, which marks the unpainted pixels.
Bgr Below255(long long b, long long g, long long r) {
  return Bgr{static_cast<std::uint8_t>(std::min<long long>(b, 254)),
             static_cast<std::uint8_t>(std::min<long long>(g, 254)),
             static_cast<std::uint8_t>(std::min<long long>(r, 254))};
}

// Calls visit(x) for every marker pixel among columns left..right of a mask row, left to
// right. Most of a region's square holds no marker: five pixels at a time are passed over
// when none of their green bytes is the marker's 127.
template <class Visit>
void ForEachMarker(const Bgr* row, int left, int right, Visit&& visit) {
  int x = left;
#if defined(QY_BYTE_CHUNKS)
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(row);
  const __m128i green = _mm_set1_epi8(static_cast<char>(kMarkerBgr.g));
  constexpr int kGreenBytes = 0x2492;  // bytes 1, 4, 7, 10 and 13
  for (; x + 5 <= right; x += 5) {     // the chunk's sixteenth byte lies in pixel x + 5
    const int found =
        _mm_movemask_epi8(_mm_cmpeq_epi8(LoadChunk(bytes + 3 * x), green)) & kGreenBytes;
    if (found == 0) continue;
    for (int i = 0; i < 5; ++i)
      if (IsMarker(row[x + i])) visit(x + i);
  }
#endif
  for (; x <= right; ++x)
    if (IsMarker(row[x])) visit(x);
}

// Which pixels of dst are painted (no longer white), as bits by rows and, transposed, by
// columns, so that the ring sides skip painted pixels 64 at a time. Pixels are only ever
// painted, never cleared, during region painting.
class PaintedBits {
 public:
  PaintedBits(int w, int h)
      : rowWords_((w + 63) / 64),
        columnWords_((h + 63) / 64),
        rows_(static_cast<std::size_t>(rowWords_) * h, 0),
        columns_(static_cast<std::size_t>(columnWords_) * w, 0) {}

  void Set(int x, int y) {
    rows_[static_cast<std::size_t>(y) * rowWords_ + (x >> 6)] |= std::uint64_t{1} << (x & 63);
    columns_[static_cast<std::size_t>(x) * columnWords_ + (y >> 6)] |= std::uint64_t{1} << (y & 63);
  }
  // Calls visit(x) for each unpainted column from..to of row y, in order (or visit(y) for each
  // unpainted row from..to of column x).
  template <class Visit>
  void ForEachUnpaintedInRow(int y, int from, int to, Visit&& visit) const {
    ForEachClear(rows_.data() + static_cast<std::size_t>(y) * rowWords_, from, to, visit);
  }
  template <class Visit>
  void ForEachUnpaintedInColumn(int x, int from, int to, Visit&& visit) const {
    ForEachClear(columns_.data() + static_cast<std::size_t>(x) * columnWords_, from, to, visit);
  }

 private:
  template <class Visit>
  static void ForEachClear(const std::uint64_t* bits, int from, int to, Visit& visit) {
    if (from > to) return;
    const int lastWord = to >> 6;
    for (int word = from >> 6; word <= lastWord; ++word) {
      std::uint64_t clear = ~bits[word];
      if (word == from >> 6) clear &= ~std::uint64_t{0} << (from & 63);
      if (word == lastWord) clear &= ~std::uint64_t{0} >> (63 - (to & 63));
      for (; clear != 0; clear &= clear - 1) visit((word << 6) + std::countr_zero(clear));
    }
  }

  int rowWords_, columnWords_;
  std::vector<std::uint64_t> rows_, columns_;
};

}  // namespace

bool PaintCartoonRegions(const Raster& src, Raster& dst, Raster& mask, Host& host) {
  const int w = src.Width(), h = src.Height();
  const bool preview = host.InPreview();
  const long long pixels = static_cast<long long>(w) * h;
  // Below 140 (100) pixels the quotient would be 0; it is taken as at least 1.
  const long long coverageUnit = std::max<long long>(pixels / 140, 1);
  const long long percentUnit = std::max<long long>(pixels / 100, 1);
  PaintedBits paintedBits(w, h);
  // src by columns, so that the column sides of the rings read it in order.
  std::vector<Bgr> byColumn(static_cast<std::size_t>(pixels));
  for (int y = 0; y < h; ++y) {
    const Bgr* s = src.Row(y);
    for (int x = 0; x < w; ++x) byColumn[static_cast<std::size_t>(x) * h + y] = s[x];
  }
  // Per column of a region's square: its first and last marked row and its marked count.
  std::vector<int> firstRow(static_cast<std::size_t>(w)), lastRow(static_cast<std::size_t>(w)),
      marks(static_cast<std::size_t>(w));

  if (!preview) host.ShowProgress(0, 85, 1, 3);
  long long painted = 0;
  const int regions = (w + h) * 100;
  for (int l = 0; l <= regions; ++l) {
    // A seed: an unpainted pixel that is not nearly white.
    int x = 0, y = 0;
    bool found = false;
    for (int tries = 0; tries < 151 && !found; ++tries) {
      x = Random(w - 1);
      y = Random(h - 1);
      const Bgr s = src.Row(y)[x];
      found = IsWhite(dst.Row(y)[x]) && (s.r < 250 || s.g < 250 || s.b < 250);
    }
    if (!found) break;
    if (host.Param(1) / 2 < painted / coverageUnit) break;

    // Grow ring by ring: pixels close to the seed's colour are set to it in the mask. On each
    // side of a ring, candidates outside the picture are skipped and painted ones neither
    // extend nor break a run, so only the unpainted ones inside are visited.
    const Bgr seed = src.Row(y)[x];
    const int rmax = std::max({x, w - x, y, h - y});
    const int p2 = host.Param(2);
    const long long growth = (static_cast<long long>(p2) + 1) * l / (host.flags.busy ? 512 : 32);
    int n = 1;
    for (; n <= rmax; ++n) {
      const long long tol = std::max(p2 - n, p2 / 8) + 1 + growth;
      auto similar = [&](const Bgr& p) {
        return std::abs(p.r - seed.r) + std::abs(p.g - seed.g) + std::abs(p.b - seed.b) < tol;
      };
      int longest = 0;  // the four sides' longest runs added up
      auto rowSide = [&](int py) {
        const int from = std::max(x - n, 0), to = std::min(x + n, w - 1);
        const Bgr* s = src.Row(py);
        Bgr* m = mask.Row(py);
        int run = 0, best = 0;
        paintedBits.ForEachUnpaintedInRow(py, from, to, [&](int px) {
          if (similar(s[px])) {
            m[px] = seed;
            best = std::max(best, ++run);
          } else {
            run = 0;
          }
        });
        longest += best;
      };
      auto columnSide = [&](int px) {
        const int from = std::max(y - n, 0), to = std::min(y + n, h - 1);
        const Bgr* s = byColumn.data() + static_cast<std::size_t>(px) * h;
        int run = 0, best = 0;
        paintedBits.ForEachUnpaintedInColumn(px, from, to, [&](int py) {
          if (similar(s[py])) {
            mask.Row(py)[px] = seed;
            best = std::max(best, ++run);
          } else {
            run = 0;
          }
        });
        longest += best;
      };
      if (y - n >= 0) rowSide(y - n);
      if (y + n < h) rowSide(y + n);
      if (x - n >= 0) columnSide(x - n);
      if (x + n < w) columnSide(x + n);
      if ((n < 20 && longest < 4) || (n >= 20 && longest < 11)) break;
    }
    // A region that never stopped growing reached the last ring.
    n = std::min(n, rmax);

    host.PumpUnlessPreview();
    if (host.Stopped()) return false;

    if (n >= 4) {
      // The seed's connected area in the mask becomes the marker colour.
      mask.Row(y)[x] = seed;
      mask.brushColor = kMarker;
      mask.brushStyle = BrushStyle::Solid;
      FloodFillSurface(mask, x, y, ColorOf(seed));

      // Mean source colour and bounding box of the marked pixels of the square. The box
      // follows a column-by-column scan (rows ascending in each column) that starts from
      // (W, H, 1, 1) and tests "smaller, else larger": the first marked pixel sets minX and
      // every later one may raise maxX; in each column the first marked row may lower minY
      // (else raise maxY) and the later ones, the last the most, may only raise maxY. The
      // scan itself runs row by row and keeps those facts per column. The count starts at 1.
      const int left = std::max(x - n, 0), right = std::min(x + n, w - 1);
      const int top = std::max(y - n, 0), bottom = std::min(y + n, h - 1);
      std::fill(marks.begin() + left, marks.begin() + right + 1, 0);
      long long sr = 0, sg = 0, sb = 0, count = 1;
      for (int cy = top; cy <= bottom; ++cy) {
        const Bgr* s = src.Row(cy);
        ForEachMarker(mask.Row(cy), left, right, [&](int cx) {
          sr += s[cx].r, sg += s[cx].g, sb += s[cx].b;
          ++count;
          if (marks[cx]++ == 0) firstRow[cx] = cy;
          lastRow[cx] = cy;
        });
      }
      int minX = w, minY = h, maxX = 1, maxY = 1;
      bool first = true;
      for (int cx = left; cx <= right; ++cx) {
        if (marks[cx] == 0) continue;
        if (first) {
          minX = cx;
          if (marks[cx] >= 2 && cx > maxX) maxX = cx;
          first = false;
        } else if (cx > maxX) {
          maxX = cx;
        }
        if (firstRow[cx] < minY) {
          minY = firstRow[cx];
        } else if (firstRow[cx] > maxY) {
          maxY = firstRow[cx];
        }
        if (marks[cx] >= 2 && lastRow[cx] > maxY) maxY = lastRow[cx];
      }
      // The initial 1 of the upper bounds may lie outside a one-pixel picture.
      maxX = std::min(maxX, w - 1);
      maxY = std::min(maxY, h - 1);
      const Bgr avg = Below255(sb / count, sg / count, sr / count);

      for (int cy = minY; cy <= maxY; ++cy) {
        Bgr* d = dst.Row(cy);
        ForEachMarker(mask.Row(cy), minX, maxX, [&](int cx) {
          if (IsWhite(d[cx])) paintedBits.Set(cx, cy);
          d[cx] = avg;
          ++painted;
        });
      }
      // Holes: an unmarked pixel with at least 8 marked ones (green 127) in its 5 x 5.
      for (int cy = minY + 2; cy <= maxY - 2; ++cy) {
        Bgr* d = dst.Row(cy);
        for (int cx = minX + 2; cx <= maxX - 2; ++cx) {
          if (!IsWhite(mask.Row(cy)[cx])) continue;
          int marked = 0;
          for (int dy = -2; dy <= 2; ++dy) {
            const Bgr* m = mask.Row(cy + dy);
            for (int dx = -2; dx <= 2; ++dx) marked += m[cx + dx].g == 127;
          }
          if (marked >= 8) {
            if (IsWhite(d[cx])) paintedBits.Set(cx, cy);
            d[cx] = avg;
          }
        }
      }

      // The square and a pixel around it, right and bottom exclusive, white again.
      const int clearLeft = std::max(x - n - 1, 0), clearRight = std::min(x + n + 1, w);
      for (int cy = std::max(y - n - 1, 0); cy < std::min(y + n + 1, h); ++cy)
        std::memset(mask.Row(cy) + clearLeft, 255,
                    static_cast<std::size_t>(clearRight - clearLeft) * 3);
    }

    if (l % 150 == 0 && host.flags.busy && !preview && !host.flags.manualBrushMode)
      host.PaintPartial(dst);
    if (l % 33 == 0 && !preview)
      host.ShowProgress(static_cast<int>(painted / percentUnit), 85, 1, 3);
  }
  return true;
}

void ScanOrderBoxBlur(Raster& raster) {
  const int w = raster.Width(), h = raster.Height();
  for (int y = 1; y < h - 1; ++y) {
    const std::uint8_t* above = raster.ScanLine(y - 1);
    std::uint8_t* row = raster.ScanLine(y);
    const std::uint8_t* below = raster.ScanLine(y + 1);
    for (int i = 3; i < (w - 1) * 3; ++i) {
      const int s = above[i - 3] + above[i] + above[i + 3] + row[i - 3] + row[i] + row[i + 3] +
                    below[i - 3] + below[i] + below[i + 3];
      row[i] = static_cast<std::uint8_t>(s / 9);
    }
  }
}

void Cartoonify(const Raster& src, Raster& dst, Host& host) {
  const int w = src.Width(), h = src.Height();
  const bool preview = host.InPreview();
  Raster mask(w, h);
  dst = Raster(w, h);
  if (host.flags.busy && !preview && !host.flags.manualBrushMode) host.PaintPartial(dst);
  if (src.Empty()) return;

  if (!PaintCartoonRegions(src, dst, mask, host)) return;

  // Unpainted pixels take their own colour, below white.
  for (int y = 0; y < h; ++y) {
    const Bgr* s = src.Row(y);
    Bgr* d = dst.Row(y);
    for (int x = 0; x < w; ++x)
      if (IsWhite(d[x])) d[x] = Below255(s[x].b, s[x].g, s[x].r);
  }
  if (!preview) host.ShowProgress(100, 100, 1, 3);

  // Colour boost: c / 11 * 12.
  for (int y = 0; y < h; ++y) {
    std::uint8_t* p = dst.ScanLine(y);
    for (int i = 0; i < w * 3; ++i) p[i] = static_cast<std::uint8_t>(std::min(255, p[i] / 11 * 12));
  }

  // Block merging: 36 passes of the painting block pass with a threshold of 40.
  if (!preview) host.ShowProgress(0, 35, 2, 3);
  for (int l = 0; l <= 35; ++l) {
    if (!preview) host.ShowProgress(l, 35, 2, 3);
    BilateralBlockPass(dst, l % 2, 40, &host);
  }
  if (!preview) host.ShowProgress(100, 100, 2, 3);

  ChangeBrightness(dst, 2 * host.Param(3) - 100);

  // Edge lines from the blurred source, column by column. Columns are taken in strips: the
  // progress, pump and slider reading of each column come first, then the strip's rows.
  mask = src;
  ScanOrderBoxBlur(mask);
  if (!preview) host.ShowProgress(0, w, 3, 3);
  constexpr int kStrip = 32;
  std::array<int, kStrip> limit{};
  for (int x0 = 1; x0 <= w - 2; x0 += kStrip) {
    const int x1 = std::min(x0 + kStrip - 1, w - 2);
    for (int x = x0; x <= x1; ++x) {
      if (!preview) {
        host.ShowProgress(x, w, 3, 3);
        host.ProcessMessages();
      }
      limit[static_cast<std::size_t>(x - x0)] = 255 - host.Param(4);
    }
    for (int y = 1; y <= h - 2; ++y) {
      const Bgr* above = mask.Row(y - 1);
      const Bgr* m = mask.Row(y);
      const Bgr* below = mask.Row(y + 1);
      Bgr* d = dst.Row(y);
      for (int x = x0; x <= x1; ++x) {
        const int sum = std::abs(above[x].r - below[x].r) + std::abs(above[x].g - below[x].g) +
                        std::abs(above[x].b - below[x].b) + std::abs(m[x - 1].r - m[x + 1].r) +
                        std::abs(m[x - 1].g - m[x + 1].g) + std::abs(m[x - 1].b - m[x + 1].b);
        const int e = std::min(sum / 3, 255);
        if (e > limit[static_cast<std::size_t>(x - x0)]) {
          const int change = 1 - 2 * e;
          d[x] = Bgr{static_cast<std::uint8_t>(ClampByte(d[x].b + change)),
                     static_cast<std::uint8_t>(ClampByte(d[x].g + change)),
                     static_cast<std::uint8_t>(ClampByte(d[x].r + change))};
        }
      }
    }
  }

  LocalContrast(dst, 50, host);
  ChangeSaturation(dst, ((host.Param(5) - 127) * 100) / 127, host);

  if (!preview) host.ShowProgress(101, 100, 3, 3);
  if (host.flags.busy && !preview && !host.flags.manualBrushMode) host.PaintPartial(dst);
  host.SetBusyCursor(false);
  host.flags.busy = false;
}

void ColourInk(const Raster& source, Raster& dst, Host& host) {
  RandSeed = 1969;
  // Softened in a copy, so the caller's picture stays as it is; the painting and the ink both
  // start from the softened picture. The painting takes the copy over and works in it, and the
  // ink softens another: two pictures fewer held at once than the painting working on a copy
  // of the copy.
  Raster src = source;
  SoftBlur(src);
  RecursiveFilterPaintingOf(std::move(src), dst, host);
  ChangeBrightness(dst, host.Param(4) - 127);
  src = source;
  SoftBlur(src);

  // Ink where the dark-detail response (over the softened source, per channel) is low; the
  // rest lightened in luminance, less so the more saturated it is.
  // The responses come row by row from a sliding sum; which pixels are inked is noted for a
  // band of rows, and the band's pixels are then inked or lightened on every core.
  const int threshold = host.Param(2) - 64;
  const int w = src.Width();
  constexpr int kBandRows = 64;
  std::vector<std::uint8_t> inked(static_cast<std::size_t>(kBandRows) * std::max(w, 0));
  int bandTop = 0, bandRows = 0;
  auto inkBand = [&] {
    ForEachRow(
        bandRows,
        [&](int i) {
          const std::uint8_t* ink = inked.data() + static_cast<std::size_t>(i) * w;
          Bgr* d = dst.Row(bandTop + i);
          for (int x = 2; x <= w - 3; ++x) {
            if (ink[x]) {
              d[x] = Bgr{0, 0, 0};
            } else {
              const Hls c = ColorRGBToHLS(ColorOf(d[x]));
              const int l = std::clamp(c.luminance - c.saturation / 10 + 25, 10, 255);
              d[x] = BgrOf(ColorHLSToRGB(c.hue, l, c.saturation));
            }
          }
        },
        0, w);
    bandRows = 0;
  };
  ForEachDarkDetailRow(src, [&](int y, const int* totals) {
    if (bandRows == 0) bandTop = y;
    std::uint8_t* ink = inked.data() + static_cast<std::size_t>(bandRows) * w;
    for (int x = 2; x <= w - 3; ++x) ink[x] = totals[x] / 3 < threshold;
    if (++bandRows == kBandRows) inkBand();
  });
  if (bandRows > 0) inkBand();
  ApplyTexture(dst, host);
}

Raster CartoonifyDrawing(const Raster& source, Host& host) {
  Raster out;
  Cartoonify(source, out, host);
  ApplySoftenAndTexture(out, out, host);
  return out;
}

Raster ColourInkDrawing(const Raster& source, Host& host) {
  Raster out;
  ColourInk(source, out, host);
  return out;
}

Raster CartoonifyPreview(const Raster& crop, Host& host) {
  Raster result;
  host.flags.busy = true;
  Cartoonify(crop, result, host);
  host.flags.busy = false;
  ApplySoftenAndTexture(result, result, host);
  return result;
}

Raster ColourInkPreview(const Raster& crop, Host& host) {
  Raster result;
  host.flags.busy = true;
  ColourInk(crop, result, host);
  host.flags.busy = false;
  ApplySoftenAndTexture(result, result, host);
  return result;
}

}  // namespace qy
