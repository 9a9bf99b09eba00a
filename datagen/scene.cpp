// The sample source picture: a summer landscape painted procedurally so that every style has
// something to show: a sky gradient with clouds, blue distant mountains, green hills, a lake
// with reflections, a house with a red roof, a large tree, a path and flowers in the grass.

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "common.h"
#include "pictures.h"

namespace datagen {
namespace {

// Channels are doubles on a 0 to 255 scale and are never clamped while painting, so Scale can push
// them above 255. They are only clamped to bytes in ToImage.
struct Rgb {
  double r, g, b;
};
// Linear interpolation with no clamping of t: t = 0 gives a and t = 1 gives b. For example,
// Mix({0,0,0}, {200,100,50}, 0.25) gives {50,25,12.5}.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Scale(Rgb a, double k) {
  return {a.r * k, a.g * k, a.b * k};
}

// A row-major floating-point picture that starts black. Every layer below is composited onto it in
// back-to-front order, and it is converted to bytes once at the end.
struct Canvas {
  int w, h;
  std::vector<Rgb> px;
  Canvas(int width, int height)
      : w(width), h(height), px(std::size_t(width) * height, Rgb{0, 0, 0}) {}
  // There is no bounds check, so callers must pass coordinates inside the canvas. Blend is the
  // checked path.
  Rgb& at(int x, int y) { return px[std::size_t(y) * w + x]; }
  void Blend(int x, int y, Rgb c, double a) {
    // Pixels off the canvas and zero or negative coverage are ignored. This lets callers loop one
    // row above a ridge without testing the bounds.
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
    Rgb& p = at(x, y);
    p = Mix(p, c, std::min(1.0, a));
  }
  // Paints `colour(x, y)` through an antialiased mask drawn by `shape`.
  template <class Shape, class Colour>
  void Fill(Shape shape, Colour colour) {
    // The mask covers the whole canvas. Antialiased edges give partial grey values, and these
    // become fractional blend weights; for example, a mask value of 128 blends about 50 percent of
    // the colour.
    QImage mask(w, h, QImage::Format_Grayscale8);
    mask.fill(0);
    {
      // The painter lives in its own block so that it finishes painting before the mask's
      // scanlines are read.
      QPainter p(&mask);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::white);
      shape(p);
    }
    for (int y = 0; y < h; ++y) {
      const uchar* m = mask.constScanLine(y);
      for (int x = 0; x < w; ++x)
        if (m[x]) Blend(x, y, colour(x, y), m[x] / 255.0);
    }
  }
  // Each channel goes through ClampByte, which absorbs any values that Scale or Mix produced
  // outside 0 to 255.
  QImage ToImage() const {
    QImage img(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
      uchar* row = img.scanLine(y);
      for (int x = 0; x < w; ++x) {
        const Rgb& c = px[std::size_t(y) * w + x];
        row[3 * x] = ClampByte(c.r);
        row[3 * x + 1] = ClampByte(c.g);
        row[3 * x + 2] = ClampByte(c.b);
      }
    }
    return img;
  }
};

// A 1D ridge: fractal noise along x, in pixels.
std::vector<double> Ridge(int w, double base, double amp, int cells, std::uint32_t seed) {
  // A one-row noise strip. Larger noise values lift the ridge (a smaller y); for example, base
  // 318, amp 120 and noise 0.5 give a crest at y = 258.
  Plane n = TileFbm(w, 1, cells, 1, 5, 0.5, seed);
  std::vector<double> r(w);
  for (int x = 0; x < w; ++x) r[x] = base - amp * n.at(x, 0);
  return r;
}

}  // namespace

// The layers must be painted in this order. The lake copies the pixels already painted above it,
// and later shapes cover earlier ones.
QImage SampleSource() {
  const int W = 800, H = 600;
  const int horizon = 372;  // lake surface level
  Canvas c(W, H);
  Plane cloud = TileFbm(W, H, 6, 5, 6, 0.55, 501);
  Plane cloud2 = TileFbm(W, H, 24, 18, 3, 0.5, 502);
  Plane grass = TileFbm(W, H, 160, 60, 3, 0.6, 503);
  Plane patches = TileFbm(W, H, 8, 6, 4, 0.5, 504);
  Plane fine = TileFbm(W, H, 400, 300, 1, 0.5, 505);

  // Sky: deep blue overhead to a warm haze at the horizon, a soft glow around the sun.
  const double sunX = 610, sunY = 120;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // t runs from 0 at the top edge to 1 at the horizon and stays at 1 below it.
      double t = std::clamp(y / double(horizon), 0.0, 1.0);
      Rgb sky = Mix(Rgb{52, 104, 186}, Rgb{150, 190, 228}, std::pow(t, 0.9));
      // The cubic weight keeps the haze near the horizon. At t = 0.5 it adds only about 11
      // percent, and at the horizon it adds 85 percent.
      sky = Mix(sky, Rgb{238, 226, 206}, std::pow(t, 3.0) * 0.85);
      double d = std::hypot(x - sunX, y - sunY);
      // The glow decays exponentially with distance. At 120 pixels from the sun it still adds 0.55
      // times e to the minus 1, which is about 20 percent.
      sky = Mix(sky, Rgb{255, 246, 214}, 0.55 * std::exp(-d / 120.0));
      // The sun disc's edge is antialiased over one pixel: at d = 25.5 the weight is 0.5, and at d
      // = 25 or less it is full.
      if (d < 26) sky = Mix(sky, Rgb{255, 253, 240}, std::clamp(26 - d, 0.0, 1.0));
      // Clouds: thresholded noise, lit from the sun side, greyer underneath.
      double cv = cloud.at(x, y) * 0.8 + cloud2.at(x, y) * 0.2;
      // A Gaussian band centred on y = 150 fades the clouds toward the top edge and the horizon.
      // At y = 260 it is about 0.37.
      double band = std::exp(-std::pow((y - 150.0) / 110.0, 2));
      // Cloud cover starts at a combined noise of 0.52 and is full at 0.77. For example, cv = 0.6
      // gives 0.32 before the band factor.
      double a = std::clamp((cv - 0.52) * 4.0, 0.0, 1.0) * band;
      if (a > 0) {
        // The vertical noise difference over 12 pixels decides how lit the cloud is: denser noise
        // below a pixel brightens it. wrap is used because y ± 6 can leave the plane.
        double lit = std::clamp(0.5 + (cloud.wrap(x, y + 6) - cloud.wrap(x, y - 6)) * 6, 0.0, 1.0);
        Rgb col = Mix(Rgb{176, 180, 196}, Rgb{252, 250, 246}, lit);
        sky = Mix(sky, col, a);
      }
      c.at(x, y) = sky;
    }

  // Distant mountains, hazy blue, with light snow on the highest parts.
  std::vector<double> mount = Ridge(W, 318, 120, 5, 510);
  for (int x = 0; x < W; ++x)
    for (int y = std::max(0, static_cast<int>(mount[x]) - 1); y < horizon + 2; ++y) {
      // Coverage is the part of the pixel below the crest. With a crest at 250.3, row 250 gets 0.7
      // and row 249 gets nothing.
      double cov = std::clamp(y + 1 - mount[x], 0.0, 1.0);
      // Colour lightens with distance below the crest and reaches the paler blue 90 pixels down.
      double depth = (y - mount[x]) / 90.0;
      Rgb col = Mix(Rgb{112, 130, 168}, Rgb{150, 166, 192}, std::clamp(depth, 0.0, 1.0));
      col = Scale(col, 0.86 + 0.28 * cloud2.at(x, y));
      // Only crests above y = 235 get snow. It reaches halfway from the crest to 235, plus up to 8
      // noise-driven pixels; a crest at 215 is snowy down to about y = 225.
      if (mount[x] < 235 && y < mount[x] + (235 - mount[x]) * 0.5 + 8 * patches.at(x, y))
        col = Mix(col, Rgb{236, 240, 248}, 0.85);
      c.Blend(x, y, col, cov);
    }

  // Two rows of green hills; the nearer one darker and more saturated.
  std::vector<double> hill1 = Ridge(W, 352, 46, 4, 520);
  // This ridge's base lies below the horizon, so the near hills start around the lake line.
  std::vector<double> hill2 = Ridge(W, 392, 70, 3, 521);
  for (int x = 0; x < W; ++x)
    for (int y = std::max(0, static_cast<int>(hill1[x]) - 1); y < H; ++y) {
      double cov = std::clamp(y + 1 - hill1[x], 0.0, 1.0);
      Rgb col = Mix(Rgb{104, 140, 96}, Rgb{126, 156, 92}, patches.at(x, y));
      col = Scale(col, 0.9 + 0.2 * grass.at(x, y));
      c.Blend(x, y, col, cov);
    }
  // Dark hedgerows of trees along the far hill.
  {
    Rng rng(530);
    for (int i = 0; i < 90; ++i) {
      double x = rng.Uniform(0, W);
      // Each tree clump sits 2 to 20 pixels below the far hill's crest. The x index is clamped
      // because the upper bound of the uniform draw is the width.
      double y = hill1[std::clamp(static_cast<int>(x), 0, W - 1)] + rng.Uniform(2, 20);
      double r = rng.Uniform(4, 9);
      Rgb col = Mix(Rgb{48, 78, 48}, Rgb{70, 100, 58}, rng.Uniform());
      c.Fill([&](QPainter& p) { p.drawEllipse(QPointF(x, y), r * 1.2, r); },
             [&](int px, int py) {
               // The upper half of a clump gets a full noise brightening and the lower half only
               // 60 percent of it.
               return Scale(col, 0.85 + 0.3 * (py < y ? 1.0 : 0.6) * fine.at(px, py));
             });
    }
  }
  // The near hills are painted after the hedgerows, so they hide clumps that fall below their
  // crest.
  for (int x = 0; x < W; ++x)
    for (int y = std::max(0, static_cast<int>(hill2[x]) - 1); y < H; ++y) {
      double cov = std::clamp(y + 1 - hill2[x], 0.0, 1.0);
      // Slope is the crest height difference over 8 pixels. Each pixel of difference changes
      // brightness by 1.5 percent, capped at ±15 percent (a difference of 10 pixels).
      double slope = hill2[std::min(W - 1, x + 4)] - hill2[std::max(0, x - 4)];
      Rgb col = Mix(Rgb{72, 126, 50}, Rgb{132, 170, 64}, patches.at(x, y));
      col = Scale(col,
                  (0.82 + 0.3 * grass.at(x, y)) * (1.0 + std::clamp(slope * 0.015, -0.15, 0.15)));
      c.Blend(x, y, col, cov);
    }

  // The lake: a wide oval below the hills, mirroring the sky and the hills with ripples.
  const QRectF lakeRect(-80, horizon - 16, 640, 130);
  {
    // The reflection reads this copy. Reading the canvas itself would pick up water pixels that
    // Fill has already written.
    std::vector<Rgb> snapshot = c.px;
    c.Fill([&](QPainter& p) { p.drawEllipse(lakeRect); },
           [&](int x, int y) {
             double ripple =
                 2.5 * std::sin(y * 0.9 + 6 * fine.at(x, y)) * (y - lakeRect.top()) / 130.0;
             int sx = std::clamp(static_cast<int>(x + ripple), 0, W - 1);
             // Rows are mirrored about lakeRect.top() + 5. For example, y = 400 samples row 322.
             int sy = std::clamp(static_cast<int>(2 * lakeRect.top() - y + 10), 0, H - 1);
             Rgb refl = snapshot[std::size_t(sy) * W + sx];
             // The water tint grows from 35 to 55 percent toward the near shore.
             Rgb water = Mix(refl, Rgb{40, 80, 110}, 0.35 + 0.2 * (y - lakeRect.top()) / 130.0);
             // Glints appear only where fine noise exceeds 0.82 and are centred on x ≈ 439. Noise
             // of 1 gives about 0.98, which is then capped at 0.8.
             double glint = std::pow(std::max(0.0, fine.at(x, y) - 0.82) * 5.5, 2) *
                            std::exp(-std::abs(x - sunX * 0.72) / 90.0);
             return Mix(water, Rgb{250, 246, 230}, std::clamp(glint, 0.0, 0.8));
           });
    // A light rim of sand on the near shore.
    c.Fill(
        [&](QPainter& p) {
          QPainterPath outer, inner;
          // The ring extends 6 pixels at the sides, 2 at the top and 8 at the bottom, so the sand
          // band is widest on the near shore.
          outer.addEllipse(lakeRect.adjusted(-6, -2, 6, 8));
          inner.addEllipse(lakeRect);
          p.drawPath(outer.subtracted(inner));
        },
        [&](int x, int y) {
          return Scale(Rgb{196, 182, 140}, 0.9 + 0.2 * fine.at(x, y));
        });
  }

  // A path of packed earth from the bottom edge up to the house.
  c.Fill(
      [&](QPainter& p) {
        // Two curved sides rise from the bottom edge and meet a 15-pixel flat edge at y = 384,
        // just below the house's base line.
        QPainterPath path;
        path.moveTo(470, 600);
        path.cubicTo(500, 520, 640, 520, 610, 450);
        path.cubicTo(604, 430, 650, 410, 650, 384);
        path.lineTo(665, 384);
        path.cubicTo(668, 414, 626, 430, 636, 452);
        path.cubicTo(680, 530, 560, 540, 580, 600);
        path.closeSubpath();
        p.drawPath(path);
      },
      [&](int x, int y) {
        return Scale(Rgb{176, 148, 106}, 0.82 + 0.3 * grass.at(x, y));
      });

  // The house: white walls with a shaded gable side, red tiled roof, windows and a door.
  {
    const double hx = 612, hy = 386;  // left bottom corner of the front wall
    auto wall = [&](int x, int y) {
      return Scale(Rgb{238, 232, 218}, 0.94 + 0.08 * fine.at(x, y));
    };
    c.Fill([&](QPainter& p) { p.drawRect(QRectF(hx, hy - 52, 96, 52)); }, wall);
    c.Fill(
        [&](QPainter& p) {
          QPolygonF side;
          side << QPointF(hx + 96, hy) << QPointF(hx + 96, hy - 52) << QPointF(hx + 121, hy - 80)
               << QPointF(hx + 146, hy - 52) << QPointF(hx + 146, hy);
          p.drawPolygon(side);
        },
        [&](int x, int y) { return Scale(wall(x, y), 0.72); });
    // The chimney spans hy − 100 to hy − 70 and is drawn before the roof, whose top edge at hy −
    // 84 covers its lower end.
    c.Fill([&](QPainter& p) { p.drawRect(QRectF(hx + 18, hy - 100, 11, 30)); },
           [&](int, int) {
             return Rgb{120, 70, 54};
           });
    c.Fill(
        [&](QPainter& p) {
          QPolygonF roof;
          roof << QPointF(hx - 8, hy - 50) << QPointF(hx + 22, hy - 84)
               << QPointF(hx + 124, hy - 84) << QPointF(hx + 98, hy - 50);
          p.drawPolygon(roof);
        },
        [&](int x, int y) {
          // A 1.2-pixel darker line every 6 rows, measured from the roof's top edge, gives the
          // tile courses (0.85 against 1.0).
          double tiles = 0.85 + 0.15 * (std::fmod(y - (hy - 84), 6.0) < 1.2 ? 0.0 : 1.0);
          return Scale(Rgb{184, 62, 44}, tiles * (0.9 + 0.15 * fine.at(x, y)));
        });
    Rgb glass{52, 64, 84};
    for (double wx : {hx + 10, hx + 64})
      c.Fill([&](QPainter& p) { p.drawRect(QRectF(wx, hy - 40, 16, 16)); },
             [&](int x, int y) {
               // Only the top five rows of the right half of each pane get the sky-coloured
               // highlight.
               return Mix(glass, Rgb{150, 170, 196}, (y - (hy - 40)) < 5 && x > wx + 8 ? 0.6 : 0.0);
             });
    c.Fill([&](QPainter& p) { p.drawRect(QRectF(hx + 38, hy - 34, 15, 34)); },
           [&](int, int) {
             return Rgb{96, 58, 38};
           });
    // This window sits in the shaded gable side.
    c.Fill([&](QPainter& p) { p.drawRect(QRectF(hx + 114, hy - 40, 14, 14)); },
           [&](int, int) { return glass; });
  }

  // The big tree at the left: a trunk and branches, and a crown of many leafy clumps lit from
  // the upper right.
  {
    auto bark = [&](int x, int y) {
      // Noise contrast is stronger right of x = 150, brightening that side of the trunk.
      return Scale(Rgb{92, 66, 44}, 0.75 + 0.4 * grass.at(x, y) * (x > 150 ? 1.2 : 0.8));
    };
    c.Fill(
        [&](QPainter& p) {
          QPainterPath t;
          t.moveTo(118, 560);
          t.cubicTo(140, 480, 150, 400, 140, 300);
          t.lineTo(112, 240);
          t.lineTo(124, 236);
          t.lineTo(152, 290);
          t.lineTo(196, 226);
          t.lineTo(204, 232);
          t.cubicTo(170, 300, 166, 400, 180, 470);
          t.cubicTo(186, 510, 200, 545, 214, 562);
          t.closeSubpath();
          p.drawPath(t);
        },
        bark);
    Rng rng(540);
    for (int i = 0; i < 170; ++i) {
      // Taking the square root of a uniform radius spreads the clump centres evenly over the
      // crown's ellipse rather than bunching them at the middle.
      double ang = rng.Uniform(0, 2 * kPi), rad = std::sqrt(rng.Uniform());
      double x = 160 + std::cos(ang) * rad * 130, y = 205 + std::sin(ang) * rad * 105;
      double r = rng.Uniform(16, 30);
      // Light rises toward the upper right of the crown, with a little Gaussian jitter.
      double light = std::clamp(
          0.5 + ((x - 160) / 130.0 - (y - 205) / 105.0) * 0.35 + rng.Gauss() * 0.08, 0.0, 1.0);
      Rgb base = Mix(Rgb{30, 64, 28}, Rgb{108, 156, 58}, light);
      c.Fill([&](QPainter& p) { p.drawEllipse(QPointF(x, y), r, r * 0.85); },
             [&](int px, int py) {
               // Within each clump the brightness also rises toward its own upper right, by up to
               // about ±0.25 at the rim.
               double k = 0.8 + 0.35 * fine.at(px, py) + 0.25 * ((px - x) - (py - y)) / (2 * r);
               return Scale(base, k);
             });
    }
  }

  // Meadow flowers and tall grass blades in the foreground.
  {
    Rng rng(550);
    for (int i = 0; i < 900; ++i) {
      double x = rng.Uniform(0, W), y = rng.Uniform(470, H);
      // Blades are skipped inside the lake's bounding rectangle, which is larger than the oval.
      if (lakeRect.contains(x, y)) continue;
      // Blades lengthen toward the viewer: at y = 600 they are 19 to 27 pixels long.
      double len = 6 + (y - 470) / 10 + rng.Uniform(0, 8);
      double lean = rng.Gauss() * 3;
      Rgb col = Mix(Rgb{56, 102, 34}, Rgb{150, 180, 70}, rng.Uniform());
      c.Fill(
          [&](QPainter& p) {
            QPolygonF blade;
            blade << QPointF(x - 1.2, y) << QPointF(x + lean, y - len) << QPointF(x + 1.2, y);
            p.drawPolygon(blade);
          },
          [&](int, int) { return col; });
    }
    const Rgb petals[] = {{228, 52, 48}, {250, 214, 60}, {246, 246, 240}, {176, 96, 200}};
    for (int i = 0; i < 260; ++i) {
      double x = rng.Uniform(0, W), y = rng.Uniform(440, H);
      // Flowers avoid the padded lake rectangle and the strip around the lower part of the path.
      if (lakeRect.adjusted(-8, -8, 8, 8).contains(x, y) || (x > 455 && x < 670 && y > 440))
        continue;
      // The radius grows from 1.5 pixels at y = 440 to 4.7 pixels at the bottom edge.
      double r = 1.5 + (y - 440) / 50.0;
      Rgb col = petals[rng.Int(4)];
      c.Fill([&](QPainter& p) { p.drawEllipse(QPointF(x, y), r, r * 0.8); },
             [&](int px, int py) {
               // The lower half of each flower darkens by up to 25 percent at its bottom.
               return Scale(col, 1.0 - 0.25 * std::clamp((py - y) / r, 0.0, 1.0) + 0.0 * px);
             });
    }
  }
  return c.ToImage();
}

}  // namespace datagen
