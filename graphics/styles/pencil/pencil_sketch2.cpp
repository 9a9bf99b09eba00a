#include "graphics/styles/pencil/pencil_sketch2.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "graphics/core/edge_angle.h"
#include "graphics/core/parallel.h"
#include "graphics/core/random.h"
#include "graphics/filters/tone.h"

namespace qy {
namespace {

// What tells the two styles' stroke passes apart.
enum class Variant { Grey, Colour };

// Shading strokes run at an angle of Random(3) + L / 8 radians (0..33) and have at most
// 382 / 32 + 1 = 12 steps; their offsets Floor(cos phi * k), Floor(sin phi * k) are tabled once.
constexpr int kShadingAngles = 34;
constexpr int kShadingSteps = 12;
struct ShadingOffsets {
  std::array<std::array<int, kShadingSteps>, kShadingAngles> dx{}, dy{};
  ShadingOffsets() {
    for (int phi = 0; phi < kShadingAngles; ++phi) {
      const double c = std::cos(static_cast<double>(phi)), s = std::sin(static_cast<double>(phi));
      for (int k = 0; k < kShadingSteps; ++k) {
        dx[phi][k] = static_cast<int>(std::floor(c * k));
        dy[phi][k] = static_cast<int>(std::floor(s * k));
      }
    }
  }
};

// The generator's state after `draws` more draws from `seed`, by squaring the step.
std::uint32_t SeedAfterDraws(std::uint32_t seed, long long draws) {
  std::uint32_t factor = kRandomFactor, increment = 1u;  // the step 2^i times over
  for (; draws > 0; draws >>= 1) {
    if (draws & 1) seed = seed * factor + increment;
    increment = increment * factor + increment;
    factor *= factor;
  }
  return seed;
}

// The sliders as a row of strokes reads them: the window's sliders may move during the pass.
struct StrokeSliders {
  int p1, p2, p3, p4;
};

// The stroke pass shared by both styles. Returns false when a stop request ended it.
//
// Every stroke darkens the white picture by a saturating subtraction, the same on the three
// channels, so the picture after all strokes does not depend on the order in which they were
// drawn: only on the strokes themselves. Rows are therefore drawn on every core: in bands whose
// host calls (progress, messages, partial pictures, stop requests and slider changes) come first
// in row order; within a band in blocks of rows at least as tall as a stroke reaches, every
// third block at once, so that no two threads darken one pixel at the same time. Each row's
// shading strokes draw from the generator in turn: the state at each row's start comes from the
// number of shading strokes of the rows before it.
bool StrokePass(const Raster& src, Raster& dst, Host& host, Variant variant) {
  static const ShadingOffsets shading;
  const int w = src.Width(), h = src.Height();
  dst.SetSize(w, h);
  dst.Fill(kWhite);
  host.CenterImages();

  // Luminance (30 R + 59 G + 11 B) / 100 of every source pixel.
  std::vector<std::uint8_t> lum(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  ForEachRow(
      h,
      [&](int y) {
        const Bgr* row = src.Row(y);
        std::uint8_t* l = lum.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x)
          l[x] = static_cast<std::uint8_t>((30 * row[x].r + 59 * row[x].g + 11 * row[x].b) / 100);
      },
      0, w);

  // Strokes never reach the last row or column, which stay white.
  auto darken = [&](int px, int py, int s) {
    if (px < 0 || py < 0 || px > w - 2 || py > h - 2) return;
    Bgr& p = dst.Row(py)[px];
    p.b = static_cast<std::uint8_t>(std::max(0, p.b - s));
    p.g = static_cast<std::uint8_t>(std::max(0, p.g - s));
    p.r = static_cast<std::uint8_t>(std::max(0, p.r - s));
  };

  // The gradient at (x, y), and whether an edge stroke starts there (else a shading stroke).
  struct Gradient {
    int gx, gy, mag, c;
  };
  auto gradientAt = [&](int x, int y) {
    const std::uint8_t* up = lum.data() + static_cast<std::size_t>(y - 1) * w;
    const std::uint8_t* mid = up + w;
    const std::uint8_t* down = mid + w;
    const int tl = up[x - 1], tc = up[x], tr = up[x + 1];
    const int ml = mid[x - 1], c = mid[x], mr = mid[x + 1];
    const int bl = down[x - 1], bc = down[x], br = down[x + 1];
    const int gx = std::clamp((tl - tr + 2 * ml - 2 * mr + bl - br) / 4, -255, 255);
    const int gy = std::clamp((tl + 2 * tc + tr - bl - 2 * bc - br) / 4, -255, 255);
    return Gradient{gx, gy, (std::abs(gx) + std::abs(gy)) >> 1, c};
  };
  auto edgeStroke = [](const Gradient& g, int p1) {
    return g.mag >= p1 && std::abs(std::abs(g.gx) - std::abs(g.gy)) >= 2;
  };
  auto shadingStrokes = [&](int y, int p1) {
    long long n = 0;
    for (int x = 1; x <= w - 2; ++x) n += edgeStroke(gradientAt(x, y), p1) ? 0 : 1;
    return n;
  };
  // The strokes that start on row y, drawing from the generator's state `seed`.
  auto strokesOfRow = [&](int y, const StrokeSliders& p, std::uint32_t seed) {
    for (int x = 1; x <= w - 2; ++x) {
      const Gradient g = gradientAt(x, y);
      if (edgeStroke(g, p.p1)) {
        // Edge stroke along the edge, darkest at its middle.
        const double theta =
            variant == Variant::Grey
                ? EdgeAngleTable(g.gx, g.gy)
                : (g.gx != 0 ? std::atan(static_cast<double>(g.gy) / g.gx) + 1.5707 : 3.14159);
        const double ct = std::cos(theta), st = std::sin(theta);
        const int steps = ((g.mag >> 2) * p.p3) / 50;
        const int start = variant == Variant::Grey ? (p.p3 * g.mag) / 100 - (150 - p.p2) / 4
                                                   : ((g.mag >> 1) * p.p3) / 50 - (130 - p.p2) / 4;
        for (int k = 0; k <= steps; ++k) {
          const int s = start - k;
          if (s <= 0) break;
          const int dx = static_cast<int>(std::floor(ct * k));
          const int dy = static_cast<int>(std::floor(st * k));
          darken(x - dx, y - dy, s);
          darken(x + dx, y + dy, s);
        }
      } else {
        // Shading stroke in a pseudo-random direction, as dark as the pixel.
        const int v = std::max(0, 382 - p.p4 - 2 * g.c);
        seed = NextSeed(seed);
        const int phi = DrawFrom(seed, 3) + g.c / 8;
        for (int k = 0; k <= (v >> 5); ++k) {
          const int s = v / 12 - k;
          if (s <= 0) break;
          const int dx = shading.dx[phi][k], dy = shading.dy[phi][k];
          darken(x - dx, y - dy, s);
          darken(x + dx, y + dy, s);
        }
      }
    }
  };

  // Rows y0.. of one band, with their sliders.
  std::vector<StrokeSliders> sliders;
  std::vector<long long> draws;
  std::vector<std::uint32_t> seeds;
  auto drawBand = [&](int y0) {
    const int rows = static_cast<int>(sliders.size());
    draws.assign(static_cast<std::size_t>(rows), 0);
    ForEachRow(
        rows,
        [&](int i) {
          draws[static_cast<std::size_t>(i)] =
              shadingStrokes(y0 + i, sliders[static_cast<std::size_t>(i)].p1);
        },
        0, w);
    seeds.resize(static_cast<std::size_t>(rows));
    int reach = kShadingSteps;  // how many rows a stroke goes up or down at most
    for (std::size_t i = 0; i < sliders.size(); ++i) {
      seeds[i] = RandSeed;
      RandSeed = SeedAfterDraws(RandSeed, draws[i]);
      reach = std::max(reach, (63 * std::max(sliders[i].p3, 0)) / 50 + 1);
    }
    const int blockRows = reach, blocks = (rows + blockRows - 1) / blockRows;
    for (int round = 0; round < 3; ++round)
      ForEachRowBlock((blocks - round + 2) / 3,
                      [&](int k0, int k1) {
                        for (int k = k0; k < k1; ++k) {
                          const int b = round + 3 * k;
                          for (int i = b * blockRows; i < std::min(rows, (b + 1) * blockRows); ++i)
                            strokesOfRow(y0 + i, sliders[static_cast<std::size_t>(i)],
                                         seeds[static_cast<std::size_t>(i)]);
                        }
                      },
                      1, static_cast<long long>(w) * blockRows);
  };

  constexpr int kBandRows = 512;
  StrokeSliders current{host.Param(1), host.Param(2), host.Param(3), host.Param(4)};
  for (int y = 1; y <= h - 2;) {
    const int y0 = y;
    sliders.clear();
    bool stopped = false;
    for (; y <= h - 2 && y - y0 < kBandRows && !stopped; ++y) {
      sliders.push_back(current);
      if (variant == Variant::Grey || !host.InPreview()) host.ShowProgress((y * 100) / h, 99, 1, 1);
      if (y % 20 == 0 && !host.InPreview()) {
        host.ProcessMessages();
        host.PaintPartial(dst);
        stopped = host.Stopped();  // this row is drawn, none after it
        // The sliders may have moved while messages were handled.
        current = {host.Param(1), host.Param(2), host.Param(3), host.Param(4)};
      }
    }
    drawBand(y0);
    if (stopped) return false;
  }
  return true;
}

}  // namespace

void PencilSketch2(const Raster& src, Raster& dst, Host& host) {
  if (&src == &dst) {
    const Raster copy = src;
    PencilSketch2(copy, dst, host);
    return;
  }
  if (!StrokePass(src, dst, host, Variant::Grey)) return;
  ApplySoftenAndTexture(dst, dst, host);
}

void PencilSketch3(const Raster& src, Raster& dst, Host& host) {
  if (&src == &dst) {
    const Raster copy = src;
    PencilSketch3(copy, dst, host);
    return;
  }
  const Raster& original = src;
  if (!StrokePass(original, dst, host, Variant::Colour)) return;
  // Tint the interior strokes: multiply (weight P5) against screen (255 - P5) with the source.
  const int p5 = host.Param(5);
  const int w = dst.Width(), h = dst.Height();
  ForEachRow(
      std::max(h - 2, 0),
      [&](int i) {
        const int y = i + 1;
        if (y > h - 2) return;
        const Bgr* s = original.Row(y);
        Bgr* d = dst.Row(y);
        for (int x = 1; x <= w - 2; ++x) {
          auto blend = [p5](int sc, int dc) {
            const int screen = 255 - (((255 - sc) * (255 - dc)) >> 8);
            const int multiply = (dc * sc) >> 8;
            return static_cast<std::uint8_t>(ClampByte((multiply * p5 + (255 - p5) * screen) >> 8));
          };
          d[x] = Bgr{blend(s[x].b, d[x].b), blend(s[x].g, d[x].g), blend(s[x].r, d[x].r)};
        }
      },
      0, w);
  ChangeSaturation(dst, 25, host);
  ApplySoftenAndTexture(dst, dst, host);
}

Raster PencilSketch2Drawing(const Raster& source, Host& host) {
  Raster drawing;
  PencilSketch2(source, drawing, host);
  return drawing;
}

Raster PencilSketch3Drawing(const Raster& source, Host& host) {
  Raster drawing;
  PencilSketch3(source, drawing, host);
  return drawing;
}

}  // namespace qy
