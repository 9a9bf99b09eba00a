#pragma once
// The photograph the benchmarks run on: QUILLORY_BENCH_PHOTO, or the 12 MP test photo beside
// the repository. Without it a synthetic 4000 x 3000 picture stands in (and says so).

#include "graphics/raster.h"

namespace qy::bench {

const Raster& Photo();

}  // namespace qy::bench
