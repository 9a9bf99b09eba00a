#pragma once
// The program's one pseudo-random generator: a 32-bit linear congruential generator. Several
// styles reset RandSeed to a fixed value so that they repeat their drawing for the same input;
// the order and number of Random calls is therefore part of every such style's result.

#include <cstdint>

namespace qy {

// The generator's state, persistent between renders. Each thread has its own, so renders on
// several threads at once (a batch on every core) each repeat exactly from their seed.
extern thread_local std::uint32_t RandSeed;

// Advances the state, then returns a value in 0..n - 1 (0 for n <= 1, which still advances).
inline int Random(int n) {
  RandSeed = RandSeed * 134775813u + 1u;
  return static_cast<int>((static_cast<std::uint64_t>(RandSeed) * static_cast<std::uint32_t>(n)) >>
                          32);
}

// Seeds the state from the clock (done once at start-up).
void RandomizeFromClock();

}  // namespace qy
