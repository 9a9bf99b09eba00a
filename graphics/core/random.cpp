/*
 * Holds each thread's generator state, zero until set, and can reseed it from the low 32 bits of
 * the steady clock's tick count.
 */
#include "graphics/core/random.h"

#include <chrono>

namespace qy {

thread_local std::uint32_t RandSeed = 0;

void RandomizeFromClock() {
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  RandSeed = static_cast<std::uint32_t>(ticks);
}

}  // namespace qy
