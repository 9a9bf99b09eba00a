#include "graphics/core/raster.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include <sys/mman.h>

#include "graphics/core/parallel.h"

namespace qy {

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Freed blocks of pictures are kept a little while for the next picture of the same size. A
// render allocates and frees pictures of one size again and again, and the window adds copies
// for its history; reusing pages the process already has spares the kernel clearing fresh ones
// (about 30 ms of a style-3 render of a 12 MP photo in the window). The blocks in use and the
// kept ones together never exceed the most the process has had in use at once: a request that
// finds no block of its size first gives back kept blocks (the oldest first) until the new
// block fits under that mark, so keeping blocks never raises the process's peak. Blocks kept
// longer than a few seconds are given back at the next request.
class SpareBlocks {
 public:
  // A kept block of this size, or nullptr after making room for a new one.
  void* Take(std::size_t rounded) {
    std::lock_guard lock(mutex_);
    DropExpired();
    inUse_ += rounded;
    for (int i = 0; i < count_; ++i)
      if (blocks_[i].bytes == rounded) {
        void* p = blocks_[i].p;
        Remove(i);
        kept_ -= rounded;
        return p;
      }
    mostInUse_ = std::max(mostInUse_, inUse_);
    while (count_ > 0 && inUse_ + kept_ > mostInUse_) FreeOldest();
    return nullptr;
  }

  // The block could not be allocated after all.
  void Untake(std::size_t rounded) {
    std::lock_guard lock(mutex_);
    inUse_ -= rounded;
  }

  void Keep(void* p, std::size_t rounded) noexcept {
    try {
      std::lock_guard lock(mutex_);
      inUse_ -= rounded;
      DropExpired();
      if (count_ == kMaxBlocks) FreeOldest();
      blocks_[count_++] = {p, rounded, Clock::now()};
      kept_ += rounded;
    } catch (...) {  // a lock that fails only costs the reuse
      std::free(p);
    }
  }

  void Release() {
    std::lock_guard lock(mutex_);
    while (count_ > 0) FreeOldest();
  }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr int kMaxBlocks = 8;
  static constexpr std::chrono::seconds kKeepFor{10};
  struct Block {
    void* p;
    std::size_t bytes;
    Clock::time_point freedAt;
  };

  void Remove(int i) {
    std::copy(blocks_.begin() + i + 1, blocks_.begin() + count_, blocks_.begin() + i);
    --count_;
  }
  void FreeOldest() {
    kept_ -= blocks_[0].bytes;
    std::free(blocks_[0].p);
    Remove(0);
  }
  void DropExpired() {
    const Clock::time_point now = Clock::now();
    while (count_ > 0 && now - blocks_[0].freedAt > kKeepFor) FreeOldest();
  }

  std::mutex mutex_;
  std::array<Block, kMaxBlocks> blocks_{};  // oldest first
  int count_ = 0;
  std::size_t kept_ = 0;       // bytes of the kept blocks
  std::size_t inUse_ = 0;      // bytes of the blocks handed out and not yet freed
  std::size_t mostInUse_ = 0;  // the most inUse_ has been
};

// Never destroyed: pictures freed while the program ends still find it.
SpareBlocks& Spares() {
  static SpareBlocks* spares = new SpareBlocks;
  return *spares;
}

std::size_t WholeHugePages(std::size_t bytes) {
  return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

void* AllocatePixels(std::size_t bytes) {
  if (bytes < 2 * kHugePage) {
    if (void* p = std::malloc(std::max<std::size_t>(bytes, 1))) return p;
    throw std::bad_alloc();
  }
  // Whole huge pages, aligned to them, so that the kernel can back the block with them.
  const std::size_t rounded = WholeHugePages(bytes);
  if (void* p = Spares().Take(rounded)) return p;
  void* p = std::aligned_alloc(kHugePage, rounded);
  if (!p) {
    Spares().Untake(rounded);
    throw std::bad_alloc();
  }
#ifdef MADV_HUGEPAGE
  madvise(p, rounded, MADV_HUGEPAGE);
#endif
  return p;
}

void FreePixels(void* p, std::size_t bytes) noexcept {
  if (p && bytes >= 2 * kHugePage)
    Spares().Keep(p, WholeHugePages(bytes));
  else
    std::free(p);
}

void ReleaseSparePixels() {
  Spares().Release();
}

namespace {

// Copies n bytes, in pieces on every core when there are many.
void CopyBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
  constexpr std::size_t kPiece = std::size_t{1} << 18;
  if (n < 4 * kPiece) {
    if (n > 0) std::memcpy(to, from, n);
    return;
  }
  ForEachRow(
      static_cast<int>((n + kPiece - 1) / kPiece),
      [&](int i) {
        const std::size_t at = static_cast<std::size_t>(i) * kPiece;
        std::memcpy(to + at, from + at, std::min(kPiece, n - at));
      },
      1);
}

}  // namespace

PixelBytes::PixelBytes(const PixelBytes& o) : Bytes(o.size()) {
  CopyBytes(data(), o.data(), o.size());
}

PixelBytes& PixelBytes::operator=(const PixelBytes& o) {
  if (this == &o) return *this;
  if (size() != o.size()) {
    Bytes().swap(*this);  // the old block goes first, so that both are never held at once
    resize(o.size());
  }
  CopyBytes(data(), o.data(), o.size());
  return *this;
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
  // On every core: the first write to a fresh block's pages is where the system clears them.
  ForEachRow(
      height,
      [&](int y) {
        Bgr* row = reinterpret_cast<Bgr*>(data.data() + static_cast<std::size_t>(y) * width * 3);
        int x = 0;
        if (y < keepH && keepW > 0) {
          std::memcpy(row, ScanLine(y), static_cast<std::size_t>(keepW) * 3);
          x = keepW;
        }
        std::fill(row + x, row + width, fill);
      },
      0, width);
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
  ForEachRow(
      height_, [&](int y) { std::fill(Row(y), Row(y) + width_, p); }, 0, width_);
}

}  // namespace qy
