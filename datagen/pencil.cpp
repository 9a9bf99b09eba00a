// Pencil and pen pictures: the tone strip, the shading and hatching tiles and the stamp.
//
// All of them are made the same way: layers of strokes are laid into a coverage plane
// (0 paper .. 1 full graphite), broken up by a paper-tooth grain, and the result is calibrated
// so that each column or tile has exactly the mean grey the drawing styles expect.

#include <algorithm>

#include "common.h"
#include "pictures.h"

namespace datagen {
namespace {

// Paper tooth: fine bumps of a few pixels plus pixel noise, 0..1 (high = takes graphite).
Plane PaperTooth(int w, int h, std::uint32_t seed) {
  Plane a = TileFbm(w, h, std::max(1, w / 4), std::max(1, h / 4), 2, 0.5, seed);
  Plane b = TileFbm(w, h, std::max(1, w / 24), std::max(1, h / 24), 3, 0.5, seed + 17);
  Rng rng(seed + 99);
  for (std::size_t i = 0; i < a.v.size(); ++i)
    a.v[i] = static_cast<float>(0.5 * a.v[i] + 0.3 * b.v[i] + 0.2 * rng.Uniform());
  a.Normalize();
  return a;
}

double Clamp01(double v) {
  return std::clamp(v, 0.0, 1.0);
}

}  // namespace

QImage PencilToneStrip() {
  const int W = 512, H = 166;
  const Plane tooth = PaperTooth(W, H, 11);
  // Four hatching directions; lighter tones use only the first, darker ones add the others.
  struct Layer {
    double angle, spacing, halfWidth, strength, start, span;
  };
  const Layer layers[] = {
      {52, 3.4, 1.0, 0.42, 0.00, 0.30}, {-38, 3.4, 1.0, 0.42, 0.18, 0.30},
      {68, 3.2, 1.0, 0.42, 0.36, 0.28}, {-20, 3.2, 1.0, 0.42, 0.50, 0.28},
      {84, 3.0, 1.0, 0.45, 0.64, 0.25}, {8, 3.0, 1.0, 0.45, 0.74, 0.25},
  };
  std::vector<Plane> cov;
  std::uint32_t seed = 100;
  for (const Layer& l : layers) {
    Plane c(W, H);
    HatchStyle st;
    st.angleDeg = l.angle;
    st.spacing = l.spacing;
    st.halfWidth = l.halfWidth;
    st.strength = l.strength;
    st.minLength = 24;
    st.maxLength = 80;
    st.gapChance = 0.1;
    st.angleJitterDeg = 2.5;
    st.bend = 1.2;
    st.grainAmount = 0.65;
    Hatch(c, st, &tooth, false, seed++);
    cov.push_back(std::move(c));
  }
  Plane smudge = TileFbm(W, H, 16, 6, 4, 0.55, 7);

  // Column c has the mean grey 4 + 251 c / 511: near black at 0, white at 511, so column
  // 2 L holds about tone L.
  QImage img(W, H, QImage::Format_RGB888);
  std::vector<float> column(H);
  for (int x = 0; x < W; ++x) {
    const double target = 4.0 + 251.0 * x / (W - 1);
    const double D = 1 - target / 255;
    for (int y = 0; y < H; ++y) {
      double keep = 1;
      for (std::size_t k = 0; k < cov.size(); ++k)
        keep *= 1 - Clamp01((D - layers[k].start) / layers[k].span) * cov[k].at(x, y);
      // The darkest tones also carry a rubbed graphite ground under the strokes.
      double ground = std::pow(Clamp01((D - 0.72) / 0.28), 1.5) * (0.55 + 0.45 * smudge.at(x, y)) *
                      (0.6 + 0.4 * tooth.at(x, y));
      keep *= 1 - ground;
      column[y] = static_cast<float>(1 - keep);
    }
    const double s = x == W - 1 ? 0 : CalibrateLayers(column, target);
    for (int y = 0; y < H; ++y) {
      std::uint8_t g = x == W - 1 ? 255 : LayeredGrey(column[y], s);
      uchar* p = img.scanLine(y) + 3 * x;
      p[0] = p[1] = p[2] = g;
    }
  }
  return img;
}

}  // namespace datagen

namespace datagen {
namespace {

// Copies a cell into a grid picture.
void PutCell(QImage& sheet, const QImage& cell, int column, int row) {
  for (int y = 0; y < cell.height(); ++y)
    std::copy(cell.constScanLine(y), cell.constScanLine(y) + 3 * cell.width(),
              sheet.scanLine(row * cell.height() + y) + 3 * cell.width() * column);
}

QImage LayeredTile(const Plane& cov, double target) {
  const double s = CalibrateLayers(cov.v, target);
  QImage img(cov.w, cov.h, QImage::Format_RGB888);
  for (int y = 0; y < cov.h; ++y) {
    uchar* row = img.scanLine(y);
    for (int x = 0; x < cov.w; ++x)
      row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = LayeredGrey(cov.at(x, y), s);
  }
  return img;
}

}  // namespace

QImage PencilShadingTiles() {
  // Ten 256 x 205 swatches of diagonal pencil shading; tile n has the mean grey 30 + 23 n
  // (30 for the darkest, 237 for the lightest). Every tile repeats seamlessly: its strokes run
  // along lattice directions of the tile.
  const int W = 256, H = 205;
  QImage sheet(5 * W, 2 * H, QImage::Format_RGB888);
  for (int n = 0; n < 10; ++n) {
    const Plane tooth = PaperTooth(W, H, 300 + n);
    Plane cov(W, H);
    TorusHatchStyle st;
    st.p = 1;
    st.q = -1;  // about 39 degrees, rising to the right
    st.spacing = 3.0 + 0.12 * n;
    st.halfWidth = 1.0;
    st.strength = 0.45;
    st.minLength = 30;
    st.maxLength = 90;
    st.gapMin = 1;
    st.gapMax = 4 + 2 * n;
    st.wobble = 0.8;
    st.bend = 1.0;
    st.taper = 14;
    st.grainAmount = 0.6;
    TorusHatch(cov, st, &tooth, 400 + n * 10);
    if (n < 7) {  // a second pass of the same direction, offset, for an even mid tone
      TorusHatchStyle s2 = st;
      s2.strength = 0.35;
      TorusHatch(cov, s2, &tooth, 401 + n * 10);
    }
    if (n < 4) {  // the darkest tiles are cross-hatched
      TorusHatchStyle s3 = st;
      s3.p = 2;
      s3.q = 1;
      s3.strength = 0.4;
      TorusHatch(cov, s3, &tooth, 402 + n * 10);
    }
    if (n < 2) {
      TorusHatchStyle s4 = st;
      s4.p = 1;
      s4.q = -2;
      s4.strength = 0.4;
      TorusHatch(cov, s4, &tooth, 403 + n * 10);
    }
    PutCell(sheet, LayeredTile(cov, 30 + 23 * n), n % 5, n / 5);
  }
  return sheet;
}

QImage PenHatchingTiles() {
  // Nine 100 x 200 cells of pen-and-ink hatching, tile t with mean grey about 22 + 25.5 t:
  // dense four-way cross-hatching in tile 0, three, two and one direction further on, sparse
  // single lines in tile 8. Lines are crisp ink without paper grain and loop around the tile,
  // so each tile repeats seamlessly.
  const int W = 100, H = 200;
  QImage sheet(3 * W, 3 * H, QImage::Format_RGB888);
  struct Dir {
    int p, q;
  };
  const Dir dirs[] = {{2, 1}, {-2, 1}, {1, 0}, {0, 1}};
  for (int t = 0; t < 9; ++t) {
    const double target = 22 + 25.5 * t;
    const int layers = t <= 1 ? 4 : (t <= 3 ? 3 : (t <= 5 ? 2 : 1));
    // Spacing such that the layers together cover about the wanted share of paper.
    const double ink = 1 - target / 255;
    const double perLayer = 1 - std::pow(1 - ink, 1.0 / layers);
    const double lineWidth = 1.7;
    const double spacing = std::max(2.2, lineWidth / std::max(0.02, perLayer));
    Plane cov(W, H);
    for (int k = 0; k < layers; ++k) {
      TorusHatchStyle st;
      st.p = dirs[k].p;
      st.q = dirs[k].q;
      st.spacing = spacing * (k == 0 ? 1.0 : 1.08);
      st.spacingJitter = 0.12;
      st.halfWidth = 0.62;
      st.widthJitter = 0.1;
      st.strength = 0.97;
      st.strengthJitter = 0.02;
      st.minLength = 50;
      st.maxLength = 260;
      st.gapMin = 1;
      st.gapMax = 5;
      st.wobble = 0.35;
      st.bend = 0.25;
      st.taper = 3;
      st.grainAmount = 0.08;
      TorusHatch(cov, st, nullptr, 700 + 13 * t + k);
    }
    PutCell(sheet, LayeredTile(cov, target), t % 3, t / 3);
  }
  return sheet;
}

QImage PencilStamp() {
  // A 500 x 500 patch of dark diagonal pencil hatching on pure white: an irregular rounded patch
  // whose strokes fade out at its rim. Outside the patch every pixel is 255 (no ink).
  const int S = 500;
  const Plane tooth = PaperTooth(S, S, 900);
  Plane cov(S, S);
  HatchStyle st;
  st.angleDeg = -45;  // rising to the right
  st.spacing = 5.5;
  st.halfWidth = 1.6;
  st.strength = 0.75;
  st.minLength = 120;
  st.maxLength = 380;
  st.gapChance = 0.05;
  st.bend = 3;
  st.grainAmount = 0.55;
  Hatch(cov, st, &tooth, false, 901);
  st.angleDeg = -38;
  st.strength = 0.55;
  st.spacing = 7;
  Hatch(cov, st, &tooth, false, 902);
  const Plane edge = TileFbm(S, S, 6, 6, 4, 0.5, 903);
  QImage img(S, S, QImage::Format_RGB888);
  for (int y = 0; y < S; ++y) {
    uchar* row = img.scanLine(y);
    for (int x = 0; x < S; ++x) {
      double r = std::hypot(x - 249.5, y - 249.5) / 215.0 + 0.35 * (edge.at(x, y) - 0.5);
      double mask = std::clamp((1.0 - r) / 0.18, 0.0, 1.0);
      double c = cov.at(x, y) * mask;
      std::uint8_t g = c < 0.02 ? 255 : ClampByte(255.0 * (1.0 - 0.96 * c));
      row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = g;
    }
  }
  return img;
}

}  // namespace datagen
