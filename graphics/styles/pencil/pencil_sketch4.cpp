#include "graphics/styles/pencil/pencil_sketch4.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "graphics/core/parallel.h"
#include "graphics/core/random.h"
#include "graphics/filters/autocontrast.h"
#include "graphics/filters/filters.h"
#include "graphics/filters/hls.h"
#include "graphics/filters/tone.h"
#include "graphics/finish/paper_texture.h"
#include "graphics/io/builtin.h"

namespace qy {
namespace {

constexpr Bgr kWhiteBgr{255, 255, 255};

// Texture strengths of these styles for "Light", "Normal" and "Strong".
constexpr int PencilTextureStrength(TextureStrength s) {
  return s == TextureStrength::Light ? 128 : (s == TextureStrength::Normal ? 200 : 400);
}

// The rows of the ten tiles that image row y uses.
using TileRows = std::array<const Bgr*, PencilTiles::kCount>;
TileRows RowsOf(const PencilTiles& tiles, int y) {
  TileRows rows;
  for (int n = 0; n < PencilTiles::kCount; ++n)
    rows[n] = tiles.tiles[n].Row(y % PencilTiles::kHeight);
  return rows;
}

// The tile shading of tone g at tile column tx (x mod 256).
inline Bgr Shade(const TileRows& rows, int g, int tx) {
  const int t = g / 24, f = g % 24;
  const Bgr& base = t <= 9 ? rows[t][tx] : kWhiteBgr;
  const Bgr& next = t + 1 <= 9 ? rows[t + 1][tx] : kWhiteBgr;
  auto mix = [f](int b, int n) {
    return static_cast<std::uint8_t>(b * (24 - f) / 24 + n * f / 24);
  };
  return Bgr{mix(base.b, next.b), mix(base.g, next.g), mix(base.r, next.r)};
}

void SoftenAndTexture(Raster& dst, Host& host) {
  const FinishingOptions options = host.Options();
  if (options.softenEdges) SoftBlur(dst);
  if (options.texture)
    AddPaperTexture(dst, host.shared.paperTexture, PencilTextureStrength(options.textureStrength));
}

}  // namespace

PencilTiles LoadPencilTiles() {
  const Raster& sheet = BuiltinPicture(builtin::kPencilShadingTiles);
  PencilTiles set;
  for (int n = 0; n < PencilTiles::kCount; ++n) {
    Raster& tile = set.tiles[n];
    tile.SetSize(PencilTiles::kWidth, PencilTiles::kHeight);
    CopyImageCell(sheet, tile, PencilTiles::kWidth, PencilTiles::kHeight, n % 5, n / 5);
    if (n >= 2 && n <= 7) Sharpen(tile);
  }
  return set;
}

Bgr TileShading(const PencilTiles& tiles, int g, int x, int y) {
  return Shade(RowsOf(tiles, y), g, x % PencilTiles::kWidth);
}

void PencilSketch4(const Raster& source, Raster& dst, Host& host) {
  RandSeed = 1969;
  host.ShowProgress(0, 1, 1, 3);
  // The local contrast works on a copy, so the caller's picture stays as it is.
  Raster contrasted;
  const int p3 = host.Param(3);
  if (p3 > 0) {
    contrasted = source;
    LocalContrast(contrasted, p3, host);
  }
  const Raster& src = p3 > 0 ? contrasted : source;
  host.ShowProgress(0, 1, 2, 3);
  const int w = src.Width(), h = src.Height();
  dst.SetSize(w, h);
  dst.penColor = kWhite;
  dst.brushColor = kWhite;
  dst.Fill(kWhite);
  const PencilTiles tiles = LoadPencilTiles();

  // The rows run in bands: first each row's progress, message pump and stop check in their
  // order, with the sliders as they stand after that row's pump, then the band's rows on every
  // core.
  struct Sliders {
    int p1, p2, p4;
  };
  constexpr int kBandRows = 64;
  std::vector<Sliders> sliders(kBandRows);
  for (int b0 = 0; b0 < h; b0 += kBandRows) {
    const int b1 = std::min(h, b0 + kBandRows);
    int end = b1;
    for (int y = b0; y < b1; ++y) {
      host.ShowProgress(y - 1, h - 2, 3, 3);
      host.PumpUnlessPreview();
      if (host.Stopped()) {
        end = y;
        break;
      }
      sliders[static_cast<std::size_t>(y - b0)] = {host.Param(1), host.Param(2), host.Param(4)};
    }
    ForEachRow(
        end - b0,
        [&](int i) {
          const int y = b0 + i;
          const auto [p1, p2, p4] = sliders[static_cast<std::size_t>(i)];
          const TileRows rows = RowsOf(tiles, y);
          const Bgr* row = src.Row(y);
          const Bgr* up = y > 0 ? src.Row(y - 1) : nullptr;
          Bgr* out = dst.Row(y);
          for (int x = 0, tx = 0; x < w; ++x) {
            const Bgr& c = row[x];
            // Edge strength 0..765: differences to the upper and left neighbours; none in
            // column 0, no vertical term in row 0.
            int e = 0;
            if (x > 0) {
              const Bgr& l = row[x - 1];
              int sum = std::abs(l.r - c.r) + std::abs(l.g - c.g) + std::abs(l.b - c.b);
              if (up)
                sum += std::abs(up[x].r - c.r) + std::abs(up[x].g - c.g) + std::abs(up[x].b - c.b);
              e = sum / 2;
            }
            if (e < p1) e = 0;
            const int g = std::clamp((c.r + c.g + c.b) / 3 - (p2 * e) / 128 + p4 - 128, 0, 255);
            out[x] = Shade(rows, g, tx);
            if (++tx == PencilTiles::kWidth) tx = 0;
          }
        },
        0, w);
    if (end < b1) return;
  }

  if (const int p5 = host.Param(5); p5 > 0) {
    // Tint with the source hue; dark source pixels give little colour.
    ForEachRow(
        h,
        [&](int y) {
          const Bgr* s = src.Row(y);
          Bgr* d = dst.Row(y);
          for (int x = 0; x < w; ++x) {
            const Hls sh = ColorRGBToHLS(RGB(s[x].r, s[x].g, s[x].b));
            int sat = sh.saturation * 9 / 10;
            if (sh.luminance < 30) sat = sat * sh.luminance / 30;
            const Hls dh = ColorRGBToHLS(RGB(d[x].r, d[x].g, d[x].b));
            const TColor k = ColorHLSToRGB(sh.hue, std::min(240, dh.luminance + sat / 10), sat);
            auto mix = [p5](int dc, int kc) {
              return static_cast<std::uint8_t>((dc * (255 - p5) + kc * p5) / 255);
            };
            d[x] = Bgr{mix(d[x].b, BlueOf(k)), mix(d[x].g, GreenOf(k)), mix(d[x].r, RedOf(k))};
          }
        },
        0, w);
  }
  SoftenAndTexture(dst, host);
}

namespace {

// Stroke drawing of PencilSketch5 on a table of row addresses. Coordinates are clamped into
// the raster, so strokes near the border pile up on the border pixels.
class StrokeCanvas {
 public:
  explicit StrokeCanvas(Raster& dst)
      : w_(dst.Width()), h_(dst.Height()), rows_(static_cast<std::size_t>(dst.Height())) {
    for (int y = 0; y < h_; ++y) rows_[static_cast<std::size_t>(y)] = dst.Row(y);
  }

  void Darken(int x, int y, int t) {
    x = std::clamp(x, 0, w_ - 1);
    y = std::clamp(y, 0, h_ - 1);
    Bgr& p = rows_[static_cast<std::size_t>(y)][x];
    p.b = static_cast<std::uint8_t>(std::max(0, p.b - t));
    p.g = static_cast<std::uint8_t>(std::max(0, p.g - t));
    p.r = static_cast<std::uint8_t>(std::max(0, p.r - t));
  }

  // Step o touches (x + Floor(sin a * o), y + Floor(cos a * o)) and then its mirror through
  // (x, y); step 0 touches (x, y) twice.
  void Step(int x, int y, double sinA, double cosA, int o, int t) {
    const int dx = static_cast<int>(std::floor(sinA * o));
    const int dy = static_cast<int>(std::floor(cosA * o));
    Darken(x + dx, y + dy, t);
    Darken(x - dx, y - dy, t);
  }

 private:
  int w_, h_;
  std::vector<Bgr*> rows_;
};

// The hatching angles: -(700 + r) / 1000 for r = 0..99, the same plus 1.8, and -0.65.
struct HatchAngles {
  static constexpr int kReset = 200;
  std::array<double, 201> sinA{}, cosA{};
  HatchAngles() {
    for (int r = 0; r < 100; ++r) {
      const double a = -(700.0 + r) / 1000.0;
      const double b = a + 1.8;
      sinA[r] = std::sin(a), cosA[r] = std::cos(a);
      sinA[r + 100] = std::sin(b), cosA[r + 100] = std::cos(b);
    }
    sinA[kReset] = std::sin(-0.65), cosA[kReset] = std::cos(-0.65);
  }
};

}  // namespace

void PencilSketch5(const Raster& src, Raster& dst, Host& host) {
  static const HatchAngles angles;
  const int p1 = host.Param(1), p2 = host.Param(2), p4 = host.Param(4), p5 = host.Param(5);
  const Raster copy = src;  // every stage reads this copy
  const int w = copy.Width(), h = copy.Height();
  dst.SetSize(w, h);
  dst.Fill(dst.brushColor);
  StrokeCanvas canvas(dst);
  std::vector<const Bgr*> rows(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) rows[static_cast<std::size_t>(y)] = copy.Row(y);

  host.ShowProgress(0, h - 1, 1, 3);

  // Every 200 rows: handle messages (also in a preview), show the drawing so far during a full
  // render, report progress. Then the stop test of every row.
  auto endOfRow = [&](int y, int pass) {
    if (y % 200 == 0) {
      host.ProcessMessages();
      if (!host.InPreview() && !host.flags.manualBrushMode) host.PaintPartial(dst);
      host.ShowProgress(y, h - 1, pass, 3);
    }
    return host.Stopped();
  };

  // Stage 1: hatching. Two strokes per pixel at most, more and darker where the source is dark.
  for (int y = 0; y < h; ++y) {
    const Bgr* row = rows[static_cast<std::size_t>(y)];
    for (int x = 0; x < w; ++x) {
      const int l = 255 - (row[x].r + row[x].g + row[x].b) / 3;
      int angle = Random(100);  // index into the angle table
      if (Random(l / 20 + 100) >= 95) angle += 100;
      auto stroke = [&]() {
        const int t = l / 6 - Random(10) - p4 / 8;
        if (t < 1) return;
        if (Random(256 - l / 2) > 150) return;
        const int n = Random(l / 35) + 1;
        const double sinA = angles.sinA[angle], cosA = angles.cosA[angle];
        for (int o = 0; o < n; ++o) canvas.Step(x, y, sinA, cosA, o, std::max(1, t - 1 - o));
      };
      stroke();
      if (Random(l / 20 + 100) >= 99) angle = HatchAngles::kReset;
      stroke();
    }
    if (endOfRow(y, 1)) return;
  }

  // Strokes along edges: Sobel-like gradients (weights 3, 10, 3) on the copy, the largest
  // signed value over the channels; strokes run across the gradient.
  auto edgeStage = [&](int divisor, int lengthDivisor, int pass) {
    for (int y = 1; y <= h - 2; ++y) {
      const Bgr* a = rows[static_cast<std::size_t>(y - 1)];
      const Bgr* m = rows[static_cast<std::size_t>(y)];
      const Bgr* b = rows[static_cast<std::size_t>(y + 1)];
      for (int x = 1; x <= w - 2; ++x) {
        auto gradY = [&](auto ch) {
          return 3 * ch(a[x - 1]) + 10 * ch(a[x]) + 3 * ch(a[x + 1]) - 3 * ch(b[x - 1]) -
                 10 * ch(b[x]) - 3 * ch(b[x + 1]);
        };
        auto gradX = [&](auto ch) {
          return 3 * ch(a[x - 1]) + 10 * ch(m[x - 1]) + 3 * ch(b[x - 1]) - 3 * ch(a[x + 1]) -
                 10 * ch(m[x + 1]) - 3 * ch(b[x + 1]);
        };
        auto red = [](const Bgr& p) { return static_cast<int>(p.r); };
        auto green = [](const Bgr& p) { return static_cast<int>(p.g); };
        auto blue = [](const Bgr& p) { return static_cast<int>(p.b); };
        const int gy = std::max({gradY(red), gradY(green), gradY(blue)}) / 4;
        const int gx = std::max({gradX(red), gradX(green), gradX(blue)}) / 4;
        const int s = (std::abs(gx) + std::abs(gy)) / divisor;
        if (s < p1) continue;
        const double angle = std::atan2(static_cast<double>(gx), static_cast<double>(gy)) + 1.5707;
        const double sinA = std::sin(angle), cosA = std::cos(angle);
        const int l = 255 - (m[x].r + m[x].g + m[x].b) / 3;
        const int q = s / lengthDivisor;
        for (int o = 0; o <= q; ++o) {
          const int t = std::max(1, std::min(255, l / 20 + (q - o) / 8) - (135 - p2) / 8);
          canvas.Step(x, y, sinA, cosA, o, t);
        }
      }
      if (endOfRow(y, pass)) return false;
    }
    return true;
  };

  if (!edgeStage(5, 12, 2)) return;
  if (!host.InPreview() && !host.flags.manualBrushMode) host.PaintPartial(dst);

  PencilShading(copy, dst, host);

  // Screen the source colours in, weight P5 out of 255.
  ForEachRow(
      h,
      [&](int y) {
        const Bgr* c = rows[static_cast<std::size_t>(y)];
        Bgr* d = dst.Row(y);
        for (int x = 0; x < w; ++x) {
          auto screen = [p5](int cc, int dc) {
            const int s = ((255 - cc) * (255 - dc)) >> 8;
            return static_cast<std::uint8_t>(((255 - p5) * dc + (255 - s) * p5) / 255);
          };
          d[x] = Bgr{screen(c[x].b, d[x].b), screen(c[x].g, d[x].g), screen(c[x].r, d[x].r)};
        }
      },
      0, w);

  if (!edgeStage(8, 14, 3)) return;

  if (p5 > 50) ChangeSaturation(dst, p5 / 2, host);
  AdaptiveSharpen(dst, dst, 15);
  if (p5 > 50) EqualizeHistogram(dst, 0.2f);
  SoftenAndTexture(dst, host);
  host.ShowProgress(101, 100, 3, 3);
}

void PencilShading(const Raster& src, Raster& dst, Host& host) {
  const int p3 = host.Param(3), p4 = host.Param(4);
  RandSeed = 1969;
  dst.SetSize(src.Width(), src.Height());
  dst.penColor = kWhite;
  dst.brushColor = kWhite;
  const PencilTiles tiles = LoadPencilTiles();
  const int weight = 2 * p3;  // out of 255
  for (int y = 0; y < src.Height(); ++y) {
    const TileRows tileRows = RowsOf(tiles, y);
    const Bgr* s = src.Row(y);
    Bgr* d = dst.Row(y);
    for (int x = 0, tx = 0; x < src.Width(); ++x) {
      // Lightness of the drawing so far (blue counts twice): the shading shows on light paper.
      const int f = std::min(255, (d[x].r + d[x].g + 2 * d[x].b) / 3);
      int g = p4 / 2 + (s[x].r + s[x].g + s[x].b) / 3 - 120;
      if (s[x].b >= s[x].r && s[x].b >= s[x].g) g -= ((s[x].b - s[x].r) + (s[x].b - s[x].g)) / 3;
      g = std::clamp(g, 0, 255);
      const Bgr v = Shade(tileRows, g, tx);
      if (++tx == PencilTiles::kWidth) tx = 0;
      auto blend = [f, weight](int vc, int dc) {
        const int wc = (vc * f + (255 - f) * dc) / 255;
        return static_cast<std::uint8_t>((wc * weight + (255 - weight) * dc) / 255);
      };
      d[x] = Bgr{blend(v.b, d[x].b), blend(v.g, d[x].g), blend(v.r, d[x].r)};
    }
  }
}

Raster PencilSketch4Drawing(const Raster& source, Host& host) {
  Raster drawing;
  PencilSketch4(source, drawing, host);
  return drawing;
}

Raster PencilSketch5Drawing(const Raster& source, Host& host) {
  Raster drawing(source.Width(), source.Height());
  PencilSketch5(source, drawing, host);
  return drawing;
}

}  // namespace qy
