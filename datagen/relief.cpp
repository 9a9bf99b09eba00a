// Relief pictures: the ten paper and canvas textures, the watercolour and impasto papers.
//
// Each is a height field that tiles (every noise and pattern here repeats over the picture),
// lit from the top left: a slope facing the light is lighter than 128, one facing away
// darker. The mean is then set to 128 exactly, as the texture step of the styles adds
// (texture - 128)-like offsets and must leave the overall tone alone.

#include <algorithm>

#include "common.h"
#include "pictures.h"

namespace datagen {
namespace {

// Light from the top left: the difference across the diagonal, times k.
Plane Emboss(const Plane& h, double k) {
  Plane s(h.w, h.h);
  for (int y = 0; y < h.h; ++y)
    for (int x = 0; x < h.w; ++x)
      s.at(x, y) = static_cast<float>(128 + k * (h.wrap(x - 1, y - 1) - h.wrap(x + 1, y + 1)));
  return s;
}

// Scales the embossed shade around 128 so that its standard deviation is `sd` grey levels.
Plane EmbossTo(const Plane& h, double sd) {
  Plane s = Emboss(h, 1.0);
  double m = s.Mean(), var = 0;
  for (float f : s.v) var += (f - m) * (f - m);
  var /= s.v.size();
  double k = var > 0 ? sd / std::sqrt(var) : 0;
  for (float& f : s.v) f = static_cast<float>(128 + (f - m) * k);
  return s;
}

void AddTo(Plane& a, const Plane& b, double k) {
  for (std::size_t i = 0; i < a.v.size(); ++i) a.v[i] += static_cast<float>(k * b.v[i]);
}

// A woven cloth: `threads` warp (vertical) and weft (horizontal) threads across the tile.
// Thread i of the warp passes over the weft where (i / over + j / over) is even, so over = 1 is
// plain weave (canvas) and over = 2 a basket weave. slub: thickness change along a thread.
Plane Weave(int size, int threads, int over, double slub, double jitter, double fibre,
            std::uint32_t seed) {
  Plane h(size, size);
  const double p = static_cast<double>(size) / threads;
  Plane slubW = TileFbm(size, size, threads, 6, 3, 0.5, seed + 1);  // along warp (y)
  Plane slubF = TileFbm(size, size, 6, threads, 3, 0.5, seed + 2);  // along weft (x)
  Plane fibW = TileFbm(size, size, size / 2, size / 16, 2, 0.6, seed + 3);
  Plane fibF = TileFbm(size, size, size / 16, size / 2, 2, 0.6, seed + 4);
  std::vector<double> offW(threads), offF(threads);
  Rng rng(seed);
  for (int i = 0; i < threads; ++i) {
    offW[i] = jitter * (rng.Uniform() - 0.5) * p;
    offF[i] = jitter * (rng.Uniform() - 0.5) * p;
  }
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Warp: thread index and position across it.
      int i = static_cast<int>(x / p) % threads;
      int j = static_cast<int>(y / p) % threads;
      double ax = (x + 0.5 - (i + 0.5) * p - offW[i]) / (p * 0.5);  // -1..1 across warp thread
      double ay = (y + 0.5 - (j + 0.5) * p - offF[j]) / (p * 0.5);  // across weft thread
      double thickW = 1.0 + slub * (slubW.at(x, y) - 0.5);
      double thickF = 1.0 + slub * (slubF.at(x, y) - 0.5);
      double rw = std::max(0.0, 1 - (ax * ax) / (thickW * thickW));
      double rf = std::max(0.0, 1 - (ay * ay) / (thickF * thickF));
      double sw = std::sqrt(rw), sf = std::sqrt(rf);
      // Over/under: the warp rises where it passes over and dips where it passes under.
      // Crossing centres lie at the middle of each run of `over` threads.
      double fy = (y + 0.5) / (p * over) - 0.5, fx = (x + 0.5) / (p * over) - 0.5;
      double zw = std::cos(kPi * (fy + static_cast<double>(i / over)));
      double zf = -std::cos(kPi * (fx + static_cast<double>(j / over)));
      double hw = sw > 0 ? sw * 0.6 + 0.6 * zw + fibre * (fibW.at(x, y) - 0.5) : -1.5;
      double hf = sf > 0 ? sf * 0.6 + 0.6 * zf + fibre * (fibF.at(x, y) - 0.5) : -1.5;
      h.at(x, y) = static_cast<float>(std::max({hw, hf, -0.4}));
    }
  BlurWrap(h, 1, 1);
  return h;
}

// Cracks along the borders of a cellular pattern; cells slightly domed.
Plane Cracks(int size, int cells, double width, double dome, std::uint32_t seed) {
  Plane warpX = TileFbm(size, size, 8, 8, 3, 0.5, seed + 10);
  Plane warpY = TileFbm(size, size, 8, 8, 3, 0.5, seed + 11);
  Plane h(size, size);
  const double amp = static_cast<double>(size) / cells * 0.45;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      double wx = x + amp * (warpX.at(x, y) - 0.5), wy = y + amp * (warpY.at(x, y) - 0.5);
      Cell c = Cellular(wx, wy, size, size, cells, cells, seed);
      double edge = c.f2 - c.f1;
      double crack = edge < width ? -std::pow(1 - edge / width, 1.5) : 0.0;
      double cellSize = static_cast<double>(size) / cells;
      double bump = dome * std::min(1.0, edge / cellSize);
      h.at(x, y) =
          static_cast<float>(crack * 1.2 + bump + 0.15 * Hash01(static_cast<int>(c.id), 3, seed));
    }
  return h;
}

Plane FineGrain(int size, std::uint32_t seed) {
  Plane a = TileFbm(size, size, size / 4, size / 4, 3, 0.55, seed);
  Rng rng(seed);
  Plane n(size, size);
  for (float& f : n.v) f = static_cast<float>(rng.Uniform());
  BlurWrap(n, 1, 1);
  AddTo(a, n, 0.8);
  return a;
}

}  // namespace

QImage TextureSet() {
  const int S = 256;
  std::vector<Plane> shades;
  // 0 fine grain: sandy tooth of a drawing paper.
  shades.push_back(EmbossTo(FineGrain(S, 1), 22));
  // 1 canvas: plain weave, 32 threads per tile, some unevenness.
  shades.push_back(EmbossTo(Weave(S, 32, 1, 0.35, 0.25, 0.5, 2), 30));
  // 2 linen: finer plain weave with strong slubs (thick and thin spots along the threads).
  {
    Plane h = Weave(S, 52, 1, 0.9, 0.4, 0.8, 3);
    AddTo(h, TileFbm(S, S, 16, 16, 3, 0.5, 33), 0.4);
    shades.push_back(EmbossTo(h, 26));
  }
  // 3 coarse weave: two-over-two basket weave of thick fibrous threads.
  shades.push_back(EmbossTo(Weave(S, 16, 2, 0.35, 0.15, 0.9, 4), 32));
  // 4 crackle: a fine network of shallow cracks over a slightly grainy ground.
  {
    Plane h = Cracks(S, 14, 2.2, 0.3, 5);
    AddTo(h, FineGrain(S, 55), 0.12);
    shades.push_back(EmbossTo(h, 26));
  }
  // 5 cracked varnish: large domed plates with deep cracks and fainter secondary cracks.
  {
    Plane h = Cracks(S, 6, 3.5, 0.9, 6);
    AddTo(h, Cracks(S, 17, 1.6, 0.0, 66), 0.35);
    AddTo(h, TileFbm(S, S, 32, 32, 3, 0.5, 67), 0.15);
    shades.push_back(EmbossTo(h, 30));
  }
  // 6 smooth paper: soft, low cloudy relief with a few fibres.
  {
    Plane h = TileFbm(S, S, 16, 16, 4, 0.5, 7);
    AddTo(h, TileFbm(S, S, 64, 64, 2, 0.5, 77), 0.15);
    shades.push_back(EmbossTo(h, 8));
  }
  // 7 wood grain: growth rings running across the tile, bent by slow noise, with fine pores.
  {
    Plane bend = TileFbm(S, S, 2, 4, 4, 0.5, 8);
    Plane pores = TileFbm(S, S, 8, 128, 2, 0.5, 88);
    Plane h(S, S);
    for (int y = 0; y < S; ++y)
      for (int x = 0; x < S; ++x) {
        double phase = 14.0 * y / S + 1.1 * bend.at(x, y);
        double ring = phase - std::floor(phase);
        // Early wood rises gently, late wood drops more steeply: asymmetric rings.
        double r = ring < 0.7 ? ring / 0.7 : (1 - ring) / 0.3;
        h.at(x, y) = static_cast<float>(0.6 * r + 0.5 * pores.at(x, y));
      }
    BlurWrap(h, 1, 1);
    shades.push_back(EmbossTo(h, 28));
  }
  // 8 rough watercolour paper: rounded bumps of the cold-pressed sheet.
  {
    Plane h(S, S);
    for (int y = 0; y < S; ++y)
      for (int x = 0; x < S; ++x) {
        Cell c = Cellular(x, y, S, S, 20, 20, 9);
        h.at(x, y) = static_cast<float>(-c.f1 / 12.8);
      }
    BlurWrap(h, 2, 2);
    AddTo(h, TileFbm(S, S, 16, 16, 4, 0.55, 99), 0.8);
    shades.push_back(EmbossTo(h, 24));
  }
  // 9 leather: pebbled grain with creases between the pebbles and small pores.
  {
    Plane h(S, S);
    for (int y = 0; y < S; ++y)
      for (int x = 0; x < S; ++x) {
        Cell c = Cellular(x, y, S, S, 24, 24, 10);
        double e = std::min(1.0, (c.f2 - c.f1) / 4.0);
        h.at(x, y) = static_cast<float>(std::sqrt(e));
      }
    AddTo(h, TileFbm(S, S, 4, 4, 3, 0.5, 101), 0.6);
    AddTo(h, FineGrain(S, 102), 0.15);
    shades.push_back(EmbossTo(h, 24));
  }

  QImage set(5 * S, 2 * S, QImage::Format_RGB888);
  for (int n = 0; n < 10; ++n) {
    QImage cell = ReliefImage(shades[n], 128.0);
    for (int y = 0; y < S; ++y)
      std::copy(cell.constScanLine(y), cell.constScanLine(y) + 3 * S,
                set.scanLine(S * (n / 5) + y) + 3 * S * (n % 5));
  }
  return set;
}

}  // namespace datagen

namespace datagen {
namespace {

// The painting styles read these papers at (x mod 1023, y mod 767): the relief is made to
// repeat over 1023 x 767 and the last column and row repeat the first ones.
QImage PaperSheet(const Plane& shade) {
  QImage core = ReliefImage(shade, 128.0);
  QImage img(shade.w + 1, shade.h + 1, QImage::Format_RGB888);
  for (int y = 0; y <= shade.h; ++y) {
    const uchar* src = core.constScanLine(y % shade.h);
    uchar* dst = img.scanLine(y);
    std::copy(src, src + 3 * shade.w, dst);
    std::copy(src, src + 3, dst + 3 * shade.w);
  }
  return img;
}

}  // namespace

QImage WatercolourPaper() {
  // Cold-pressed watercolour paper: rounded bumps of a few millimetres, a softer cloudy
  // unevenness and fine fibres.
  const int W = 1023, H = 767;
  Plane h(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      Cell c = Cellular(x, y, W, H, 93, 70, 1201);
      h.at(x, y) = static_cast<float>(-c.f1 / 11.0);
    }
  BlurWrap(h, 2, 2);
  AddTo(h, TileFbm(W, H, 60, 45, 4, 0.55, 1202), 0.7);
  AddTo(h, TileFbm(W, H, 8, 6, 3, 0.5, 1203), 0.5);
  Plane fibres = TileFbm(W, H, 341, 256, 1, 0.5, 1204);
  AddTo(h, fibres, 0.15);
  return PaperSheet(EmbossTo(h, 20));
}

QImage ImpastoPaper() {
  // Thick paint: short overlapping knife and brush ridges in many directions, each with
  // bristle grooves along it and paint piled up at its edges and end.
  const int W = 1023, H = 767;
  // The ground under the strokes: an uneven layer of paint.
  Plane h = TileFbm(W, H, 40, 30, 4, 0.55, 1300);
  for (float& v : h.v) v = 0.6f * v + 0.3f;
  Rng rng(1301);
  const Plane bristle = TileFbm(W, H, 256, 192, 2, 0.5, 1302);
  for (int i = 0; i < 5200; ++i) {
    const double cx = rng.Uniform(0, W), cy = rng.Uniform(0, H);
    const double ang = rng.Uniform(0, kPi);
    const double len = rng.Uniform(24, 70), wid = rng.Uniform(8, 18);
    const double ux = std::cos(ang), uy = std::sin(ang);
    const double height = rng.Uniform(0.6, 1.2);
    const int r = static_cast<int>(len / 2 + wid) + 2;
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx) {
        const double a = dx * ux + dy * uy, b = -dx * uy + dy * ux;  // along, across
        const double ta = a / (len / 2), tb = b / (wid / 2);
        // Rounded footprint: a capsule whose ends taper.
        const double ea = std::max(0.0, std::abs(ta) - 0.6) / 0.4;
        const double q = tb * tb + ea * ea;
        if (q >= 1) continue;
        const int x = ((static_cast<int>(cx) + dx) % W + W) % W,
                  y = ((static_cast<int>(cy) + dy) % H + H) % H;
        // Paint piles up along the stroke's edges and at its end, with bristle grooves along it.
        const double ridge = 0.55 + 0.6 * tb * tb + 0.35 * std::max(0.0, ta);
        const double groove = 0.22 * std::sin((b + 40 * bristle.at(x, y)) * 1.4);
        const double v = height * (ridge + groove);
        const double cover = std::pow(1 - q, 0.35);  // later strokes cover earlier ones
        float& cell = h.at(x, y);
        cell = static_cast<float>(cell * (1 - cover) + v * cover);
      }
  }
  BlurWrap(h, 1, 2);
  return PaperSheet(EmbossTo(h, 22));
}

QImage OldPaper() {
  // 1452 x 1032 grey aged paper: a mottled sheet around grey 190 with browned edges, water
  // stains with darker tide lines, foxing spots, a fold crease and a few scratches.
  const int W = 1452, H = 1032;
  Plane mottle = TileFbm(W, H, 12, 9, 6, 0.55, 1401);
  Plane fibre = TileFbm(W, H, 363, 258, 2, 0.5, 1402);
  Plane v(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      double edge = std::min({x, y, W - 1 - x, H - 1 - y}) / 120.0;
      double burn = std::exp(-edge) * 40;
      v.at(x, y) = static_cast<float>(198 + 34 * (mottle.at(x, y) - 0.5) +
                                      10 * (fibre.at(x, y) - 0.5) - burn);
    }
  Rng rng(1403);
  // Water stains: irregular rings, slightly darker inside, with a dark tide line.
  for (int i = 0; i < 4; ++i) {
    const double cx = rng.Uniform(100, W - 100), cy = rng.Uniform(100, H - 100),
                 R = rng.Uniform(50, 220);
    const int seed = 1410 + i;
    Plane wob = TileFbm(256, 1, 9, 1, 3, 0.5, seed);
    for (int y = std::max(0, static_cast<int>(cy - 1.6 * R));
         y < std::min(H, static_cast<int>(cy + 1.6 * R)); ++y)
      for (int x = std::max(0, static_cast<int>(cx - 1.6 * R));
           x < std::min(W, static_cast<int>(cx + 1.6 * R)); ++x) {
        double ang = std::atan2(y - cy, x - cx);
        int k = static_cast<int>((ang + kPi) / (2 * kPi) * 256) % 256;
        double rr = R * (0.75 + 0.5 * wob.at(k, 0));
        double d = std::hypot(x - cx, y - cy) / rr;
        // Inside: a faint wash that deepens towards the rim; the rim itself a soft tide line
        // whose strength changes around the stain.
        double inside = d < 1 ? (3 + 12 * d * d) * (0.5 + mottle.at(x, y)) : 0.0;
        double tide =
            std::exp(-std::pow((d - 1) * rr / 5.0, 2)) * (0.3 + 0.9 * wob.at((k + 64) % 256, 0));
        v.at(x, y) -= static_cast<float>(inside * 0.6 + 20 * tide);
      }
  }
  // Foxing: small brown spots with soft rims.
  for (int i = 0; i < 140; ++i) {
    const double cx = rng.Uniform(0, W), cy = rng.Uniform(0, H), R = rng.Uniform(1.5, 9);
    const double depth = rng.Uniform(15, 55);
    for (int y = std::max(0, static_cast<int>(cy - 3 * R));
         y < std::min(H, static_cast<int>(cy + 3 * R) + 1); ++y)
      for (int x = std::max(0, static_cast<int>(cx - 3 * R));
           x < std::min(W, static_cast<int>(cx + 3 * R) + 1); ++x) {
        double d = std::hypot(x - cx, y - cy) / R;
        v.at(x, y) -= static_cast<float>(depth * std::exp(-d * d * 1.5));
      }
  }
  // A vertical fold: a dark valley beside a light ridge, slightly wandering.
  Plane foldWob = TileFbm(1, H, 1, 6, 3, 0.5, 1420);
  for (int y = 0; y < H; ++y) {
    double fx = W * 0.58 + 10 * (foldWob.at(0, y) - 0.5);
    for (int x = static_cast<int>(fx) - 12; x <= static_cast<int>(fx) + 12; ++x) {
      double d = x - fx;
      v.at(x, y) += static_cast<float>(-22 * std::exp(-d * d / 4.0) +
                                       12 * std::exp(-(d - 3) * (d - 3) / 6.0));
    }
  }
  // Scratches and creases: thin dark lines.
  for (int i = 0; i < 14; ++i) {
    double x = rng.Uniform(0, W), y = rng.Uniform(0, H), ang = rng.Uniform(0, 2 * kPi);
    double len = rng.Uniform(40, 300), depth = rng.Uniform(10, 30);
    for (double s = 0; s < len; s += 0.5) {
      ang += rng.Gauss() * 0.02;
      x += std::cos(ang) * 0.5;
      y += std::sin(ang) * 0.5;
      int ix = static_cast<int>(x), iy = static_cast<int>(y);
      if (ix >= 0 && iy >= 0 && ix < W && iy < H)
        v.at(ix, iy) = std::min(
            v.at(ix, iy), static_cast<float>(v.at(ix, iy) - depth * (1 - s / len * 0.5) * 0.5));
    }
  }
  // Fine pixel grain of the paper surface.
  for (float& f : v.v) f += static_cast<float>(6 * (rng.Uniform() - 0.5));
  return GreyImage(v, 1.0);
}

}  // namespace datagen
