// Speed of the raster core and of the whole style 0 render on a 12 MP photograph.
#include <benchmark/benchmark.h>

#include "bench/photo.h"
#include "graphics/filters/filters.h"
#include "graphics/filters/rotate_angle.h"
#include "graphics/styles/pencil/pencil_sketch1.h"
#include "pipeline/render/render_command.h"
#include "pipeline/styles/catalogue.h"

namespace qy {
namespace {

// In-place filters go through RunInPlace, which gives each iteration an untimed fresh copy of the
// photograph.
void BM_Sharpen(benchmark::State& state) {
  bench::RunInPlace(state, [](Raster& r) { Sharpen(r); });
}
BENCHMARK(BM_Sharpen)->Unit(benchmark::kMillisecond);

void BM_SoftBlur(benchmark::State& state) {
  bench::RunInPlace(state, [](Raster& r) { SoftBlur(r); });
}
BENCHMARK(BM_SoftBlur)->Unit(benchmark::kMillisecond);

void BM_UnsharpMask(benchmark::State& state) {
  // One host is made before the loop and captured by reference, so every iteration shares it.
  PlainHost host;
  bench::RunInPlace(state, [&host](Raster& r) { UnsharpMask(r, 25, host); });
}
BENCHMARK(BM_UnsharpMask)->Unit(benchmark::kMillisecond);

// The photograph is only read. The destination is declared inside the loop, so every rotation
// starts from an empty raster and its allocation is timed.
void BM_RotateByAngle(benchmark::State& state) {
  const Raster& photo = bench::Photo();
  PlainHost host;
  for (auto _ : state) {
    Raster r;
    RotateByAngle(photo, r, 40, host);
    benchmark::DoNotOptimize(r.ScanLine(0));
  }
}
BENCHMARK(BM_RotateByAngle)->Unit(benchmark::kMillisecond);

// Each iteration builds a new Workspace from the photograph twice over and sizes it with
// UpdateNaturalSizes before rendering style 0, so that set-up is timed along with the render.
// Iterations(2) limits the case to two full renders.
void BM_Style0Render(benchmark::State& state) {
  const Raster& photo = bench::Photo();
  PlainHost host(StyleCatalogue()[0].Defaults());
  for (auto _ : state) {
    Workspace ws{photo, photo};
    UpdateNaturalSizes(ws, host);
    RenderStyle(0, ws, host);
    benchmark::DoNotOptimize(ws.drawing.ScanLine(0));
  }
}
BENCHMARK(BM_Style0Render)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace qy
