#pragma once
// Shared tools of the picture generator: a seeded random source, tileable noise, float
// planes, stroke drawing and exact PNG writing. Every routine is deterministic: the same
// program run twice writes byte-identical files (no clocks, no std::random distributions,
// whose results differ between library versions).

#include <QImage>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace datagen {

constexpr double kPi = 3.14159265358979323846;

// splitmix64: small, fast, fully specified.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL) {}
  std::uint64_t Next() {
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  double Uniform(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
  int Int(int n) { return static_cast<int>(Uniform() * n); }
  // Roughly normal (sum of four uniforms), mean 0, deviation 1.
  double Gauss() {
    double s = Uniform() + Uniform() + Uniform() + Uniform() - 2.0;
    return s * 1.7320508075688772;
  }

 private:
  std::uint64_t s_;
};

// Hash of integer lattice coordinates to [0, 1).
double Hash01(int x, int y, std::uint32_t seed);

// A plane of floats, row-major.
struct Plane {
  int w = 0, h = 0;
  std::vector<float> v;
  Plane() = default;
  Plane(int width, int height, float fill = 0)
      : w(width), h(height), v(std::size_t(width) * height, fill) {}
  float& at(int x, int y) { return v[std::size_t(y) * w + x]; }
  float at(int x, int y) const { return v[std::size_t(y) * w + x]; }
  // Reads with wrap-around (for tileable pictures).
  float wrap(int x, int y) const {
    x %= w;
    y %= h;
    if (x < 0) x += w;
    if (y < 0) y += h;
    return at(x, y);
  }
  // Bilinear read with wrap-around.
  float sample(double x, double y) const;
  double Mean() const;
  void Normalize(float lo = 0, float hi = 1);  // maps min..max onto lo..hi
};

// Value noise on a lattice of periodX x periodY cells stretched over a w x h plane, so the
// result tiles over the plane exactly. Smooth (quintic) interpolation, values 0..1.
Plane TileNoise(int w, int h, int cellsX, int cellsY, std::uint32_t seed);
// Sum of octaves of TileNoise, starting at cellsX x cellsY cells, each octave twice as fine
// and `gain` times as strong; normalised to 0..1.
Plane TileFbm(int w, int h, int cellsX, int cellsY, int octaves, double gain, std::uint32_t seed);
// Box blur with wrap-around, radius r, applied `passes` times (3 passes ~ Gaussian).
void BlurWrap(Plane& p, int r, int passes = 3);
// Box blur clamped at the borders.
void BlurClamp(Plane& p, int r, int passes = 3);

// Distance to nearest and second-nearest feature point of a tileable cellular pattern
// (cellsX x cellsY cells, one jittered point per cell). id receives the nearest cell's hash.
struct Cell {
  double f1, f2;
  std::uint32_t id;
};
Cell Cellular(double x, double y, int w, int h, int cellsX, int cellsY, std::uint32_t seed);

// Ink accumulation: values are coverage 0 (paper) .. 1 (full ink); a mark of strength a
// over existing coverage d gives 1 - (1 - d)(1 - a), as graphite or ink layers build up.
inline void Deposit(float& d, double a) {
  if (a <= 0) return;
  if (a > 1) a = 1;
  d = static_cast<float>(1.0 - (1.0 - d) * (1.0 - a));
}

// One pencil or pen line on a coverage plane: a polyline of points with a half-width that may
// change along it, the strength (0..1) along it, and a grain plane that breaks the mark up
// like paper tooth (nullptr for a solid mark). With wrap, marks leaving one edge re-enter at
// the opposite one, so the picture tiles.
struct StrokePoint {
  double x, y, halfWidth, strength;
};
void DrawStroke(Plane& cov, const std::vector<StrokePoint>& pts, const Plane* grain,
                double grainAmount, bool wrap);

// Parallel hatching over a whole plane: lines at `angleDeg` (0 = horizontal, positive turns
// clockwise on screen), `spacing` pixels apart with jitter, broken into strokes of random
// length, slightly bent, each with its own pressure.
struct HatchStyle {
  double angleDeg = 45;
  double spacing = 6;
  double spacingJitter = 0.25;  // share of spacing
  double halfWidth = 0.8;
  double strength = 0.6;
  double strengthJitter = 0.25;
  double minLength = 60, maxLength = 200;
  double gapChance = 0.15;  // chance of a gap between strokes along a line
  double angleJitterDeg = 2;
  double bend = 1.0;  // pixels of sideways bow over a stroke
  double grainAmount = 0.5;
  bool taper = true;  // strokes fade in and out at their ends
};
void Hatch(Plane& cov, const HatchStyle& style, const Plane* grain, bool wrap, std::uint32_t seed);

// Conversions and output.
QImage GreyImage(const Plane& p, double scale = 255.0);  // value v -> grey v * scale, clamped
inline std::uint8_t ClampByte(double v) {
  long r = std::lround(v);
  return static_cast<std::uint8_t>(r < 0 ? 0 : (r > 255 ? 255 : r));
}
// Writes the picture as an 8-bit PNG (grey when every pixel is grey, else RGB) with no
// time stamps or text, so the file depends on the pixels only.
void WritePng(const QImage& image, const std::string& path);
// Writes the picture as a baseline JPEG of the given quality, no chroma subsampling, no
// metadata but the JFIF header.
void WriteJpeg(const QImage& image, const std::string& path, int quality);
// True when every pixel has equal red, green and blue.
bool IsGrey(const QImage& image);

// Shift every value so that the mean of the clamped 0..255 picture is `target`; returns the
// picture. Used for relief textures (mean grey 128).
QImage ReliefImage(const Plane& shade, double target = 128.0);

}  // namespace datagen

namespace datagen {

// Hatching on a tileable plane: the lines run along the lattice direction (p w, q h), which
// closes on itself after one length, so every line is a loop of the torus and the picture
// tiles seamlessly. (p, q) coprime; (1, 0) is horizontal, (0, 1) vertical.
struct TorusHatchStyle {
  int p = 1, q = 1;
  double spacing = 6;
  double spacingJitter = 0.2;  // share of spacing
  double halfWidth = 0.8, widthJitter = 0.15;
  double strength = 0.6, strengthJitter = 0.2;
  double minLength = 40, maxLength = 140;  // stroke lengths along the line
  double gapMin = 2, gapMax = 12;          // gaps between strokes on one line
  double wobble = 0.5;                     // pixels of sideways wander
  double bend = 0.6;                       // pixels of bow per stroke
  double taper = 20;                       // fade-in / fade-out length in pixels (0: none)
  double grainAmount = 0.5;
};
void TorusHatch(Plane& cov, const TorusHatchStyle& style, const Plane* grain, std::uint32_t seed);

// Graphite builds up like stacked layers: coverage c laid s times gives the grey
// 255 (1 - c)^s. Returns the s (0..maxLayers) for which the coverage values have the mean grey
// `target` (0..255), by bisection on the rounded pixel values.
double CalibrateLayers(const std::vector<float>& cov, double target, double maxLayers = 80);
inline std::uint8_t LayeredGrey(double c, double s) {
  return ClampByte(255.0 * std::pow(1.0 - c, s));
}

}  // namespace datagen
