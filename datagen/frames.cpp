// Picture frames: mitred mouldings around a pure white window.
//
// A frame is described by its moulding profile across the border, from the outer edge (0) to
// the sight edge (1): bands with a shape (flat, convex, concave, slope), a material (wood,
// gold, silver, paint) and an optional ornament repeating along the moulding (beads, leaves,
// rope). Each side of the frame is a piece of the same moulding cut at 45 degrees in the
// corners, with its wood grain running along the piece. Light comes from the top left.
//
// The window walk of the frame tool reads a pixel as window when its colour as 0x00BBGGRR is at
// least 0xD2F000; every frame ends in a dark rebate line at its sight edge, so the walk stops
// exactly there, and the window is pure white.

#include <algorithm>
#include <functional>

#include "common.h"
#include "pictures.h"

namespace datagen {
namespace {

enum class Shape { Flat, Round, Cove, RiseIn, FallIn };
enum class Material { Wood, Gold, Silver, Paint };
enum class Ornament { None, Beads, Leaves, Rope, Flutes, Carving };

struct Band {
  double d0, d1;  // share of the border width, outer to inner
  Shape shape;
  double amp;  // height of the shape, in shares of the border width
  Material material;
  Ornament ornament = Ornament::None;
  double period = 0;  // ornament repeat along the moulding, in shares of the border width
};

struct Rgb8 {
  double r, g, b;
};

struct FrameLook {
  int w, h;
  double border;  // share of the picture height
  std::vector<Band> bands;
  Rgb8 woodDark{0, 0, 0}, woodLight{0, 0, 0}, paint{0, 0, 0};
  double grain = 1;  // wood grain strength
  bool cornerRosettes = false;
  std::uint32_t seed = 1;
};

struct Colour {
  double r, g, b;
};

double Frac(double v) {
  return v - std::floor(v);
}

// Height of the moulding at border share dn (0..1) and position s along the piece (in border
// widths), plus the band that covers it.
double Height(const FrameLook& f, double dn, double s, const Band** bandOut) {
  double base = 0;
  for (const Band& b : f.bands) {
    if (dn < b.d1 || &b == &f.bands.back()) {
      const double u = std::clamp((dn - b.d0) / (b.d1 - b.d0), 0.0, 1.0);
      double h = 0;
      switch (b.shape) {
        case Shape::Flat:
          h = 0;
          break;
        case Shape::Round:
          h = std::sqrt(std::max(0.0, 1 - (2 * u - 1) * (2 * u - 1)));
          break;
        case Shape::Cove:
          h = 1 - std::sqrt(std::max(0.0, 1 - (1 - u) * (1 - u)));
          break;
        case Shape::RiseIn:
          h = u;
          break;
        case Shape::FallIn:
          h = 1 - u;
          break;
      }
      h *= b.amp;
      if (b.ornament != Ornament::None && b.period > 0) {
        const double p = b.period;
        const double f0 = Frac(s / p);
        double o = 0;
        switch (b.ornament) {
          case Ornament::Beads: {
            double a = 2 * f0 - 1, c = 2 * u - 1;
            o = std::sqrt(std::max(0.0, 1 - a * a - c * c));
            break;
          }
          case Ornament::Rope:
            o = std::pow(std::sin(kPi * Frac(s / p + u * 0.7)), 0.6);
            break;
          case Ornament::Flutes:
            o = -std::pow(std::max(0.0, std::sin(kPi * Frac(s / p))), 8) * 0.6;
            break;
          case Ornament::Leaves: {
            const double wl = std::pow(std::sin(kPi * f0), 0.7) * 0.48;
            const double c = std::abs(u - 0.5);
            if (c < wl) {
              const double q = c / wl;
              o = std::sqrt(1 - q * q) * (0.55 + 0.45 * std::sin(kPi * f0)) -
                  0.25 * std::exp(-c * c * 900);
            }
            break;
          }
          case Ornament::Carving: {
            // Scrolls: two interleaved spirals per repeat.
            const double a = f0 * 2 * kPi, r = std::abs(u - 0.5) * 2;
            o = 0.5 + 0.5 * std::sin(a * 2 + r * 9 * (u < 0.5 ? 1 : -1));
            o *= std::sqrt(std::max(0.0, 1 - r * r));
            break;
          }
          case Ornament::None:
            break;
        }
        h += o * b.amp * 0.9;
      }
      if (bandOut) *bandOut = &b;
      return base + h;
    }
    // The next band starts where this one ends.
    base += b.shape == Shape::RiseIn ? b.amp : (b.shape == Shape::FallIn ? -b.amp : 0);
  }
  return base;
}

}  // namespace

QImage DrawFrame(const FrameLook& f) {
  const int W = f.w, H = f.h;
  const double B = std::round(f.border * H);
  const Plane grain = TileFbm(1024, 128, 4, 48, 5, 0.55, f.seed);
  const Plane fine = TileFbm(512, 512, 128, 128, 2, 0.5, f.seed + 1);
  const Plane patina = TileFbm(512, 512, 8, 8, 4, 0.5, f.seed + 2);
  QImage img(W, H, QImage::Format_RGB888);
  const double lx = -0.55, ly = -0.6, lz = 0.58;  // towards the light
  const double hx0 = lx, hy0 = ly, hz0 = lz + 1;  // half vector with the viewer straight above
  const double hn = std::sqrt(hx0 * hx0 + hy0 * hy0 + hz0 * hz0);
  for (int y = 0; y < H; ++y) {
    uchar* row = img.scanLine(y);
    for (int x = 0; x < W; ++x) {
      const double dl = x + 0.5, dr = W - x - 0.5, dt = y + 0.5, db = H - y - 0.5;
      const double d = std::min({dl, dr, dt, db});
      if (d >= B) {
        row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = 255;
        continue;
      }
      // The piece this pixel belongs to: inward normal (nx, ny), direction along it (tx, ty).
      int side;
      double nx, ny, tx, ty, s;
      if (d == dt) {
        side = 0, nx = 0, ny = 1, tx = 1, ty = 0, s = dl;
      } else if (d == db) {
        side = 1, nx = 0, ny = -1, tx = 1, ty = 0, s = dl;
      } else if (d == dl) {
        side = 2, nx = 1, ny = 0, tx = 0, ty = 1, s = dt;
      } else {
        side = 3, nx = -1, ny = 0, tx = 0, ty = 1, s = dt;
      }
      const double dn = d / B, sn = s / B, e = 0.75 / B;
      const Band* band = nullptr;
      double hc = Height(f, dn, sn, &band);
      double dhd = (Height(f, std::min(dn + e, 0.9999), sn, nullptr) -
                    Height(f, std::max(dn - e, 0.0), sn, nullptr)) /
                   (2 * 0.75);
      double dhs = (Height(f, dn, sn + e, nullptr) - Height(f, dn, sn - e, nullptr)) / (2 * 0.75);
      // Slope of the surface in picture axes, in pixels of height per pixel.
      double px = (nx * dhd + tx * dhs) * B, py = (ny * dhd + ty * dhs) * B;
      if (f.cornerRosettes) {
        // Carved rosettes on the corners, over the mitres.
        const double R = 0.55 * B;
        const double cx = (x < W / 2 ? 0.5 * B : W - 0.5 * B),
                     cy = (y < H / 2 ? 0.5 * B : H - 0.5 * B);
        const double rx = (x + 0.5 - cx) / R, ry = (y + 0.5 - cy) / R;
        const double rho = std::hypot(rx, ry);
        if (rho < 1) {
          auto ros = [](double ax, double ay) {
            double r = std::hypot(ax, ay), t = std::atan2(ay, ax);
            return r < 1 ? 0.5 * (1 - r * r) * (0.75 + 0.25 * std::cos(8 * t)) +
                               0.3 * std::exp(-r * r * 30)
                         : 0.0;
          };
          const double st = 0.5 / R;
          const double gx = (ros(rx + st, ry) - ros(rx - st, ry)) / (2 * st) / R * B;
          const double gy = (ros(rx, ry + st) - ros(rx, ry - st)) / (2 * st) / R * B;
          const double k = std::clamp((1 - rho) * 6, 0.0, 1.0);
          px = px * (1 - k) + gx * k;
          py = py * (1 - k) + gy * k;
          hc = hc * (1 - k) + (0.4 + ros(rx, ry)) * k;
        }
      }
      const double sx = -px, sy = -py;  // the normal before normalising: (-hx, -hy, 1)
      const double nl = std::sqrt(sx * sx + sy * sy + 1);
      const double Nx = sx / nl, Ny = sy / nl, Nz = 1 / nl;
      const double diffuse =
          std::max(0.0, Nx * lx + Ny * ly + Nz * lz) / std::sqrt(lx * lx + ly * ly + lz * lz);
      const double spec = std::pow(std::max(0.0, (Nx * hx0 + Ny * hy0 + Nz * hz0) / hn), 24);
      // Material colour.
      const int wrapS = static_cast<int>(s) + side * 257;
      const double gv = grain.sample(wrapS * 0.5, d * 0.6 + side * 31);
      const double fv = fine.wrap(x, y), pv = patina.wrap(x / 3, y / 3);
      Colour base{}, lit{};
      double specK = 0;
      switch (band->material) {
        case Material::Wood: {
          const double t =
              std::clamp(0.5 + (gv - 0.5) * 2.2 * f.grain + 0.12 * (fv - 0.5), 0.0, 1.0);
          base = {f.woodDark.r + (f.woodLight.r - f.woodDark.r) * t,
                  f.woodDark.g + (f.woodLight.g - f.woodDark.g) * t,
                  f.woodDark.b + (f.woodLight.b - f.woodDark.b) * t};
          specK = 0.18;
          break;
        }
        case Material::Gold: {
          const double wear = 0.85 + 0.3 * pv;
          base = {196 * wear, 150 * wear, 62 * wear};
          specK = 0.9;
          break;
        }
        case Material::Silver: {
          const double wear = 0.85 + 0.3 * pv;
          base = {168 * wear, 170 * wear, 172 * wear};
          specK = 0.8;
          break;
        }
        case Material::Paint: {
          const double v = 0.94 + 0.08 * fv + 0.05 * (gv - 0.5);
          base = {f.paint.r * v, f.paint.g * v, f.paint.b * v};
          specK = 0.22;
          break;
        }
      }
      const double light = 0.35 + 0.95 * diffuse;
      lit = {base.r * light, base.g * light, base.b * light};
      const double sp = spec * specK * 255;
      double r = lit.r + sp * (band->material == Material::Gold ? 1.0 : 0.9);
      double g = lit.g + sp * (band->material == Material::Gold ? 0.88 : 0.9);
      double b = lit.b + sp * (band->material == Material::Gold ? 0.55 : 0.9);
      // Dirt collects in the hollows, and the rebate at the sight edge is in shadow.
      const double hollow = std::clamp(0.75 + hc * 0.6, 0.65, 1.0);
      r *= hollow, g *= hollow, b *= hollow;
      const double rebate = B - d;
      if (rebate < 6) {
        const double k = 0.25 + 0.1 * rebate;
        r *= k, g *= k, b *= k;
      }
      // Keep every frame pixel below the window threshold (blue at most 205).
      b = std::min(b, 205.0);
      row[3 * x] = ClampByte(r);
      row[3 * x + 1] = ClampByte(g);
      row[3 * x + 2] = ClampByte(b);
    }
  }
  return img;
}

namespace {

FrameLook Look(int w, int h, double border, std::vector<Band> bands, std::uint32_t seed) {
  FrameLook f;
  f.w = w;
  f.h = h;
  f.border = border;
  f.bands = std::move(bands);
  f.seed = seed;
  return f;
}

}  // namespace

// The thirteen frames, by the number the frame tool gives them.
QImage Frame(int number) {
  using S = Shape;
  using M = Material;
  using O = Ornament;
  switch (number) {
    case 1: {  // limed oak: broad flat with a rounded outer edge and an inner bead; pale, tints
               // well
      FrameLook f = Look(1500, 1125, 0.13,
                         {{0, 0.18, S::Round, 0.35, M::Wood},
                          {0.18, 0.78, S::Cove, 0.2, M::Wood},
                          {0.78, 0.9, S::Round, 0.25, M::Wood},
                          {0.9, 1, S::FallIn, 0.15, M::Wood}},
                         101);
      f.woodDark = {150, 140, 124};
      f.woodLight = {206, 200, 186};
      return DrawFrame(f);
    }
    case 2: {  // silver-grey painted moulding with a stepped profile; tints well
      FrameLook f = Look(1500, 1125, 0.12,
                         {{0, 0.25, S::RiseIn, 0.3, M::Paint},
                          {0.25, 0.55, S::Round, 0.3, M::Paint},
                          {0.55, 0.85, S::Flat, 0, M::Paint},
                          {0.85, 1, S::Round, 0.2, M::Paint}},
                         102);
      f.paint = {176, 178, 180};
      return DrawFrame(f);
    }
    case 3: {  // ornate gilded frame: leaf-carved cove between bead rows
      FrameLook f = Look(1500, 1125, 0.15,
                         {{0, 0.12, S::Round, 0.35, M::Gold},
                          {0.12, 0.2, S::Flat, 0, M::Gold, O::Beads, 0.08},
                          {0.2, 0.62, S::Round, 0.45, M::Gold, O::Leaves, 0.3},
                          {0.62, 0.72, S::Cove, 0.1, M::Gold},
                          {0.72, 0.86, S::Round, 0.2, M::Gold, O::Rope, 0.1},
                          {0.86, 1, S::FallIn, 0.2, M::Gold}},
                         103);
      f.cornerRosettes = true;
      return DrawFrame(f);
    }
    case 4: {  // dark walnut with a gilded inner slip
      FrameLook f = Look(1500, 1125, 0.13,
                         {{0, 0.15, S::Round, 0.3, M::Wood},
                          {0.15, 0.72, S::Cove, 0.35, M::Wood},
                          {0.72, 0.8, S::Round, 0.15, M::Wood},
                          {0.8, 1, S::Round, 0.12, M::Gold}},
                         104);
      f.woodDark = {58, 36, 22};
      f.woodLight = {116, 78, 48};
      return DrawFrame(f);
    }
    case 5: {  // modern thin black frame around a grey mount
      FrameLook f = Look(1500, 1125, 0.17,
                         {{0, 0.22, S::Round, 0.25, M::Paint},
                          {0.22, 0.96, S::Flat, 0, M::Wood},
                          {0.96, 1, S::FallIn, 0.1, M::Wood}},
                         105);
      f.paint = {34, 34, 36};
      f.woodDark = {186, 184, 178};  // the mount board, a near-flat warm grey
      f.woodLight = {196, 194, 188};
      f.grain = 0.15;
      return DrawFrame(f);
    }
    case 6: {  // large carved frame in pale gesso: scrolls and leaves; tints well
      FrameLook f = Look(2551, 1945, 0.14,
                         {{0, 0.1, S::Round, 0.3, M::Paint},
                          {0.1, 0.45, S::Round, 0.5, M::Paint, O::Carving, 0.45},
                          {0.45, 0.55, S::Flat, 0, M::Paint, O::Beads, 0.1},
                          {0.55, 0.85, S::Cove, 0.3, M::Paint, O::Leaves, 0.25},
                          {0.85, 1, S::FallIn, 0.2, M::Paint}},
                         106);
      f.paint = {196, 190, 176};
      f.cornerRosettes = true;
      return DrawFrame(f);
    }
    case 7: {  // weathered grey barn wood, flat boards
      FrameLook f = Look(892, 600, 0.14,
                         {{0, 0.08, S::Round, 0.15, M::Wood},
                          {0.08, 0.92, S::Flat, 0, M::Wood},
                          {0.92, 1, S::Round, 0.12, M::Wood}},
                         107);
      f.woodDark = {104, 100, 94};
      f.woodLight = {176, 172, 164};
      f.grain = 1.6;
      return DrawFrame(f);
    }
    case 8: {  // smooth rounded light-grey moulding; tints well
      FrameLook f =
          Look(799, 598, 0.13,
               {{0, 0.7, S::Round, 0.45, M::Paint}, {0.7, 1, S::Cove, 0.15, M::Paint}}, 108);
      f.paint = {188, 188, 186};
      return DrawFrame(f);
    }
    case 10: {  // mahogany with a fluted cove
      FrameLook f = Look(1800, 1453, 0.13,
                         {{0, 0.2, S::Round, 0.35, M::Wood},
                          {0.2, 0.7, S::Cove, 0.35, M::Wood, O::Flutes, 0.12},
                          {0.7, 0.85, S::Round, 0.2, M::Wood},
                          {0.85, 1, S::FallIn, 0.15, M::Wood}},
                         110);
      f.woodDark = {86, 32, 20};
      f.woodLight = {150, 70, 44};
      return DrawFrame(f);
    }
    case 11: {  // ornate silver with rope and beads
      FrameLook f = Look(1796, 1496, 0.14,
                         {{0, 0.15, S::Round, 0.35, M::Silver, O::Rope, 0.12},
                          {0.15, 0.6, S::Round, 0.4, M::Silver, O::Leaves, 0.28},
                          {0.6, 0.72, S::Flat, 0, M::Silver, O::Beads, 0.09},
                          {0.72, 1, S::Cove, 0.25, M::Silver}},
                         111);
      return DrawFrame(f);
    }
    case 12: {  // brushed aluminium, thin and square
      FrameLook f = Look(1800, 1475, 0.08,
                         {{0, 0.15, S::Round, 0.2, M::Silver},
                          {0.15, 0.85, S::Flat, 0, M::Silver},
                          {0.85, 1, S::FallIn, 0.25, M::Silver}},
                         112);
      return DrawFrame(f);
    }
    case 13: {  // ebony black with a thin gold line inside
      FrameLook f = Look(1800, 1514, 0.12,
                         {{0, 0.3, S::Round, 0.35, M::Wood},
                          {0.3, 0.8, S::Cove, 0.3, M::Wood},
                          {0.8, 0.9, S::Round, 0.1, M::Gold},
                          {0.9, 1, S::Flat, 0, M::Wood}},
                         113);
      f.woodDark = {18, 16, 16};
      f.woodLight = {52, 46, 42};
      return DrawFrame(f);
    }
    case 14: {  // gilded baroque: deep cove, scroll carving and corner rosettes
      FrameLook f = Look(1800, 1466, 0.16,
                         {{0, 0.1, S::Round, 0.3, M::Gold, O::Beads, 0.06},
                          {0.1, 0.5, S::Round, 0.55, M::Gold, O::Carving, 0.4},
                          {0.5, 0.75, S::Cove, 0.35, M::Gold},
                          {0.75, 0.88, S::Round, 0.2, M::Gold, O::Leaves, 0.12},
                          {0.88, 1, S::FallIn, 0.2, M::Gold}},
                         114);
      f.cornerRosettes = true;
      return DrawFrame(f);
    }
  }
  return {};
}

}  // namespace datagen
