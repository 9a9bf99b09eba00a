// Decoding and encoding the 12 MP photograph: JPEG (quality 92, as the Save command writes),
// PNG at compression level 3 in both variants, and BMP. The photograph comes from
// bench/photo.h; without it these cases are skipped.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/photo.h"
#include "graphics/io/imagefile.h"

namespace qy {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct Photo {
  Bytes jpeg;  // the file as stored
  Raster raster;
  Bytes png;
  Bytes bmp;
  std::string problem;  // why there is no photograph
};

const Photo& TheBenchPhoto() {
  static const Photo photo = [] {
    Photo p;
    const std::string& path = bench::PhotoPath();
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in) {
      p.problem = "no photograph (set QUILLORY_BENCH_PHOTO)";
      return p;
    }
    p.jpeg.assign(std::istreambuf_iterator<char>(in), {});
    try {
      p.raster = DecodeImage(p.jpeg).raster;
      p.png = EncodePng(p.raster);
      p.bmp = EncodeBmp(p.raster);
    } catch (const ImageFileError& e) {
      p.problem = path + ": " + e.what();
    }
    return p;
  }();
  return photo;
}

// Runs body once per iteration when the photograph is there; reports megapixels per second.
template <typename Body>
void Run(benchmark::State& state, Body body) {
  const Photo& photo = TheBenchPhoto();
  if (photo.raster.Empty()) {
    state.SkipWithError(photo.problem.c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(body(photo));
  state.counters["MP/s"] =
      benchmark::Counter(static_cast<double>(photo.raster.Width()) * photo.raster.Height() / 1e6,
                         benchmark::Counter::kIsIterationInvariantRate);
}

void BM_JpegDecode(benchmark::State& state) {
  Run(state, [](const Photo& p) { return DecodeImage(p.jpeg).raster.Width(); });
}
void BM_JpegEncode(benchmark::State& state) {
  Run(state, [](const Photo& p) { return EncodeJpeg(p.raster, 92, 72).size(); });
}
void BM_PngDecode(benchmark::State& state) {
  Run(state, [](const Photo& p) { return DecodeImage(p.png).raster.Width(); });
}
void BM_PngEncodeOpaque(benchmark::State& state) {
  Run(state, [](const Photo& p) { return EncodePng(p.raster, PngAlpha::Opaque).size(); });
}
void BM_PngEncodeDarkTransparent(benchmark::State& state) {
  Run(state, [](const Photo& p) { return EncodePng(p.raster, PngAlpha::DarkTransparent).size(); });
}
void BM_BmpDecode(benchmark::State& state) {
  Run(state, [](const Photo& p) { return DecodeImage(p.bmp).raster.Width(); });
}
void BM_BmpEncode(benchmark::State& state) {
  Run(state, [](const Photo& p) { return EncodeBmp(p.raster).size(); });
}

BENCHMARK(BM_JpegDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncodeOpaque)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngEncodeDarkTransparent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BmpDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BmpEncode)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qy
