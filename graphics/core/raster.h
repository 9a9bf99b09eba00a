#pragma once
// The one picture type of the program: a 24-bit raster whose pixels are stored blue, green, red,
// with the drawing state (pen, brush, pen position) that the canvas operations of canvas.h use.
//
// Arithmetic conventions shared by every algorithm:
// - channel arithmetic in int (32-bit); C++ '/' and '%' truncate toward zero as required;
// - ClampByte clamps to 0..255 only where an algorithm says so;
// - Round is half to even (RoundHalfEven), Trunc drops the fraction, Floor rounds down.

#include <cmath>
#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace qy {

// A colour as 0x00BBGGRR.
using TColor = std::uint32_t;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kBlack = 0x000000;

constexpr int RedOf(TColor c) {
  return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(TColor c) {
  return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(TColor c) {
  return static_cast<int>((c >> 16) & 0xFF);
}
constexpr TColor RGB(int r, int g, int b) {
  return static_cast<TColor>(r & 0xFF) | (static_cast<TColor>(g & 0xFF) << 8) |
         (static_cast<TColor>(b & 0xFF) << 16);
}

constexpr int ClampByte(int v) {
  return v > 255 ? 255 : (v < 0 ? 0 : v);
}

// Round to nearest, ties to even (2.5 -> 2, 3.5 -> 4), under the default rounding mode. On
// x86-64 this is the one conversion instruction that llrint also ends in, without the call.
inline long long RoundHalfEven(double v) {
#if defined(__SSE2__) && defined(__x86_64__)
  return _mm_cvtsd_si64(_mm_set_sd(v));
#else
  return std::llrint(v);
#endif
}
inline long long RoundHalfEven(long double v) {
  return std::llrint(v);
}

// The widest row the model holds.
constexpr int kMaxRowPixels = 32768;

// One pixel as it lies in memory.
struct Bgr {
  std::uint8_t b, g, r;
};
static_assert(sizeof(Bgr) == 3);

struct Point {
  int x = 0, y = 0;
};

// (left, top, right, bottom); right and bottom are exclusive.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

enum class PenStyle { Solid, Dot, Clear };
enum class BrushStyle { Solid, Clear };

// Thrown for a size outside the model (negative, or a row wider than kMaxRowPixels).
class RasterSizeError : public std::length_error {
 public:
  using std::length_error::length_error;
};

// Memory for pixels: large blocks are asked for in huge pages where the system allows it (a
// 12 MP picture then costs a few dozen page faults instead of nine thousand), and a freed large
// block is kept for a few seconds for the next picture of its size.
void* AllocatePixels(std::size_t bytes);
void FreePixels(void* p, std::size_t bytes) noexcept;
// Gives every kept block back to the system.
void ReleaseSparePixels();

// Pixel storage that leaves new bytes uninitialised (a vector of pixels is filled once, by the
// raster, not zeroed first) and comes from AllocatePixels.
template <class T>
struct DefaultInitAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };
  using std::allocator<T>::allocator;
  T* allocate(std::size_t n) { return static_cast<T*>(AllocatePixels(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { FreePixels(p, n * sizeof(T)); }
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

// A picture's bytes. A copy of a large picture runs on every core: its first writes are where
// the system clears the fresh pages, as much work again as the copy itself.
class PixelBytes : public std::vector<std::uint8_t, DefaultInitAllocator<std::uint8_t>> {
  using Bytes = std::vector<std::uint8_t, DefaultInitAllocator<std::uint8_t>>;

 public:
  using Bytes::Bytes;
  PixelBytes() = default;
  PixelBytes(const PixelBytes& o);
  PixelBytes& operator=(const PixelBytes& o);
  PixelBytes(PixelBytes&&) noexcept = default;
  PixelBytes& operator=(PixelBytes&&) noexcept = default;
  ~PixelBytes() = default;
};

class Raster {
 public:
  Raster() = default;
  // A white raster of this size.
  Raster(int width, int height) { SetSize(width, height); }

  // A raster of this size whose pixels are unspecified, for a caller that writes every pixel
  // (a decoder, a filter's result): no time is spent filling what is overwritten at once.
  static Raster Uninitialized(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }

  // Resizes keeping existing pixels top-left anchored; new area takes the brush colour.
  void SetSize(int width, int height);
  void SetWidth(int width) { SetSize(width, height_); }
  void SetHeight(int height) { SetSize(width_, height); }

  // Address of row y's first pixel. Rows are contiguous top to bottom, Stride() bytes apart.
  std::uint8_t* ScanLine(int y) { return data_.data() + static_cast<std::size_t>(y) * Stride(); }
  const std::uint8_t* ScanLine(int y) const {
    return data_.data() + static_cast<std::size_t>(y) * Stride();
  }
  Bgr* Row(int y) { return reinterpret_cast<Bgr*>(ScanLine(y)); }
  const Bgr* Row(int y) const { return reinterpret_cast<const Bgr*>(ScanLine(y)); }
  std::ptrdiff_t Stride() const { return static_cast<std::ptrdiff_t>(width_) * 3; }

  // One pixel as a TColor; reading outside gives white (nothing is read), writing outside does
  // nothing.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor c);
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Fills every pixel with one colour.
  void Fill(TColor c);

  bool operator==(const Raster& o) const {
    return width_ == o.width_ && height_ == o.height_ && data_ == o.data_;
  }

  // Drawing state of the canvas operations (canvas.h).
  TColor penColor = kBlack;
  int penWidth = 1;
  PenStyle penStyle = PenStyle::Solid;
  TColor brushColor = kWhite;
  BrushStyle brushStyle = BrushStyle::Solid;
  Point penPos;

 private:
  int width_ = 0;
  int height_ = 0;
  PixelBytes data_;
};

}  // namespace qy
