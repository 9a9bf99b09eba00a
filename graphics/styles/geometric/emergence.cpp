#include "graphics/styles/geometric/emergence.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "graphics/core/canvas.h"
#include "graphics/core/random.h"
#include "graphics/filters/filters.h"
#include "graphics/filters/tone.h"

namespace qy {
namespace {

// Trials in a row without improvement after which a run ends itself.
constexpr int kMaxFails = 800;
// Shapes larger than this skip the improvement test (the rough base of the first iterations).
constexpr int kUntestedSize = 500;
// Placing draws at most this many random positions per trial.
constexpr int kMaxTries = 75;
// The preview picture and the colour of its progress line ($FFBE80: light blue).
constexpr int kPreviewSize = 200;
constexpr TColor kPreviewLineColour = 0xFFBE80;

// One edge of a shaded triangle, stepping one row at a time: position and colour (R, G, B).
struct Edge {
  float x = 0, c[3] = {0, 0, 0};
  float dx = 0, dc[3] = {0, 0, 0};

  void Start(const ShadeVertex& from, const ShadeVertex& to, float rows) {
    x = static_cast<float>(from.X);
    c[0] = from.R, c[1] = from.G, c[2] = from.B;
    dx = static_cast<float>(to.X - from.X) / rows;
    dc[0] = (to.R - from.R) / rows;
    dc[1] = (to.G - from.G) / rows;
    dc[2] = (to.B - from.B) / rows;
  }
  void Advance() {
    x += dx;
    for (int k = 0; k < 3; ++k) c[k] += dc[k];
  }
};

float NonZero(float d) {
  return d == 0.0f ? 0.001f : d;
}

// Truncation of a span colour towards zero; false when it leaves 0..255.
bool ToChannel(float v, int& out) {
  if (!(v > -1.0f && v < 256.0f)) return false;
  out = static_cast<int>(v);
  return true;
}

// One row of a shaded triangle between the left and right edges, clipped to 0..width - 1.
template <class Put>
bool ShadeSpan(int width, int y, const Edge& l, const Edge& r, Put& put) {
  const float w = NonZero(r.x - l.x + 1.0f);
  float dc[3], c[3];
  for (int k = 0; k < 3; ++k) dc[k] = (r.c[k] - l.c[k]) / w;
  int first;
  if (l.x < 0) {
    first = 0;
    for (int k = 0; k < 3; ++k) c[k] = l.c[k] + std::fabs(l.x) * dc[k];
  } else {
    first = static_cast<int>(std::nearbyint(l.x));
    for (int k = 0; k < 3; ++k) c[k] = l.c[k];
  }
  const int last = r.x - 1.0f > static_cast<float>(width - 1)
                       ? width - 1
                       : static_cast<int>(std::nearbyint(r.x)) - 1;
  for (int x = first; x <= last; ++x) {
    int red, green, blue;
    if (!ToChannel(c[0], red) || !ToChannel(c[1], green) || !ToChannel(c[2], blue)) return false;
    put(x, y, red, green, blue);
    for (int k = 0; k < 3; ++k) c[k] += dc[k];
  }
  return true;
}

// The rows of a shaded triangle on a width x height raster, pixel by pixel through
// put(x, y, red, green, blue). Positions and colours are single-precision throughout.
template <class Put>
bool ShadeSpans(int width, int height, ShadeVertex v0, ShadeVertex v1, ShadeVertex v2, Put put) {
  ShadeVertex v[3] = {v0, v1, v2};
  // Bottom vertex last, then the top one first.
  int i = v[1].Y > v[0].Y ? 1 : 0;
  if (v[i].Y < v[2].Y) i = 2;
  if (i != 2) std::swap(v[i], v[2]);
  if (v[1].Y <= v[0].Y) std::swap(v[0], v[1]);

  const float d02 = NonZero(static_cast<float>(v[2].Y - v[0].Y));
  const float d01 = NonZero(static_cast<float>(v[1].Y - v[0].Y));
  // The middle vertex lies right of the long edge at its row.
  const bool right = static_cast<float>(v[1].X) >
                     static_cast<float>(v[2].X - v[0].X) * d01 / d02 + static_cast<float>(v[0].X);
  Edge longEdge, shortEdge;
  longEdge.Start(v[0], v[2], d02);
  shortEdge.Start(v[0], v[1], d01);
  auto half = [&](int fromY, int toY) {
    for (int y = fromY; y < toY; ++y) {
      if (y > height - 1) return true;
      if (y >= 0) {
        const bool ok = right ? ShadeSpan(width, y, longEdge, shortEdge, put)
                              : ShadeSpan(width, y, shortEdge, longEdge, put);
        if (!ok) return false;
      }
      longEdge.Advance();
      shortEdge.Advance();
    }
    return true;
  };
  if (!half(v[0].Y, v[1].Y)) return false;
  shortEdge.Start(v[1], v[2], NonZero(static_cast<float>(v[2].Y - v[1].Y)));
  return half(v[1].Y, v[2].Y);
}

int ColourError(const Bgr& a, const Bgr& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The window of the improvement test around the first vertex (x, y) of a shape of size r.
struct TestWindow {
  int left, top, right, bottom;
};

TestWindow WindowAround(int x, int y, int r, int w, int h) {
  const int half = r / 2;
  TestWindow win{x - half, y - half, std::min(x + half, w), std::min(y + half, h)};
  win.left = std::max(win.left, 0);
  win.top = std::max(win.top, 0);
  return win;
}

enum class ShapeKind { Quadrilateral, ShadedTriangle };

// The progress of a slow preview on the parameters window's preview picture: the drawing's
// square (1, 1)-(199, 199), and the progress line with the picture's pen on its two bottom rows
// up to `lineEnd` (exclusive).
void PaintPreviewProgress(const Raster& drawing, int lineEnd, Host& host) {
  Raster* picture = host.PreviewPicture();
  if (!picture) return;
  CopyRect(*picture, Rect{1, 1, 199, 199}, drawing, Rect{1, 1, 199, 199});
  MoveTo(*picture, 0, 198);
  LineTo(*picture, lineEnd, 198);
  MoveTo(*picture, 0, 199);
  LineTo(*picture, lineEnd, 199);
  host.RepaintPreview();
}

template <ShapeKind Kind>
EmergenceEnd Emerge(const Raster& source, Raster& dst, Host& host) {
  constexpr bool kTriangles = Kind == ShapeKind::ShadedTriangle;
  // Sharpened and brightened in a copy, so the caller's picture stays as it is.
  Raster src = source;
  const int w = src.Width(), h = src.Height();
  const int n = 128 * host.Param(2) + (kTriangles ? 5000 : 4000);

  if (host.Param(5) < host.Param(4)) host.MoveSlider(5, host.Param(4));
  dst.SetSize(w, h);
  dst.Fill(kBlack);
  if (Raster* picture = host.PreviewPicture()) {
    MoveTo(*picture, 0, kPreviewSize);
    picture->penColor = kPreviewLineColour;
    picture->penStyle = PenStyle::Solid;
    picture->penWidth = 1;
  }
  RandSeed = 1969;
  int mult = 1;

  const std::vector<std::uint8_t> detail = DetailMap(src);
  Raster scratch;
  UnsharpMask(src, 2 * host.Param(3), host);
  ChangeBrightness(src, host.Param(3) / 8);

  // Trials per iteration grow with the picture; a preview runs one trial per iteration.
  const int a = host.InPreview() ? 0 : (w / 102 + h / 77) / 20 + 2;
  int k = 0;
  host.ShowProgress(0, n, 1, 1);
  if (host.ShowsMax(2)) mult = 3;
  int fails = 0;
  bool endedItself = false;
  auto stopExit = [&] {
    host.ShowProgress(110, 100, 1, 1);
    return endedItself ? EmergenceEnd::EndedItself : EmergenceEnd::Stopped;
  };

  for (int f = n; f >= 0; --f) {
    if (f < 7000) k = (7000 - f) / (1315 - 5 * host.Param(2));
    if (f % 300 == 0) {
      scratch = Raster();
      host.ProcessMessages();
    }
    if (f % 100 == 0) {
      if (f % 500 == 0) host.ShowProgress(n - f, n, 1, 1);
      host.ProcessMessages();
      if (host.Stopped()) return stopExit();
    }
    const int trials = mult * k * a + 1;
    for (int i = 0; i < trials; ++i) {
      // Size and place: a random pixel where the drawing is far from the source or the
      // source has detail.
      int r = 1000;
      if (f <= 128 * host.Param(2) + 2000)
        r = std::min(f / 128 + 2 * host.Param(4) + 20, 2 * host.Param(5) + 20);
      const int half = r / 2;
      const int threshold = host.Param(1) - f / 256;
      int err = -100000, tries = 0, x = 0, y = 0;
      while (err <= threshold && tries <= kMaxTries) {
        x = Random(w);
        y = Random(h);
        err = ColourError(src.Row(y)[x], dst.Row(y)[x]) +
              detail[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                     static_cast<std::size_t>(x)];
        ++tries;
      }
      const bool placed = tries < kMaxTries;
      if (placed) {
        bool kept = false;
        if constexpr (kTriangles) {
          ShadeVertex v[3];
          const int x1 = std::clamp(x + r / 16 + Random(r - r / 16) - half, 0, w - 1);
          const int x2 = std::clamp(x + r / 16 + Random(r - r / 16) - half, 0, w - 1);
          const int y1 = std::clamp(y + r / 16 + Random(r - r / 16) - half, 0, h - 1);
          const int y2 = std::clamp(y + r / 16 + Random(r - r / 16) - half, 0, h - 1);
          const Point p[3] = {{x, y}, {x1, y1}, {x2, y2}};
          for (int j = 0; j < 3; ++j) {
            const Bgr s = src.Row(p[j].y)[p[j].x];
            v[j] = ShadeVertex{p[j].x, p[j].y, static_cast<float>(s.r), static_cast<float>(s.g),
                               static_cast<float>(s.b)};
          }
          if (r > kUntestedSize) {
            ShadeTriangle(dst, v[0], v[1], v[2]);
          } else {
            kept = TryShadedTriangle(src, dst, v, r, host.Param(1) / 8 * r);
          }
        } else {
          const int x1 = std::clamp(x + Random(r) - half, 0, w - 1);
          const int x2 = std::clamp(x + Random(r) - half, 0, w - 1);
          const int x3 = std::clamp(x + Random(r) - half, 0, w - 1);
          const int y1 = std::clamp(y + Random(r - 7) - half, 0, h - 1);
          const int y2 = std::clamp(y + Random(r) - half, 0, h - 1);
          const int y3 = std::clamp(y + Random(r) - half, 0, h - 1);
          const Point pts[4] = {{x, y}, {x1, y1}, {x2, y2}, {x3, y3}};
          int sum[3] = {0, 0, 0};
          for (const Point& p : pts) {
            const Bgr s = src.Row(p.y)[p.x];
            sum[0] += s.r, sum[1] += s.g, sum[2] += s.b;
          }
          const TColor c = RGB(sum[0] >> 2, sum[1] >> 2, sum[2] >> 2);
          if (r > kUntestedSize) {
            dst.brushColor = c;
            dst.brushStyle = BrushStyle::Solid;
            dst.penColor = c;
            dst.penStyle = PenStyle::Solid;
            dst.penWidth = 1;
            Polygon(dst, pts);
          } else {
            kept = TryQuadrilateral(src, dst, scratch, pts, c, r);
          }
        }
        if (r <= kUntestedSize) {
          if (kept) {
            fails = 0;
          } else if (++fails == kMaxFails) {
            // Nothing improves any more: the run ends itself at its next check.
            endedItself = !host.flags.stopRequested;
            host.flags.stopRequested = true;
            if (!host.flags.manualBrushMode) host.ShowParameters();
          }
        }
      }
      if (i % 50 == 0) {
        if (placed && f % 250 == 0) {
          host.ShowProgress(n - f, n, 1, 1);
          if (!host.InPreview() && !host.flags.manualBrushMode) {
            host.PaintPartial(dst);
          } else if (f % 1000 == 0 && !host.flags.manualBrushMode) {
            PaintPreviewProgress(dst, (n - f) * kPreviewSize / n, host);
          }
        }
        host.ProcessMessages();
        if (host.Stopped()) return stopExit();
      }
    }
  }
  return EmergenceEnd::Completed;
}

}  // namespace

bool ShadeTriangle(Raster& raster, ShadeVertex v0, ShadeVertex v1, ShadeVertex v2) {
  return ShadeSpans(raster.Width(), raster.Height(), v0, v1, v2,
                    [&raster](int x, int y, int red, int green, int blue) {
                      Bgr& p = raster.Row(y)[x];
                      p.r = static_cast<std::uint8_t>(red);
                      p.g = static_cast<std::uint8_t>(green);
                      p.b = static_cast<std::uint8_t>(blue);
                    });
}

std::vector<std::uint8_t> DetailMap(const Raster& src) {
  const int w = src.Width(), h = src.Height();
  std::vector<std::uint8_t> map(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  for (int y = 1; y <= h - 2; ++y) {
    const Bgr* up = src.Row(y - 1);
    const Bgr* row = src.Row(y);
    const Bgr* down = src.Row(y + 1);
    std::uint8_t* out = map.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
    for (int x = 1; x <= w - 2; ++x) {
      auto around = [&](auto channel) {
        const int sum = channel(up[x - 1]) + channel(up[x]) + channel(up[x + 1]) +
                        channel(row[x - 1]) + channel(row[x + 1]) + channel(down[x - 1]) +
                        channel(down[x]) + channel(down[x + 1]);
        return std::abs(channel(row[x]) - (sum >> 3));
      };
      const int v = around([](const Bgr& p) { return static_cast<int>(p.r); }) +
                    around([](const Bgr& p) { return static_cast<int>(p.g); }) +
                    around([](const Bgr& p) { return static_cast<int>(p.b); });
      out[x] = static_cast<std::uint8_t>(v / 3);
    }
  }
  return map;
}

// The shape drawn on the scratch raster changes only the pixels it covers, and a pixel it does
// not cover adds the same error on both sides of the comparison. So the scratch raster needs no
// copy of the drawing: the shape's bounding box is filled with a colour other than the shape's,
// the shape is drawn, and exactly the pixels of the shape's colour are compared (and copied
// onto the drawing when the shape is kept).
bool TryQuadrilateral(const Raster& src, Raster& dst, Raster& scratch, const Point (&pts)[4],
                      TColor colour, int r) {
  const int w = dst.Width(), h = dst.Height();
  const TestWindow win = WindowAround(pts[0].x, pts[0].y, r, w, h);
  if (scratch.Width() != r) scratch.SetSize(r, r);
  Point shifted[4];
  int minX = r, minY = r, maxX = -1, maxY = -1;
  for (int j = 0; j < 4; ++j) {
    shifted[j] = Point{pts[j].x - win.left, pts[j].y - win.top};
    minX = std::min(minX, shifted[j].x), maxX = std::max(maxX, shifted[j].x);
    minY = std::min(minY, shifted[j].y), maxY = std::max(maxY, shifted[j].y);
  }
  minX = std::max(minX, 0), minY = std::max(minY, 0);
  maxX = std::min(maxX, r - 1), maxY = std::min(maxY, r - 1);
  const Bgr c{static_cast<std::uint8_t>(BlueOf(colour)), static_cast<std::uint8_t>(GreenOf(colour)),
              static_cast<std::uint8_t>(RedOf(colour))};
  const Bgr other{c.b, c.g, static_cast<std::uint8_t>(c.r ^ 1)};
  for (int y = minY; y <= maxY; ++y)
    std::fill(scratch.Row(y) + minX, scratch.Row(y) + maxX + 1, other);
  scratch.brushColor = colour;
  scratch.brushStyle = BrushStyle::Solid;
  scratch.penColor = colour;
  scratch.penStyle = PenStyle::Solid;
  scratch.penWidth = 1;
  Polygon(scratch, shifted);

  auto isShape = [&c](const Bgr& p) { return p.r == c.r && p.g == c.g && p.b == c.b; };
  std::int64_t oldError = 0, newError = 0;
  const int yEnd = std::min(maxY, win.bottom - 1 - win.top);
  const int xEnd = std::min(maxX, win.right - 1 - win.left);
  for (int y = minY; y <= yEnd; ++y) {
    const Bgr* t = scratch.Row(y);
    const Bgr* s = src.Row(y + win.top) + win.left;
    const Bgr* d = dst.Row(y + win.top) + win.left;
    for (int x = minX; x <= xEnd; ++x) {
      if (!isShape(t[x])) continue;
      oldError += ColourError(s[x], d[x]);
      newError += ColourError(s[x], c);
    }
  }
  if (!(newError < oldError)) return false;
  const int yDraw = std::min(maxY, h - 1 - win.top);
  const int xDraw = std::min(maxX, w - 1 - win.left);
  for (int y = minY; y <= yDraw; ++y) {
    const Bgr* t = scratch.Row(y);
    Bgr* d = dst.Row(y + win.top) + win.left;
    for (int x = minX; x <= xDraw; ++x)
      if (isShape(t[x])) d[x] = c;
  }
  return true;
}

// The triangle is shaded on an r x r scratch area whose origin is the window's top-left corner
// (so its positions, rounding and clipping are those of the shape on the scratch raster), but
// its pixels go straight into the error sums, and a second identical pass paints them onto
// the drawing when the triangle is kept. Pixels outside the triangle add the same error on
// both sides.
bool TryShadedTriangle(const Raster& src, Raster& dst, const ShadeVertex (&v)[3], int r,
                       int improvement) {
  const int w = dst.Width(), h = dst.Height();
  const TestWindow win = WindowAround(v[0].X, v[0].Y, r, w, h);
  ShadeVertex shifted[3];
  for (int j = 0; j < 3; ++j) {
    shifted[j] = v[j];
    shifted[j].X -= win.left;
    shifted[j].Y -= win.top;
  }
  std::int64_t change = 0;
  ShadeSpans(
      r, r, shifted[0], shifted[1], shifted[2], [&](int x, int y, int red, int green, int blue) {
        const int X = x + win.left, Y = y + win.top;
        if (X >= win.right || Y >= win.bottom) return;
        const Bgr s = src.Row(Y)[X];
        const Bgr d = dst.Row(Y)[X];
        change +=
            std::abs(s.r - red) + std::abs(s.g - green) + std::abs(s.b - blue) - ColourError(s, d);
      });
  if (!(change < -static_cast<std::int64_t>(improvement))) return false;
  ShadeSpans(r, r, shifted[0], shifted[1], shifted[2],
             [&](int x, int y, int red, int green, int blue) {
               const int X = x + win.left, Y = y + win.top;
               if (X >= w || Y >= h) return;
               Bgr& d = dst.Row(Y)[X];
               d.r = static_cast<std::uint8_t>(red);
               d.g = static_cast<std::uint8_t>(green);
               d.b = static_cast<std::uint8_t>(blue);
             });
  return true;
}

EmergenceEnd RandomPolygons(const Raster& src, Raster& dst, Host& host) {
  return Emerge<ShapeKind::Quadrilateral>(src, dst, host);
}

EmergenceEnd ShadedTriangles(const Raster& src, Raster& dst, Host& host) {
  return Emerge<ShapeKind::ShadedTriangle>(src, dst, host);
}

}  // namespace qy
