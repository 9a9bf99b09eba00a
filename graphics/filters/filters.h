#pragma once
// The basic neighbourhood filters that nearly every style ends with, and the padding and cell
// helpers that larger windows use.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/core/host.h"
#include "graphics/core/parallel.h"
#include "graphics/core/raster.h"

namespace qy {

// Sharpens in place over 3 x 3: c + (c - mean of the 8 neighbours) / 4; the border is kept.
void Sharpen(Raster& raster);

// Softens in place: interior pixels keep one third of themselves and take two thirds of their
// 3 x 3 mean; border rows and columns average along themselves; corners are kept.
void SoftBlur(Raster& raster);

// Raises contrast against a 9 x 9 blur (pulled toward the source mean colour) by `amount`
// percent, in place; the last row and column are kept. Pumps messages while a render runs.
void UnsharpMask(Raster& raster, int amount, Host& host);

// A copy of src with a band of k pixels around it: src drawn at (0,0), (k,0), (0,k), (k,k) on
// white, so src sits at (k, k), the top and left bands repeat its first rows and columns and
// the right and bottom bands are white.
Raster PadImage(const Raster& src, int k);

// Row py of PadImage (src, k), built without the whole padded raster: white, then src's row
// drawn at the four offsets (0, 0), (k, 0), (0, k), (k, k) in that order, later draws covering
// earlier ones. `row` holds (src.Width() + 2k) * 3 bytes. With `before`, src's rows are read as
// they were for the block [y0, y1) of a filter that writes src in place.
void PaddedRow(const Raster& src, int k, int py, std::uint8_t* row,
               const RowsBefore* before = nullptr, int y0 = 0, int y1 = 0);

// A ring of consecutive rows of PadImage (src, k) for filters that slide a large window down
// the picture: Row(py) is valid for the last `count` rows loaded. Rows are built from src when
// loaded, so a filter that writes src in place loads each row before overwriting its sources
// (and, run in blocks, reads the rows beyond its block through `before`).
class PaddedRows {
 public:
  PaddedRows(const Raster& src, int k, int count, const RowsBefore* before = nullptr, int y0 = 0,
             int y1 = 0)
      : src_(src),
        k_(k),
        count_(count),
        stride_(static_cast<std::size_t>(src.Width() + 2 * k) * 3),
        data_(stride_ * count),
        before_(before),
        y0_(y0),
        y1_(y1) {}

  // Makes row py available (rows are loaded in increasing order).
  void Load(int py) { PaddedRow(src_, k_, py, data_.data() + Slot(py), before_, y0_, y1_); }
  const std::uint8_t* Row(int py) const { return data_.data() + Slot(py); }

 private:
  std::size_t Slot(int py) const { return static_cast<std::size_t>(py % count_) * stride_; }

  const Raster& src_;
  int k_, count_;
  std::size_t stride_;
  std::vector<std::uint8_t> data_;
  const RowsBefore* before_;
  int y0_, y1_;
};

// Copies cell (column, row) of a grid picture of cellWidth x cellHeight cells onto dst at (0, 0).
void CopyImageCell(const Raster& image, Raster& dst, int cellWidth, int cellHeight, int column,
                   int row);

}  // namespace qy
