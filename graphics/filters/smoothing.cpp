#include "graphics/filters/smoothing.h"

#include "graphics/core/parallel.h"
#include "graphics/filters/filters.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace qy {
namespace {

// The rank-th smallest value (1-based) of a window held as a 256-bin histogram, followed from
// one window to the next: `below` counts the values smaller than `value`.
struct SlidingRank {
  std::array<std::uint16_t, 256> bins{};
  int value = 0;
  int below = 0;

  void Add(int v) {
    ++bins[v];
    below += v < value;
  }
  void Remove(int v) {
    --bins[v];
    below -= v < value;
  }
  // Moves `value` to the rank-th smallest; the window must hold at least rank values.
  int Find(int rank) {
    while (below + bins[value] < rank) below += bins[value++];
    while (below >= rank) below -= bins[--value];
    return value;
  }
  void Clear() {
    bins.fill(0);
    value = 0;
    below = 0;
  }
};

// One output row of SelectiveSmoothSharpen from its three-column sums (the window sum of byte i
// is triple[i] + triple[i + 9] + triple[i + 18]): d = c - (sum - c) / 80; the
// change a * d / 100 is subtracted when all three channels of the pixel deviate by at most
// their limit (smoothing) and added otherwise (sharpening). `within` has n + 4 entries.
template <typename Wide>
void SmoothSharpenRow(std::uint8_t* row, const std::uint16_t* triple, const std::int16_t* limit,
                      const std::int16_t* position, std::int16_t* within, Wide* change,
                      std::size_t n, Wide a) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::int16_t v = row[i];
    const std::uint16_t window =
        static_cast<std::uint16_t>(triple[i] + triple[i + 9] + triple[i + 18]);
    const std::uint16_t others = static_cast<std::uint16_t>(window - v);
    const std::int16_t d = static_cast<std::int16_t>(v - others / 80);
    // The product fits in Wide (see the caller), which lets the compiler keep narrow lanes.
    change[i] = static_cast<Wide>(static_cast<Wide>(a * d) / 100);
    const std::int16_t magnitude = static_cast<std::int16_t>(d < 0 ? -d : d);
    within[i + 2] = static_cast<std::int16_t>(magnitude <= limit[i] ? -1 : 0);
  }
  // Each byte combines the three flags of its own pixel, found from its position in the pixel.
  const std::int16_t* ok = within + 2;
  for (std::size_t i = 0; i < n; ++i) {
    const std::int16_t first = ok[i] & ok[i + 1] & ok[i + 2];
    const std::int16_t second = ok[i - 1] & ok[i] & ok[i + 1];
    const std::int16_t third = ok[i - 2] & ok[i - 1] & ok[i];
    const std::int16_t smooth = position[i] == 0 ? first : (position[i] == 1 ? second : third);
    const Wide o = static_cast<Wide>(row[i] + (smooth ? -change[i] : change[i]));
    row[i] = static_cast<std::uint8_t>(o < 0 ? 0 : (o > 255 ? 255 : o));
  }
}

}  // namespace

void BoxBlur(Raster& raster) {
  const int w = raster.Width(), h = raster.Height();
  if (w < 3 || h < 3) return;
  const std::size_t n = static_cast<std::size_t>(w) * 3;
  const RowsBefore before(raster, 1);
  ForEachRowBlock(
      h,
      [&](int y0, int y1) {
        const int first = std::max(y0, 1), last = std::min(y1, h - 1);
        if (first >= last) return;
        // The rows above and at y as they were before the filter (the raster is written in place).
        const std::uint8_t* top = before.Row(first - 1, y0, y1);
        std::vector<std::uint8_t> above(top, top + n);
        std::vector<std::uint8_t> current(n);
        std::vector<std::uint16_t> columns(n);
        for (int y = first; y < last; ++y) {
          std::uint8_t* row = raster.ScanLine(y);
          const std::uint8_t* below = before.Row(y + 1, y0, y1);
          std::memcpy(current.data(), row, n);
          for (std::size_t i = 0; i < n; ++i)
            columns[i] = static_cast<std::uint16_t>(above[i] + current[i] + below[i]);
          for (std::size_t i = 3; i < n - 3; ++i)
            row[i] = static_cast<std::uint8_t>(
                static_cast<std::uint16_t>(columns[i - 3] + columns[i] + columns[i + 3]) / 9);
          above.swap(current);
        }
      },
      0, w);
}

void SelectiveSmoothSharpen(Raster& raster, int amount, Host& host) {
  const int w = raster.Width(), h = raster.Height();
  if (w > 0 && h > 0) {
    // Output pixel (x, y) reads padded columns x + 5..x + 13 and rows y + 5..y + 13; its centre
    // (x + 9, y + 9) is raster pixel (x, y). Nine-row sums per padded column 5..w + 12 slide
    // down row by row, nine-column sums slide along each row. Sums of 81 bytes fit in 16 bits.
    // Written in place: the padded rows loaded for output row y come from raster rows y + 4
    // and below, which are still unchanged, and each pixel is read before it is written; a
    // window reaches at most eight rows from its centre (the rows beyond a block's edges are
    // read as they were).
    const std::size_t sumBytes = static_cast<std::size_t>(w + 8) * 3;
    const std::size_t n = static_cast<std::size_t>(w) * 3;
    // For |amount| <= 128 the products a * d fit in 16 bits, which doubles the lanes.
    const bool narrow = amount >= -128 && amount <= 128;
    std::vector<std::int16_t> position(n), limit(n);
    for (std::size_t i = 0; i < n; ++i) {
      position[i] = static_cast<std::int16_t>(i % 3);
      // Half the source mean colour of the byte's channel (blue, green, red); |d| <= 255.
      const std::int64_t half = host.shared.sourceMean[2 - i % 3] / 2;
      limit[i] = static_cast<std::int16_t>(std::clamp<std::int64_t>(half, -1, 255));
    }
    // |d| <= 255, so beyond +-25600 every change reaches 256 or more (or is 0) either way: the
    // limited amount gives the same clamped results with 32-bit products.
    const int a = std::clamp(amount, -25600, 25600);
    const RowsBefore before(raster, 9);
    ForEachRowBlock(
        h,
        [&](int y0, int y1) {
          PaddedRows rows(raster, 9, 10, &before, y0, y1);
          std::vector<std::uint16_t> columns(sumBytes, 0);
          for (int py = y0 + 5; py <= y0 + 13; ++py) {
            rows.Load(py);
            const std::uint8_t* p = rows.Row(py) + 15;
            for (std::size_t i = 0; i < sumBytes; ++i) columns[i] += p[i];
          }
          std::vector<std::uint16_t> triple(n + 18);
          std::vector<std::int16_t> change16(narrow ? n : 0);
          std::vector<std::int32_t> change32(narrow ? 0 : n);
          // within[i + 2]: all bits set when byte i's deviation is within half the mean colour of
          // its channel; two spare entries on each side let every byte read its pixel's three flags
          // at once.
          std::vector<std::int16_t> within(n + 4, -1);
          for (int y = y0; y < y1; ++y) {
            if (y > y0) {
              rows.Load(y + 13);
              const std::uint8_t* leaving = rows.Row(y + 4) + 15;
              const std::uint8_t* entering = rows.Row(y + 13) + 15;
              for (std::size_t i = 0; i < sumBytes; ++i)
                columns[i] = static_cast<std::uint16_t>(columns[i] + entering[i] - leaving[i]);
            }
            // Nine-column sums in two steps of three, over whole rows at once: triple[i] sums
            // columns i, i + 3, i + 6 (bytes of one channel), the window three triples.
            for (std::size_t i = 0; i < n + 18; ++i)
              triple[i] = static_cast<std::uint16_t>(columns[i] + columns[i + 3] + columns[i + 6]);
            std::uint8_t* row = raster.ScanLine(y);
            if (narrow) {
              SmoothSharpenRow<std::int16_t>(row, triple.data(), limit.data(), position.data(),
                                             within.data(), change16.data(), n,
                                             static_cast<std::int16_t>(a));
            } else {
              SmoothSharpenRow<std::int32_t>(row, triple.data(), limit.data(), position.data(),
                                             within.data(), change32.data(), n, a);
            }
          }
        },
        0, w);
  }
  host.SetBusyCursor(false);
}

int HistogramMedian(std::span<const std::uint16_t> values, int start, int rank) {
  std::array<int, 256> counts{};
  for (std::uint16_t v : values) ++counts[v & 255];
  int total = 0;
  for (int v = std::max(start, 0); v < 256; ++v) {
    total += counts[v];
    if (total >= rank) return v;
  }
  return 0;
}

void MedianFilter(const Raster& src, Raster& dst, int size, int pass, int passes, Host& host) {
  const int n = std::clamp(size, 2, 11);
  const int w = src.Width(), h = src.Height();
  const int rank = (n * n - 1) >> 1;
  // Output row y reads padded rows y + n - n / 2 .. + n - 1, padded column x + n - n / 2 .. +
  // n - 1 for output column x. The steps y0 = padded top row keep the progress steps of the
  // full padded height; the rows are computed in bands between them.
  const int lead = n - n / 2;
  Raster result = Raster::Uninitialized(w, h);
  const int steps = std::max(h - n - 1, 1);
  int y0 = 0;  // the next step to report
  // Reports the steps up to `last`; false when a stop was requested.
  auto reportUpTo = [&](int last) {
    for (; y0 <= last; ++y0) {
      host.ShowProgress(y0, steps, pass, passes);
      host.PumpUnlessPreview();
      if (host.Stopped()) return false;
    }
    return true;
  };
  auto rowsOf = [&](int first, int end) {
    PaddedRows rows(src, n, n);
    for (int py = first + lead; py < first + lead + n - 1; ++py) rows.Load(py);
    std::array<const std::uint8_t*, 11> window;
    for (int y = first; y < end; ++y) {
      const int top = y + lead;
      rows.Load(top + n - 1);
      for (int j = 0; j < n; ++j) window[j] = rows.Row(top + j);
      Bgr* out = result.Row(y);
      for (int c = 0; c < 3; ++c) {
        SlidingRank median;
        // Window of output column x: padded columns x + lead .. x + lead + n - 1.
        for (int px = lead; px < lead + n; ++px)
          for (int j = 0; j < n; ++j) median.Add(window[j][px * 3 + c]);
        std::uint8_t* o = reinterpret_cast<std::uint8_t*>(out) + c;
        o[0] = static_cast<std::uint8_t>(median.Find(rank));
        for (int x = 1; x < w; ++x) {
          const int leaving = (x + lead - 1) * 3 + c, entering = (x + lead + n - 1) * 3 + c;
          for (int j = 0; j < n; ++j) {
            median.Remove(window[j][leaving]);
            median.Add(window[j][entering]);
          }
          o[x * 3] = static_cast<std::uint8_t>(median.Find(rank));
        }
      }
    }
  };
  // A band's steps are reported before its rows are computed, so a stop leaves dst unchanged
  // after the same number of pumps as a row-by-row loop.
  constexpr int kBandRows = 64;
  const int block = RowBlockRows();
  const int band = std::max(1, (kBandRows + block - 1) / block) * block;
  for (int b0 = 0; b0 < h; b0 += band) {
    const int b1 = std::min(h, b0 + band);
    if (!reportUpTo(b1 - 1 + lead)) return;
    ForEachRowBlock(
        b1 - b0, [&](int r0, int r1) { rowsOf(b0 + r0, b0 + r1); }, 0, w);
  }
  if (!reportUpTo(h + n - 1)) return;
  dst = std::move(result);
}

namespace {

// One row of ClippedMedianFilter, channel by channel with a sliding histogram of the window.
void ClippedMedianRow(const Raster& raster, int y, int r, Bgr* out) {
  const int w = raster.Width(), h = raster.Height();
  const int top = std::max(y - r, 0), bottom = std::min(y + r, h - 1);
  const int rowsIn = bottom - top + 1;
  for (int c = 0; c < 3; ++c) {
    SlidingRank median;
    int columnsIn = 0;
    auto addColumn = [&](int x, bool add) {
      for (int yy = top; yy <= bottom; ++yy) {
        const int v = raster.ScanLine(yy)[x * 3 + c];
        if (add) {
          median.Add(v);
        } else {
          median.Remove(v);
        }
      }
      columnsIn += add ? 1 : -1;
    };
    for (int x = 0; x < std::min(r, w); ++x) addColumn(x, true);
    std::uint8_t* o = reinterpret_cast<std::uint8_t*>(out) + c;
    for (int x = 0; x < w; ++x) {
      if (x + r < w) addColumn(x + r, true);
      if (x - r - 1 >= 0) addColumn(x - r - 1, false);
      const int count = rowsIn * columnsIn;
      int v;
      if (count % 2 == 1) {
        v = median.Find(count / 2 + 1);
      } else {
        // The two middle values: the (count / 2)-th and the next one.
        const int lower = median.Find(count / 2);
        int upper = lower;
        if (median.below + median.bins[lower] < count / 2 + 1) {
          upper = lower + 1;
          while (median.bins[upper] == 0) ++upper;
        }
        v = (lower + upper) / 2;
      }
      o[x * 3] = static_cast<std::uint8_t>(v);
    }
  }
}

inline std::uint8_t Middle(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// Row y (not the first or last) of the 3 x 3 median. The three values of every byte's column
// are put in order first (lo, mid, hi); the median of nine is then the middle one of the
// largest of three lows, the middle of three middles and the smallest of three highs. The
// loops run over bytes with minimum and maximum only, so they vectorise. The first and last
// pixel have six values in their window: the mean of the two middle ones.
void Median3x3Row(const Raster& raster, int y, std::uint8_t* out, std::uint8_t* lo,
                  std::uint8_t* mid, std::uint8_t* hi) {
  const int w = raster.Width();
  const std::size_t n = 3 * static_cast<std::size_t>(w);
  const std::uint8_t* up = raster.ScanLine(y - 1);
  const std::uint8_t* row = raster.ScanLine(y);
  const std::uint8_t* down = raster.ScanLine(y + 1);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t a = up[i], b = row[i], c = down[i];
    lo[i] = std::min(std::min(a, b), c);
    mid[i] = Middle(a, b, c);
    hi[i] = std::max(std::max(a, b), c);
  }
  for (std::size_t i = 3; i + 3 < n; ++i) {
    const std::uint8_t highestLow = std::max(std::max(lo[i - 3], lo[i]), lo[i + 3]);
    const std::uint8_t lowestHigh = std::min(std::min(hi[i - 3], hi[i]), hi[i + 3]);
    out[i] = Middle(highestLow, Middle(mid[i - 3], mid[i], mid[i + 3]), lowestHigh);
  }
  for (const std::size_t edge : {std::size_t{0}, n - 3})
    for (std::size_t c = edge; c < edge + 3; ++c) {
      const std::size_t other = edge == 0 ? c + 3 : c - 3;
      std::array<std::uint8_t, 6> v{lo[c], mid[c], hi[c], lo[other], mid[other], hi[other]};
      std::sort(v.begin(), v.end());
      out[c] = static_cast<std::uint8_t>((v[2] + v[3]) / 2);
    }
}

}  // namespace

Raster ClippedMedianFilter(const Raster& raster, int size) {
  const int r = std::max(size / 2, 0);
  const int w = raster.Width(), h = raster.Height();
  Raster result = Raster::Uninitialized(w, h);
  if (r != 1 || w < 3 || h < 3) {
    ForEachRow(
        h, [&](int y) { ClippedMedianRow(raster, y, r, result.Row(y)); }, 0, w);
    return result;
  }
  ForEachRowBlock(
      h,
      [&](int y0, int y1) {
        std::vector<std::uint8_t> columns(9 * static_cast<std::size_t>(w));
        std::uint8_t* lo = columns.data();
        for (int y = y0; y < y1; ++y) {
          if (y == 0 || y == h - 1) {
            ClippedMedianRow(raster, y, r, result.Row(y));
          } else {
            Median3x3Row(raster, y, result.ScanLine(y), lo, lo + 3 * w, lo + 6 * w);
          }
        }
      },
      0, w);
  return result;
}

void SortBytes(std::span<std::uint8_t> list, bool ascending) {
  std::array<std::size_t, 256> counts{};
  for (std::uint8_t v : list) ++counts[v];
  std::size_t i = 0;
  for (int k = 0; k < 256; ++k) {
    const int v = ascending ? k : 255 - k;
    std::fill_n(list.begin() + static_cast<std::ptrdiff_t>(i), counts[v],
                static_cast<std::uint8_t>(v));
    i += counts[v];
  }
}

}  // namespace qy
