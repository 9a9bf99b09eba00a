/*
 * Exercises the brushstroke painting styles: the edge-stroke pass, quarter turns, silent rotation,
 * custom-brush framing, and golden checksums for the random-strokes and expressive styles. Two
 * plain reference loops replay the stamp and expressive-stroke algorithms step by step. They are
 * checked against the fast forms for equal pictures and an equal final RandSeed, so each reference
 * must draw random numbers in exactly the same order and count as the fast form. Hosts carry the
 * five slider parameters, flags, progress counters and the shared custom-brush state that the
 * styles read.
 */
#include "graphics/styles/brushstroke/brushstroke_paintings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "graphics/core/canvas.h"
#include "graphics/core/edge_angle.h"
#include "graphics/core/random.h"
#include "graphics/filters/filters.h"
#include "graphics/filters/resample.h"
#include "graphics/filters/rotate_angle.h"
#include "graphics/filters/tone.h"
#include "graphics/io/builtin.h"
#include "support/fixtures.h"
#include "support/style_defaults.h"

namespace qy {
namespace {

using test::Checksum;
using test::CountingHost;
using test::PhotoFixture;
using test::Uniform;

// Reads the red byte at (x, y) through the row pointer with no bounds check. For brush rasters it
// serves as the mask: 255 is blank paper, lower values are ink.
int Red(const Raster& r, int x, int y) {
  return r.Row(y)[x].r;
}

// ---------------------------------------------------------------------------------------------
// Plain forms of the trial loops, step by step as the styles are defined: the tile copied from
// the painting, inked, measured before and after over the whole tile and drawn back; the
// repeated search for the smallest cost in a cell. The fast forms must give the same pictures.

void NewOrientation(bool sheet, Raster& working, Raster& brush, Raster& tile, Host& host) {
  // With the sheet style the brush comes from the custom brush or from one of 38 cells of the
  // built-in sheet, five cells per row (r = 12 gives column 2, row 2), and is resized to the
  // brush's current size. The Random(38) draw comes before Random(360), and that order is part of
  // the seed contract.
  if (sheet) {
    if (host.shared.useCustomBrush) {
      working = CustomBrushPicture(host);
    } else {
      const int r = Random(38);
      working.SetSize(250, 250);
      CopyImageCell(BuiltinPicture(builtin::kBrushSheet), working, 250, 250, r % 5, r / 5);
    }
    SmoothResize(working, brush);
  } else {
    SmoothResizeFast(BuiltinPicture(builtin::kPencilStamp), brush);
  }
  // The rotated picture lands in the larger tile, then its centre, bw × bh, is copied back into
  // the brush. The tile is cut back to brush size so it can later hold the painting under a stamp.
  RotateByAngleSilent(brush, tile, Random(360), host);
  const int bw = brush.Width(), bh = brush.Height(), tw = tile.Width(), th = tile.Height();
  CopyRect(brush, Rect{0, 0, bw - 1, bh - 1}, tile,
           Rect{(tw - bw) >> 1, (th - bh) >> 1, (tw + bw) >> 1, (th + bh) >> 1});
  tile.SetSize(bw, bh);
}

// Sharpens s in place, so callers pass a copy. The loop lays stamps level by level, shrinking the
// brush by 10% per level until it is below P(1) + 5. It then darkens by the edge strokes and
// finishes with per-style filters.
void ReferenceStampPainting(Raster& s, Raster& d, bool sheet, Host& host) {
  auto P = [&](int n) { return host.Param(n); };
  UnsharpMask(s, 10, host);
  // Only the sheet style reseeds from the sliders; the pastel style keeps whatever seed the caller
  // set.
  if (sheet) RandSeed = static_cast<std::uint32_t>(P(1) + P(2) + P(3) + P(4) + P(5));
  // a is the acceptance multiplier used when a stamp is kept: sheet with P(5) = 200 gives 914,
  // pastel with P(5) = 200 gives 940.
  const long long a = sheet ? 2 * P(5) + 514 : P(5) * 150 / 100 + 640;
  // Pixels whose red is within near of the source count as already painted: P(5) = 200 gives 5.
  // P(5) = 255 gives 0, so the first random centre is always taken.
  const int near = (255 - P(5)) / 10;
  const int f0 = P(2) + 6;
  // Later reads of P(1) see the moved slider, as the minimum-above-maximum test checks through
  // params[0].
  if (P(1) >= P(2)) host.MoveSlider(1, P(2));
  // The budget uses d's size before d is resized to the source. Example 64 × 48, P = {7, 200, 40,
  // …}: 1536 × 40 = 61440, divided by (193 / 100 + 1) = 2 gives 30720, and the sheet's × 4 gives
  // 122880.
  long long b = static_cast<long long>(d.Width()) * d.Height() / 2 * P(3);
  b /= (P(2) - P(1)) / 100 + 1;
  if (sheet) {
    b = std::min(b * 4, 700000000LL);
    // The MAX tripling is applied after the cap, so it can exceed 700000000.
    if (host.ShowsMax(3)) b *= 3;
  } else {
    b = std::min(b * 2, 5000000000LL);
  }
  int f = f0;
  // Stamps per level are the budget over brush area: 122880 / (206 × 206) = 2 for the example
  // above.
  long long n = b / (f * f);
  const int w = s.Width(), h = s.Height();
  d.SetSize(w, h);
  // Off-white start; the stop test compares against exactly this colour.
  d.Fill(RGB(255, 255, 240));
  Raster e(w, h);
  DrawEdgeStrokes(s, e, 4, 180, 20, host);
  Raster working, br(f, f), ti(f, f);
  if (sheet) {
    working.SetSize(250, 250);
    // The first sheet brush is always cell 0,0. The custom brush enters only at the first
    // NewOrientation.
    CopyImageCell(BuiltinPicture(builtin::kBrushSheet), working, 250, 250, 0, 0);
    StretchDraw(br, Rect{0, 0, f, f}, working);
  } else {
    StretchDraw(br, Rect{0, 0, f, f}, BuiltinPicture(builtin::kPencilStamp));
  }
  int hw = br.Width() >> 1, hh = br.Height() >> 1;
  long long counter = sheet ? 1 : 0;
  bool first = true;
  while (f >= P(1) + 5) {
    // While the sheet is on its first brush, the counter advances only on a 16-in-100 draw, so
    // that brush lasts longer. This extra Random call happens only in that phase.
    if (!sheet || !first) {
      ++counter;
    } else if (Random(100) < 16) {
      ++counter;
    }
    // A stop returns with the sheet as laid, skipping the darkening and finishing passes.
    if (host.Stopped()) return;
    // Random centres are drawn until one differs from the painting by at least near. The search
    // gives up after kCentreSearchLimit tries, which ends the level.
    int cx = Random(w), cy = Random(h), failures = 0;
    while (std::abs(Red(s, cx, cy) - Red(d, cx, cy)) < near) {
      if (++failures == kCentreSearchLimit) break;
      cx = Random(w);
      cy = Random(h);
    }
    const bool found = failures < kCentreSearchLimit;
    // f shrinks by integer 90%, so 206 becomes 185. Zeroing the counter makes the next check pick
    // a new brush at the new size right away.
    if (counter >= n || !found) {
      first = false;
      f = f * 90 / 100;
      n = b / (f * f);
      br.SetSize(f, f);
      ti.SetSize(f, f);
      hw = hh = f >> 1;
      counter = 0;
    }
    if (counter % 500 == 0) {
      first = false;
      NewOrientation(sheet, working, br, ti, host);
    }
    // A failed search can still shrink the level and change the brush, but it lays no stamp. Since
    // each failure shrinks f, the loop always ends.
    if (!found) continue;
    auto inside = [&](int x, int y) { return x >= 1 && x <= w - 2 && y >= 1 && y <= h - 2; };
    // Averages the source under inked brush pixels that lie inside the one-pixel border. The sums
    // are kept in b, g, r order to match Bgr.
    long long sum[3] = {0, 0, 0}, cnt = 0;
    for (int j = 0; j < br.Height(); ++j)
      for (int i = 0; i < br.Width(); ++i)
        if (Red(br, i, j) < 250 && inside(cx + i - hw, cy + j - hh)) {
          const Bgr p = s.Row(cy + j - hh)[cx + i - hw];
          sum[0] += p.b;
          sum[1] += p.g;
          sum[2] += p.r;
          ++cnt;
        }
    int colour[3] = {0, 0, 0};
    if (cnt > 0)
      for (int c = 0; c < 3; ++c) colour[c] = static_cast<int>(sum[c] / cnt);
    // The tile takes the painting around the centre. Inked pixels away from the tile's border are
    // blended toward the colour with weight (255 − m) / 256. For example, m = 0, colour 100 and t
    // = 200 give 25500 >> 8 = 99.
    CopyRect(ti, Rect{0, 0, ti.Width(), ti.Height()}, d, Rect{cx - hw, cy - hh, cx + hw, cy + hh});
    for (int i = 1; i <= ti.Width() - 2 && i <= br.Width() - 2; ++i)
      for (int j = 1; j <= ti.Height() - 2 && j <= br.Height() - 2; ++j) {
        const int m = Red(br, i, j);
        if (m >= 250) continue;
        Bgr& t = ti.Row(j)[i];
        t.b = static_cast<std::uint8_t>((t.b * m + (255 - m) * colour[0]) >> 8);
        t.g = static_cast<std::uint8_t>((t.g * m + (255 - m) * colour[1]) >> 8);
        t.r = static_cast<std::uint8_t>((t.r * m + (255 - m) * colour[2]) >> 8);
      }
    auto diff = [](const Bgr& p, const Bgr& q) {
      return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
    };
    // The sheet's first brush gets a 300000 bonus so early stamps pass easily. After that the
    // sheet subtracts (260 − P(5)) × hw, clamped to 0 below, which makes stamps harder to accept.
    long long before = sheet ? (first ? 300000 : -(260 - P(5)) * hw) : 0;
    for (int x = cx - hw; x <= cx + hw - 1; ++x)
      for (int y = cy - hh; y <= cy + hh - 1; ++y)
        if (Red(br, x - cx + hw, y - cy + hh) < 250 && inside(x, y))
          before += diff(s.Row(y)[x], d.Row(y)[x]);
    if (before < 0) before = 0;
    long long after = 0;
    for (int j = 0; j < ti.Height(); ++j)
      for (int i = 0; i < ti.Width(); ++i)
        if (Red(br, i, j) < 250 && inside(cx + i - hw, cy + j - hh))
          after += diff(s.Row(cy + j - hh)[cx + i - hw], ti.Row(j)[i]);
    // A stamp is kept only if it lowers the cost to under about a / 1024 of before. For example,
    // before = 10240 gives 10 × 914 = 9140 for the sheet.
    if (after < (before >> 10) * a) Draw(d, cx - hw, cy - hh, ti);
  }
  // Darkens every pixel except the last row and column. Example: channel differences of 30 and
  // edge red 195 give (30 + 120) / 3 = 50, and with P(4) = 30 that is 50 × 30 / 300 = 5 subtracted
  // from each channel.
  const int p4 = P(4);
  for (int x = 0; x <= w - 2; ++x)
    for (int y = 0; y <= h - 2; ++y) {
      Bgr& q = d.Row(y)[x];
      const Bgr p = s.Row(y)[x], t = e.Row(y)[x];
      const int er = (std::abs(q.r - p.r) + 2 * (255 - t.r)) / 3;
      const int eg = (std::abs(q.g - p.g) + 2 * (255 - t.g)) / 3;
      const int eb = (std::abs(q.b - p.b) + 2 * (255 - t.b)) / 3;
      const int amount = (er + eg + eb) / 3 * p4 / 300;
      q = Bgr{static_cast<std::uint8_t>(ClampByte(q.b - amount)),
              static_cast<std::uint8_t>(ClampByte(q.g - amount)),
              static_cast<std::uint8_t>(ClampByte(q.r - amount))};
    }
  if (sheet) {
    UnsharpMask(d, 20, host);
    Sharpen(d);
  } else {
    ChangeSaturation(d, 10, host);
    UnsharpMask(d, 10, host);
  }
}

struct Stroke {
  int x, y;
};

// Builds a per-pixel contrast map and ten brushes at 18-degree steps. A scan pass then tries
// stamps, storing each pixel's cheapest orientation, colour and cost in match. A grid pass finally
// restamps the cheapest positions in each cell.
void ReferenceExpressiveStrokes(const Raster& s, Raster& d, int size, int count, int chance,
                                int pass, Host& host) {
  // Odd sizes round up, so 15 becomes 16 and half × 2 always equals size.
  if (size % 2 != 0) ++size;
  const int half = size / 2, w = d.Width(), h = d.Height();
  RandSeed = static_cast<std::uint32_t>(host.Param(1) + host.Param(2) + host.Param(3) +
                                        host.Param(4) + host.Param(5));
  struct Rec {
    // A cost of 99999999 marks a pixel never tried, or already used by the grid pass.
    int k = 0, cost = 99999999;
    int c[3] = {0, 0, 0};
  };
  std::vector<std::vector<Rec>> match(static_cast<std::size_t>(w),
                                      std::vector<Rec>(static_cast<std::size_t>(h)));
  std::vector<std::vector<int>> e(static_cast<std::size_t>(w),
                                  std::vector<int>(static_cast<std::size_t>(h), 0));
  // For each of the three packed channels, contrast is |centre − mean of the 8 neighbours|, summed
  // and divided by 3. For example, a centre of 200 against neighbours of 100 gives 100. Border
  // pixels stay 0.
  for (int y = 1; y <= h - 2; ++y)
    for (int x = 1; x <= w - 2; ++x) {
      int a = 0;
      for (int shift : {0, 8, 16}) {
        auto ch = [&](int xx, int yy) {
          return static_cast<int>((s.Pixel(xx, yy) >> shift) & 255);
        };
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) n += ch(x + dx, y + dy);
        a += std::abs(ch(x, y) - (n >> 3));
      }
      e[x][y] = a / 3;
    }
  Raster working;
  if (host.shared.useCustomBrush) {
    working = CustomBrushPicture(host);
  } else {
    working.SetSize(250, 250);
    // Cell 11 is column 1, row 2; cell 36 is column 1, row 7.
    const int cell = pass == 1 ? 11 : 36;
    CopyImageCell(BuiltinPicture(builtin::kBrushSheet), working, 250, 250, cell % 5, cell / 5);
  }
  std::vector<Raster> b(10);
  // 142% leaves room for the rotated square's diagonal, about 1.414 times its side.
  Raster r(size * 142 / 100, size * 142 / 100);
  for (int k = 0; k < 10; ++k) {
    b[k].SetSize(size, size);
    SmoothResize(working, b[k]);
    // k = 0 and k = 5 go through QuarterTurn, which turns counterclockwise for 0 and clockwise for
    // 90, as its test shows.
    if (18 * k % 90 != 0) {
      RotateByAngleSilent(b[k], r, 18 * k, host);
    } else {
      QuarterTurn(18 * k, b[k], r);
    }
    CopyRect(b[k], Rect{0, 0, size, size}, r,
             Rect{(r.Width() - size) / 2, (r.Height() - size) / 2, (r.Width() + size) / 2,
                  (r.Height() + size) / 2});
  }
  // ink is the darkness of the unrotated brush (red < 245). It is scaled by (125 − P(3)) / 5: 100
  // pixels of red 55 give 20000, and P(3) = 70 makes that 220000.
  long long ink = 0;
  for (int j = 0; j < size; ++j)
    for (int i = 0; i < size; ++i)
      if (Red(b[0], i, j) < 245) ink += 255 - Red(b[0], i, j);
  ink = ink * (125 - host.Param(3)) / 5;
  int cool = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // This threshold and the chance draw run for every pixel, skipped or not, so the count of
      // draws matches the fast form.
      const int jj = Random(static_cast<int>(ink >> 3)) + static_cast<int>(ink);
      // cool is a cooldown that carries across rows. Any pixel with contrast 5 or more clears it;
      // otherwise it counts down, suppressing stamps in flat areas after a very cheap one.
      if (e[x][y] >= 5) cool = 0;
      if (cool > 0) --cool;
      // Higher contrast makes a try likelier. With chance 104 and contrast 0, only draws 97 to 103
      // pass, 7 in 104.
      if (Random(chance) < 97 - e[x][y] || cool != 0) continue;
      Rec& rec = match[x][y];
      // For each orientation, takes the mean colour under the ink, then an ink-weighted error over
      // the window clipped to the picture. Pixels with ink weight 10 or less are ignored, and each
      // term is divided by 32 before summing. The cheapest orientation wins, and the earlier one
      // wins ties.
      for (int k = 0; k < 10; ++k) {
        long long sum[3] = {0, 0, 0}, n = 0;
        for (int j = 0; j < size; ++j)
          for (int i = 0; i < size; ++i) {
            const int px = x + i - half, py = y + j - half;
            if (Red(b[k], i, j) >= 245 || px < 0 || px > w - 2 || py < 0 || py > h - 2) continue;
            const Bgr p = s.Row(py)[px];
            sum[0] += p.b;
            sum[1] += p.g;
            sum[2] += p.r;
            ++n;
          }
        int c[3] = {0, 0, 0};
        if (n > 0)
          for (int q = 0; q < 3; ++q) c[q] = static_cast<int>(sum[q] / n);
        long long err = 0;
        for (int xx = std::max(0, x - half); xx <= std::min(w, x + half) - 1; ++xx)
          for (int yy = std::max(0, y - half); yy <= std::min(h, y + half) - 1; ++yy) {
            const int m = 255 - Red(b[k], xx - x + half, yy - y + half);
            if (m <= 10) continue;
            const Bgr p = s.Row(yy)[xx];
            err += ((std::abs(p.r - c[2]) + std::abs(p.g - c[1]) + std::abs(p.b - c[0])) * m) / 32;
          }
        if (err < rec.cost) {
          rec.k = k;
          rec.cost = static_cast<int>(err);
          std::copy(c, c + 3, rec.c);
        }
      }
      // The jitter span shrinks with contrast: contrast 0 gives offsets −7 to 6, contrast 12 or
      // more gives −1 to 0. The window shrinks by |da| and |db| on each side, so shifted brush
      // indices stay within 0 to size − 1.
      if (rec.cost <= jj) {
        if (rec.cost <= (jj >> 3)) cool = 33 - (host.Param(2) >> 3);
        const int span = 14 - std::min(e[x][y], 12);
        const int da = Random(span) - span / 2, db = Random(span) - span / 2;
        for (int yy = y - half + std::abs(db); yy <= y + half - 1 - std::abs(db); ++yy)
          for (int xx = x - half + std::abs(da); xx <= x + half - 1 - std::abs(da); ++xx) {
            if (!d.Contains(xx, yy)) continue;
            const int m = Red(b[rec.k], xx - x + half - da, yy - y + half - db);
            if (m >= 245) continue;
            Bgr& p = d.Row(yy)[xx];
            p.b = static_cast<std::uint8_t>((p.b * m + rec.c[0] * (255 - m)) >> 8);
            p.g = static_cast<std::uint8_t>((p.g * m + rec.c[1] * (255 - m)) >> 8);
            p.r = static_cast<std::uint8_t>((p.r * m + rec.c[2] * (255 - m)) >> 8);
          }
      }
    }
  // The grid pass accepts only costs up to 40% of the scan threshold.
  ink = ink * 100 / 250;
  Raster ti(size, size);
  // Cells run from bottom-right to top-left, skipping row and column 0. Centres at multiples of
  // size keep every window inside the picture, since (w / size − 1) × size + half − 1 < w.
  for (int gy = h / size - 1; gy >= 1; --gy)
    for (int gx = w / size - 1; gx >= 1; --gx) {
      std::vector<Stroke> strokes(static_cast<std::size_t>(count) + 1);
      int stop = -1;
      // Takes the cheapest position up to count + 1 times, with ties going to the first in
      // x-then-y order. Each taken position is marked used through its cost, while its orientation
      // and colour are kept. The first pick over the threshold stops the loop and is left out.
      for (int n = count; n >= 0; --n) {
        int best = 99999999, bx = 0, by = 0;
        for (int x = gx * size - half; x <= gx * size + half - 1; ++x)
          for (int y = gy * size - half; y <= gy * size + half - 1; ++y)
            if (match[x][y].cost < best) {
              best = match[x][y].cost;
              bx = x;
              by = y;
            }
        strokes[n] = {bx, by};
        match[bx][by].cost = 99999999;
        if (best > ink) {
          stop = n;
          break;
        }
      }
      // The cheapest pick sits at index count and is drawn last, so it ends up on top. When every
      // pick passes, stop stays −1 and all are drawn.
      for (int n = stop + 1; n <= count; ++n) {
        const int x = strokes[n].x, y = strokes[n].y;
        const Rec& rec = match[x][y];
        CopyRect(ti, Rect{0, 0, size, size}, d, Rect{x - half, y - half, x + half, y + half});
        for (int j = 0; j < size; ++j)
          for (int i = 0; i < size; ++i) {
            const int m = Red(b[rec.k], i, j);
            // Bytes are indexed 0 to 2 in the same b, g, r order as rec.c.
            auto* p = reinterpret_cast<std::uint8_t*>(&ti.Row(j)[i]);
            // The three cheapest picks on strong edges average a 50/50 mix with a shifted colour
            // and the normal blend. Pick count − n = 0 uses colour − 1 and a looser mask limit of
            // 240.
            if (count - n <= 2 && e[x][y] >= 10) {
              if (m >= 240) continue;
              for (int q = 0; q < 3; ++q) {
                const int c2 = ClampByte(rec.c[q] + (count - n) - 1);
                p[q] = static_cast<std::uint8_t>(
                    ((p[q] * 50 + c2 * 50) / 100 + ((p[q] * m + rec.c[q] * (255 - m)) >> 8)) >> 1);
              }
            } else {
              if (m >= 245) continue;
              for (int q = 0; q < 3; ++q)
                p[q] = static_cast<std::uint8_t>((p[q] * m + rec.c[q] * (255 - m)) >> 8);
            }
          }
        Draw(d, x - half, y - half, ti);
      }
    }
}

// ---------------------------------------------------------------------------------------------

TEST(EdgeAngleTable, FixedDecimalConstants) {
  // Pins the table to these exact decimal constants, converted from long double.
  EXPECT_EQ(EdgeAngleTable(1, 0), static_cast<double>(1.5707L));
  EXPECT_EQ(EdgeAngleTable(0, 5), static_cast<double>(3.14159L));
}

TEST(DrawEdgeStrokes, GoldenAndNeverTheLastRowOrColumn) {
  PlainHost host;
  const Raster src = PhotoFixture(64, 48);
  Raster dst;
  DrawEdgeStrokes(src, dst, 4, 180, 20, host);
  // Golden checksums, plus the rule that the last column and row stay white.
  EXPECT_EQ(Checksum(dst), 2250925591880428630u);
  for (int y = 0; y < 48; ++y) EXPECT_EQ(dst.Pixel(63, y), kWhite) << y;
  for (int x = 0; x < 64; ++x) EXPECT_EQ(dst.Pixel(x, 47), kWhite) << x;
  Raster dst2;
  DrawEdgeStrokes(src, dst2, 30, 100, 60, host);
  EXPECT_EQ(Checksum(dst2), 9780972449993468597u);
}

TEST(DrawEdgeStrokes, SkipsGradientsOfEqualOrNearlyEqualSize) {
  // A diagonal step: gx = gy on the step, so nothing is drawn at all.
  Raster src = Uniform(12, 12, kWhite);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      if (x + y < 12) src.SetPixel(x, y, kBlack);
  PlainHost host;
  Raster dst;
  DrawEdgeStrokes(src, dst, 4, 180, 20, host);
  EXPECT_EQ(dst, Uniform(12, 12, kWhite));
  // A vertical step gives strokes along it, darkest at the step; far from it nothing.
  Raster step = Uniform(12, 12, kWhite);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 6; ++x) step.SetPixel(x, y, kBlack);
  DrawEdgeStrokes(step, dst, 4, 180, 20, host);
  EXPECT_NE(dst, Uniform(12, 12, kWhite));
  EXPECT_EQ(dst.Pixel(0, 6), kWhite);
}

// Clockwise sends (x, y) to (1 − y, x) and counterclockwise to (y, 2 − x). For example, (2, 0)
// lands at (1, 2) clockwise and at (0, 0) counterclockwise.
TEST(QuarterTurn, BothDirections) {
  Raster src(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) src.SetPixel(x, y, RGB(10 * x, 10 * y, 0));
  Raster cw, ccw;
  QuarterTurn(90, src, cw);
  QuarterTurn(0, src, ccw);
  ASSERT_EQ(cw.Width(), 2);
  ASSERT_EQ(cw.Height(), 3);
  ASSERT_EQ(ccw.Width(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(cw.Pixel(1 - y, x), src.Pixel(x, y));
      EXPECT_EQ(ccw.Pixel(y, 2 - x), src.Pixel(x, y));
    }
}

TEST(RotateByAngleSilent, SameAsRotateByAngleWithoutProgress) {
  CountingHost loud, silent;
  // Both hosts are busy; only the loud rotation may open progress.
  loud.flags.busy = silent.flags.busy = true;
  const Raster src = PhotoFixture(31, 17);
  Raster a, b;
  RotateByAngle(src, a, 40, loud);
  RotateByAngleSilent(src, b, 40, silent);
  EXPECT_EQ(a, b);
  EXPECT_GT(loud.progressOpened, 0);
  EXPECT_EQ(silent.progressOpened, 0);
  EXPECT_TRUE(silent.progress.empty());
}

TEST(CustomBrush, PictureCentredOnAWhiteSquare) {
  const Raster picture = Uniform(100, 50, kBlack);
  const Raster brush = CustomBrushFromPicture(picture);
  ASSERT_EQ(brush.Width(), 142);
  ASSERT_EQ(brush.Height(), 142);
  for (int y = 0; y < 142; ++y)
    for (int x = 0; x < 142; ++x) {
      // The 100 × 50 picture sits at offsets 21 and 46, half of 142 − 100 and of 142 − 50.
      const bool in = x >= 21 && x < 121 && y >= 46 && y < 96;
      ASSERT_EQ(brush.Pixel(x, y), in ? kBlack : kWhite) << x << "," << y;
    }
  PlainHost host;
  // Identity checks: with no custom brush set, the built-in picture is returned; otherwise the
  // shared one is.
  EXPECT_EQ(&CustomBrushPicture(host), &BuiltinPicture(builtin::kCustomBrush));
  host.shared.customBrush = brush;
  EXPECT_EQ(&CustomBrushPicture(host), &host.shared.customBrush);
}

// The fast trial loop against the plain one, for both stamp styles, over sizes down to 1 x 1
// and parameters that exercise odd and even brush sizes, the first-brush rule, shrinking
// levels, a custom brush and MAX.
TEST(StampPainting, FastFormEqualsThePlainSteps) {
  struct Case {
    int w, h;
    std::array<int, 5> params;
    bool custom;
    bool max;
  };
  const Case cases[] = {
      {1, 1, {7, 200, 40, 30, 200}, false, false},   {2, 2, {0, 20, 100, 30, 120}, false, false},
      {3, 3, {0, 9, 100, 100, 60}, false, false},    {1, 7, {0, 30, 100, 60, 0}, false, false},
      {7, 1, {0, 30, 100, 60, 255}, false, false},   {40, 30, {7, 40, 100, 30, 200}, false, false},
      {33, 27, {3, 25, 60, 255, 90}, true, false},   {50, 41, {20, 10, 100, 30, 200}, false, true},
      {64, 48, {7, 200, 40, 30, 200}, false, false}, {45, 37, {0, 31, 100, 100, 150}, false, false},
      {96, 80, {5, 30, 100, 60, 180}, false, false},  // most tiles inside the picture
  };
  for (const Case& c : cases) {
    for (const bool sheet : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (sheet ? " sheet" : " pastel"));
      PlainHost fast(c.params), plain(c.params);
      for (PlainHost* host : {&fast, &plain}) {
        host->maxShown[2] = c.max;
        host->shared.useCustomBrush = c.custom;
        if (c.custom) host->shared.customBrush = CustomBrushFromPicture(PhotoFixture(30, 20));
      }
      const Raster s1 = PhotoFixture(c.w, c.h);
      Raster s2 = s1;
      // The destination is five columns wider, so the budget sees a width other than the source's.
      Raster d1 = PhotoFixture(c.w + 5, c.h), d2 = d1;
      // Both forms start from 777; the pastel reference does not reseed, so this seed shapes its
      // picture.
      RandSeed = 777;
      StampPainting(s1, d1, sheet ? StampStyle::Brushstrokes : StampStyle::OilPastel, fast);
      const std::uint32_t seedAfter = RandSeed;
      RandSeed = 777;
      ReferenceStampPainting(s2, d2, sheet, plain);
      EXPECT_EQ(RandSeed, seedAfter);
      EXPECT_EQ(d1, d2);
      // The reference sharpens s2 in place; the fast form must leave its source untouched.
      EXPECT_EQ(s1, PhotoFixture(c.w, c.h));  // sharpened in a copy of its own
      EXPECT_EQ(fast.params, plain.params);
    }
  }
}

TEST(ExpressiveStrokes, FastFormEqualsThePlainSteps) {
  struct Case {
    int w, h, size, count, chance, pass;
    std::array<int, 5> params;
    bool custom;
  };
  const Case cases[] = {
      {1, 1, 28, 214, 104, 1, {50, 25, 70, 85, 215}, false},
      {2, 2, 16, 50, 104, 1, {50, 25, 70, 85, 215}, false},
      {3, 3, 15, 50, 98, 2, {0, 0, 100, 85, 215}, false},
      {1, 7, 16, 20, 104, 1, {50, 25, 70, 85, 215}, false},
      {7, 1, 16, 20, 104, 1, {50, 25, 70, 85, 215}, false},
      {61, 43, 28, 214, 104, 1, {50, 25, 70, 85, 215}, false},
      {61, 43, 15, 214, 96, 2, {50, 25, 70, 85, 215}, false},
      {50, 47, 20, 2, 161, 1, {20, 255, 0, 0, 0}, true},
      {90, 70, 16, 99, 98, 1, {255, 0, 100, 255, 255}, false},
  };
  // Both the widest vector form the processor runs and the baseline form.
  for (bool baseline : {false, true}) {
    UseBaselineVectorsOnly(baseline);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message()
                   << c.w << "x" << c.h << " size " << c.size << " baseline " << baseline);
      PlainHost host(c.params);
      host.shared.useCustomBrush = c.custom;
      if (c.custom) host.shared.customBrush = CustomBrushFromPicture(PhotoFixture(25, 40));
      const Raster src = PhotoFixture(c.w, c.h);
      Raster d1 = src, d2 = src;
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) d1.SetPixel(x, y, (src.Pixel(x, y) ^ 0x5A5A5A));
      d2 = d1;
      ExpressiveStrokes(src, d1, c.size, c.count, c.chance, c.pass, host);
      // The seed is not reset between the forms because each seeds itself from the sliders.
      const std::uint32_t seedAfter = RandSeed;
      ReferenceExpressiveStrokes(src, d2, c.size, c.count, c.chance, c.pass, host);
      EXPECT_EQ(RandSeed, seedAfter);
      EXPECT_EQ(d1, d2);
    }
  }
  // Restores the widest vector form for the tests that follow.
  UseBaselineVectorsOnly(false);
}

TEST(RandomStrokesPainting, GoldensAndRepeatable) {
  PlainHost host(test::DefaultsOf(15));
  Raster src = PhotoFixture(64, 48), dst = PhotoFixture(64, 48);
  RandomStrokesPainting(src, dst, host);
  EXPECT_EQ(Checksum(dst), 422863100389300533u);
  Raster src2 = PhotoFixture(64, 48), dst2 = PhotoFixture(64, 48);
  // A different seed before the call must not change the picture.
  RandSeed = 99;  // the style seeds itself
  RandomStrokesPainting(src2, dst2, host);
  EXPECT_EQ(dst2, dst);

  PlainHost other({3, 60, 90, 200, 120});
  other.options.softenEdges = true;
  other.options.texture = true;
  other.shared.paperTexture = PhotoFixture(40, 30);
  src = PhotoFixture(64, 48);
  // A destination of another size than the source.
  dst = Raster(80, 60);
  RandomStrokesPainting(src, dst, other);
  EXPECT_EQ(Checksum(dst), 9229793062470805629u);
}

TEST(RandomStrokesPainting, MinimumAboveMaximumMovesTheSliderAndPaints) {
  PlainHost host({90, 40, 100, 30, 200});
  Raster src = PhotoFixture(50, 40), dst = PhotoFixture(50, 40);
  RandomStrokesPainting(src, dst, host);
  // The minimum slider was moved down to the maximum, 40.
  EXPECT_EQ(host.params[0], 40);
  EXPECT_FALSE(host.flags.stopRequested);
  // Not the plain sheet: stamps were laid.
  EXPECT_NE(dst.Pixel(25, 20), RGB(255, 255, 240));
}

TEST(RandomStrokesPainting, AStopKeepsTheSheetAsLaid) {
  CountingHost host;
  host.params = test::DefaultsOf(15);
  host.stopAtPump = 1;
  host.flags.busy = true;
  Raster src = PhotoFixture(64, 48), dst = PhotoFixture(64, 48);
  RandomStrokesPainting(src, dst, host);
  // The edge strokes pump at row 20 and the stop ends the style before the first stamp.
  EXPECT_EQ(dst, Uniform(64, 48, RGB(255, 255, 240)));
  // The busy flag stays as set, and progress is closed once even after a stop.
  EXPECT_TRUE(host.flags.busy);
  EXPECT_EQ(host.progressClosed, 1);
}

TEST(RandomStrokesPainting, CustomBrushOnlyFromTheFirstBrushChangeAndNotAfterwards) {
  const Raster src0 = PhotoFixture(60, 45);
  auto render = [&](bool custom) {
    PlainHost host(test::DefaultsOf(15));
    host.shared.customBrush = CustomBrushFromPicture(Uniform(20, 20, kBlack));
    host.shared.useCustomBrush = custom;
    Raster src = src0, dst = src0;
    RandomStrokesPainting(src, dst, host);
    return dst;
  };
  const Raster plain = render(false);
  EXPECT_NE(render(true), plain);
  // Nothing of a render with the custom brush carries over to the next one.
  EXPECT_EQ(render(false), plain);
}

TEST(StampPainting, AMatchedSheetEndsEveryLevelAtTheSearchBound) {
  // A white source on the sheet's red 255: no centre is ever found. Each search ends its level
  // after 10000 draws, so the styles end; nothing but the edge pass touches the sheet.
  for (const StampStyle style : {StampStyle::Brushstrokes, StampStyle::OilPastel}) {
    PlainHost host({0, 60, 100, 100, 0});
    Raster src = Uniform(30, 20, kWhite), dst = Uniform(30, 20, kWhite);
    RandSeed = 5;
    StampPainting(src, dst, style, host);
    EXPECT_EQ(dst.Width(), 30);
    EXPECT_EQ(dst.Pixel(10, 10) & 0xFFFF, 0xFFFFu);
  }
}

TEST(ExpressivePainting, GoldensWithAndWithoutTheSecondPass) {
  PlainHost host(test::DefaultsOf(20));
  Raster src = PhotoFixture(64, 48), dst = PhotoFixture(64, 48);
  ExpressivePainting(src, dst, host);
  EXPECT_EQ(Checksum(dst), 11595242186322284142u);
  EXPECT_EQ(host.flags.previewBusyStyle, 0);  // the render or preview around it marks it slow
  EXPECT_TRUE(host.flags.busy);

  // The fifth parameter of 0 is the case without the second pass.
  PlainHost other({120, 200, 30, 0, 0});
  src = PhotoFixture(64, 48);
  dst = PhotoFixture(64, 48);
  ExpressivePainting(src, dst, other);
  EXPECT_EQ(Checksum(dst), 8156244568092391034u);
}

TEST(ExpressivePainting, ProgressWithoutTheSecondPassJumpsToTheEnd) {
  CountingHost host;
  host.params = {50, 25, 70, 85, 0};
  Raster src = PhotoFixture(64, 48), dst = PhotoFixture(64, 48);
  ExpressivePainting(src, dst, host);
  ASSERT_FALSE(host.progress.empty());
  // Without the second pass, progress stays at or below 50 until the final 100.
  for (std::size_t i = 0; i + 1 < host.progress.size(); ++i) EXPECT_LE(host.progress[i], 50);
  EXPECT_EQ(host.progress.back(), 100);
  EXPECT_EQ(host.progressClosed, 1);
}

// A preview host with the preview picture.
class PreviewHost : public PlainHost {
 public:
  using PlainHost::PlainHost;
  // Gives the style a 200 × 200 preview picture to paint into and counts each repaint request.
  Raster* PreviewPicture() override { return &preview; }
  void RepaintPreview() override { ++repaints; }
  Raster preview{200, 200};
  int repaints = 0;
};

TEST(ExpressivePainting, PreviewShowsItsProgressLine) {
  PreviewHost host(test::DefaultsOf(20));
  host.flags.parametersShown = true;
  Raster src = PhotoFixture(200, 200), dst = src;
  ExpressivePainting(src, dst, host);
  // With a preview present the busy flag is cleared, and the bottom two preview rows carry the
  // progress-line colour.
  EXPECT_FALSE(host.flags.busy);
  EXPECT_GT(host.repaints, 0);
  EXPECT_EQ(host.preview.Pixel(0, 199), 0xFFBE80u);
  EXPECT_EQ(host.preview.Pixel(0, 198), 0xFFBE80u);
}

}  // namespace
}  // namespace qy
