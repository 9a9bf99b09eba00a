#include "graphics/core/raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include <sys/mman.h>

namespace qy {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

void* AllocatePixels(std::size_t bytes) {
  if (bytes < 2 * kHugePage) {
    if (void* p = std::malloc(std::max<std::size_t>(bytes, 1))) return p;
    throw std::bad_alloc();
  }
  // Whole huge pages, aligned to them, so that the kernel can back the block with them.
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* p = std::aligned_alloc(kHugePage, rounded);
  if (!p) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  madvise(p, rounded, MADV_HUGEPAGE);
#endif
  return p;
}

void FreePixels(void* p, std::size_t) noexcept {
  std::free(p);
}

void Raster::SetSize(int width, int height) {
  if (width < 0 || height < 0 || width > kMaxRowPixels)
    throw RasterSizeError("raster size " + std::to_string(width) + " x " + std::to_string(height) +
                          " is outside the model");
  if (width == width_ && height == height_) return;
  decltype(data_) data(static_cast<std::size_t>(width) * height * 3);
  const Bgr fill{static_cast<std::uint8_t>(BlueOf(brushColor)),
                 static_cast<std::uint8_t>(GreenOf(brushColor)),
                 static_cast<std::uint8_t>(RedOf(brushColor))};
  const int keepW = std::min(width, width_), keepH = std::min(height, height_);
  for (int y = 0; y < height; ++y) {
    Bgr* row = reinterpret_cast<Bgr*>(data.data() + static_cast<std::size_t>(y) * width * 3);
    int x = 0;
    if (y < keepH && keepW > 0) {
      std::memcpy(row, ScanLine(y), static_cast<std::size_t>(keepW) * 3);
      x = keepW;
    }
    std::fill(row + x, row + width, fill);
  }
  data_ = std::move(data);
  width_ = width;
  height_ = height;
}

Raster Raster::Uninitialized(int width, int height) {
  if (width < 0 || height < 0 || width > kMaxRowPixels)
    throw RasterSizeError("raster size " + std::to_string(width) + " x " + std::to_string(height) +
                          " is outside the model");
  Raster r;
  r.data_.resize(static_cast<std::size_t>(width) * height * 3);
  r.width_ = width;
  r.height_ = height;
  return r;
}

TColor Raster::Pixel(int x, int y) const {
  if (!Contains(x, y)) return kWhite;
  const Bgr& p = Row(y)[x];
  return RGB(p.r, p.g, p.b);
}

void Raster::SetPixel(int x, int y, TColor c) {
  if (!Contains(x, y)) return;
  Row(y)[x] = Bgr{static_cast<std::uint8_t>(BlueOf(c)), static_cast<std::uint8_t>(GreenOf(c)),
                  static_cast<std::uint8_t>(RedOf(c))};
}

void Raster::Fill(TColor c) {
  const Bgr p{static_cast<std::uint8_t>(BlueOf(c)), static_cast<std::uint8_t>(GreenOf(c)),
              static_cast<std::uint8_t>(RedOf(c))};
  for (int y = 0; y < height_; ++y) std::fill(Row(y), Row(y) + width_, p);
}

}  // namespace qy
