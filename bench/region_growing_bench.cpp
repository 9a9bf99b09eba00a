// The region-growing paintings (styles 8 and 9) on a 12 MP photograph with their default
// parameters, as a full render runs them (without the finishing), on the photograph of
// bench/photo.h.

#include <benchmark/benchmark.h>

#include "bench/photo.h"
#include "graphics/core/host.h"
#include "graphics/core/random.h"
#include "graphics/styles/painting/region_growing.h"
#include "pipeline/styles/catalogue.h"

namespace qy {
namespace {

void RunPainting(benchmark::State& state, int style, PaintingPaper paper) {
  const Raster& photo = bench::Photo();
  PlainHost host(StyleCatalogue()[static_cast<std::size_t>(style)].Defaults());
  Raster result;
  for (auto _ : state) {
    RandSeed = 1;
    host.flags.busy = true;  // a full render: the tolerance grows as in a render
    RegionGrowingPainting(photo, result, paper, host);
    benchmark::DoNotOptimize(result.ScanLine(0));
  }
  state.SetItemsProcessed(state.iterations() * photo.Width() * photo.Height());
}

void BM_Style8_Watercolor(benchmark::State& state) {
  RunPainting(state, 8, PaintingPaper::Watercolor);
}
BENCHMARK(BM_Style8_Watercolor)->Unit(benchmark::kMillisecond);

void BM_Style9_OilPainting(benchmark::State& state) {
  RunPainting(state, 9, PaintingPaper::Impasto);
}
BENCHMARK(BM_Style9_OilPainting)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qy
