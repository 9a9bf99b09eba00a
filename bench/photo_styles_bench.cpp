// The photo effects (styles 12, 13, 14, 19) and the vignette on a 12 MP photograph with their
// default parameters, as the render command runs them (without the finishing), on the
// photograph of bench/photo.h.

#include <benchmark/benchmark.h>

#include "bench/photo.h"
#include "graphics/core/host.h"
#include "graphics/filters/tone.h"
#include "graphics/styles/photo/photo_effects.h"
#include "pipeline/styles/catalogue.h"

namespace qy {
namespace {

PlainHost DefaultsOf(int style) {
  return PlainHost(StyleCatalogue()[static_cast<std::size_t>(style)].Defaults());
}

// Runs an effect on a fresh copy of the photograph (the copy is not timed) into a result
// raster.
template <typename Effect>
void RunEffect(benchmark::State& state, int style, Effect effect) {
  const Raster& photo = bench::Photo();
  PlainHost host = DefaultsOf(style);
  Raster work, result;
  for (auto _ : state) {
    state.PauseTiming();
    work = photo;
    state.ResumeTiming();
    effect(work, result, host);
    benchmark::DoNotOptimize(result.ScanLine(0));
  }
  state.SetItemsProcessed(state.iterations() * photo.Width() * photo.Height());
}

void BM_Style12_Vivify(benchmark::State& state) {
  RunEffect(state, 12, [](Raster& s, Raster& d, Host& h) { VivifyPhoto(s, d, h); });
}
BENCHMARK(BM_Style12_Vivify)->Unit(benchmark::kMillisecond);

void BM_Style13_Merge(benchmark::State& state) {
  // The drawing is the photograph itself, as right after opening it.
  RunEffect(state, 13, [](Raster& s, Raster& d, Host& h) {
    d = s;
    MergeImages(s, d, h);
  });
}
BENCHMARK(BM_Style13_Merge)->Unit(benchmark::kMillisecond);

void BM_Style14_NoEffect(benchmark::State& state) {
  RunEffect(state, 14, [](Raster& s, Raster& d, Host& h) { ApplySoftenAndTexture(s, d, h); });
}
BENCHMARK(BM_Style14_NoEffect)->Unit(benchmark::kMillisecond);

void BM_Style19_Vintage(benchmark::State& state) {
  RunEffect(state, 19, [](Raster& s, Raster& d, Host& h) { VintagePhoto(s, d, h); });
}
BENCHMARK(BM_Style19_Vintage)->Unit(benchmark::kMillisecond);

void BM_Vignette(benchmark::State& state) {
  bench::RunInPlace(state, [](Raster& r) { Vignette(r); });
}
BENCHMARK(BM_Vignette)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qy
