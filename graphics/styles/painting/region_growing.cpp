#include "graphics/styles/painting/region_growing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "graphics/core/canvas.h"
#include "graphics/core/random.h"
#include "graphics/filters/tone.h"
#include "graphics/io/builtin.h"

namespace qy {
namespace {

// The colour the flood fill gives to the region being painted in the work map: red 255, green
// 127, blue 0. The hole closing counts work-map pixels by their green value 127.
constexpr TColor kRegionColour = RGB(255, 127, 0);
constexpr Bgr kRegionBgr{0, 127, 255};

inline bool IsWhite(const Bgr& p) {
  return p.b == 255 && p.g == 255 && p.r == 255;
}
inline bool Same(const Bgr& a, const Bgr& b) {
  return a.b == b.b && a.g == b.g && a.r == b.r;
}

PaperTable LoadPaper(builtin::Picture name) {
  const Raster& picture = BuiltinPicture(name);
  PaperTable table;
  table.red.assign(static_cast<std::size_t>(PaperTable::kWidth) * PaperTable::kHeight, 255);
  std::int64_t sum = 0;
  for (int y = 0; y < PaperTable::kHeight; ++y)
    for (int x = 0; x < PaperTable::kWidth; ++x) {
      // A smaller picture leaves white where it has no pixel.
      const int v = picture.Contains(x, y) ? picture.Row(y)[x].r : 255;
      table.red[static_cast<std::size_t>(y) * PaperTable::kWidth + x] =
          static_cast<std::uint8_t>(v);
      sum += v;
    }
  table.mean = static_cast<int>(sum / (PaperTable::kWidth * PaperTable::kHeight));
  return table;
}

// The painted value of channel mean mc with relief t, limited to 0..254 so that a painted pixel
// never reads as unpainted white.
inline std::uint8_t PaintValue(int mc, int paperMean, int t, int k) {
  return static_cast<std::uint8_t>(std::clamp(mc + ((paperMean - t) * k) / 255, 0, 254));
}

class Painter {
 public:
  Painter(const Raster& src, Raster& dst, const PaperTable& paper, Host& host)
      : s_(src), d_(dst), paper_(paper), host_(host), w_(src.Width()), h_(src.Height()) {}

  // Returns false when a stop request ended the region loop.
  bool Regions(int k);
  void Gaps(int k);

 private:
  struct Region {
    int x, y, r;
    Bgr seed;
  };
  // One side of a ring: its current run and longest run of joined pixels.
  struct Run {
    int run = 0, longest = 0;
  };

  // One unpainted position of a ring side.
  void Visit(int x, int y, const Bgr& p, const Bgr& seed, std::int64_t tolerance, Run& side) {
    const int diff = std::abs(p.r - seed.r) + std::abs(p.g - seed.g) + std::abs(p.b - seed.b);
    if (diff < tolerance) {
      e_.Row(y)[x] = seed;
      Touch(x, y);
      side.longest = std::max(side.longest, ++side.run);
    } else {
      side.run = 0;
    }
  }
  // The positions i = from .. to of a side whose painted flags are flags[i], visited in order;
  // painted positions change nothing and are skipped eight at a time.
  template <typename VisitAt>
  static void Side(const std::uint8_t* flags, int from, int to, VisitAt visit) {
    int i = from;
    while (i <= to) {
      if (flags[i] == 0) {
        visit(i);
        ++i;
        continue;
      }
      ++i;
      std::uint64_t eight;
      while (i + 8 <= to + 1 && (std::memcpy(&eight, flags + i, 8), eight == ~std::uint64_t{0}))
        i += 8;
    }
  }
  // Notes that E(x, y) may no longer be white.
  void Touch(int x, int y) {
    dirtyLo_[static_cast<std::size_t>(y)] = std::min(dirtyLo_[static_cast<std::size_t>(y)], x);
    dirtyHi_[static_cast<std::size_t>(y)] = std::max(dirtyHi_[static_cast<std::size_t>(y)], x);
  }
  // Columns lo .. hi of row y that may hold non-white work-map pixels within [from, to]
  // (empty when lo > hi).
  std::pair<int, int> Dirty(int y, int from, int to) const {
    return {std::max(from, dirtyLo_[static_cast<std::size_t>(y)]),
            std::min(to, dirtyHi_[static_cast<std::size_t>(y)])};
  }
  void Whiten(int left, int top, int right, int bottom);
  // Marks D(x, y) painted (its value is at most 254 in some channel from now on).
  void MarkPainted(int x, int y) {
    flags_[static_cast<std::size_t>(y) * w_ + x] = 0xFF;
    flagsByColumn_[static_cast<std::size_t>(x) * h_ + y] = 0xFF;
  }
  // Grows the region ring by ring; returns the ring at which growth stopped (maxR + 1 when it
  // never stopped).
  int Grow(int x, int y, const Bgr& seed, int it, int p2);
  void Paint(const Region& region, int k);

  const Raster& s_;
  Raster& d_;
  const PaperTable& paper_;
  Host& host_;
  int w_, h_;
  Raster e_;
  std::int64_t painted_ = 0;
  std::vector<int> firstY_, lastY_;
  // 0xFF where D is painted, row by row and column by column.
  std::vector<std::uint8_t> flags_, flagsByColumn_;
  // The source column by column, for the column sides of the rings.
  std::vector<Bgr> sByColumn_;
  // Per row of E, the columns outside dirtyLo .. dirtyHi are white: the square scans, the hole
  // closing and the whitening only look inside.
  std::vector<int> dirtyLo_, dirtyHi_;
};

int Painter::Grow(int x, int y, const Bgr& seed, int it, int p2) {
  const int maxR = std::max(std::max(x, w_ - x), std::max(y, h_ - y));
  const int growShift = host_.flags.busy ? 9 : 5;
  const std::int64_t growth = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(p2 + 1) * static_cast<std::uint64_t>(it)) >> growShift);
  int r = 1;
  for (; r <= maxR; ++r) {
    const std::int64_t tolerance = std::max(p2 >> 3, p2 - r) + 1 + growth;
    Run top, bottom, left, right;
    const int x0 = std::max(0, x - r), x1 = std::min(w_ - 1, x + r);
    const int y0 = std::max(0, y - r), y1 = std::min(h_ - 1, y + r);
    // A painted position is one whose D pixel is no longer white; the flags tell it from one
    // byte, and the column sides read theirs from the column-major copy.
    auto row = [&](int Y, Run& side) {
      const Bgr* s = s_.Row(Y);
      Side(flags_.data() + static_cast<std::size_t>(Y) * w_, x0, x1,
           [&](int X) { Visit(X, Y, s[X], seed, tolerance, side); });
    };
    auto column = [&](int X, Run& side) {
      const Bgr* s = sByColumn_.data() + static_cast<std::size_t>(X) * h_;
      Side(flagsByColumn_.data() + static_cast<std::size_t>(X) * h_, y0, y1,
           [&](int Y) { Visit(X, Y, s[Y], seed, tolerance, side); });
    };
    if (y - r >= 0) row(y - r, top);
    if (y + r <= h_ - 1) row(y + r, bottom);
    if (x - r >= 0) column(x - r, left);
    if (x + r <= w_ - 1) column(x + r, right);
    const int l = top.longest + bottom.longest + left.longest + right.longest;
    if ((r < 20 && l <= 3) || (r >= 20 && l <= 10)) break;
  }
  return r;
}

void Painter::Paint(const Region& g, int k) {
  const int x = g.x, y = g.y, r = g.r;
  e_.Row(y)[x] = g.seed;
  Touch(x, y);
  e_.brushColor = kRegionColour;
  const TColor seed = RGB(g.seed.r, g.seed.g, g.seed.b);
  FloodFillSurface(e_, x, y, seed);

  // Sums, count (from 1) and the bounding box over the square; the box needs, per column in
  // increasing X, the topmost and the lowest region pixel (see RegionBounds).
  const int x0 = std::max(0, x - r), x1 = std::min(w_ - 1, x + r);
  const int y0 = std::max(0, y - r), y1 = std::min(h_ - 1, y + r);
  const std::size_t columns = static_cast<std::size_t>(x1 - x0 + 1);
  firstY_.assign(columns, -1);
  lastY_.assign(columns, -1);
  std::int64_t sumR = 0, sumG = 0, sumB = 0, count = 1;
  for (int Y = y0; Y <= y1; ++Y) {
    const Bgr* e = e_.Row(Y);
    const Bgr* s = s_.Row(Y);
    const auto [from, to] = Dirty(Y, x0, x1);
    for (int X = from; X <= to; ++X) {
      if (!Same(e[X], kRegionBgr)) continue;
      sumR += s[X].r, sumG += s[X].g, sumB += s[X].b, ++count;
      const std::size_t i = static_cast<std::size_t>(X - x0);
      if (firstY_[i] < 0) firstY_[i] = Y;
      lastY_[i] = Y;
    }
  }
  const RegionBox box = RegionBounds(x0, firstY_, lastY_, w_, h_);
  const int mr = static_cast<int>(sumR / count), mg = static_cast<int>(sumG / count),
            mb = static_cast<int>(sumB / count);
  const int mp = paper_.mean;
  // The relief is read at an offset of the channel's mean, so each channel reads the paper at
  // its own place.
  auto paint = [&](Bgr& d, int X, int Y) {
    d.r = PaintValue(mr, mp, paper_.At((X + x + mr) % 1023, (Y + y + mr) % 767), k);
    d.g = PaintValue(mg, mp, paper_.At((X + x + mg) % 1023, (Y + y + mg) % 767), k);
    d.b = PaintValue(mb, mp, paper_.At((X + x + mb) % 1023, (Y + y + mb) % 767), k);
  };
  for (int Y = box.minY; Y <= box.maxY; ++Y) {
    const Bgr* e = e_.Row(Y);
    Bgr* d = d_.Row(Y);
    const auto [from, to] = Dirty(Y, box.minX, box.maxX);
    for (int X = from; X <= to; ++X) {
      if (!Same(e[X], kRegionBgr)) continue;
      paint(d[X], X, Y);
      MarkPainted(X, Y);
      ++painted_;
    }
  }
  // Close holes: a white work-map pixel with at least 8 pixels of green 127 in its 5 x 5
  // window is painted too (not counted).
  for (int Y = box.minY + 2; Y <= box.maxY - 2; ++Y) {
    const Bgr* e = e_.Row(Y);
    Bgr* d = d_.Row(Y);
    // Only a window that reaches a dirty column of its five rows can count a mark.
    int lo = w_, hi = -1;
    for (int dy = -2; dy <= 2; ++dy) {
      lo = std::min(lo, dirtyLo_[static_cast<std::size_t>(Y + dy)]);
      hi = std::max(hi, dirtyHi_[static_cast<std::size_t>(Y + dy)]);
    }
    const int from = std::max(box.minX + 2, lo - 2), to = std::min(box.maxX - 2, hi + 2);
    for (int X = from; X <= to; ++X) {
      if (!IsWhite(e[X])) continue;
      int marked = 0;
      for (int dy = -2; dy <= 2; ++dy) {
        const Bgr* row = e_.Row(Y + dy);
        for (int dx = -2; dx <= 2; ++dx) marked += row[X + dx].g == 127;
      }
      if (marked >= 8) {
        paint(d[X], X, Y);
        MarkPainted(X, Y);
      }
    }
  }
  Whiten(x - r - 1, y - r - 1, x + r + 1, y + r + 1);
}

// FillRect of E with white over (left, top, right, bottom), right and bottom exclusive, written
// only where E may not be white.
void Painter::Whiten(int left, int top, int right, int bottom) {
  const int l = std::max(left, 0), r = std::min(right, w_) - 1;
  for (int Y = std::max(top, 0); Y < std::min(bottom, h_); ++Y) {
    const auto [from, to] = Dirty(Y, l, r);
    if (from > to) continue;
    std::memset(e_.Row(Y) + from, 255, static_cast<std::size_t>(to - from + 1) * sizeof(Bgr));
    int& lo = dirtyLo_[static_cast<std::size_t>(Y)];
    int& hi = dirtyHi_[static_cast<std::size_t>(Y)];
    if (from == lo && to == hi)
      lo = w_, hi = -1;
    else if (from == lo)
      lo = to + 1;
    else if (to == hi)
      hi = from - 1;
  }
}

bool Painter::Regions(int k) {
  e_.SetSize(w_, h_);
  e_.Fill(kWhite);
  const std::size_t pixels = static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_);
  flags_.assign(pixels, 0);
  flagsByColumn_.assign(pixels, 0);
  sByColumn_.resize(pixels);
  dirtyLo_.assign(static_cast<std::size_t>(h_), w_);
  dirtyHi_.assign(static_cast<std::size_t>(h_), -1);
  for (int y = 0; y < h_; ++y) {
    const Bgr* row = s_.Row(y);
    for (int x = 0; x < w_; ++x) sByColumn_[static_cast<std::size_t>(x) * h_ + y] = row[x];
  }
  const std::int64_t area = static_cast<std::int64_t>(w_) * h_;
  // Pictures of fewer than 140 (100) pixels would make these divisors 0.
  const std::int64_t coverUnit = std::max<std::int64_t>(1, area / 140);
  const std::int64_t percentUnit = std::max<std::int64_t>(1, area / 100);
  const bool showPartial = host_.flags.busy && !host_.flags.manualBrushMode;
  const std::int64_t last = (static_cast<std::int64_t>(w_) + h_) * 100;
  for (std::int64_t it = 0; it <= last; ++it) {
    int x = 0, y = 0;
    bool found = false;
    for (int tries = 0; tries < 151 && !found; ++tries) {
      x = Random(w_ - 1);
      y = Random(h_ - 1);
      const Bgr& s = s_.Row(y)[x];
      found = IsWhite(d_.Row(y)[x]) && (s.r < 250 || s.g < 250 || s.b < 250);
    }
    if (!found) break;
    if (painted_ / coverUnit > (host_.Param(1) >> 1)) break;
    const Bgr seed = s_.Row(y)[x];
    const int r = Grow(x, y, seed, static_cast<int>(it), host_.Param(2));
    host_.PumpUnlessPreview();
    if (host_.Stopped()) return false;
    if (r >= 4) Paint(Region{x, y, r, seed}, k);
    if (it % 150 == 0 && showPartial) host_.PaintPartial(d_);
    if (it % 33 == 0) host_.ShowProgress(static_cast<int>(painted_ / percentUnit), 85, 1, 1);
  }
  return true;
}

void Painter::Gaps(int k) {
  const int mp = paper_.mean;
  for (int Y = 0; Y < h_; ++Y) {
    Bgr* d = d_.Row(Y);
    const Bgr* s = s_.Row(Y);
    for (int X = 0; X < w_; ++X) {
      if (!IsWhite(d[X])) continue;
      const int t = paper_.At(X % 1023, Y % 767);
      d[X] = Bgr{PaintValue(s[X].b, mp, t, k), PaintValue(s[X].g, mp, t, k),
                 PaintValue(s[X].r, mp, t, k)};
    }
  }
}

}  // namespace

const PaperTable& WatercolorPaper() {
  static const PaperTable table = LoadPaper(builtin::kWatercolourPaper);
  return table;
}

const PaperTable& ImpastoPaper() {
  static const PaperTable table = LoadPaper(builtin::kImpastoPaper);
  return table;
}

RegionBox RegionBounds(int left, const std::vector<int>& firstY, const std::vector<int>& lastY,
                       int w, int h) {
  RegionBox b{w, 1, h, 1};
  auto update = [&b](int X, int Y) {
    if (X < b.minX)
      b.minX = X;
    else if (X > b.maxX)
      b.maxX = X;
    if (Y < b.minY)
      b.minY = Y;
    else if (Y > b.maxY)
      b.maxY = Y;
  };
  // Within a column the rows come in increasing order: after its first pixel, the others can
  // only raise maxY (to the lowest one) and repeat the column's X update.
  for (std::size_t i = 0; i < firstY.size(); ++i) {
    if (firstY[i] < 0) continue;
    const int X = left + static_cast<int>(i);
    update(X, firstY[i]);
    if (lastY[i] != firstY[i]) update(X, lastY[i]);
  }
  return b;
}

void RegionGrowingPainting(const Raster& src, Raster& dst, PaintingPaper kind, Host& host) {
  const int k = 2 * host.Param(5);
  const PaperTable& paper = kind == PaintingPaper::Watercolor ? WatercolorPaper() : ImpastoPaper();
  const int w = src.Width(), h = src.Height();
  const bool showPartial = host.flags.busy && !host.flags.manualBrushMode;
  dst.SetSize(w, h);
  dst.penColor = kWhite;
  dst.brushColor = kWhite;
  dst.Fill(kWhite);
  if (w <= 0 || h <= 0) {
    host.flags.busy = false;
    return;
  }
  // The drawing panel starts white.
  if (showPartial) host.PaintPartial(dst);
  host.ShowProgress(0, 85, 1, 1);

  Painter painter(src, dst, paper, host);
  if (!painter.Regions(k)) return;
  painter.Gaps(k);
  host.ShowProgress(85, 85, 1, 1);

  // Tone, column by column (the watercolour's random brightening follows this order).
  const int offset = host.Param(4) - 127;
  if (kind == PaintingPaper::Watercolor) {
    for (int X = 0; X < w; ++X)
      for (int Y = 0; Y < h; ++Y) {
        Bgr& d = dst.Row(Y)[X];
        const int b = (d.r + d.g + d.b) >> 5;
        const int n = b + Random(b >> 2) + offset;
        d = Bgr{static_cast<std::uint8_t>(ClampByte(d.b + n)),
                static_cast<std::uint8_t>(ClampByte(d.g + n)),
                static_cast<std::uint8_t>(ClampByte(d.r + n))};
      }
  } else if (offset != 0) {
    for (int Y = 0; Y < h; ++Y) {
      std::uint8_t* d = dst.ScanLine(Y);
      for (int i = 0; i < 3 * w; ++i) d[i] = static_cast<std::uint8_t>(ClampByte(d[i] + offset));
    }
  }

  // The source's edges darken the painting, more in dark places; the last row and column are
  // left as they are.
  for (int Y = 0; Y + 1 < h; ++Y) {
    const Bgr* s = src.Row(Y);
    const Bgr* below = src.Row(Y + 1);
    Bgr* d = dst.Row(Y);
    for (int X = 0; X + 1 < w; ++X) {
      const Bgr& p = s[X];
      const int g =
          (std::abs(p.r - s[X + 1].r) + std::abs(p.r - below[X].r) + std::abs(p.g - s[X + 1].g) +
           std::abs(p.g - below[X].g) + std::abs(p.b - s[X + 1].b) + std::abs(p.b - below[X].b)) /
          4;
      const int lightness = (p.r + p.g + p.b) / 3;
      const int a = std::min(65, ((356 - lightness) * g) / 256);
      if (a >= 5)
        d[X] = Bgr{static_cast<std::uint8_t>(ClampByte(d[X].b - a)),
                   static_cast<std::uint8_t>(ClampByte(d[X].g - a)),
                   static_cast<std::uint8_t>(ClampByte(d[X].r - a))};
    }
  }

  ChangeSaturation(dst, (host.Param(3) - 50) * 2, host);
  if (showPartial) host.PaintPartial(dst);
  host.SetBusyCursor(false);
  host.flags.busy = false;
}

}  // namespace qy
