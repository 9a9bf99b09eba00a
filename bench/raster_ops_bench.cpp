// Raster primitives on a 12 MP photograph (bench/photo.h).

#include <benchmark/benchmark.h>

#include <string>

#include "bench/photo.h"
#include "graphics/core/host.h"
#include "graphics/core/raster.h"
#include "graphics/filters/autocontrast.h"
#include "graphics/filters/resample.h"
#include "graphics/filters/smoothing.h"
#include "graphics/filters/tone.h"
#include "support/fixtures.h"

namespace qy {
namespace {

using bench::Photo;

using bench::RunInPlace;

// One plain copy of the picture: the cost of a single pass over its memory.
void BM_CopyPass(benchmark::State& state) {
  const Raster& photo = Photo();
  // The copy is made once before the loop, so every timed assignment writes into a raster that
  // already has the photograph's size. Each iteration then measures one plain copy.
  Raster work = photo;
  for (auto _ : state) {
    work = photo;
    benchmark::DoNotOptimize(work.ScanLine(0));
  }
  // Bytes count stride times height, which is the whole buffer including any padding the stride
  // adds to each row.
  state.SetBytesProcessed(state.iterations() * photo.Stride() * photo.Height());
}
BENCHMARK(BM_CopyPass)->Unit(benchmark::kMillisecond);

void BM_ChangeBrightness(benchmark::State& state) {
  RunInPlace(state, [](Raster& r) { ChangeBrightness(r, 30); });
}
BENCHMARK(BM_ChangeBrightness)->Unit(benchmark::kMillisecond);

void BM_ChangeContrast(benchmark::State& state) {
  RunInPlace(state, [](Raster& r) { ChangeContrast(r, 127, 30); });
}
BENCHMARK(BM_ChangeContrast)->Unit(benchmark::kMillisecond);

void BM_ChangeSaturation(benchmark::State& state) {
  PlainHost host;
  // The host is created once and captured by reference, so all iterations use the same host.
  RunInPlace(state, [&](Raster& r) { ChangeSaturation(r, 40, host); });
}
BENCHMARK(BM_ChangeSaturation)->Unit(benchmark::kMillisecond);

void BM_LocalContrast(benchmark::State& state) {
  PlainHost host;
  RunInPlace(state, [&](Raster& r) { LocalContrast(r, 20, host); });
}
BENCHMARK(BM_LocalContrast)->Unit(benchmark::kMillisecond);

// Soften edges and texture are both switched on at Normal strength, so the measured pass covers
// both.
void BM_ApplySoftenAndTexture(benchmark::State& state) {
  PlainHost host;
  host.options.softenEdges = true;
  host.options.texture = true;
  host.options.textureStrength = TextureStrength::Normal;
  // The paper texture is a 256 x 256 synthetic picture from the test fixtures, much smaller than
  // the photograph.
  host.shared.paperTexture = test::PhotoFixture(256, 256);
  const Raster& photo = Photo();
  Raster dst;
  // The photograph is only read, and dst is reused from one iteration to the next without being
  // reset.
  for (auto _ : state) {
    ApplySoftenAndTexture(photo, dst, host);
    benchmark::DoNotOptimize(dst.ScanLine(0));
  }
}
BENCHMARK(BM_ApplySoftenAndTexture)->Unit(benchmark::kMillisecond);

void BM_BoxBlur(benchmark::State& state) {
  RunInPlace(state, [](Raster& r) { BoxBlur(r); });
}
BENCHMARK(BM_BoxBlur)->Unit(benchmark::kMillisecond);

void BM_SelectiveSmoothSharpen(benchmark::State& state) {
  PlainHost host;
  RunInPlace(state, [&](Raster& r) { SelectiveSmoothSharpen(r, 40, host); });
}
BENCHMARK(BM_SelectiveSmoothSharpen)->Unit(benchmark::kMillisecond);

// Argument: the window size.
void BM_MedianFilter(benchmark::State& state) {
  PlainHost host;
  const Raster& photo = Photo();
  Raster dst;
  for (auto _ : state) {
    // state.range(0) carries the window size, taken from Arg 3, 5 and 11 below. The two trailing 1
    // arguments stay fixed for all three runs.
    MedianFilter(photo, dst, static_cast<int>(state.range(0)), 1, 1, host);
    benchmark::DoNotOptimize(dst.ScanLine(0));
  }
}
BENCHMARK(BM_MedianFilter)->Arg(3)->Arg(5)->Arg(11)->Unit(benchmark::kMillisecond);

void BM_ClippedMedianFilter(benchmark::State& state) {
  const Raster& photo = Photo();
  for (auto _ : state) {
    // The filter returns a new raster on every iteration, so its allocation counts in the time.
    Raster out = ClippedMedianFilter(photo, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(out.ScanLine(0));
  }
}
BENCHMARK(BM_ClippedMedianFilter)->Arg(3)->Arg(5)->Arg(11)->Unit(benchmark::kMillisecond);

// Argument: the destination width in percent of the source's (height likewise).
void BM_SmoothResize(benchmark::State& state) {
  const Raster& photo = Photo();
  const int percent = static_cast<int>(state.range(0));
  // Integer percentages truncate. On 4000 x 3000, Arg 50 gives 2000 x 1500 and Arg 150 gives 6000
  // x 4500. dst is sized once, before the loop.
  Raster dst(photo.Width() * percent / 100, photo.Height() * percent / 100);
  for (auto _ : state) {
    SmoothResize(photo, dst);
    benchmark::DoNotOptimize(dst.ScanLine(0));
  }
}
BENCHMARK(BM_SmoothResize)->Arg(50)->Arg(150)->Unit(benchmark::kMillisecond);

// This case uses the same sizes as BM_SmoothResize, so the two cases can be compared directly at
// each argument.
void BM_SmoothResizeFast(benchmark::State& state) {
  const Raster& photo = Photo();
  const int percent = static_cast<int>(state.range(0));
  Raster dst(photo.Width() * percent / 100, photo.Height() * percent / 100);
  for (auto _ : state) {
    SmoothResizeFast(photo, dst);
    benchmark::DoNotOptimize(dst.ScanLine(0));
  }
}
BENCHMARK(BM_SmoothResizeFast)->Arg(50)->Arg(150)->Unit(benchmark::kMillisecond);

void BM_Rotate90(benchmark::State& state) {
  RunInPlace(state, [](Raster& r) { Rotate90(r, 90); });
}
BENCHMARK(BM_Rotate90)->Unit(benchmark::kMillisecond);

void BM_ChannelHistograms(benchmark::State& state) {
  const Raster& photo = Photo();
  // The three count tables are declared outside the loop and reused. Only red goes through
  // DoNotOptimize.
  ChannelCounts red, green, blue;
  for (auto _ : state) {
    ChannelHistograms(photo, red, green, blue);
    benchmark::DoNotOptimize(red.data());
  }
}
BENCHMARK(BM_ChannelHistograms)->Unit(benchmark::kMillisecond);

void BM_EqualizeHistogram(benchmark::State& state) {
  RunInPlace(state, [](Raster& r) { EqualizeHistogram(r, 0.23f); });
}
BENCHMARK(BM_EqualizeHistogram)->Unit(benchmark::kMillisecond);

void BM_AdaptiveSharpen(benchmark::State& state) {
  // The same raster is passed as both source and destination, so the filter works in place on the
  // untimed fresh copy.
  RunInPlace(state, [](Raster& r) { AdaptiveSharpen(r, r, 25); });
}
BENCHMARK(BM_AdaptiveSharpen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qy
