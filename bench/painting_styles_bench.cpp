// The smoothing paintings (styles 4 to 7) on a 12 MP photograph with their default parameters,
// as the render command runs them (without the finishing), on the photograph of bench/photo.h.

#include <benchmark/benchmark.h>

#include "bench/photo.h"
#include "graphics/core/host.h"
#include "graphics/core/random.h"
#include "graphics/styles/painting/paintings.h"
#include "pipeline/styles/catalogue.h"

namespace qy {
namespace {

// Runs a style's drawing function on the photograph in every iteration, with the drawing size
// of the photograph (style 5 sizes its dabs by it).
template <Raster (*Drawing)(const Raster&, Host&)>
void RunPainting(benchmark::State& state, int style) {
  const Raster& photo = bench::Photo();
  PlainHost host(StyleCatalogue()[static_cast<std::size_t>(style)].Defaults());
  host.shared.drawingWidth = photo.Width();
  host.shared.drawingHeight = photo.Height();
  for (auto _ : state) {
    RandSeed = 1;
    Raster drawing = Drawing(photo, host);
    benchmark::DoNotOptimize(drawing.ScanLine(0));
  }
  state.SetItemsProcessed(state.iterations() * photo.Width() * photo.Height());
}

void BM_Style4_Painting1(benchmark::State& state) {
  RunPainting<Painting1Drawing>(state, 4);
}
BENCHMARK(BM_Style4_Painting1)->Unit(benchmark::kMillisecond);

void BM_Style5_Painting2(benchmark::State& state) {
  RunPainting<Painting2Drawing>(state, 5);
}
BENCHMARK(BM_Style5_Painting2)->Unit(benchmark::kMillisecond);

// Style 5 with the most dabs (precision 0).
void BM_Style5_Painting2_AllDabs(benchmark::State& state) {
  const Raster& photo = bench::Photo();
  PlainHost host({35, 0, 30, 140, 0});
  host.shared.drawingWidth = photo.Width();
  host.shared.drawingHeight = photo.Height();
  for (auto _ : state) {
    Raster drawing = Painting2Drawing(photo, host);
    benchmark::DoNotOptimize(drawing.ScanLine(0));
  }
}
BENCHMARK(BM_Style5_Painting2_AllDabs)->Unit(benchmark::kMillisecond);

void BM_Style6_Painting3(benchmark::State& state) {
  RunPainting<Painting3Drawing>(state, 6);
}
BENCHMARK(BM_Style6_Painting3)->Unit(benchmark::kMillisecond);

void BM_Style7_Painting4(benchmark::State& state) {
  RunPainting<Painting4Drawing>(state, 7);
}
BENCHMARK(BM_Style7_Painting4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qy
