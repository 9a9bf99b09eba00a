// Golden pictures of every style with its algorithm, driven by the style registry: each style
// renders the photo fixture through the render command with its default sliders, and the result
// must equal tests/data/goldens/style-NN.png pixel for pixel. An optimisation that changes a
// golden is a bug, not a new baseline.
//
// On a mismatch the actual, expected and difference pictures are written to the test output
// folder and named in the failure. The test never writes into the source tree: a style without
// a golden fails and leaves its candidate in the output folder, to be looked at, copied into
// tests/data/goldens/ and recorded in the README there.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "graphics/core/random.h"
#include "graphics/io/imagefile.h"
#include "pipeline/render/render_command.h"
#include "pipeline/styles/catalogue.h"
#include "support/fixtures.h"
#include "test_paths.h"

namespace qy {
namespace {

namespace fs = std::filesystem;

// Odd sizes, so that centring and halving round somewhere.
constexpr int kWidth = 97, kHeight = 61;

std::string GoldenName(int style) {
  char name[32];
  std::snprintf(name, sizeof name, "style-%02d.png", style);
  return name;
}

Raster RenderGolden(const StyleEntry& style) {
  PlainHost host(style.Defaults());
  Workspace ws;
  ws.source = test::PhotoFixture(kWidth, kHeight);
  ws.drawing = ws.source;
  UpdateNaturalSizes(ws, host);
  host.shared.sourceMean = {116, 149, 69};
  RandSeed = 12345;
  RenderStyle(style.style, ws, host);
  return ws.drawing;
}

// Each channel's difference, amplified eight times, so that a one-step change shows.
Raster Difference(const Raster& a, const Raster& b) {
  const int w = std::max(a.Width(), b.Width()), h = std::max(a.Height(), b.Height());
  Raster d(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool inA = x < a.Width() && y < a.Height(), inB = x < b.Width() && y < b.Height();
      if (!inA || !inB) {
        d.SetPixel(x, y, 0x0000FF);  // outside one of them: red
        continue;
      }
      const TColor pa = a.Pixel(x, y), pb = b.Pixel(x, y);
      TColor out = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        const int ca = static_cast<int>((pa >> shift) & 0xFF),
                  cb = static_cast<int>((pb >> shift) & 0xFF);
        out |= static_cast<TColor>(std::min(255, 8 * std::abs(ca - cb))) << shift;
      }
      d.SetPixel(x, y, out);
    }
  return d;
}

TEST(StyleGoldens, EveryStyleWithItsAlgorithmMatchesItsGolden) {
  const fs::path goldens = fs::path(QUILLORY_TEST_DATA) / "goldens";
  const fs::path output = fs::path(QUILLORY_TEST_OUTPUT) / "goldens";
  for (const StyleEntry& style : StyleCatalogue()) {
    if (!style.Built()) continue;
    SCOPED_TRACE("style " + std::to_string(style.style));
    const Raster actual = RenderGolden(style);
    const fs::path golden = goldens / GoldenName(style.style);
    if (!fs::exists(golden)) {
      fs::create_directories(output);
      const fs::path candidate = output / GoldenName(style.style);
      WritePngFile(candidate.string(), actual);
      ADD_FAILURE() << "no golden " << golden.filename() << "; look at " << candidate
                    << ", then copy it to " << goldens << " and record it in the README there";
      continue;
    }
    const Raster expected = ReadImageFile(golden.string()).raster;
    if (actual == expected) continue;
    fs::create_directories(output);
    const std::string stem = (output / GoldenName(style.style)).replace_extension().string();
    WritePngFile(stem + "-actual.png", actual);
    WritePngFile(stem + "-expected.png", expected);
    WritePngFile(stem + "-difference.png", Difference(actual, expected));
    ADD_FAILURE() << "style " << style.style << " differs from its golden; see " << stem
                  << "-actual.png, -expected.png and -difference.png";
  }
}

}  // namespace
}  // namespace qy
