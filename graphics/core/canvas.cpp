#include "graphics/core/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace qy {
namespace {

Bgr ToBgr(TColor c) {
  return Bgr{static_cast<std::uint8_t>(BlueOf(c)), static_cast<std::uint8_t>(GreenOf(c)),
             static_cast<std::uint8_t>(RedOf(c))};
}

// Source coordinate for destination index i of a stretched copy.
int StretchIndex(int i, int srcLen, int dstLen) {
  return static_cast<int>((2LL * i + 1) * srcLen / (2LL * dstLen));
}

// One pen dot: a penWidth square around (x, y), clipped.
void PenDot(Raster& dst, int x, int y, const Bgr& colour) {
  const int w = std::max(dst.penWidth, 1);
  const int x0 = x - (w - 1) / 2, y0 = y - (w - 1) / 2;
  for (int yy = std::max(y0, 0); yy < std::min(y0 + w, dst.Height()); ++yy)
    for (int xx = std::max(x0, 0); xx < std::min(x0 + w, dst.Width()); ++xx)
      dst.Row(yy)[xx] = colour;
}

void LineSegment(Raster& dst, int x0, int y0, int x1, int y1) {
  if (dst.penStyle == PenStyle::Clear) return;
  const Bgr colour = ToBgr(dst.penColor);
  const long long dx = std::llabs(static_cast<long long>(x1) - x0);
  const long long dy = std::llabs(static_cast<long long>(y1) - y0);
  const int sx = x1 >= x0 ? 1 : -1, sy = y1 >= y0 ? 1 : -1;
  const long long n = std::max(dx, dy);
  for (long long i = 0; i < n; ++i) {
    if (dst.penStyle == PenStyle::Dot && (i / 2) % 2 == 1) continue;
    int x, y;
    if (dx >= dy) {
      x = x0 + static_cast<int>(sx * i);
      y = y0 + static_cast<int>(sy * ((2 * i * dy + dx) / (2 * dx)));
    } else {
      x = x0 + static_cast<int>(sx * ((2 * i * dx + dy) / (2 * dy)));
      y = y0 + static_cast<int>(sy * i);
    }
    if (dst.penWidth <= 1) {
      if (dst.Contains(x, y)) dst.Row(y)[x] = colour;
    } else {
      PenDot(dst, x, y, colour);
    }
  }
}

// Whether pixel (x, y) of the rectangle lies in its inscribed ellipse.
bool InEllipse(const Rect& r, long long x, long long y) {
  // Each product is of fourth degree in the rectangle's sides: 128 bits hold it for sides and
  // positions below 2^30 (64 bits overflow once w x h passes about 1.5e9).
  using Wide = __int128;
  const Wide w = Wide{r.right} - r.left, h = Wide{r.bottom} - r.top;
  const Wide u = 2 * Wide{x} + 1 - r.left - r.right, v = 2 * Wide{y} + 1 - r.top - r.bottom;
  return u * u * h * h + v * v * w * w <= w * w * h * h;
}

// The pixels of row y inside the rectangle's inscribed ellipse: columns from..to, empty when
// from > to. A row of an ellipse is one run, symmetric about the rectangle's middle (columns x
// and left + right - 1 - x lie equally far from it), so only its right end is searched: from an
// estimate, made exact with InEllipse.
struct EllipseRun {
  long long from = 1, to = 0;
  bool Contains(long long x) const { return from <= x && x <= to; }
};

EllipseRun EllipseRow(const Rect& r, long long y) {
  const long long ends = static_cast<long long>(r.left) + r.right - 1;  // from + to
  const long long middle = ends >= 0 ? ends / 2 : (ends - 1) / 2;       // rounded down
  if (!InEllipse(r, middle, y)) return {};
  const double w = static_cast<double>(r.right) - r.left, h = static_cast<double>(r.bottom) - r.top;
  const double v = (2.0 * static_cast<double>(y) + 1 - r.top - r.bottom) / h;
  const double half = w / 2 * std::sqrt(std::max(0.0, 1 - v * v));
  long long to = std::max(middle, static_cast<long long>(std::floor(ends / 2.0 + half)));
  while (InEllipse(r, to + 1, y)) ++to;
  while (!InEllipse(r, to, y)) --to;
  return {ends - to, to};
}

// The outline: the ellipse's pixels with a 4-neighbour outside it, and those on the rectangle's
// sides.
void EllipseBoundary(Raster& dst, const Rect& r, const Bgr& colour) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  const int top = std::max(r.top, 0), bottom = std::min(r.bottom, dst.Height());
  // Each row's run is found once and kept for the rows above and below it.
  EllipseRun above = EllipseRow(r, top - 1LL), run = EllipseRow(r, top);
  for (int y = top; y < bottom; ++y) {
    const EllipseRun below = EllipseRow(r, y + 1LL);
    const bool sideRow = y == r.top || y == r.bottom - 1;
    const long long from = std::max<long long>(run.from, 0);
    const long long to = std::min<long long>(run.to, dst.Width() - 1);
    Bgr* row = dst.Row(y);
    for (long long x = from; x <= to; ++x) {
      const bool edge = sideRow || x == r.left || x == r.right - 1 || x == run.from ||
                        x == run.to || !above.Contains(x) || !below.Contains(x);
      if (edge) row[x] = colour;
    }
    above = run;
    run = below;
  }
}

}  // namespace

void Draw(Raster& dst, int x, int y, const Raster& src) {
  CopyRect(dst, Rect{x, y, x + src.Width(), y + src.Height()}, src,
           Rect{0, 0, src.Width(), src.Height()});
}

void StretchDraw(Raster& dst, Rect rect, const Raster& src) {
  CopyRect(dst, rect, src, Rect{0, 0, src.Width(), src.Height()});
}

void CopyRect(Raster& dst, Rect d, const Raster& src, Rect s) {
  const int dw = d.Width(), dh = d.Height(), sw = s.Width(), sh = s.Height();
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  if (&dst == &src) {
    // The rectangle read is copied first. Only a rectangle reaching outside the picture (where
    // nothing is read) takes a copy of the whole picture; copying one column of a large picture
    // must not double its memory.
    if (s.left < 0 || s.top < 0 || s.right > src.Width() || s.bottom > src.Height()) {
      const Raster copy = src;
      CopyRect(dst, d, copy, s);
      return;
    }
    Raster part = Raster::Uninitialized(sw, sh);
    for (int y = 0; y < sh; ++y)
      std::memcpy(part.Row(y), src.Row(s.top + y) + s.left, static_cast<std::size_t>(sw) * 3);
    CopyRect(dst, d, part, Rect{0, 0, sw, sh});
    return;
  }
  const bool scaled = dw != sw || dh != sh;
  if (!scaled) {
    // One offset for every pixel: each row is one copy of the columns inside both pictures.
    const int dx = s.left - d.left;
    const int from = std::max({d.left, 0, -dx});
    const int to = std::min({d.right, dst.Width(), src.Width() - dx});
    if (from >= to) return;
    for (int ty = std::max(d.top, 0); ty < std::min(d.bottom, dst.Height()); ++ty) {
      const int sy = ty + s.top - d.top;
      if (sy < 0 || sy >= src.Height()) continue;
      std::memcpy(dst.Row(ty) + from, src.Row(sy) + from + dx,
                  static_cast<std::size_t>(to - from) * sizeof(Bgr));
    }
    return;
  }
  std::vector<int> srcX(dw);
  for (int i = 0; i < dw; ++i) srcX[i] = s.left + (scaled ? StretchIndex(i, sw, dw) : i);
  for (int j = 0; j < dh; ++j) {
    const int ty = d.top + j;
    if (ty < 0 || ty >= dst.Height()) continue;
    const int sy = s.top + (scaled ? StretchIndex(j, sh, dh) : j);
    if (sy < 0 || sy >= src.Height()) continue;
    const Bgr* srow = src.Row(sy);
    Bgr* drow = dst.Row(ty);
    for (int i = 0; i < dw; ++i) {
      const int tx = d.left + i, sx = srcX[i];
      if (tx < 0 || tx >= dst.Width() || sx < 0 || sx >= src.Width()) continue;
      drow[tx] = srow[sx];
    }
  }
}

void FillRect(Raster& dst, Rect r) {
  if (dst.brushStyle == BrushStyle::Clear) return;
  const Bgr colour = ToBgr(dst.brushColor);
  const int l = std::max(r.left, 0), n = std::min(r.right, dst.Width()) - l;
  if (n <= 0) return;
  // Sixteen pixels are 48 bytes: whole runs of them are copied as three 16-byte stores.
  Bgr run[16];
  std::fill(run, run + 16, colour);
  for (int y = std::max(r.top, 0); y < std::min(r.bottom, dst.Height()); ++y) {
    Bgr* row = dst.Row(y) + l;
    int x = 0;
    for (; x + 16 <= n; x += 16) std::memcpy(row + x, run, sizeof run);
    std::fill(row + x, row + n, colour);
  }
}

void MoveTo(Raster& dst, int x, int y) {
  dst.penPos = Point{x, y};
}

void LineTo(Raster& dst, int x, int y) {
  LineSegment(dst, dst.penPos.x, dst.penPos.y, x, y);
  dst.penPos = Point{x, y};
}

void Polygon(Raster& dst, std::span<const Point> pts) {
  const std::size_t n = pts.size();
  if (n == 0) return;
  if (dst.brushStyle != BrushStyle::Clear && n >= 3) {
    const Bgr colour = ToBgr(dst.brushColor);
    int minY = pts[0].y, maxY = pts[0].y;
    for (const Point& p : pts) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    std::vector<double> xs;
    for (int y = std::max(minY, 0); y < std::min(maxY + 1, dst.Height()); ++y) {
      const double sy = y + 0.5;
      xs.clear();
      for (std::size_t i = 0; i < n; ++i) {
        const Point& a = pts[i];
        const Point& b = pts[(i + 1) % n];
        if (a.y == b.y) continue;
        const Point& top = a.y < b.y ? a : b;
        const Point& bot = a.y < b.y ? b : a;
        if (!(top.y <= sy && sy < bot.y)) continue;
        xs.push_back(top.x + (sy - top.y) * (bot.x - top.x) / static_cast<double>(bot.y - top.y));
      }
      std::sort(xs.begin(), xs.end());
      for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
        // Centres x + 0.5 with xs[k] <= x + 0.5 < xs[k + 1].
        const int x0 = std::max(static_cast<int>(std::ceil(xs[k] - 0.5)), 0);
        const int x1 = std::min(static_cast<int>(std::ceil(xs[k + 1] - 0.5)), dst.Width());
        for (int x = x0; x < x1; ++x) dst.Row(y)[x] = colour;
      }
    }
  }
  MoveTo(dst, pts[n - 1].x, pts[n - 1].y);
  for (const Point& p : pts) LineTo(dst, p.x, p.y);
}

void Ellipse(Raster& dst, Rect r) {
  if (r.right < r.left) std::swap(r.left, r.right);
  if (r.bottom < r.top) std::swap(r.top, r.bottom);
  if (r.right == r.left || r.bottom == r.top) return;
  if (dst.brushStyle != BrushStyle::Clear) {
    const Bgr colour = ToBgr(dst.brushColor);
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, dst.Height()); ++y) {
      const EllipseRun run = EllipseRow(r, y);
      const long long from = std::max<long long>(run.from, 0);
      const long long to = std::min<long long>(run.to, dst.Width() - 1);
      if (from <= to) std::fill(dst.Row(y) + from, dst.Row(y) + to + 1, colour);
    }
  }
  if (dst.penStyle == PenStyle::Clear) return;
  const Bgr pen = ToBgr(dst.penColor);
  EllipseBoundary(dst, r, pen);
  if (dst.penWidth >= 2)
    EllipseBoundary(dst, Rect{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, pen);
}

void FloodFillSurface(Raster& dst, int x, int y, TColor surface) {
  if (!dst.Contains(x, y) || dst.Pixel(x, y) != surface) return;
  const Bgr fill = ToBgr(dst.brushColor);
  const Bgr match = ToBgr(surface);
  auto same = [&](const Bgr& p) { return p.b == match.b && p.g == match.g && p.r == match.r; };
  if (fill.b == match.b && fill.g == match.g && fill.r == match.r) return;
  // Scanline fill with an explicit stack of seeds.
  std::vector<Point> seeds{{x, y}};
  while (!seeds.empty()) {
    const Point s = seeds.back();
    seeds.pop_back();
    Bgr* row = dst.Row(s.y);
    if (!same(row[s.x])) continue;
    int l = s.x, r = s.x;
    while (l > 0 && same(row[l - 1])) --l;
    while (r + 1 < dst.Width() && same(row[r + 1])) ++r;
    for (int i = l; i <= r; ++i) row[i] = fill;
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= dst.Height()) continue;
      const Bgr* nrow = dst.Row(ny);
      for (int i = l; i <= r; ++i) {
        if (same(nrow[i]) && (i == r || !same(nrow[i + 1]))) seeds.push_back({i, ny});
      }
    }
  }
}

}  // namespace qy
