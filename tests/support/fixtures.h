#pragma once
// Pictures and checksums shared by the tests.

#include <cstdint>

#include "graphics/raster.h"

namespace qy::test {

// A deterministic photo-like picture: smooth sky and ground gradients, a sun disc, a house with
// hard edges, a tree and some seeded grain, so that edge and flat-area code paths all run.
Raster PhotoFixture(int width, int height);

// FNV-1a 64 over the size and the pixel bytes.
std::uint64_t Checksum(const Raster& raster);

// A raster of one colour.
Raster Uniform(int width, int height, TColor colour);

}  // namespace qy::test
