#pragma once
// Neighbourhood filters that soften, sharpen or simplify a raster: the 3 x 3 mean, a 9 x 9
// filter that smooths small deviations from the local mean and sharpens large ones, and two
// median filters (a padded square window, and a window cut at the picture's border).
//
// Large windows are computed incrementally (running sums, sliding histograms); the results are
// those of summing or sorting every window in full.

#include <cstdint>
#include <span>

#include "graphics/core/host.h"
#include "graphics/core/raster.h"

namespace qy {

// Every interior pixel becomes the mean of its 3 x 3 neighbourhood (sum / 9, truncated); the
// one-pixel border keeps its values.
void BoxBlur(Raster& raster);

// Compares each pixel with the mean of the other 80 pixels of its 9 x 9 window, read from
// PadImage(raster, 9) (so the window takes white beyond the right and bottom edges and repeated
// rows and columns beyond the left and top ones). When the deviation d of every channel is
// within half the source mean colour (host.shared.sourceMean) the pixel is smoothed,
// c - amount * d / 100; otherwise it is sharpened, c + amount * d / 100. Sets the cursor back
// to the default; pumps no messages and does not stop.
void SelectiveSmoothSharpen(Raster& raster, int amount, Host& host);

// dst becomes src's size and receives the rank filter of the size x size window (size limited
// to 2..11) read from PadImage(src, size): the ((size * size - 1) / 2)-th smallest value of each
// channel (1-based), that is the median for odd sizes and, for size 2, the minimum. The window
// of pixel (x, y) spans columns x - size / 2 .. x - size / 2 + size - 1 and the same rows.
// Reports progress as pass `pass` of `passes`; pumps messages after each row unless a preview
// runs; on a stop request dst is left unchanged.
void MedianFilter(const Raster& src, Raster& dst, int size, int pass, int passes, Host& host);

// The rank-th smallest of the values (1-based), found by counting them in 256 bins and scanning
// upward from `start` (which must not exceed the smallest value); 0 when the values are fewer
// than rank.
int HistogramMedian(std::span<const std::uint16_t> values, int start, int rank);

// A new raster of the same size whose pixels are the median of the (2 (size / 2) + 1)^2 window
// cut at the border: with n pixels in the window the middle value for odd n, and the mean of
// the two middle values (truncated) for even n. A size below 2 gives a copy.
Raster ClippedMedianFilter(const Raster& raster, int size);

// Sorts bytes in place by counting: ascending, or descending when `ascending` is false.
void SortBytes(std::span<std::uint8_t> list, bool ascending);

}  // namespace qy
