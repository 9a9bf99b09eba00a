#pragma once
// The program's one pseudo-random generator: a 32-bit linear congruential generator. Several
// styles reset RandSeed to a fixed value so that they repeat their drawing for the same input;
// the order and number of Random calls is therefore part of every such style's result.

#include <cstdint>

namespace qy {

// The generator's state, persistent between renders. Each thread has its own, so renders on
// several threads at once (a batch on every core) each repeat exactly from their seed.
extern thread_local std::uint32_t RandSeed;

// One step of the generator, and the value in 0..n - 1 that a state gives (0 for n <= 1): for
// loops that keep the state in a register and write RandSeed back when they are done.
inline constexpr std::uint32_t kRandomFactor = 134775813u;
constexpr std::uint32_t NextSeed(std::uint32_t seed) {
  return seed * kRandomFactor + 1u;
}
constexpr int DrawFrom(std::uint32_t seed, int n) {
  return static_cast<int>((static_cast<std::uint64_t>(seed) * static_cast<std::uint32_t>(n)) >> 32);
}
// The state `steps` steps on, in one multiply and one add.
template <int steps>
constexpr std::uint32_t SeedAfter(std::uint32_t seed) {
  std::uint32_t factor = 1u, increment = 0u;
  for (int i = 0; i < steps; ++i) {
    factor *= kRandomFactor;
    increment = increment * kRandomFactor + 1u;
  }
  return seed * factor + increment;
}

// Advances the state, then returns a value in 0..n - 1 (0 for n <= 1, which still advances).
inline int Random(int n) {
  RandSeed = NextSeed(RandSeed);
  return DrawFrom(RandSeed, n);
}

// Seeds the state from the clock (done once at start-up).
void RandomizeFromClock();

}  // namespace qy
