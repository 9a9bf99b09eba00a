#pragma once
// The photograph the benchmarks run on: QUILLORY_BENCH_PHOTO, or the 12 MP test photo beside
// the repository (../shared/photos/bird_12mp_4000x3000.jpg).

#include <benchmark/benchmark.h>

#include <string>

#include "graphics/core/raster.h"

namespace qy::bench {

// The photograph's path, or an empty string when none is found.
const std::string& PhotoPath();

// The photograph decoded; without one the tests' synthetic photograph at 4000 x 3000 stands in
// (the run says so).
const Raster& Photo();

// Runs op on a fresh copy of the photograph in every iteration; the copy is not timed.
template <typename Op>
void RunInPlace(benchmark::State& state, Op op) {
  const Raster& photo = Photo();
  Raster work;
  for (auto _ : state) {
    state.PauseTiming();
    work = photo;
    state.ResumeTiming();
    op(work);
    benchmark::DoNotOptimize(work.ScanLine(0));
  }
  state.SetBytesProcessed(state.iterations() * photo.Stride() * photo.Height());
}

}  // namespace qy::bench
