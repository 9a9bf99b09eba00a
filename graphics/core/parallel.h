#pragma once
// Runs the rows of a picture on every core with results that do not depend on the number of
// threads.
//
// Rows 0..rows-1 are cut into blocks of a fixed number of rows (kRowBlock, or what the caller
// asks for): the cut depends only on the number of rows, never on the number of threads, and
// each block is handed whole to one thread. A body whose rows are independent of each other,
// or that sums or carries state only within its block, therefore computes the same bytes with
// one thread as with sixteen.
//
// Rules for a body:
// - It writes only the rows of its block (and block-local scratch); it reads whatever does not
//   change during the call.
// - It never calls the Host (progress, message pumps, stop checks, partial pictures) and never
//   draws from the random generator (Random's state is per thread): only the render thread
//   does that, between calls. A style that draws random numbers for its rows draws them first,
//   in the sequential order, into a buffer that the body then reads.
// - An exception thrown by the body is caught on the thread that ran it and rethrown to the
//   caller once every thread has finished its block (the remaining blocks are skipped).
//
// The number of threads is every core by default; QUILLORY_THREADS=N in the environment sets
// it (QUILLORY_THREADS=1 runs everything on the calling thread), and SetParallelThreads
// changes it for the whole process (the batch gives each of its jobs a share of the cores).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "graphics/core/raster.h"

namespace qy {

// Rows per block unless a caller asks for another size: small enough that a 12 MP picture
// gives dozens of blocks to balance the threads, large enough that a filter's per-block start
// (loading a window's first rows) stays a small part of the block's work.
constexpr int kRowBlock = 32;

// A non-owning reference to the body (valid for the duration of the call), so that the
// threading code lives in one compiled file.
class RowBlockBody {
 public:
  template <class F>
  requires(!std::is_same_v<std::remove_cv_t<F>, RowBlockBody>)
      RowBlockBody(F& f)  // NOLINT: implicit from any callable taking (int y0, int y1)
      : object_(const_cast<void*>(static_cast<const void*>(&f))),
        call_([](void* o, int y0, int y1) { (*static_cast<F*>(o))(y0, y1); }) {}
  void operator()(int y0, int y1) const { call_(object_, y0, y1); }

 private:
  void* object_;
  void (*call_)(void*, int, int);
};

// Calls body(y0, y1) once for every block [y0, y1) of rows 0..rows-1, the blocks spread over
// the threads. blockRows <= 0 means kRowBlock. A call on fewer than kMinParallelPixels pixels
// (rows x rowPixels, when the caller says how wide its rows are) stays on the calling thread,
// where starting threads would cost more than the work. Nothing happens for rows <= 0. Called
// from inside another block (nested), it runs its blocks on the calling thread.
constexpr long long kMinParallelPixels = 1 << 15;

void ForEachRowBlockImpl(int rows, int blockRows, long long rowPixels, RowBlockBody body);

template <class F>
void ForEachRowBlock(int rows, F&& body, int blockRows = 0, long long rowPixels = 0) {
  ForEachRowBlockImpl(rows, blockRows, rowPixels, RowBlockBody(body));
}

// The same for single rows: body(y) for every y in 0..rows-1.
template <class F>
void ForEachRow(int rows, F&& body, int blockRows = 0, long long rowPixels = 0) {
  auto blocks = [&body](int y0, int y1) {
    for (int y = y0; y < y1; ++y) body(y);
  };
  ForEachRowBlockImpl(rows, blockRows, rowPixels, RowBlockBody(blocks));
}

// The number of rows per block that a call asking for blockRows (0: kRowBlock) gets.
int RowBlockRows(int blockRows = 0);

// Runs rows 0..rows-1 in bands of about bandRows rows (a whole number of blocks, so that the
// blocks are those of one call over all rows): each band's blocks in parallel through
// body(y0, y1), then afterBand(b0, b1) on the calling thread, where progress, message pumps and
// stop checks belong. afterBand returns false to stop before the next band.
template <class F, class G>
void ForEachRowBlockInBands(int rows, int bandRows, F&& body, G&& afterBand, int blockRows = 0) {
  const int block = RowBlockRows(blockRows);
  const int band = std::max(1, (bandRows + block - 1) / block) * block;
  for (int b0 = 0; b0 < rows; b0 += band) {
    const int b1 = std::min(rows, b0 + band);
    auto shifted = [&body, b0](int y0, int y1) { body(b0 + y0, b0 + y1); };
    ForEachRowBlockImpl(b1 - b0, block, 0, RowBlockBody(shifted));
    if (!afterBand(b0, b1)) return;
  }
}

// For the loops that talk to the host before each row (progress, message pump, stop check, the
// sliders as they stand then) and then draw it: rows first..end-1 go in bands of about
// bandRows; for each band, prelude(y) runs for its rows in order on the calling thread, then
// body(y) for those rows on every core. When prelude(y) returns false, row y and the rest are
// not drawn and the call returns false, with the same rows drawn as a row-by-row loop leaves.
template <class P, class B>
bool ForEachRowAfterPrelude(int first, int end, P&& prelude, B&& body, long long rowPixels = 0,
                            int bandRows = 64) {
  const int block = RowBlockRows();
  const int band = std::max(1, (bandRows + block - 1) / block) * block;
  for (int b0 = first; b0 < end; b0 += band) {
    const int b1 = std::min(end, b0 + band);
    int last = b1;
    for (int y = b0; y < b1; ++y)
      if (!prelude(y)) {
        last = y;
        break;
      }
    auto rows = [&body, b0](int y0, int y1) {
      for (int y = y0; y < y1; ++y) body(b0 + y);
    };
    ForEachRowBlockImpl(last - b0, block, rowPixels, RowBlockBody(rows));
    if (last != b1) return false;
  }
  return true;
}

// The rows of a raster as they were before a filter began to write it in place, for a filter
// that reads rows up to `radius` away from the row it writes and runs its rows in blocks of
// RowBlockRows(blockRows): a block reads and then writes its own rows in order as the plain
// loop does, but its neighbours may already have written the rows beyond its edges. Those rows
// (within `radius` of a block boundary) are copied when this is made, before the blocks run.
class RowsBefore {
 public:
  RowsBefore(const Raster& raster, int radius, int blockRows = 0);

  // Row y as it was, for the block [y0, y1): the raster's own row inside the block (which the
  // block has not written yet when it follows the plain loop's order), the copy outside it. A
  // row beyond every block boundary's reach (a last row that the filter keeps) is the raster's.
  const std::uint8_t* Row(int y, int y0, int y1) const {
    const int slot = slot_[static_cast<std::size_t>(y)];
    if ((y >= y0 && y < y1) || slot < 0) return raster_.ScanLine(y);
    return saved_.data() + static_cast<std::size_t>(slot) * stride_;
  }

 private:
  const Raster& raster_;
  std::size_t stride_;
  std::vector<int> slot_;  // per row: its place in saved_, or -1
  // Up to half a picture: taken like a picture's pixels, so that blocks kept for reuse make
  // room for it instead of adding to the process's peak.
  PixelBytes saved_;
};

// The number of threads blocks run on: the value set with SetParallelThreads, else
// QUILLORY_THREADS, else the number of cores.
int ParallelThreads();

// Sets the number of threads for the whole process; 0 goes back to QUILLORY_THREADS or the
// number of cores.
void SetParallelThreads(int threads);

// For `renders` renders running at once (a batch's jobs): each gets its share of the threads
// (at least one); 1 gives every render all of them again.
void ShareThreadsAmong(int renders);

// The number of cores the process may run on.
int AvailableCores();

// For tests: every call uses blocks of this many rows, whatever its caller asks for (0: the
// callers' own sizes). A picture cut into many small blocks shows any dependence of a result on
// where the blocks begin.
void SetRowBlockOverride(int rows);

// Sets the thread count (and optionally the block override) for a scope, restoring the previous
// values at its end.
class ScopedParallelism {
 public:
  explicit ScopedParallelism(int threads, int blockOverride = 0);
  ~ScopedParallelism();
  ScopedParallelism(const ScopedParallelism&) = delete;
  ScopedParallelism& operator=(const ScopedParallelism&) = delete;

 private:
  int threads_, block_;
};

}  // namespace qy
