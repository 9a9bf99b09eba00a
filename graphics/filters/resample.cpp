/*
 * Bilinear resampling and quarter-turn rotation of rasters. Both resizers first compute, once per
 * destination column, the two neighbouring source columns and a fixed-point fraction (ColumnTaps).
 * Each destination row then works out its own two source rows and blends four pixels per channel,
 * with rows run in parallel through ForEachRow. SmoothResize uses 16 fraction bits with rounded
 * step and weights; SmoothResizeFast uses 15 and truncates throughout. Rotate90 builds a new
 * raster in cache-sized tiles and carries the drawing state over.
 */
#include "graphics/filters/resample.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/core/parallel.h"

namespace qy {
namespace {

// Per destination column: the two source byte offsets and the 16- or 15-bit fraction.
struct ColumnTap {
  std::uint32_t left, right;  // byte offsets of source columns c0 and c1
  std::uint32_t fraction;
};

// Destination column i sits at i * step in fixed point with `shift` fraction bits. Example: sw =
// 3, dw = 2, step 65536, shift 16 gives column 1 at c0 = 1, c1 = 2 and fraction 0.
std::vector<ColumnTap> ColumnTaps(int srcWidth, int dstWidth, std::int64_t step, int shift) {
  std::vector<ColumnTap> taps(static_cast<std::size_t>(dstWidth));
  const std::int64_t mask = (std::int64_t{1} << shift) - 1;
  std::int64_t e = 0;
  for (int i = 0; i < dstWidth; ++i, e += step) {
    // Clamping both taps to the last column keeps every read inside the row, even where the
    // position reaches the right edge.
    const int c0 = static_cast<int>(std::min<std::int64_t>(e >> shift, srcWidth - 1));
    const int c1 = std::min(c0 + 1, srcWidth - 1);
    taps[i] = ColumnTap{static_cast<std::uint32_t>(c0 * 3), static_cast<std::uint32_t>(c1 * 3),
                        static_cast<std::uint32_t>(e & mask)};
  }
  return taps;
}

}  // namespace

// Example: MulDiv(1, 1, 2) = (2 + 2) / 4 = 1 and MulDiv(-1, 1, 2) = -1, so halves round away from
// zero.
long long MulDiv(long long a, long long b, long long c) {
  const long long p = a * b;
  const bool negative = (p < 0) != (c < 0);
  const long long ap = p < 0 ? -p : p, ac = c < 0 ? -c : c;
  const long long q = (2 * ap + ac) / (2 * ac);  // |p| / |c| rounded, halves up
  return negative ? -q : q;
}

void SmoothResize(const Raster& src, Raster& dst) {
  // Equal sizes are a plain copy, which also brings over the drawing state.
  if (src.Width() == dst.Width() && src.Height() == dst.Height()) {
    dst = src;
    return;
  }
  const int sw = src.Width(), sh = src.Height(), dw = dst.Width(), dh = dst.Height();
  if (src.Empty() || dst.Empty()) return;
  // Positions in 16.16 fixed point, accumulated in 64 bits (pictures taller or wider than
  // 32768 pixels would overflow 32).
  const std::int64_t xstep = MulDiv(sw - 1, 65536, dw), ystep = MulDiv(sh - 1, 65536, dh);
  const std::vector<ColumnTap> taps = ColumnTaps(sw, dw, xstep, 16);
  ForEachRow(
      dh,
      [&](int k) {
        const std::int64_t d = k * ystep;
        const int r0 = static_cast<int>(std::min<std::int64_t>(d >> 16, sh - 1));
        const int r1 = std::min(r0 + 1, sh - 1);
        const std::uint8_t* row0 = src.ScanLine(r0);
        const std::uint8_t* row1 = src.ScanLine(r1);
        const std::uint32_t fy = static_cast<std::uint32_t>(d & 65535);
        // The two row weights add up to 65537, so a source of uniform 255 still sums to 255 *
        // 65537, whose top bits after the shift give 255.
        const std::uint32_t wy0 = 65536 - fy, wy1 = fy + 1;
        std::uint8_t* out = dst.ScanLine(k);
        for (int i = 0; i < dw; ++i) {
          const ColumnTap& t = taps[i];
          // MulDiv(fx, w, 65536) of non-negative values: (fx * w + 32768) >> 16.
          const std::uint32_t a1 =
              static_cast<std::uint32_t>((std::uint64_t{t.fraction} * wy0 + 32768) >> 16);
          const std::uint32_t b1 =
              static_cast<std::uint32_t>((std::uint64_t{t.fraction} * wy1 + 32768) >> 16);
          // Taking a0 and b0 as remainders keeps each row's pair of weights summing exactly to wy0
          // and wy1 despite the rounding.
          const std::uint32_t a0 = wy0 - a1, b0 = wy1 - b1;
          for (int c = 0; c < 3; ++c) {
            const std::uint32_t v = a0 * row0[t.left + c] + a1 * row0[t.right + c] +
                                    b0 * row1[t.left + c] + b1 * row1[t.right + c];
            out[i * 3 + c] = static_cast<std::uint8_t>(v >> 16);
          }
        }
      },
      0, dw);
}

// Unlike SmoothResize, equal sizes are not copied but go through the interpolation too.
void SmoothResizeFast(const Raster& src, Raster& dst) {
  const int sw = src.Width(), sh = src.Height(), dw = dst.Width(), dh = dst.Height();
  if (src.Empty() || dst.Empty()) return;
  // The step is truncated, not rounded.
  const std::int64_t xstep = (std::int64_t{sw - 1} << 15) / dw;
  const std::int64_t ystep = (std::int64_t{sh - 1} << 15) / dh;
  const std::vector<ColumnTap> taps = ColumnTaps(sw, dw, xstep, 15);
  ForEachRow(
      dh,
      [&](int k) {
        const std::int64_t a = k * ystep;
        const int r0 = static_cast<int>(std::min<std::int64_t>(a >> 15, sh - 1));
        const int r1 = std::min(r0 + 1, sh - 1);
        const std::uint8_t* row0 = src.ScanLine(r0);
        const std::uint8_t* row1 = src.ScanLine(r1);
        const std::uint32_t fy = static_cast<std::uint32_t>(a & 32767);
        const std::uint32_t m = 32768 - fy;
        std::uint8_t* out = dst.ScanLine(k);
        for (int i = 0; i < dw; ++i) {
          const ColumnTap& t = taps[i];
          // The four weights o, m - o, fy - q and q add up to exactly 32768, so a uniform value
          // maps back to itself after the shift by 15.
          const std::uint32_t o = (m * t.fraction) >> 15;
          const std::uint32_t q = (fy * t.fraction) >> 15;
          for (int c = 0; c < 3; ++c) {
            const std::uint32_t v = o * row0[t.right + c] + (m - o) * row0[t.left + c] +
                                    (fy - q) * row1[t.left + c] + q * row1[t.right + c];
            out[i * 3 + c] = static_cast<std::uint8_t>(v >> 15);
          }
        }
      },
      0, dw);
}

// Only degrees == 90 turns clockwise; any other value turns counter-clockwise. The result has
// width h and height w.
void Rotate90(Raster& raster, int degrees) {
  const int w = raster.Width(), h = raster.Height();
  Raster turned = Raster::Uninitialized(h, w);
  // Tiles of 64 x 64 keep both the rows read and the rows written in cache; each band of 64
  // source rows writes its own columns of the result.
  constexpr int kTile = 64;
  // Blocks count 64-row bands. Each band writes only result columns belonging to its own source
  // rows, so parallel blocks never write the same byte.
  ForEachRowBlock((h + kTile - 1) / kTile,
                  [&](int b0, int b1) {
                    for (int ty = b0 * kTile; ty < std::min(b1 * kTile, h); ty += kTile)
                      for (int tx = 0; tx < w; tx += kTile)
                        for (int y = ty; y < std::min(ty + kTile, h); ++y) {
                          const Bgr* in = raster.Row(y);
                          for (int x = tx; x < std::min(tx + kTile, w); ++x) {
                            // Clockwise: (x, y) goes to (h - 1 - y, x); counter-clockwise: to (y, w
                            // - 1 - x).
                            if (degrees == 90) {
                              turned.Row(x)[h - 1 - y] = in[x];
                            } else {
                              turned.Row(w - 1 - x)[y] = in[x];
                            }
                          }
                        }
                  },
                  1, std::int64_t{w} * kTile);
  // The move below replaces the whole raster, so the pen and brush settings are copied first to
  // survive the turn.
  turned.penColor = raster.penColor;
  turned.penWidth = raster.penWidth;
  turned.penStyle = raster.penStyle;
  turned.brushColor = raster.brushColor;
  turned.brushStyle = raster.brushStyle;
  turned.penPos = raster.penPos;
  raster = std::move(turned);
}

}  // namespace qy
