// Brush pictures: the sheet of 38 paint marks, the default custom brush and the round brush
// shape of the manual brush.
//
// In every brush picture the red channel is the amount of paint: 255 is bare paper, lower is
// more paint. Marks are built from bristles: each bristle leaves a trail along the stroke whose
// paint thins out and breaks up where the brush runs dry, as in a scanned brush mark.

#include <algorithm>
#include <functional>

#include "common.h"
#include "pictures.h"

namespace datagen {
namespace {

struct MarkShape {
  std::function<void(double t, double& x, double& y)> path;  // centre line, t in 0..1
  std::function<double(double t)> width;                     // full width in pixels
  int bristles = 40;
  double dryness = 0.3;  // 0: paint to the end; 1: bristles give out early and break up
  double pooling = 0.2;  // extra paint along the mark's edges
  double load = 0.9;     // overall paint strength
};

// Paints one mark into a coverage plane (values 0..1, the strongest paint wins).
void PaintMark(Plane& cov, const MarkShape& m, std::uint32_t seed) {
  Rng rng(seed);
  // Estimate the length to choose the step.
  double length = 0, px, py, qx, qy;
  m.path(0, px, py);
  for (int i = 1; i <= 100; ++i) {
    m.path(i / 100.0, qx, qy);
    length += std::hypot(qx - px, qy - py);
    px = qx;
    py = qy;
  }
  const int steps = std::max(50, static_cast<int>(length * 1.5));
  for (int b = 0; b < m.bristles; ++b) {
    const double u = -1 + 2 * (b + 0.5 + 0.35 * rng.Gauss()) / m.bristles;
    const double loadB = m.load * rng.Uniform(0.75, 1.1);
    const double runOut = 1 - m.dryness * rng.Uniform(0.0, 1.0) * (0.4 + 0.6 * std::abs(u));
    const double radius = std::max(0.7, 0.5 * m.width(0.3) / m.bristles * rng.Uniform(0.9, 1.8));
    const std::uint32_t nseed = seed * 131 + b;
    const double phase = rng.Uniform(0, 1000);
    for (int i = 0; i <= steps; ++i) {
      const double t = static_cast<double>(i) / steps;
      if (t > runOut + 0.08) break;
      double x, y, x2, y2;
      m.path(t, x, y);
      m.path(std::min(1.0, t + 0.001), x2, y2);
      if (t >= 0.999) {
        double x0, y0;
        m.path(t - 0.001, x0, y0);
        x2 = x + (x - x0);
        y2 = y + (y - y0);
      }
      double tx = x2 - x, ty = y2 - y, tl = std::hypot(tx, ty);
      if (tl <= 0) continue;
      tx /= tl;
      ty /= tl;
      const double w = m.width(t);
      if (w * 0.5 * (1 - std::abs(u)) < -1) continue;
      const double bx = x - ty * u * w * 0.5, by = y + tx * u * w * 0.5;
      // Paint along the bristle: noisy, thinning and breaking up towards the run-out point.
      double n = Hash01(static_cast<int>((t * length + phase) / 3), static_cast<int>(nseed), 77);
      double n2 = Hash01(static_cast<int>((t * length + phase) / 11), static_cast<int>(nseed), 78);
      double dry = std::clamp((runOut + 0.08 - t) / 0.16, 0.0, 1.0);
      double a = loadB * (0.7 + 0.2 * n + 0.1 * n2) * dry;
      if (dry < 1 && n < 0.5 * (1 - dry) + 0.15) a *= 0.2;  // dry-brush gaps
      a *= 1 + m.pooling * std::pow(std::abs(u), 4);
      const int x0 = static_cast<int>(std::floor(bx - radius - 1)),
                x1 = static_cast<int>(std::ceil(bx + radius + 1));
      const int y0 = static_cast<int>(std::floor(by - radius - 1)),
                y1 = static_cast<int>(std::ceil(by + radius + 1));
      for (int yy = std::max(0, y0); yy <= std::min(cov.h - 1, y1); ++yy)
        for (int xx = std::max(0, x0); xx <= std::min(cov.w - 1, x1); ++xx) {
          double d = std::hypot(xx + 0.5 - bx, yy + 0.5 - by);
          double c = std::clamp(radius + 0.5 - d, 0.0, 1.0) * a;
          float& f = cov.at(xx, yy);
          f = std::max(f, static_cast<float>(std::min(1.0, c)));
        }
    }
  }
}

// Coverage to paint grey: dark grey to near black paint; bare paper stays exactly 255.
QImage PaintImage(Plane cov, double darkest = 0.93) {
  BlurClamp(cov, 1, 1);
  QImage img(cov.w, cov.h, QImage::Format_RGB888);
  for (int y = 0; y < cov.h; ++y) {
    uchar* row = img.scanLine(y);
    for (int x = 0; x < cov.w; ++x) {
      double c = cov.at(x, y);
      std::uint8_t g = c < 0.02 ? 255 : ClampByte(255.0 * (1.0 - darkest * std::min(1.0, c)));
      row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = g;
    }
  }
  return img;
}

// Mark n of the sheet (n = 0..37): kind n % 3 is 0 a flat dry-brush bar, 1 a tapering curved
// stroke, 2 a leaf-shaped dab. Centred in a 250 x 250 cell, within about 220 pixels.
Plane SheetMark(int n) {
  Plane cov(250, 250);
  Rng rng(2000 + n);
  const double c = 124.5;
  const double turn = rng.Uniform(-0.5, 0.5);  // the mark's own tilt, radians
  const double ct = std::cos(turn), st = std::sin(turn);
  auto place = [=](double ax, double ay, double& x, double& y) {  // mark axes to the cell
    x = c + ax * ct - ay * st;
    y = c + ax * st + ay * ct;
  };
  MarkShape m;
  switch (n % 3) {
    case 0: {  // flat bar: straight, broad, ragged dry end
      const double len = rng.Uniform(160, 215), wid = rng.Uniform(55, 110),
                   sag = rng.Uniform(-10, 10);
      m.path = [=](double t, double& x, double& y) {
        place(-len / 2 + len * t, sag * 4 * t * (1 - t), x, y);
      };
      m.width = [=](double t) { return wid * (t < 0.05 ? 0.85 + 3 * t : 1.0); };
      m.bristles = static_cast<int>(wid / 2.2);
      m.dryness = rng.Uniform(0.35, 0.8);
      m.pooling = 0.15;
      break;
    }
    case 1: {  // curved stroke: blunt start, tapering to a point along an arc
      const double R = rng.Uniform(90, 220), sweep = rng.Uniform(0.9, 1.15) * 190 / R;
      const double wid = rng.Uniform(34, 70);
      const double sign = rng.Uniform() < 0.5 ? -1 : 1;
      m.path = [=](double t, double& x, double& y) {
        double a = -sweep / 2 + sweep * t;
        place(R * std::sin(a), sign * (R * (1 - std::cos(a)) - R * (1 - std::cos(sweep / 2)) / 2),
              x, y);
      };
      m.width = [=](double t) {
        return 3 + wid * std::pow(1 - t, 0.8) * std::min(1.0, 0.7 + 6 * t);
      };
      m.bristles = static_cast<int>(wid / 2);
      m.dryness = rng.Uniform(0.1, 0.4);
      m.pooling = 0.25;
      break;
    }
    default: {  // leaf dab: pointed at both ends, fullest a little before the middle
      const double len = rng.Uniform(150, 210), wid = rng.Uniform(60, 100),
                   bow = rng.Uniform(-18, 18);
      const double peak = rng.Uniform(0.35, 0.5);
      m.path = [=](double t, double& x, double& y) {
        place(-len / 2 + len * t, bow * 4 * t * (1 - t), x, y);
      };
      m.width = [=](double t) {
        double s = t < peak ? t / peak : (1 - t) / (1 - peak);
        return 2 + wid * std::pow(std::sin(s * kPi / 2), 0.9);
      };
      m.bristles = static_cast<int>(wid / 2.4);
      m.dryness = rng.Uniform(0.0, 0.2);
      m.pooling = 0.35;
      m.load = 0.95;
      break;
    }
  }
  PaintMark(cov, m, 3000 + n);
  // Keep the cell's border bare, so a stamp never carries a cut edge.
  for (int y = 0; y < 250; ++y)
    for (int x = 0; x < 250; ++x) {
      const int e = std::min({x, y, 249 - x, 249 - y});
      if (e < 8) cov.at(x, y) *= static_cast<float>(std::max(0, e - 2) / 6.0);
    }
  return cov;
}

}  // namespace

QImage BrushSheet() {
  // 1250 x 2000: five columns by eight rows of 250 x 250 cells; cells 0..37 hold a mark each,
  // the last two cells of the last row are bare paper.
  QImage sheet(1250, 2000, QImage::Format_RGB888);
  sheet.fill(Qt::white);
  for (int n = 0; n < 38; ++n) {
    QImage cell = PaintImage(SheetMark(n));
    for (int y = 0; y < 250; ++y)
      std::copy(cell.constScanLine(y), cell.constScanLine(y) + 750,
                sheet.scanLine(250 * (n / 5) + y) + 750 * (n % 5));
  }
  return sheet;
}

QImage DefaultCustomBrush() {
  // 64 x 64: a round bristle dab, the stand-in until the user loads a brush of their own.
  Plane cov(64, 64);
  MarkShape m;
  m.path = [](double t, double& x, double& y) {
    x = 8 + 48 * t;
    y = 31.5 + 2 * std::sin(t * kPi);
  };
  m.width = [](double t) { return 4 + 44 * std::sqrt(std::max(0.0, std::sin(t * kPi))); };
  m.bristles = 22;
  m.dryness = 0.15;
  m.pooling = 0.3;
  PaintMark(cov, m, 4100);
  return PaintImage(cov);
}

QImage BrushShape() {
  // 200 x 200 grey, centred at (99.5, 99.5): black within r = 37.65, then rising 4.09 levels
  // per pixel (4.09 r - 154) to white at r = 100, white beyond. Exact to rounding.
  QImage img(200, 200, QImage::Format_RGB888);
  for (int y = 0; y < 200; ++y) {
    uchar* row = img.scanLine(y);
    for (int x = 0; x < 200; ++x) {
      double r = std::hypot(x - 99.5, y - 99.5);
      std::uint8_t g = ClampByte(4.09 * r - 154);
      row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = g;
    }
  }
  return img;
}

}  // namespace datagen
