#include "graphics/filters/filters.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "graphics/core/canvas.h"

namespace qy {

namespace {

// The 3 x 3 filters work in place with two saved rows instead of a copy of the whole raster:
// when row y is written, the rows above it have already changed, so their original bytes are
// kept; the row below is still untouched. (A fresh full-size copy costs more than the filter.)
class OriginalRows {
 public:
  explicit OriginalRows(const Raster& raster)
      : above_(raster.ScanLine(0), raster.ScanLine(0) + raster.Stride()),
        current_(above_.size()),
        sums_(above_.size()) {}

  // Before row y is written: keeps its original bytes and sums each column of three bytes
  // (original rows y - 1, y, y + 1).
  void Advance(const Raster& raster, int y) {
    if (y > 1) std::swap(above_, current_);
    const std::uint8_t* __restrict row = raster.ScanLine(y);
    const std::uint8_t* __restrict below = raster.ScanLine(y + 1);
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

}  // namespace

void Sharpen(Raster& raster) {
  const int w = raster.Width(), h = raster.Height();
  if (w < 3 || h < 3) return;
  OriginalRows rows(raster);
  for (int y = 1; y < h - 1; ++y) {
    rows.Advance(raster, y);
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
  }
}

void SoftBlur(Raster& raster) {
  const int w = raster.Width(), h = raster.Height();
  if (w <= 0 || h <= 0) return;
  if (h >= 3) {
    OriginalRows rows(raster);
    for (int y = 1; y < h - 1; ++y) {
      rows.Advance(raster, y);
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
    }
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

void PaddedRow(const Raster& src, int k, int py, std::uint8_t* row) {
  const std::size_t bytes = static_cast<std::size_t>(src.Width()) * 3;
  std::memset(row, 255, bytes + static_cast<std::size_t>(k) * 6);
  for (int oy : {0, k}) {
    const int sy = py - oy;
    if (sy < 0 || sy >= src.Height()) continue;
    for (int ox : {0, k})
      std::memcpy(row + static_cast<std::size_t>(ox) * 3, src.ScanLine(sy), bytes);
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
    // their source rows is overwritten.
    constexpr int k = 9;
    const int cols = w - 1;        // output columns 0..w-2
    const int padCols = cols + 8;  // padded columns 5..w+11 that windows touch
    PaddedRows rows(raster, k, 10);
    std::vector<int> colSum(static_cast<std::size_t>(padCols) * 3, 0);
    for (int py = 5; py <= 13; ++py) {
      rows.Load(py);
      const std::uint8_t* row = rows.Row(py) + 5 * 3;
      for (int i = 0; i < padCols * 3; ++i) colSum[i] += row[i];
    }
    // Blue, green, red. A mean of bytes lies in 0..255, so 32 bits hold every intermediate.
    const int mean[3] = {static_cast<int>(host.shared.sourceMean[2]),
                         static_cast<int>(host.shared.sourceMean[1]),
                         static_cast<int>(host.shared.sourceMean[0])};
    for (int y = 0; y <= h - 2; ++y) {
      if (y > 0) {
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
      if ((y + 5) % 25 == 0 && host.flags.busy) host.ProcessMessages();
    }
  }
  host.SetBusyCursor(false);
}

}  // namespace qy
