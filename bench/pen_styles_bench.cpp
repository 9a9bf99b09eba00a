// The pencil and pen styles (1, 2, 3, 21, 23, 24) on a 12 MP photograph with their default
// parameters, as the render command runs them (without the finishing), on the photograph of
// bench/photo.h.

#include <benchmark/benchmark.h>

#include "bench/photo.h"
#include "graphics/core/host.h"
#include "graphics/core/random.h"
#include "graphics/styles/pen/pen_and_ink.h"
#include "graphics/styles/pencil/pencil_sketch2.h"
#include "graphics/styles/pencil/pencil_sketch4.h"
#include "pipeline/styles/catalogue.h"

namespace qy {
namespace {

PlainHost DefaultsOf(int style) {
  return PlainHost(StyleCatalogue()[static_cast<std::size_t>(style)].Defaults());
}

// Runs a style's drawing function on the photograph in every iteration.
template <Raster (*Drawing)(const Raster&, Host&)>
void RunStyle(benchmark::State& state, int style) {
  const Raster& photo = bench::Photo();
  PlainHost host = DefaultsOf(style);
  for (auto _ : state) {
    RandSeed = 1;
    Raster drawing = Drawing(photo, host);
    benchmark::DoNotOptimize(drawing.ScanLine(0));
  }
  state.SetItemsProcessed(state.iterations() * photo.Width() * photo.Height());
}

void BM_Style1_PencilSketch2(benchmark::State& state) {
  RunStyle<PencilSketch2Drawing>(state, 1);
}
BENCHMARK(BM_Style1_PencilSketch2)->Unit(benchmark::kMillisecond);

void BM_Style2_PencilSketch3(benchmark::State& state) {
  RunStyle<PencilSketch3Drawing>(state, 2);
}
BENCHMARK(BM_Style2_PencilSketch3)->Unit(benchmark::kMillisecond);

void BM_Style3_PenAndInkSketch1(benchmark::State& state) {
  RunStyle<PenAndInkSketch1Drawing>(state, 3);
}
BENCHMARK(BM_Style3_PenAndInkSketch1)->Unit(benchmark::kMillisecond);

void BM_Style21_PenAndInkSketch2(benchmark::State& state) {
  RunStyle<PenAndInkSketch2Drawing>(state, 21);
}
BENCHMARK(BM_Style21_PenAndInkSketch2)->Unit(benchmark::kMillisecond);

void BM_Style23_PencilSketch4(benchmark::State& state) {
  RunStyle<PencilSketch4Drawing>(state, 23);
}
BENCHMARK(BM_Style23_PencilSketch4)->Unit(benchmark::kMillisecond);

void BM_Style24_PencilSketch5(benchmark::State& state) {
  RunStyle<PencilSketch5Drawing>(state, 24);
}
BENCHMARK(BM_Style24_PencilSketch5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qy
