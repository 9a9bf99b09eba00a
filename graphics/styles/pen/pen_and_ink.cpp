#include "graphics/styles/pen/pen_and_ink.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <vector>

#include "graphics/core/parallel.h"
#include "graphics/core/random.h"
#include "graphics/filters/filters.h"
#include "graphics/filters/smoothing.h"
#include "graphics/filters/tone.h"
#include "graphics/finish/paper_texture.h"
#include "graphics/io/builtin.h"

namespace qy {
namespace {

// The hatching tiles: nine cells of 100 x 200 in three columns and three rows, densest first.
constexpr int kHatchWidth = 100, kHatchHeight = 200, kHatchTiles = 9;

// Texture strengths of this style for "Light", "Normal" and "Strong".
constexpr int PenTextureStrength(TextureStrength s) {
  return s == TextureStrength::Light ? 128 : (s == TextureStrength::Normal ? 256 : 512);
}

}  // namespace

void PenAndInkSketch1(const Raster& source, Raster& dst, Host& host) {
  RandSeed = 1969;
  const int w = source.Width(), h = source.Height();
  dst.SetSize(w, h);
  dst.Fill(kWhite);
  const Raster& sheet = BuiltinPicture(builtin::kPenHatchingTiles);
  std::array<Raster, kHatchTiles> tiles;
  for (int t = 0; t < kHatchTiles; ++t) {
    tiles[t].SetSize(kHatchWidth, kHatchHeight);
    CopyImageCell(sheet, tiles[t], kHatchWidth, kHatchHeight, t % 3, t / 3);
  }

  // Blurred, brightened and saturated in a copy, so the caller's picture stays as it is.
  Raster src = source;
  BoxBlur(src);
  ChangeBrightness(src, 10);
  ChangeSaturation(src, 25, host);

  // Before each row: progress, messages, the stop check and the sliders as they stand then.
  std::vector<std::array<int, 3>> sliders(static_cast<std::size_t>(std::max(h, 0)));
  const bool done = ForEachRowAfterPrelude(
      1, h,
      [&](int y) {
        host.ShowProgress(y - 1, h - 2, 1, 1);
        host.PumpUnlessPreview();
        if (host.Stopped()) return false;
        sliders[static_cast<std::size_t>(y)] = {host.Param(1), host.Param(2), host.Param(4)};
        return true;
      },
      [&](int y) {
        const auto [p1, p2, p4] = sliders[static_cast<std::size_t>(y)];
        const Bgr* up = src.Row(y - 1);
        const Bgr* row = src.Row(y);
        Bgr* out = dst.Row(y);
        std::array<const Bgr*, kHatchTiles> tileRow;
        for (int t = 0; t < kHatchTiles; ++t) tileRow[t] = tiles[t].Row(y % kHatchHeight);
        for (int x = 1; x <= w - 1; ++x) {
          const Bgr& c = row[x];
          // Brightness picks the tile: 0..8 hatching, 9 and 10 white paper.
          const int t = std::clamp((c.r + c.g + c.b) / 3 + p4 - 127, 0, 255) / 25;
          const Bgr& a = up[x];
          const Bgr& l = row[x - 1];
          const int v = std::abs(a.r - c.r) + std::abs(a.g - c.g) + std::abs(a.b - c.b);
          const int hd = std::abs(l.r - c.r) + std::abs(l.g - c.g) + std::abs(l.b - c.b);
          if (v <= p1 && hd <= p1) {
            if (t <= 8) out[x] = tileRow[t][x % kHatchWidth];
          } else {
            const auto g = static_cast<std::uint8_t>(ClampByte(t - (v + hd) + 255 - p2));
            out[x] = Bgr{g, g, g};
          }
        }
      },
      w);
  if (!done) return;

  const FinishingOptions options = host.Options();
  if (options.softenEdges) SoftBlur(dst);
  if (options.texture)
    AddPaperTexture(dst, host.shared.paperTexture, PenTextureStrength(options.textureStrength));
}

void ForEachDarkDetailRow(const Raster& raster,
                          const std::function<void(int y, const int* totals)>& row) {
  const int w = raster.Width(), h = raster.Height();
  if (w < 5 || h < 5) return;
  // The kernel is linear, so it runs on the channel sums: total = -(5 x 5 box) + 31 * centre
  // - 4 * (two rows below). Channel sums of the five rows of the window are kept in a ring,
  // the column sums of the box slide down and the box slides along the row.
  std::vector<int> ring(static_cast<std::size_t>(5) * w);
  auto sums = [&](int y) { return ring.data() + static_cast<std::size_t>(y % 5) * w; };
  auto load = [&](int y) {
    const Bgr* p = raster.Row(y);
    int* s = sums(y);
    for (int x = 0; x < w; ++x) s[x] = p[x].r + p[x].g + p[x].b;
  };
  std::vector<int> col(static_cast<std::size_t>(w), 0), totals(static_cast<std::size_t>(w), 0);
  for (int yy = 0; yy < 5; ++yy) {
    load(yy);
    const int* s = sums(yy);
    for (int x = 0; x < w; ++x) col[x] += s[x];
  }
  for (int y = 2; y <= h - 3; ++y) {
    if (y > 2) {
      const int* leaving = sums(y - 3);
      for (int x = 0; x < w; ++x) col[x] -= leaving[x];
      load(y + 2);
      const int* entering = sums(y + 2);
      for (int x = 0; x < w; ++x) col[x] += entering[x];
    }
    const int* centre = sums(y);
    const int* below = sums(y + 2);
    int box = col[0] + col[1] + col[2] + col[3] + col[4];
    for (int x = 2; x <= w - 3; ++x) {
      if (x > 2) box += col[x + 2] - col[x - 3];
      totals[x] = -box + 31 * centre[x] - 4 * below[x];
    }
    row(y, totals.data());
  }
}

void InkThreshold(Raster& raster, Host& host) {
  const int w = raster.Width(), h = raster.Height();
  host.SetBusyCursor(true);
  if (!host.InPreview()) host.ShowProgress(0, h - 1, 1, 2);
  Raster copy = raster;
  SoftBlur(copy);
  Raster padded = PadImage(raster, 9);
  SoftBlur(padded);

  // Threshold pass. The window of pixel (x, y) is padded columns x + 5..x + 13 and rows
  // y + 5..y + 13, centred on padded (x + 9, y + 9). Column sums over the window's nine rows
  // slide down row by row; the window sums slide along the row. Blocks of rows run on every
  // core, each starting its column sums afresh.
  const int p2 = host.Param(2);
  const std::array<std::int64_t, 3> mean = host.shared.sourceMean;  // red, green, blue
  const int pw = padded.Width();
  auto thresholdRows = [&](int y0, int y1) {
    std::vector<int> colSum(static_cast<std::size_t>(pw) * 3, 0);  // per padded column: b, g, r
    auto addRow = [&](int py, int sign) {
      const std::uint8_t* p = padded.ScanLine(py);
      for (int i = 0; i < pw * 3; ++i) colSum[static_cast<std::size_t>(i)] += sign * p[i];
    };
    for (int py = y0 + 5; py <= y0 + 13; ++py) addRow(py, 1);
    for (int y = y0; y < y1; ++y) {
      if (y > y0) {
        addRow(y + 13, 1);
        addRow(y + 4, -1);
      }
      const Bgr* centreRow = padded.Row(y + 9);
      Bgr* out = raster.Row(y);
      int sb = 0, sg = 0, sr = 0;
      for (int px = 5; px <= 13; ++px)
        sb += colSum[px * 3], sg += colSum[px * 3 + 1], sr += colSum[px * 3 + 2];
      for (int x = 0; x < w; ++x) {
        if (x > 0) {
          const int in = (x + 13) * 3, outc = (x + 4) * 3;
          sb += colSum[in] - colSum[outc];
          sg += colSum[in + 1] - colSum[outc + 1];
          sr += colSum[in + 2] - colSum[outc + 2];
        }
        const Bgr& c = centreRow[x + 9];
        // Four times the mean of the other 80 pixels, plus the source mean, against 6 times the
        // pixel: bright pixels of their neighbourhood become paper, the rest ink.
        const std::int64_t br = ((sr - c.r) / 20 + mean[0] + 192 - p2) / 6;
        const std::int64_t bg = ((sg - c.g) / 20 + mean[1] + 192 - p2) / 6;
        const std::int64_t bb = ((sb - c.b) / 20 + mean[2] + 192 - p2) / 6;
        const std::uint8_t v = (c.r + c.g + c.b > br + bg + bb) ? 255 : 0;
        out[x] = Bgr{v, v, v};
      }
    }
  };
  // The rows go in bands: first the host calls that follow each row (message pump, progress,
  // stop check) in their order, which also tell how far the band goes, then its rows.
  constexpr int kBandRows = 256, kBlockRows = 64;
  for (int b0 = 0; b0 < h && w > 0; b0 += kBandRows) {
    const int b1 = std::min(h, b0 + kBandRows);
    int end = b1;
    for (int y = b0; y < b1; ++y) {
      const int r = y + 5;  // the padded row number
      if (r % 50 == 0 && host.flags.busy) host.ProcessMessages();
      if (r % 25 == 0 && !host.InPreview()) host.ShowProgress(r, h - 1, 1, 2);
      if (host.Stopped()) {
        end = y + 1;
        break;
      }
    }
    ForEachRowBlock(
        end - b0, [&](int i0, int i1) { thresholdRows(b0 + i0, b0 + i1); }, kBlockRows, w);
    if (end < b1 || host.Stopped()) {
      host.SetBusyCursor(false);
      return;
    }
  }

  // Dark detail: pixels whose kernel response is below the limit turn black.
  const int limit = (host.Param(1) - 15) * 5;
  ForEachDarkDetailRow(copy, [&](int y, const int* totals) {
    Bgr* out = raster.Row(y);
    for (int x = 2; x <= w - 3; ++x)
      if (limit > totals[x]) out[x] = Bgr{0, 0, 0};
  });
  host.SetBusyCursor(false);
}

namespace {

// Rows y0..y1-1 of one round of InkSimplify from Q (the red channel framed by three white
// pixels, qw bytes a row); returns the number of pixels changed. The sizes and limits are plain
// parameters, so that the loops keep them in registers.
int SimplifyRows(const std::uint8_t* q, int qw, Raster& raster, int hi, int lo, int y0, int y1) {
  // The diamond weight 7 - |dx| - |dy| is half of g(dx) + g(dy) with g(d) = 7 - 2|d|
  // (1, 3, 5, 7, 5, 3, 1). So 2S = sum over the window's rows of T + g(dy) * B, where per row
  // B is the 7-pixel sum and T the g-weighted 7-pixel sum. Both are kept for the 7 rows of the
  // window in a ring.
  constexpr std::array<int, 7> g{1, 3, 5, 7, 5, 3, 1};
  const int w = raster.Width();
  std::vector<int> ringB(static_cast<std::size_t>(7) * w), ringT(static_cast<std::size_t>(7) * w);
  auto rowSums = [q, qw, w, b0 = ringB.data(), t0 = ringT.data()](int qy) {
    const std::uint8_t* r = q + static_cast<std::size_t>(qy) * qw;
    int* b = b0 + static_cast<std::size_t>(qy % 7) * w;
    int* t = t0 + static_cast<std::size_t>(qy % 7) * w;
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = r + x;  // window columns x..x + 6 of Q
      b[x] = p[0] + p[1] + p[2] + p[3] + p[4] + p[5] + p[6];
      t[x] = p[0] + 3 * p[1] + 5 * p[2] + 7 * p[3] + 5 * p[4] + 3 * p[5] + p[6];
    }
  };
  std::vector<int> twiceRow(static_cast<std::size_t>(w));
  int* twice = twiceRow.data();
  int changes = 0;
  for (int qy = y0; qy < y0 + 6; ++qy) rowSums(qy);
  for (int y = y0; y < y1; ++y) {
    rowSums(y + 6);
    Bgr* out = raster.Row(y);
    // Twice the weighted sum of each pixel's window, row of the window by row.
    std::fill(twice, twice + w, 0);
    for (int dy = 0; dy < 7; ++dy) {
      const std::size_t ring = static_cast<std::size_t>((y + dy) % 7) * w;
      const int* t = ringT.data() + ring;
      const int* b = ringB.data() + ring;
      const int gy = g[static_cast<std::size_t>(dy)];
      for (int x = 0; x < w; ++x) twice[x] += t[x] + gy * b[x];
    }
    for (int x = 0; x < w; ++x) {
      const int s = twice[x] / 2;
      if (s <= hi && out[x].r == 255) {
        out[x].r = 0;
        ++changes;
      } else if (s >= lo && out[x].r == 0) {
        out[x].r = 255;
        ++changes;
      }
    }
  }
  return changes;
}

}  // namespace

void InkSimplify(Raster& raster, Host& host) {
  const int p3 = host.Param(3);
  if (p3 == 0 || host.Stopped()) {
    host.ShowProgress(101, 100, 2, 2);
    return;
  }
  const int w = raster.Width(), h = raster.Height();
  if (!host.InPreview()) host.ShowProgress(0, 10 * h, 2, 2);
  const int hi = p3 * 175, lo = (255 - p3) * 175;

  // Q: the red channel framed by 3 white pixels, the state before each round.
  const int qw = w + 6, qh = h + 6;
  std::vector<std::uint8_t> q(static_cast<std::size_t>(qw) * qh, 255);
  // The diamond weight 7 - |dx| - |dy| is half of g(dx) + g(dy) with g(d) = 7 - 2|d|
  // (1, 3, 5, 7, 5, 3, 1). So 2S = sum over the window's rows of T + g(dy) * B, where per row
  // B is the 7-pixel sum and T the g-weighted 7-pixel sum. Both are kept for the 7 rows of the
  // window in a ring.
  // A round reads only Q, so its rows run in blocks on every core, each block with its own ring.
  auto rows = [&](int y0, int y1) { return SimplifyRows(q.data(), qw, raster, hi, lo, y0, y1); };

  for (int i = 0; i < 11; ++i) {
    std::atomic<int> changes{0};
    for (int y = 0; y < h; ++y) {
      const Bgr* row = raster.Row(y);
      std::uint8_t* dst = q.data() + static_cast<std::size_t>(y + 3) * qw + 3;
      for (int x = 0; x < w; ++x) dst[x] = row[x].r;
    }
    // In bands: the progress, messages and stop check that follow each row come first, in
    // their order; then the rows up to a stop are computed, as a row-by-row loop leaves them.
    constexpr int kBandRows = 128;
    const int block = RowBlockRows();
    const int band = std::max(1, (kBandRows + block - 1) / block) * block;
    for (int b0 = 0; b0 < h; b0 += band) {
      const int b1 = std::min(h, b0 + band);
      int end = b1;
      bool stopped = false;
      for (int y = b0; y < b1 && !stopped; ++y) {
        if (y % 50 == 0 && host.flags.busy) {
          host.ShowProgress(i * h + y, 10 * h, 2, 2);
          host.ProcessMessages();
        }
        if (host.Stopped()) {
          stopped = true;
          end = y + 1;
        }
      }
      ForEachRowBlock(
          end - b0, [&](int r0, int r1) { changes += rows(b0 + r0, b0 + r1); }, 0, w);
      if (stopped) {
        host.ShowProgress(101, 100, 2, 2);
        return;
      }
    }
    if (changes < 20) break;
  }
  for (int y = 0; y < h; ++y) {
    Bgr* row = raster.Row(y);
    for (int x = 0; x < w; ++x) row[x].g = row[x].b = row[x].r;
  }
  host.ShowProgress(101, 100, 2, 2);
}

Raster PenAndInkSketch1Drawing(const Raster& source, Host& host) {
  Raster drawing;
  PenAndInkSketch1(source, drawing, host);
  return drawing;
}

Raster PenAndInkSketch2Drawing(const Raster& source, Host& host) {
  Raster copy = source;
  InkThreshold(copy, host);
  InkSimplify(copy, host);
  Raster drawing;
  ApplySoftenAndTexture(copy, drawing, host);
  return drawing;
}

Raster PenAndInkSketch2Preview(const Raster& crop, Host& host) {
  Raster result = PenAndInkSketch2Drawing(crop, host);
  host.flags.busy = false;
  host.flags.previewBusyStyle = 0;
  return result;
}

}  // namespace qy
