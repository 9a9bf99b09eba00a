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
