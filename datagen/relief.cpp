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
