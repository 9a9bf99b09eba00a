#pragma once
// How far each row of a pass that works in place, in scan order, has got. Such a pass reads the
// row above as it has already been rewritten, so its rows cannot run side by side; but row y
// needs the row above only up to a little past its own column, so it can follow one row behind
// on another thread: a wavefront. Each row publishes the byte up to which it is written; the
// row below waits for what it needs. The result is the scan-order result on any number of
// threads, provided the rows are handed out in increasing order (as ForEachRowBlock does), so
// that the row waited for is always being worked on.

#include <atomic>
#include <climits>
#include <thread>
#include <vector>

namespace qy {

class RowProgress {
 public:
  explicit RowProgress(int rows) : rows_(static_cast<std::size_t>(rows > 0 ? rows : 0)) {}

  // Row y is written up to (not including) byte `done`.
  void Publish(int y, int done) { At(y).store(done, std::memory_order_release); }
  // Row y is written completely (or given up: nobody waits for it any more).
  void Finish(int y) { Publish(y, INT_MAX); }

  // Waits until row y is written up to byte `done`; rows outside the picture count as written.
  void WaitFor(int y, int done) const {
    if (y < 0 || static_cast<std::size_t>(y) >= rows_.size()) return;
    for (int spins = 0; At(y).load(std::memory_order_acquire) < done; ++spins)
      if (spins > 64) std::this_thread::yield();  // the other row's thread may be descheduled
  }

  // Finishes row y when it goes out of scope, however its work ends: a row that stopped on an
  // exception must not leave the row below waiting for ever.
  class FinishOnExit {
   public:
    FinishOnExit(RowProgress& progress, int y) : progress_(progress), y_(y) {}
    ~FinishOnExit() { progress_.Finish(y_); }
    FinishOnExit(const FinishOnExit&) = delete;
    FinishOnExit& operator=(const FinishOnExit&) = delete;

   private:
    RowProgress& progress_;
    int y_;
  };

 private:
  // One cache line per row: the row's thread writes it while the next row's thread reads it.
  struct alignas(64) Counter {
    std::atomic<int> done{0};
  };

  std::atomic<int>& At(int y) { return rows_[static_cast<std::size_t>(y)].done; }
  const std::atomic<int>& At(int y) const { return rows_[static_cast<std::size_t>(y)].done; }

  std::vector<Counter> rows_;
};

}  // namespace qy
