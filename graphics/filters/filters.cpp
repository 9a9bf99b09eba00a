#include "graphics/filters/filters.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "graphics/core/canvas.h"
#include "graphics/core/parallel.h"

namespace qy {

namespace {

// The 3 x 3 filters work in place with two saved rows instead of a copy of the whole raster:
// when row y is written, the rows above it have already changed, so their original bytes are
// kept; the row below is still untouched. (A fresh full-size copy costs more than the filter.)
// Each block of rows keeps its own, starting from the original row above the block.
class OriginalRows {
 public:
  OriginalRows(const std::uint8_t* above, std::size_t bytes)
      : above_(above, above + bytes), current_(bytes), sums_(bytes) {}

  // Before row y is written: keeps its original bytes and sums each column of three bytes
  // (original rows y - 1, y, y + 1). `row` is row y, `below` the original row y + 1.
  void Advance(const std::uint8_t* __restrict row, const std::uint8_t* __restrict below,
               bool first) {
    if (!first) std::swap(above_, current_);
    const std::uint8_t* __restrict up = above_.data();
    std::uint8_t* __restrict keep = current_.data();
    std::uint16_t* __restrict out = sums_.data();
    for (std::size_t i = 0; i < sums_.size(); ++i) {
      keep[i] = row[i];
      out[i] = static_cast<std::uint16_t>(up[i] + row[i] + below[i]);
    }
  }

  const std::uint8_t* Current() const { return current_.data(); }
  const std::uint16_t* Sums() const { return sums_.data(); }

 private:
  std::vector<std::uint8_t> above_, current_;
  std::vector<std::uint16_t> sums_;
};

// Runs rowFilter(y, rows) for the interior rows 1..h-2 of a raster written in place, in
// parallel blocks; `rows` holds the original neighbourhood of row y.
template <class F>
void ForEachInteriorRow(Raster& raster, F&& rowFilter) {
  const int h = raster.Height();
  const RowsBefore before(raster, 1);
  ForEachRowBlock(
      h,
      [&](int y0, int y1) {
        const int first = std::max(y0, 1), last = std::min(y1, h - 1);
        if (first >= last) return;
        OriginalRows rows(before.Row(first - 1, y0, y1), static_cast<std::size_t>(raster.Stride()));
        for (int y = first; y < last; ++y) {
          rows.Advance(raster.ScanLine(y), before.Row(y + 1, y0, y1), y == first);
          rowFilter(y, rows);
        }
      },
      0, raster.Width());
}

}  // namespace

void Sharpen(Raster& raster) {
  const int w = raster.Width(), h = raster.Height();
  if (w < 3 || h < 3) return;
  ForEachInteriorRow(raster, [&](int y, const OriginalRows& rows) {
    const std::uint16_t* __restrict s = rows.Sums();
    const std::uint8_t* __restrict mid = rows.Current();
    std::uint8_t* __restrict dst = raster.ScanLine(y);
    for (int i = 3; i < (w - 1) * 3; ++i) {
      const int m = (s[i - 3] + s[i] + s[i + 3] - mid[i]) >> 3;  // mean of the 8 neighbours
      int v = 5 * mid[i] - m;
      if (v < 0) v = 0;
      v >>= 2;
      dst[i] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
    }
  });
}

void SoftBlur(Raster& raster) {
  const int w = raster.Width(), h = raster.Height();
  if (w <= 0 || h <= 0) return;
  if (h >= 3) {
    ForEachInteriorRow(raster, [&](int y, const OriginalRows& rows) {
      const std::uint16_t* __restrict s = rows.Sums();
      const std::uint8_t* __restrict mid = rows.Current();
      std::uint8_t* __restrict dst = raster.ScanLine(y);
      for (int i = 3; i < (w - 1) * 3; ++i) {
        const int mean9 = (s[i - 3] + s[i] + s[i + 3]) / 9;
        dst[i] = static_cast<std::uint8_t>((mid[i] + 2 * mean9) / 3);
      }
      // Left and right columns average along the column.
      for (int x : {0, w - 1})
        for (int c = 0; c < 3; ++c) dst[x * 3 + c] = static_cast<std::uint8_t>(s[x * 3 + c] / 3);
    });
  }
  // Bottom and top rows (still original) average along the row; corners are kept. A single
  // row is both, blurred once.
  std::vector<std::uint8_t> src;
  const int edgeRows[] = {h - 1, 0};
  for (int k = 0; k < (h > 1 ? 2 : 1); ++k) {
    const int y = edgeRows[k];
    std::uint8_t* row = raster.ScanLine(y);
    src.assign(row, row + raster.Stride());
    for (int i = 3; i < (w - 1) * 3; ++i)
      row[i] = static_cast<std::uint8_t>((src[i - 3] + src[i] + src[i + 3]) / 3);
  }
}

Raster PadImage(const Raster& src, int k) {
  Raster padded(src.Width() + 2 * k, src.Height() + 2 * k);
  Draw(padded, 0, 0, src);
  Draw(padded, k, 0, src);
  Draw(padded, 0, k, src);
  Draw(padded, k, k, src);
  return padded;
}

void CopyImageCell(const Raster& image, Raster& dst, int cellWidth, int cellHeight, int column,
                   int row) {
  CopyRect(
      dst, Rect{0, 0, cellWidth, cellHeight}, image,
      Rect{cellWidth * column, cellHeight * row, cellWidth * (column + 1), cellHeight * (row + 1)});
}

void PaddedRow(const Raster& src, int k, int py, std::uint8_t* row, const RowsBefore* before,
               int y0, int y1) {
  const std::size_t bytes = static_cast<std::size_t>(src.Width()) * 3;
  std::memset(row, 255, bytes + static_cast<std::size_t>(k) * 6);
  for (int oy : {0, k}) {
    const int sy = py - oy;
    if (sy < 0 || sy >= src.Height()) continue;
    for (int ox : {0, k})
      std::memcpy(row + static_cast<std::size_t>(ox) * 3,
                  before ? before->Row(sy, y0, y1) : src.ScanLine(sy), bytes);
  }
}

void UnsharpMask(Raster& raster, int amount, Host& host) {
  const int w = raster.Width(), h = raster.Height();
  host.SetBusyCursor(true);
  if (w >= 2 && h >= 2) {
    // The window of output pixel (x, y) is columns x+5..x+13, rows y+5..y+13 of the raster
    // padded by 9, whose centre (x + 9, y + 9) is pixel (x, y). Sums run incrementally: per
    // padded column over the window's nine rows (slid down row by row), then along the row
    // over nine column sums. The padded rows are built in a ring from the raster before any of
    // their source rows is overwritten; a window reaches at most eight rows from its centre.
    constexpr int k = 9;
    const int cols = w - 1;        // output columns 0..w-2
    const int padCols = cols + 8;  // padded columns 5..w+11 that windows touch
    // Blue, green, red. A mean of bytes lies in 0..255, so 32 bits hold every intermediate.
    const int mean[3] = {static_cast<int>(host.shared.sourceMean[2]),
                         static_cast<int>(host.shared.sourceMean[1]),
                         static_cast<int>(host.shared.sourceMean[0])};
    const RowsBefore before(raster, k);
    auto block = [&](int y0, int y1) {
      PaddedRows rows(raster, k, 10, &before, y0, y1);
      std::vector<int> colSum(static_cast<std::size_t>(padCols) * 3, 0);
      for (int py = y0 + 5; py <= y0 + 13; ++py) {
        rows.Load(py);
        const std::uint8_t* row = rows.Row(py) + 5 * 3;
        for (int i = 0; i < padCols * 3; ++i) colSum[i] += row[i];
      }
      for (int y = y0; y < y1; ++y) {
        if (y > y0) {
          // Padded row y + 4 leaves the window, row y + 13 enters.
          rows.Load(y + 13);
          const std::uint8_t* leaving = rows.Row(y + 4) + 5 * 3;
          const std::uint8_t* entering = rows.Row(y + 13) + 5 * 3;
          for (int i = 0; i < padCols * 3; ++i) colSum[i] += entering[i] - leaving[i];
        }
        std::uint8_t* out = raster.ScanLine(y);  // also the centres: each byte read, then written
        for (int c = 0; c < 3; ++c) {
          int s = 0;
          for (int j = 0; j < 9; ++j) s += colSum[j * 3 + c];
          for (int x = 0; x < cols; ++x) {
            if (x > 0) s += colSum[(x + 8) * 3 + c] - colSum[(x - 1) * 3 + c];
            const int v = out[x * 3 + c];
            const int m = (s - v) / 80;
            const int blur = (mean[c] + 2 * m) / 3;
            out[x * 3 + c] = static_cast<std::uint8_t>(ClampByte(v + (amount * (v - blur)) / 100));
          }
        }
      }
    };
    // Messages are pumped every 25 rows, between bands of rows.
    ForEachRowBlockInBands(h - 1, 128, block, [&](int b0, int b1) {
      for (int y = b0; y < b1; ++y)
        if ((y + 5) % 25 == 0 && host.flags.busy) host.ProcessMessages();
      return true;
    });
  }
  host.SetBusyCursor(false);
}

}  // namespace qy
