// The geometric abstractions (10, 11, 22, 25) on a 12 MP photograph with their default
// parameters, as the render command runs them (without the finishing), on the photograph of
// bench/photo.h.

#include <benchmark/benchmark.h>

#include "bench/photo.h"
#include "graphics/core/host.h"
#include "graphics/core/random.h"
#include "graphics/styles/geometric/emergence.h"
#include "graphics/styles/geometric/pixelation.h"
#include "pipeline/styles/catalogue.h"

namespace qy {
namespace {

// The style number indexes StyleCatalogue() directly, so it must lie within the catalogue. The
// host starts from that entry's defaults.
PlainHost DefaultsOf(int style) {
  return PlainHost(StyleCatalogue()[static_cast<std::size_t>(style)].Defaults());
}

template <void (*Style)(const Raster&, Raster&, Host&)>
void RunShapes(benchmark::State& state, int style) {
  const Raster& photo = bench::Photo();
  for (auto _ : state) {
    // The host is rebuilt inside the timed loop, so each run starts from unmodified defaults and
    // the construction is part of the measured time.
    PlainHost host = DefaultsOf(style);
    host.flags.busy = true;  // as in a render (a preview triples the shapes of small pictures)
    // Resetting RandSeed before each run gives every iteration the same random sequence.
    RandSeed = 1;
    Raster drawing;
    Style(photo, drawing, host);
    benchmark::DoNotOptimize(drawing.ScanLine(0));
  }
  // Items are pixels. A 4000 x 3000 photograph counts 12,000,000 per iteration, so the reported
  // rate reads as pixels per second.
  state.SetItemsProcessed(state.iterations() * photo.Width() * photo.Height());
}

// The drawing starts as a copy of the photograph. The copy and the host set-up are made with
// timing paused, so only the style is measured. The EmergenceEnd it returns is ignored.
template <EmergenceEnd (*Style)(const Raster&, Raster&, Host&)>
void RunEmergence(benchmark::State& state, int style) {
  const Raster& photo = bench::Photo();
  for (auto _ : state) {
    state.PauseTiming();
    Raster drawing = photo;
    PlainHost host = DefaultsOf(style);
    host.flags.busy = true;
    state.ResumeTiming();
    Style(photo, drawing, host);
    benchmark::DoNotOptimize(drawing.ScanLine(0));
  }
  state.SetItemsProcessed(state.iterations() * photo.Width() * photo.Height());
}

void BM_Style10_Pixelation(benchmark::State& state) {
  RunShapes<ColouredSquares>(state, 10);
}
BENCHMARK(BM_Style10_Pixelation)->Unit(benchmark::kMillisecond);

void BM_Style11_ColouredDots(benchmark::State& state) {
  RunShapes<ColouredCircles>(state, 11);
}
BENCHMARK(BM_Style11_ColouredDots)->Unit(benchmark::kMillisecond);

void BM_Style22_Emergence(benchmark::State& state) {
  RunEmergence<RandomPolygons>(state, 22);
}
BENCHMARK(BM_Style22_Emergence)->Unit(benchmark::kMillisecond);

void BM_Style25_Emergence2(benchmark::State& state) {
  RunEmergence<ShadedTriangles>(state, 25);
}
BENCHMARK(BM_Style25_Emergence2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qy
