#include "graphics/core/parallel.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include <sched.h>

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

namespace {

// Set while a thread runs a block: a call from inside a block runs on that thread.
thread_local bool inBlock = false;

// One call's blocks, taken in turn by the calling thread and the workers that join it.
struct Job {
  Job(RowBlockBody body, int rows, int block, int blocks)
      : body(body), rows(rows), block(block), blocks(blocks) {}

  RowBlockBody body;
  int rows, block, blocks;
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::mutex errorMutex;
  std::exception_ptr error;

  void Work() {
    const bool outer = inBlock;
    inBlock = true;
    for (int b = next.fetch_add(1); b < blocks; b = next.fetch_add(1)) {
      if (failed.load(std::memory_order_relaxed)) continue;
      try {
        body(b * block, std::min(rows, (b + 1) * block));
      } catch (...) {
        // An exception must not end a worker: the first one is kept for the caller.
        const std::lock_guard lock(errorMutex);
        if (!error) error = std::current_exception();
        failed.store(true, std::memory_order_relaxed);
      }
    }
    inBlock = outer;
  }
};

// Worker threads that sleep until a call needs them (a waiting thread costs nothing, unlike a
// spinning one: OpenMP's default wait policy kept the idle cores busy between the many short
// parallel steps of a render and doubled its processor time). One call at a time uses them;
// another call made meanwhile (a second render of a batch) runs on its own thread.
class WorkerPool {
 public:
  ~WorkerPool() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  bool TryRun(Job& job, int helpers) {
    std::unique_lock caller(callerMutex_, std::try_to_lock);
    if (!caller.owns_lock()) return false;
    {
      const std::lock_guard lock(mutex_);
      while (static_cast<int>(threads_.size()) < helpers)
        threads_.emplace_back([this] { Serve(); });
      job_ = &job;
      slots_ = helpers;
    }
    wake_.notify_all();
    job.Work();
    std::unique_lock lock(mutex_);
    job_ = nullptr;  // workers that wake up late do not join
    slots_ = 0;
    finished_.wait(lock, [this] { return running_ == 0; });
    return true;
  }

 private:
  void Serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || (job_ != nullptr && slots_ > 0); });
      if (stop_) return;
      Job* job = job_;
      --slots_;
      ++running_;
      lock.unlock();
      job->Work();
      lock.lock();
      if (--running_ == 0) finished_.notify_all();
    }
  }

  std::mutex callerMutex_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::vector<std::thread> threads_;
  Job* job_ = nullptr;
  int slots_ = 0;    // workers that may still join the job
  int running_ = 0;  // workers in the job
  bool stop_ = false;
};

}  // namespace

void ForEachRowBlockImpl(int rows, int blockRows, long long rowPixels, RowBlockBody body) {
  if (rows <= 0) return;
  const int block = RowBlockRows(blockRows);
  const int blocks = (rows - 1) / block + 1;
  int threads = std::min(ParallelThreads(), blocks);
  // Small pictures stay on this thread, unless the tests cut them into blocks on purpose.
  if (rowPixels > 0 && rows * rowPixels < kMinParallelPixels &&
      blockOverride.load(std::memory_order_relaxed) == 0)
    threads = 1;
  if (inBlock) threads = 1;
  Job job(body, rows, block, blocks);
  static WorkerPool pool;
  if (threads <= 1 || !pool.TryRun(job, threads - 1)) job.Work();
  if (job.error) std::rethrow_exception(job.error);
}

}  // namespace qy
