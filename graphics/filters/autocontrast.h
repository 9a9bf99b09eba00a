#pragma once
// Automatic contrast: a softened histogram equalisation per colour channel and a nonlinear
// detail boost. Neither reports progress, pumps messages or stops.

#include <array>
#include <cstdint>

#include "graphics/core/raster.h"

namespace qy {

using ChannelCounts = std::array<std::int32_t, 256>;
using ChannelWeights = std::array<float, 256>;

// Counts every pixel's red, green and blue values (the arrays are cleared first).
void ChannelHistograms(const Raster& raster, ChannelCounts& red, ChannelCounts& green,
                       ChannelCounts& blue);

// sums[v] := weights[0] + ... + weights[v], accumulated in single precision.
void CumulateHistogram(const ChannelWeights& weights, ChannelWeights& sums);

// Equalises each channel in place with its counts raised to `exponent` (1: plain
// equalisation; below 1 gentler, 0.2..0.3 in use): weights, totals and cumulative sums in single
// precision, value c mapped to Trunc(255 * cdf[c] / total) in extended precision. The largest
// value present in a channel maps to 255.
void EqualizeHistogram(Raster& raster, float exponent);

// Pushes each pixel away from a neighbourhood mean by an amount that grows with its own
// deviation: M = (sum of the 16 pixels (x + dx, y + dy), dx, dy in -2..2, dx != 0, dx != dy) / 24
// per channel, d = c - M, D = |dR + dG + dB| / 3, out = c + d * D / (256 - strength), clamped.
// Works row by row, left to right, over x, y = 2 .. size - 3; when src and dst are the same
// raster (as every caller passes them) pixels later in that order see the new values of
// earlier ones; a distinct dst receives the filter of the unchanged src (its border copied
// from src). The two-pixel border is kept. Strengths of 256 and above act as 255.
void AdaptiveSharpen(const Raster& src, Raster& dst, int strength);

}  // namespace qy
