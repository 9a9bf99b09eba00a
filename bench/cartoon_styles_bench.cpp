// The cartoon styles (17, 18) on a 12 MP photograph with their default parameters, as the
// render command runs them (without the finishing), on the photograph of bench/photo.h.

#include <benchmark/benchmark.h>

#include "bench/photo.h"
#include "graphics/core/host.h"
#include "graphics/core/random.h"
#include "graphics/styles/cartoon/cartoon.h"
#include "pipeline/styles/catalogue.h"

namespace qy {
namespace {

// Style 17 runs as in a full render: Busy set (it sets the growth of the tolerance).
template <Raster (*Drawing)(const Raster&, Host&)>
void RunCartoon(benchmark::State& state, int style) {
  const Raster& photo = bench::Photo();
  PlainHost host(StyleCatalogue()[static_cast<std::size_t>(style)].Defaults());
  for (auto _ : state) {
    RandSeed = 1;
    host.flags.busy = true;
    Raster drawing = Drawing(photo, host);
    benchmark::DoNotOptimize(drawing.ScanLine(0));
  }
  state.SetItemsProcessed(state.iterations() * photo.Width() * photo.Height());
}

void BM_Style17_Cartoon1(benchmark::State& state) {
  RunCartoon<CartoonifyDrawing>(state, 17);
}
BENCHMARK(BM_Style17_Cartoon1)->Unit(benchmark::kMillisecond);

void BM_Style18_Cartoon2(benchmark::State& state) {
  RunCartoon<ColourInkDrawing>(state, 18);
}
BENCHMARK(BM_Style18_Cartoon2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qy
