#pragma once
// The photograph the benchmarks run on: QUILLORY_BENCH_PHOTO, or the 12 MP test photo beside
// the repository (seen from the repository root or from the build folder).

#include <string>

#include "graphics/raster.h"

namespace qy::bench {

// The photograph's path, or an empty string when none is found.
const std::string& PhotoPath();

// The photograph decoded; without one a synthetic 4000 x 3000 picture stands in (and says so).
const Raster& Photo();

}  // namespace qy::bench
