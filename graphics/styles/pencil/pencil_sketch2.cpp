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

// The stroke pass shared by both styles. Returns false when a stop request ended it.
bool StrokePass(const Raster& src, Raster& dst, Host& host, Variant variant) {
  static const ShadingOffsets shading;
  const int w = src.Width(), h = src.Height();
  dst.SetSize(w, h);
  dst.Fill(kWhite);
  host.CenterImages();

  // Luminance (30 R + 59 G + 11 B) / 100 of every source pixel.
  std::vector<std::uint8_t> lum(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    const Bgr* row = src.Row(y);
    std::uint8_t* l = lum.data() + static_cast<std::size_t>(y) * w;
    for (int x = 0; x < w; ++x)
      l[x] = static_cast<std::uint8_t>((30 * row[x].r + 59 * row[x].g + 11 * row[x].b) / 100);
  }

  // Strokes never reach the last row or column, which stay white.
  auto darken = [&](int px, int py, int s) {
    if (px < 0 || py < 0 || px > w - 2 || py > h - 2) return;
    Bgr& p = dst.Row(py)[px];
    p.b = static_cast<std::uint8_t>(std::max(0, p.b - s));
    p.g = static_cast<std::uint8_t>(std::max(0, p.g - s));
    p.r = static_cast<std::uint8_t>(std::max(0, p.r - s));
  };

  int p1 = host.Param(1), p2 = host.Param(2), p3 = host.Param(3), p4 = host.Param(4);
  for (int y = 1; y <= h - 2; ++y) {
    const std::uint8_t* up = lum.data() + static_cast<std::size_t>(y - 1) * w;
    const std::uint8_t* mid = up + w;
    const std::uint8_t* down = mid + w;
    for (int x = 1; x <= w - 2; ++x) {
      const int tl = up[x - 1], tc = up[x], tr = up[x + 1];
      const int ml = mid[x - 1], c = mid[x], mr = mid[x + 1];
      const int bl = down[x - 1], bc = down[x], br = down[x + 1];
      const int gx = std::clamp((tl - tr + 2 * ml - 2 * mr + bl - br) / 4, -255, 255);
      const int gy = std::clamp((tl + 2 * tc + tr - bl - 2 * bc - br) / 4, -255, 255);
      const int mag = (std::abs(gx) + std::abs(gy)) >> 1;
      if (mag >= p1 && std::abs(std::abs(gx) - std::abs(gy)) >= 2) {
        // Edge stroke along the edge, darkest at its middle.
        const double theta =
            variant == Variant::Grey
                ? EdgeAngleTable(gx, gy)
                : (gx != 0 ? std::atan(static_cast<double>(gy) / gx) + 1.5707 : 3.14159);
        const double ct = std::cos(theta), st = std::sin(theta);
        const int steps = ((mag >> 2) * p3) / 50;
        const int start = variant == Variant::Grey ? (p3 * mag) / 100 - (150 - p2) / 4
                                                   : ((mag >> 1) * p3) / 50 - (130 - p2) / 4;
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
        const int v = std::max(0, 382 - p4 - 2 * c);
        const int phi = Random(3) + c / 8;
        for (int k = 0; k <= (v >> 5); ++k) {
          const int s = v / 12 - k;
          if (s <= 0) break;
          const int dx = shading.dx[phi][k], dy = shading.dy[phi][k];
          darken(x - dx, y - dy, s);
          darken(x + dx, y + dy, s);
        }
      }
    }
    if (variant == Variant::Grey || !host.InPreview()) host.ShowProgress((y * 100) / h, 99, 1, 1);
    if (y % 20 == 0 && !host.InPreview()) {
      host.ProcessMessages();
      host.PaintPartial(dst);
      if (host.Stopped()) return false;
      // The sliders may have moved while messages were handled.
      p1 = host.Param(1), p2 = host.Param(2), p3 = host.Param(3), p4 = host.Param(4);
    }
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
