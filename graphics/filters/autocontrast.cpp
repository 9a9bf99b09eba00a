#include "graphics/filters/autocontrast.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "graphics/core/parallel.h"

namespace qy {

void ChannelHistograms(const Raster& raster, ChannelCounts& red, ChannelCounts& green,
                       ChannelCounts& blue) {
  red.fill(0);
  green.fill(0);
  blue.fill(0);
  // Each block counts its own rows; whole numbers add up the same in any order.
  std::mutex mutex;
  ForEachRowBlock(
      raster.Height(),
      [&](int y0, int y1) {
        ChannelCounts r{}, g{}, b{};
        for (int y = y0; y < y1; ++y) {
          const Bgr* p = raster.Row(y);
          for (int x = 0; x < raster.Width(); ++x) {
            ++b[p[x].b];
            ++g[p[x].g];
            ++r[p[x].r];
          }
        }
        const std::lock_guard lock(mutex);
        for (int v = 0; v < 256; ++v) red[v] += r[v], green[v] += g[v], blue[v] += b[v];
      },
      0, raster.Width());
}

void CumulateHistogram(const ChannelWeights& weights, ChannelWeights& sums) {
  float s = weights[0];
  sums[0] = s;
  for (int v = 1; v < 256; ++v) {
    s = s + weights[v];
    sums[v] = s;
  }
}

void EqualizeHistogram(Raster& raster, float exponent) {
  if (raster.Empty()) return;
  ChannelCounts counts[3];  // blue, green, red, in the order of the bytes
  ChannelHistograms(raster, counts[2], counts[1], counts[0]);
  std::array<std::array<std::uint8_t, 256>, 3> map;
  for (int c = 0; c < 3; ++c) {
    ChannelWeights weights, sums;
    float total = 0.0f;
    for (int v = 0; v < 256; ++v) {
      const std::int32_t n = counts[c][v];
      weights[v] = n == 0 ? 0.0f
                          : static_cast<float>(std::pow(static_cast<long double>(n),
                                                        static_cast<long double>(exponent)));
      total = total + weights[v];
    }
    CumulateHistogram(weights, sums);
    // Multiplying first keeps 255 for the largest value present (its sum equals the total).
    for (int v = 0; v < 256; ++v) {
      const long double mapped = 255.0L * sums[v] / total;
      map[c][v] = static_cast<std::uint8_t>(std::clamp<long double>(std::trunc(mapped), 0, 255));
    }
  }
  ForEachRow(
      raster.Height(),
      [&](int y) {
        std::uint8_t* p = raster.ScanLine(y);
        for (int x = 0; x < raster.Width(); ++x, p += 3) {
          p[0] = map[0][p[0]];
          p[1] = map[1][p[1]];
          p[2] = map[2][p[2]];
        }
      },
      0, raster.Width());
}

void AdaptiveSharpen(const Raster& src, Raster& dst, int strength) {
  // Reads go to src and writes to dst; when both are the same raster this is the in-place
  // filter whose later pixels see the new values of the rows above and the pixels to the left.
  if (&dst != &src) dst = src;
  const int w = src.Width(), h = src.Height();
  const int divisor = 256 - std::min(strength, 255);
  // The 16 window offsets (dx, dy) with dx != 0 and dx != dy.
  static constexpr int kOffsets[16][2] = {{-1, -2}, {1, -2}, {2, -2}, {-2, -1}, {1, -1}, {2, -1},
                                          {-2, 0},  {-1, 0}, {1, 0},  {2, 0},   {-2, 1}, {-1, 1},
                                          {2, 1},   {-2, 2}, {-1, 2}, {1, 2}};
  // Into another raster the rows are independent; in place each row reads the ones before it.
  auto row = [&](int y) {
    const std::uint8_t* rows[5];
    for (int j = 0; j < 5; ++j) rows[j] = src.ScanLine(y - 2 + j);
    std::uint8_t* out = dst.ScanLine(y);
    for (int x = 2; x < w - 2; ++x) {
      int value[3], d[3];
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (const auto& o : kOffsets) sum += rows[o[1] + 2][(x + o[0]) * 3 + c];
        value[c] = rows[2][x * 3 + c];
        d[c] = value[c] - sum / 24;
      }
      const int s = d[0] + d[1] + d[2];
      const int spread = (s < 0 ? -s : s) / 3;
      for (int c = 0; c < 3; ++c)
        out[x * 3 + c] = static_cast<std::uint8_t>(ClampByte(value[c] + d[c] * spread / divisor));
    }
  };
  if (&dst == &src) {
    for (int y = 2; y < h - 2; ++y) row(y);
  } else {
    ForEachRow(
        std::max(h - 4, 0), [&](int i) { row(i + 2); }, 0, w);
  }
}

}  // namespace qy
