// The brushstroke paintings (styles 15 and 20) and the oil pastel sketch (style 16) on a 12 MP
// photograph with their default parameters, as their recipes run them (without the finishing).
// Styles 15 and 16 take their budget from the drawing's size before the render: the drawing is
// the photograph's size here, as after an earlier render of it.

#include <benchmark/benchmark.h>

#include "bench/photo.h"
#include "graphics/core/host.h"
#include "graphics/core/random.h"
#include "graphics/styles/brushstroke/brushstroke_paintings.h"
#include "graphics/styles/pencil/oil_pastel.h"
#include "pipeline/styles/catalogue.h"

namespace qy {
namespace {

PlainHost DefaultsOf(int style) {
  return PlainHost(StyleCatalogue()[static_cast<std::size_t>(style)].Defaults());
}

template <void (*Style)(const Raster&, Raster&, Host&)>
void RunStyle(benchmark::State& state, int style) {
  const Raster& photo = bench::Photo();
  PlainHost host = DefaultsOf(style);
  Raster drawing;
  for (auto _ : state) {
    state.PauseTiming();
    drawing = photo;
    RandSeed = 1;
    state.ResumeTiming();
    Style(photo, drawing, host);
    benchmark::DoNotOptimize(drawing.ScanLine(0));
  }
  state.SetItemsProcessed(state.iterations() * photo.Width() * photo.Height());
}

void BM_Style15_RandomStrokesPainting(benchmark::State& state) {
  RunStyle<RandomStrokesPainting>(state, 15);
}
BENCHMARK(BM_Style15_RandomStrokesPainting)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Style16_OilPastelSketch(benchmark::State& state) {
  RunStyle<OilPastelSketch>(state, 16);
}
BENCHMARK(BM_Style16_OilPastelSketch)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Style20_ExpressivePainting(benchmark::State& state) {
  RunStyle<ExpressivePainting>(state, 20);
}
BENCHMARK(BM_Style20_ExpressivePainting)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DrawEdgeStrokes(benchmark::State& state) {
  const Raster& photo = bench::Photo();
  PlainHost host;
  Raster edges;
  for (auto _ : state) {
    DrawEdgeStrokes(photo, edges, 4, 180, 20, host);
    benchmark::DoNotOptimize(edges.ScanLine(0));
  }
  state.SetItemsProcessed(state.iterations() * photo.Width() * photo.Height());
}
BENCHMARK(BM_DrawEdgeStrokes)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qy
