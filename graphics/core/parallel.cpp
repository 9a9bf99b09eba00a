#include "graphics/core/parallel.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

#include <sched.h>

#ifdef _OPENMP
#include <omp.h>
#endif

namespace qy {

namespace {

// Set from several threads (the batch's jobs, tests), read by every call.
std::atomic<int> threadsSet{0};
std::atomic<int> blockOverride{0};

// QUILLORY_THREADS as a number 1..1024, else 0 (unset or not a number: every core).
int ThreadsFromEnvironment() {
  const char* text = std::getenv("QUILLORY_THREADS");
  if (text == nullptr || *text == '\0') return 0;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  if (*end != '\0' || n < 1) return 0;
  return static_cast<int>(std::min(n, 1024L));
}

}  // namespace

int AvailableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

namespace {

int DefaultThreads() {
  static const int fromEnvironment = ThreadsFromEnvironment();
  return fromEnvironment > 0 ? fromEnvironment : AvailableCores();
}

}  // namespace

int ParallelThreads() {
  if (const int n = threadsSet.load(std::memory_order_relaxed); n > 0) return n;
  return DefaultThreads();
}

void ShareThreadsAmong(int renders) {
  SetParallelThreads(renders > 1 ? std::max(1, DefaultThreads() / renders) : 0);
}

void SetParallelThreads(int threads) {
  threadsSet.store(std::max(0, threads), std::memory_order_relaxed);
}

void SetRowBlockOverride(int rows) {
  blockOverride.store(std::max(0, rows), std::memory_order_relaxed);
}

ScopedParallelism::ScopedParallelism(int threads, int blockRows)
    : threads_(threadsSet.load()), block_(blockOverride.load()) {
  SetParallelThreads(threads);
  SetRowBlockOverride(blockRows);
}

ScopedParallelism::~ScopedParallelism() {
  SetParallelThreads(threads_);
  SetRowBlockOverride(block_);
}

int RowBlockRows(int blockRows) {
  const int block = blockOverride.load(std::memory_order_relaxed);
  if (block > 0) return block;
  return blockRows > 0 ? blockRows : kRowBlock;
}

RowsBefore::RowsBefore(const Raster& raster, int radius, int blockRows)
    : raster_(raster),
      stride_(static_cast<std::size_t>(raster.Stride())),
      slot_(static_cast<std::size_t>(std::max(raster.Height(), 0)), -1) {
  const int h = raster.Height(), block = RowBlockRows(blockRows);
  int count = 0;
  for (int b = block; b < h; b += block)
    for (int y = std::max(0, b - radius); y < std::min(h, b + radius); ++y)
      if (slot_[static_cast<std::size_t>(y)] < 0) slot_[static_cast<std::size_t>(y)] = count++;
  saved_.resize(static_cast<std::size_t>(count) * stride_);
  for (int y = 0; y < h; ++y)
    if (const int s = slot_[static_cast<std::size_t>(y)]; s >= 0)
      std::copy_n(raster.ScanLine(y), stride_,
                  saved_.data() + static_cast<std::size_t>(s) * stride_);
}

void ForEachRowBlockImpl(int rows, int blockRows, long long rowPixels, RowBlockBody body) {
  if (rows <= 0) return;
  const int block = RowBlockRows(blockRows);
  const int blocks = (rows - 1) / block + 1;
  int threads = std::min(ParallelThreads(), blocks);
  // Small pictures stay on this thread, unless the tests cut them into blocks on purpose.
  if (rowPixels > 0 && rows * rowPixels < kMinParallelPixels &&
      blockOverride.load(std::memory_order_relaxed) == 0)
    threads = 1;
#ifdef _OPENMP
  if (omp_in_parallel()) threads = 1;
#endif
  if (threads <= 1) {
    for (int b = 0; b < blocks; ++b) body(b * block, std::min(rows, (b + 1) * block));
    return;
  }
#ifdef _OPENMP
  // An exception must not leave the parallel region: the first one is kept and rethrown here.
  std::exception_ptr error;
  std::mutex errorMutex;
  std::atomic<bool> failed{false};
#pragma omp parallel for num_threads(threads) schedule(dynamic, 1)
  for (int b = 0; b < blocks; ++b) {
    if (failed.load(std::memory_order_relaxed)) continue;
    try {
      body(b * block, std::min(rows, (b + 1) * block));
    } catch (...) {
      const std::lock_guard lock(errorMutex);
      if (!error) error = std::current_exception();
      failed.store(true, std::memory_order_relaxed);
    }
  }
  if (error) std::rethrow_exception(error);
#else
  for (int b = 0; b < blocks; ++b) body(b * block, std::min(rows, (b + 1) * block));
#endif
}

}  // namespace qy
