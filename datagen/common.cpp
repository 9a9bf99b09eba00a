/*
 * Implements the generator's shared tools: a lattice hash, tileable noise and blurs on float
 * planes, antialiased stroke and hatch drawing, and PNG and JPEG output. Hash01 drives TileNoise,
 * which TileFbm stacks into octaves, and Cellular places its feature points. Hatch and TorusHatch
 * turn a style and a seeded Rng into StrokePoint polylines and pass each one to DrawStroke, which
 * adds it to a coverage plane through Deposit, optionally broken up by a grain plane. GreyImage
 * and ReliefImage turn planes into grey QImages for WritePng or WriteJpeg, and every random choice
 * comes from a seed, so equal seeds give equal pixels.
 */
#include "common.h"

#include <png.h>
// libjpeg's header needs size_t and FILE declared first.
#include <jpeglib.h>
#include <cstddef>
#include <cstdio>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace datagen {

double Hash01(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^
                    static_cast<std::uint32_t>(y) * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // The top 24 bits of the mixed hash, scaled by 1/2^24, give a value in [0, 1) with steps of
  // 1/16777216.
  return (h >> 8) * (1.0 / 16777216.0);
}

float Plane::sample(double x, double y) const {
  double fx = std::floor(x), fy = std::floor(y);
  int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  // Bilinear weights: for x = 2.25 the cell starts at x0 = 2 with tx = 0.25, so column 2 weighs
  // 0.75 and column 3 weighs 0.25; wrap lets x0 + 1 run past the right edge.
  double tx = x - fx, ty = y - fy;
  double a = wrap(x0, y0), b = wrap(x0 + 1, y0), c = wrap(x0, y0 + 1), d = wrap(x0 + 1, y0 + 1);
  return static_cast<float>((a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty);
}

double Plane::Mean() const {
  double s = 0;
  for (float f : v) s += f;
  // An empty plane has mean 0 rather than dividing by zero.
  return v.empty() ? 0 : s / v.size();
}

void Plane::Normalize(float lo, float hi) {
  auto [mn, mx] = std::minmax_element(v.begin(), v.end());
  float a = *mn, b = *mx;
  // When every value is equal, k is 0 and the loop sets the whole plane to lo.
  float k = b > a ? (hi - lo) / (b - a) : 0;
  for (float& f : v) f = lo + (f - a) * k;
}

namespace {
// 6t^5 - 15t^4 + 10t^3 runs from 0 at t = 0 to 1 at t = 1 with zero first and second derivatives
// at both ends, so the noise shows no creases at cell borders.
double Quintic(double t) {
  return t * t * t * (t * (t * 6 - 15) + 10);
}
}  // namespace

Plane TileNoise(int w, int h, int cellsX, int cellsY, std::uint32_t seed) {
  Plane p(w, h);
  for (int y = 0; y < h; ++y) {
    double gy = static_cast<double>(y) * cellsY / h;
    int iy = static_cast<int>(gy);
    double ty = Quintic(gy - iy);
    // The lattice row index wraps modulo cellsY, so the last cell blends towards row 0; for h =
    // 256, cellsY = 4 and y = 200, gy = 3.125, y0 = 3, y1 = 0 and ty = Quintic(0.125).
    int y0 = iy % cellsY, y1 = (iy + 1) % cellsY;
    for (int x = 0; x < w; ++x) {
      double gx = static_cast<double>(x) * cellsX / w;
      int ix = static_cast<int>(gx);
      double tx = Quintic(gx - ix);
      int x0 = ix % cellsX, x1 = (ix + 1) % cellsX;
      double a = Hash01(x0, y0, seed), b = Hash01(x1, y0, seed);
      double c = Hash01(x0, y1, seed), d = Hash01(x1, y1, seed);
      p.at(x, y) =
          static_cast<float>((a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty);
    }
  }
  return p;
}

Plane TileFbm(int w, int h, int cellsX, int cellsY, int octaves, double gain, std::uint32_t seed) {
  Plane sum(w, h);
  double amp = 1;
  for (int o = 0; o < octaves; ++o) {
    // Each octave gets a seed offset by 977 per octave, so the octaves do not repeat one another's
    // lattice values.
    Plane n = TileNoise(w, h, cellsX, cellsY, seed + 977u * o);
    for (std::size_t i = 0; i < sum.v.size(); ++i) sum.v[i] += static_cast<float>(amp * n.v[i]);
    amp *= gain;
    // Doubling the cell counts keeps whole cells across the plane, so each octave still tiles and
    // the sum tiles too.
    cellsX *= 2;
    cellsY *= 2;
  }
  // The raw sum grows with octaves and gain; normalising maps its own minimum and maximum to 0 and
  // 1.
  sum.Normalize();
  return sum;
}

namespace {
void BoxPass(Plane& p, int r, bool wrap, bool horizontal) {
  const int n = horizontal ? p.w : p.h;
  const int lines = horizontal ? p.h : p.w;
  std::vector<double> line(n);
  for (int l = 0; l < lines; ++l) {
    // The line is copied first because the loop below overwrites the plane in place while the
    // running sum still needs the old values.
    for (int i = 0; i < n; ++i) line[i] = horizontal ? p.at(i, l) : p.at(l, i);
    auto get = [&](int i) {
      if (wrap) {
        i %= n;
        if (i < 0) i += n;
      } else {
        // Clamped reads repeat the edge pixel; for r = 1 the first window is 2 * line[0] +
        // line[1].
        i = std::clamp(i, 0, n - 1);
      }
      return line[i];
    };
    double s = 0;
    // Sliding window of 2r + 1 values: each output step adds the value entering on the right and
    // drops the one leaving on the left, so the cost per pixel does not grow with r.
    for (int i = -r; i <= r; ++i) s += get(i);
    for (int i = 0; i < n; ++i) {
      float val = static_cast<float>(s / (2 * r + 1));
      if (horizontal)
        p.at(i, l) = val;
      else
        p.at(l, i) = val;
      s += get(i + r + 1) - get(i - r);
    }
  }
}
}  // namespace

void BlurWrap(Plane& p, int r, int passes) {
  // A radius of zero or less leaves the plane unchanged.
  if (r <= 0) return;
  for (int i = 0; i < passes; ++i) {
    // Each pass blurs rows, then columns; repeated passes of a box approach a Gaussian.
    BoxPass(p, r, true, true);
    BoxPass(p, r, true, false);
  }
}

void BlurClamp(Plane& p, int r, int passes) {
  if (r <= 0) return;
  for (int i = 0; i < passes; ++i) {
    BoxPass(p, r, false, true);
    BoxPass(p, r, false, false);
  }
}

Cell Cellular(double x, double y, int w, int h, int cellsX, int cellsY, std::uint32_t seed) {
  double cw = static_cast<double>(w) / cellsX, ch = static_cast<double>(h) / cellsY;
  // Cell containing the query point; the 5 x 5 scan around it reaches points up to two cells away.
  int cx = static_cast<int>(std::floor(x / cw)), cy = static_cast<int>(std::floor(y / ch));
  Cell best{1e30, 1e30, 0};
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      int gx = cx + dx, gy = cy + dy;
      // The hash uses the wrapped cell index while the point's position uses the unwrapped gx and
      // gy, so points across the plane's border repeat exactly and the pattern tiles.
      int wx = ((gx % cellsX) + cellsX) % cellsX, wy = ((gy % cellsY) + cellsY) % cellsY;
      // Each feature point lies between 0.1 and 0.9 of its cell's width and height, never on a
      // cell border.
      double px = (gx + 0.1 + 0.8 * Hash01(wx, wy, seed)) * cw;
      double py = (gy + 0.1 + 0.8 * Hash01(wx, wy, seed + 1)) * ch;
      double d = std::hypot(px - x, py - y);
      if (d < best.f1) {
        // A new nearest point pushes the old nearest distance down into f2, so f2 stays the second
        // nearest.
        best.f2 = best.f1;
        best.f1 = d;
        // id is the wrapped cell index (row times cellsX plus column) of the nearest point.
        best.id = static_cast<std::uint32_t>(wy * cellsX + wx);
      } else if (d < best.f2) {
        best.f2 = d;
      }
    }
  return best;
}

void DrawStroke(Plane& cov, const std::vector<StrokePoint>& pts, const Plane* grain,
                double grainAmount, bool wrap) {
  // A stroke needs at least one segment; fewer than two points draw nothing.
  if (pts.size() < 2) return;
  double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30, maxHw = 0;
  for (const auto& p : pts) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    maxHw = std::max(maxHw, p.halfWidth);
  }
  // The box is padded by the widest half-width plus 2 pixels, enough for the one-pixel antialiased
  // edge.
  int x0 = static_cast<int>(std::floor(minX - maxHw - 2)),
      x1 = static_cast<int>(std::ceil(maxX + maxHw + 2));
  int y0 = static_cast<int>(std::floor(minY - maxHw - 2)),
      y1 = static_cast<int>(std::ceil(maxY + maxHw + 2));
  // Without wrap the box is clipped to the plane; with wrap it may extend past the edges, and
  // positions are wrapped when depositing.
  if (!wrap) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, cov.w - 1);
    y1 = std::min(y1, cov.h - 1);
  }
  if (x1 < x0 || y1 < y0) return;
  const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
  // Segments write into this local buffer by maximum, so the overlapping ends of neighbouring
  // segments do not deposit ink twice at the joints.
  std::vector<float> local(std::size_t(bw) * bh, 0.f);
  for (std::size_t s = 0; s + 1 < pts.size(); ++s) {
    const StrokePoint& a = pts[s];
    const StrokePoint& b = pts[s + 1];
    double hw = std::max(a.halfWidth, b.halfWidth);
    int sx0 = std::max(x0, static_cast<int>(std::floor(std::min(a.x, b.x) - hw - 2)));
    int sx1 = std::min(x1, static_cast<int>(std::ceil(std::max(a.x, b.x) + hw + 2)));
    int sy0 = std::max(y0, static_cast<int>(std::floor(std::min(a.y, b.y) - hw - 2)));
    int sy1 = std::min(y1, static_cast<int>(std::ceil(std::max(a.y, b.y) + hw + 2)));
    double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    for (int y = sy0; y <= sy1; ++y)
      for (int x = sx0; x <= sx1; ++x) {
        double px = x + 0.5 - a.x, py = y + 0.5 - a.y;
        // t is the projection of the pixel centre onto the segment, clamped to its ends; a
        // zero-length segment uses its first point.
        double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
        double ex = px - t * dx, ey = py - t * dy;
        double dist = std::sqrt(ex * ex + ey * ey);
        double w = a.halfWidth + t * (b.halfWidth - a.halfWidth);
        // Linear falloff over one pixel: with half-width 0.8 and distance 1.0, c = 0.3.
        double c = std::clamp(w + 0.5 - dist, 0.0, 1.0);
        if (c <= 0) continue;
        double st = a.strength + t * (b.strength - a.strength);
        float& l = local[std::size_t(y - y0) * bw + (x - x0)];
        l = std::max(l, static_cast<float>(c * st));
      }
  }
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float a = local[std::size_t(y - y0) * bw + (x - x0)];
      if (a <= 0) continue;
      int tx = x, ty = y;
      if (wrap) {
        tx = ((x % cov.w) + cov.w) % cov.w;
        ty = ((y % cov.h) + cov.h) % cov.h;
      }
      // Grain scales the mark by 1 - amount + 2 * amount * grain, so grain 0.5 leaves it
      // unchanged; with amount 0.5, grain 1 gives 1.5 and grain 0 gives 0.5, clamped to 0..1.6.
      double g = grain ? (1.0 - grainAmount + grainAmount * 2.0 * grain->wrap(tx, ty)) : 1.0;
      Deposit(cov.at(tx, ty), a * std::clamp(g, 0.0, 1.6));
    }
}

void Hatch(Plane& cov, const HatchStyle& st, const Plane* grain, bool wrap, std::uint32_t seed) {
  Rng rng(seed);
  const double th = st.angleDeg * kPi / 180;
  const double ux = std::cos(th), uy = std::sin(th);
  const double nx = -uy, ny = ux;
  const double cx = cov.w / 2.0, cy = cov.h / 2.0;
  // Lines are offset from the centre by up to half the diagonal plus 4 pixels, so at any angle
  // they cover the whole picture.
  const double half = std::hypot(cov.w, cov.h) / 2 + 4;
  for (double off = -half; off < half;
       off += st.spacing * (1 + st.spacingJitter * (rng.Uniform() * 2 - 1))) {
    // Points of this line inside the picture: clip parameter s along u.
    double s0 = -half, s1 = half;
    auto clip = [&](double p0, double d, double lo, double hi) {
      // A line parallel to this axis is kept or dropped whole; s1 = s0 - 1 marks it empty.
      if (std::abs(d) < 1e-9) {
        if (p0 < lo || p0 > hi) s1 = s0 - 1;
        return;
      }
      // Slab clipping: the parameter range in which the line lies between lo and hi on this axis
      // narrows s0..s1.
      double a = (lo - p0) / d, b = (hi - p0) / d;
      if (a > b) std::swap(a, b);
      s0 = std::max(s0, a);
      s1 = std::min(s1, b);
    };
    double px = cx + nx * off, py = cy + ny * off;
    clip(px, ux, 0, cov.w);
    clip(py, uy, 0, cov.h);
    if (s1 <= s0) continue;
    // The first stroke starts a random distance before the edge, so stroke ends do not line up
    // along the picture border.
    double s = s0 - rng.Uniform() * st.maxLength * 0.5;
    while (s < s1) {
      double len = rng.Uniform(st.minLength, st.maxLength);
      // Strokes may run up to 2 pixels past the clipped ends so their fade does not fall inside
      // the picture.
      double e = std::min(s + len, s1 + 2);
      double b = std::max(s, s0 - 2);
      // A stroke is skipped with chance gapChance, and also when its visible part is 3 pixels or
      // shorter.
      if (rng.Uniform() >= st.gapChance && e - b > 3) {
        double ang = (rng.Gauss() * st.angleJitterDeg) * kPi / 180;
        double dux = std::cos(th + ang), duy = std::sin(th + ang);
        double jx = nx * rng.Gauss() * st.spacing * 0.08, jy = ny * rng.Gauss() * st.spacing * 0.08;
        double strength = st.strength * std::max(0.2, 1 + st.strengthJitter * rng.Gauss());
        double bow = st.bend * rng.Gauss();
        double mid = (b + e) / 2;
        // Points every 6 pixels or so, at least three points, so the bow stays smooth.
        int n = std::max(2, static_cast<int>((e - b) / 6) + 1);
        std::vector<StrokePoint> pts;
        for (int i = 0; i <= n; ++i) {
          double t = static_cast<double>(i) / n;
          double sp = b + (e - b) * t;
          double along = sp - mid;
          double side = bow * 4 * t * (1 - t);
          double x = px + ux * mid + dux * along + nx * side + jx;
          double y = py + uy * mid + duy * along + ny * side + jy;
          double fade = 1;
          if (st.taper) {
            double edge = std::min(t, 1 - t) * (e - b);
            // The fade ramps over min(25, length / 3) pixels from each end, with a floor of 0.15;
            // for a 90-pixel stroke at t = 0.1, edge = 9 and fade = 0.36.
            fade = std::clamp(edge / std::min(25.0, (e - b) / 3), 0.15, 1.0);
          }
          pts.push_back({x, y, st.halfWidth * (0.7 + 0.3 * fade), strength * fade});
        }
        DrawStroke(cov, pts, grain, st.grainAmount, wrap);
      }
      // The next stroke starts after a gap of 0 to 0.8 spacing.
      s = e + rng.Uniform(0, st.spacing * 0.8);
    }
  }
}

QImage GreyImage(const Plane& p, double scale) {
  QImage img(p.w, p.h, QImage::Format_RGB888);
  for (int y = 0; y < p.h; ++y) {
    uchar* row = img.scanLine(y);
    for (int x = 0; x < p.w; ++x) {
      std::uint8_t g = ClampByte(p.at(x, y) * scale);
      row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = g;
    }
  }
  return img;
}

QImage ReliefImage(const Plane& shade, double target) {
  // Find the offset whose clamped result has the wanted mean (bisection; clamping makes the
  // mean a monotone function of the offset).
  double lo = -255, hi = 255;
  // Forty halvings of the 510-level interval narrow the offset far below one grey level.
  for (int it = 0; it < 40; ++it) {
    double mid = (lo + hi) / 2, s = 0;
    for (float f : shade.v) s += ClampByte(f + mid);
    if (s / shade.v.size() < target)
      lo = mid;
    else
      hi = mid;
  }
  Plane out = shade;
  for (float& f : out.v) f += static_cast<float>((lo + hi) / 2);
  return GreyImage(out, 1.0);
}

bool IsGrey(const QImage& image) {
  // Converting to RGB888 drops any alpha, so only the colour channels are compared.
  QImage img = image.convertToFormat(QImage::Format_RGB888);
  for (int y = 0; y < img.height(); ++y) {
    const uchar* row = img.constScanLine(y);
    for (int x = 0; x < img.width(); ++x)
      if (row[3 * x] != row[3 * x + 1] || row[3 * x] != row[3 * x + 2]) return false;
  }
  return true;
}

namespace {

// The part of PNG writing that may long-jump out on an encoder error; kept apart so that no
// local of the caller lives across setjmp.
bool EncodePng(std::FILE* f, const QImage& img, int colourType, int channels) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng long-jumps back here on an encoder error; the structs are freed and the caller reports
  // the failure.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, img.width(), img.height(), 8, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < img.height(); ++y) {
    const uchar* src = img.constScanLine(y);
    if (channels == 1) {
      std::vector<png_byte> row(img.width());
      // Grey output keeps only the red byte, which equals green and blue because the caller
      // checked IsGrey.
      for (int x = 0; x < img.width(); ++x) row[x] = src[3 * x];
      png_write_row(png, row.data());
    } else {
      // RGB888 and RGBA8888 rows are already in PNG byte order, so they are passed through as they
      // are.
      png_write_row(png, const_cast<png_bytep>(src));
    }
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void WritePng(const QImage& image, const std::string& path) {
  // Pictures with an alpha channel (toolbar pictures, icons) keep it, as straight RGBA.
  const bool alpha = image.hasAlphaChannel();
  const QImage img = image.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
  // Alpha pictures are never written grey, so they keep their fourth channel.
  const bool grey = !alpha && IsGrey(img);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  const bool ok = EncodePng(
      f, img, alpha ? PNG_COLOR_TYPE_RGBA : (grey ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB),
      alpha ? 4 : (grey ? 1 : 3));
  // The file is closed before any throw, so an encoder failure does not leave it open.
  std::fclose(f);
  if (!ok) throw std::runtime_error("PNG encoding failed for " + path);
}

}  // namespace datagen

namespace datagen {

void TorusHatch(Plane& cov, const TorusHatchStyle& st, const Plane* grain, std::uint32_t seed) {
  Rng rng(seed);
  const double dx = static_cast<double>(st.p) * cov.w, dy = static_cast<double>(st.q) * cov.h;
  const double L = std::hypot(dx, dy);
  const double ux = dx / L, uy = dy / L, nx = -uy, ny = ux;
  // The distance between neighbouring loops of direction (p w, q h) on the torus is w h / L; for p
  // = q = 1 and a 256 x 256 plane, L = 362.04, period = 181.02 and spacing 6 gives 30 lines.
  const double period = static_cast<double>(cov.w) * cov.h / L;
  const int lines = std::max(1, static_cast<int>(std::lround(period / st.spacing)));
  for (int j = 0; j < lines; ++j) {
    // Jitter shifts a line by up to spacingJitter of the even spacing, either way.
    double off = (j + st.spacingJitter * (rng.Uniform() - 0.5) * 2) * period / lines;
    double ox = nx * off, oy = ny * off;
    // Sideways wander of the whole loop: a few sine waves with whole cycles per loop.
    double a1 = st.wobble * rng.Gauss() * 0.6, a2 = st.wobble * rng.Gauss() * 0.4;
    // Frequencies are whole numbers of cycles per loop length L (1..3 and 4..9), so the wander
    // ends where it began and the loop closes without a step.
    double f1 = 1 + rng.Int(3), f2 = 4 + rng.Int(6), p1 = rng.Uniform() * 2 * kPi,
           p2 = rng.Uniform() * 2 * kPi;
    auto wander = [&](double s) {
      return a1 * std::sin(2 * kPi * f1 * s / L + p1) + a2 * std::sin(2 * kPi * f2 * s / L + p2);
    };
    // A random start spreads stroke joints; each line covers exactly one loop length, and the last
    // stroke is cut at the end.
    double s = rng.Uniform() * L;
    const double end = s + L;
    while (s < end - 3) {
      double len = std::min(rng.Uniform(st.minLength, st.maxLength), end - s);
      double strength = st.strength * std::max(0.25, 1 + st.strengthJitter * rng.Gauss());
      double hw = st.halfWidth * std::max(0.4, 1 + st.widthJitter * rng.Gauss());
      double bow = st.bend * rng.Gauss();
      int n = std::max(2, static_cast<int>(len / 5) + 1);
      std::vector<StrokePoint> pts;
      for (int i = 0; i <= n; ++i) {
        double t = static_cast<double>(i) / n;
        double sp = s + len * t;
        double side = wander(sp) + bow * 4 * t * (1 - t);
        double fade = 1;
        if (st.taper > 0)
          fade = std::clamp(std::min(t, 1 - t) * len / std::min(st.taper, len / 3), 0.1, 1.0);
        pts.push_back({ox + ux * sp + nx * side, oy + uy * sp + ny * side,
                       hw * (0.75 + 0.25 * fade), strength * fade});
      }
      // Wrap is always on, so strokes crossing an edge re-enter opposite and the picture tiles.
      DrawStroke(cov, pts, grain, st.grainAmount, true);
      s += len + rng.Uniform(st.gapMin, st.gapMax);
    }
  }
}

double CalibrateLayers(const std::vector<float>& cov, double target, double maxLayers) {
  auto mean = [&](double s) {
    double sum = 0;
    for (float c : cov) sum += LayeredGrey(c, s);
    return sum / cov.size();
  };
  // With s = 0 every pixel is 255, so this returns 0 only for a target of 255 or more.
  if (mean(0) <= target) return 0;
  double lo = 0, hi = maxLayers;
  for (int it = 0; it < 40; ++it) {
    double mid = (lo + hi) / 2;
    // Mean grey falls as s grows, so a mean still above the target means more layers are needed.
    if (mean(mid) > target)
      lo = mid;
    else
      hi = mid;
  }
  // When even maxLayers stays lighter than the target, the result converges to maxLayers.
  return (lo + hi) / 2;
}

}  // namespace datagen

namespace datagen {

void WriteJpeg(const QImage& image, const std::string& path, int quality) {
  QImage img = image.convertToFormat(QImage::Format_RGB888);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f);
  cinfo.image_width = static_cast<JDIMENSION>(img.width());
  cinfo.image_height = static_cast<JDIMENSION>(img.height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  // Sampling factors of 1 for all three components, set after jpeg_set_defaults, give
  // full-resolution colour with no chroma subsampling.
  for (int c = 0; c < 3; ++c)
    cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
  // Optimised Huffman tables make a smaller file with the same pixels.
  cinfo.optimize_coding = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // RGB888 scanlines match the three JCS_RGB input components, so each row is handed over
    // directly, one per call.
    JSAMPROW row = const_cast<JSAMPROW>(img.constScanLine(static_cast<int>(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::fclose(f);
}

}  // namespace datagen
