// The row-block helper: every row visited exactly once, in blocks whose boundaries do not depend
// on the number of threads; exceptions reach the caller; nested calls run.
#include "graphics/core/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace qy {
namespace {

using Blocks = std::set<std::pair<int, int>>;

Blocks BlocksOf(int rows, int blockRows) {
  std::mutex mutex;
  Blocks blocks;
  std::vector<std::atomic<int>> visits(static_cast<std::size_t>(std::max(rows, 0)));
  ForEachRowBlock(
      rows,
      [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) visits[static_cast<std::size_t>(y)]++;
        const std::lock_guard lock(mutex);
        blocks.insert({y0, y1});
      },
      blockRows);
  for (int y = 0; y < rows; ++y) EXPECT_EQ(visits[static_cast<std::size_t>(y)], 1) << "row " << y;
  return blocks;
}

TEST(ForEachRowBlock, EveryRowOnceInTheSameBlocksForEveryThreadCount) {
  struct Case {
    int rows, blockRows, expectedBlocks;
  };
  // Smaller than one block, exactly one, one row more, an odd number of blocks, a short last
  // block, nothing at all.
  for (const Case c : {Case{1, 0, 1}, Case{kRowBlock - 1, 0, 1}, Case{kRowBlock, 0, 1},
                       Case{kRowBlock + 1, 0, 2}, Case{5 * kRowBlock, 0, 5}, Case{61, 7, 9},
                       Case{3000, 0, (3000 + kRowBlock - 1) / kRowBlock}, Case{10, 1, 10},
                       Case{0, 0, 0}, Case{-3, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows in blocks of " + std::to_string(c.blockRows));
    Blocks one;
    {
      const ScopedParallelism single(1);
      one = BlocksOf(c.rows, c.blockRows);
    }
    EXPECT_EQ(static_cast<int>(one.size()), c.expectedBlocks);
    for (int threads : {2, 3, 8}) {
      const ScopedParallelism several(threads);
      EXPECT_EQ(BlocksOf(c.rows, c.blockRows), one) << threads << " threads";
    }
  }
}

TEST(ForEachRowBlock, TheBlockOverrideReplacesTheCallersSize) {
  const ScopedParallelism tiny(3, 5);
  const Blocks blocks = BlocksOf(23, 64);
  EXPECT_EQ(blocks, (Blocks{{0, 5}, {5, 10}, {10, 15}, {15, 20}, {20, 23}}));
}

TEST(ForEachRowBlock, AnExceptionInABlockReachesTheCallerAfterTheOtherThreadsStop) {
  for (int threads : {1, 2, 4}) {
    const ScopedParallelism scope(threads);
    std::atomic<int> running{0};
    EXPECT_THROW(ForEachRowBlock(
                     200,
                     [&](int y0, int) {
                       ++running;
                       if (y0 == 40) throw std::runtime_error("row 40");
                       --running;
                     },
                     4),
                 std::runtime_error);
    EXPECT_EQ(running, 1) << "a block still ran after the call returned";
  }
}

TEST(ForEachRowBlock, ANestedCallVisitsEveryRowOfItsOwn) {
  const ScopedParallelism scope(4);
  std::vector<std::atomic<int>> cells(30 * 20);
  ForEachRowBlock(
      30,
      [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
          ForEachRow(
              20, [&](int x) { cells[static_cast<std::size_t>(y * 20 + x)]++; }, 3);
      },
      4);
  for (const auto& c : cells) ASSERT_EQ(c, 1);
}

// Two renders at once (a batch's jobs on their own threads) each get every row of their own,
// whether they share the workers or one of them runs alone.
TEST(ForEachRowBlock, CallsFromSeveralThreadsAtOnceEachVisitEveryRow) {
  const ScopedParallelism scope(3);
  std::vector<std::vector<std::atomic<int>>> visits(4);
  for (auto& v : visits) v = std::vector<std::atomic<int>>(500);
  std::vector<std::thread> callers;
  for (std::size_t c = 0; c < visits.size(); ++c)
    callers.emplace_back([&, c] {
      for (int round = 0; round < 20; ++round)
        ForEachRow(
            500, [&](int y) { visits[c][static_cast<std::size_t>(y)]++; }, 7);
    });
  for (std::thread& t : callers) t.join();
  for (const auto& v : visits)
    for (const auto& n : v) ASSERT_EQ(n, 20);
}

// A stop found in the prelude of row k leaves exactly the rows before k drawn, in every band
// and with any number of threads; the preludes run in order and stop at k.
TEST(ForEachRowAfterPrelude, AStopLeavesTheRowsBeforeItDrawnAndNoneAfter) {
  for (int threads : {1, 3})
    for (int blockOverride : {0, 5})
      for (int stopAt : {1, 4, 63, 64, 65, 200, 1000}) {
        const ScopedParallelism scope(threads, blockOverride);
        std::vector<int> preludes;
        std::vector<std::atomic<int>> drawn(300);
        const bool done = ForEachRowAfterPrelude(
            1, 300,
            [&](int y) {
              preludes.push_back(y);
              return y != stopAt;
            },
            [&](int y) { drawn[static_cast<std::size_t>(y)]++; });
        EXPECT_EQ(done, stopAt >= 300);
        const int last = std::min(stopAt, 300);
        ASSERT_EQ(static_cast<int>(preludes.size()), std::min(stopAt, 299));
        for (int y = 1; y < 300; ++y)
          ASSERT_EQ(drawn[static_cast<std::size_t>(y)], y < last ? 1 : 0)
              << "row " << y << ", stop at " << stopAt << ", " << threads << " threads";
      }
}

TEST(ParallelThreads, ASetCountHoldsUntilTheScopeEnds) {
  const int before = ParallelThreads();
  EXPECT_GE(before, 1);
  {
    const ScopedParallelism scope(5);
    EXPECT_EQ(ParallelThreads(), 5);
  }
  ShareThreadsAmong(AvailableCores() + 1);  // more jobs than cores: one thread each
  EXPECT_EQ(ParallelThreads(), 1);
  ShareThreadsAmong(1);
  EXPECT_EQ(ParallelThreads(), before);
  EXPECT_GE(AvailableCores(), 1);
}

}  // namespace
}  // namespace qy
