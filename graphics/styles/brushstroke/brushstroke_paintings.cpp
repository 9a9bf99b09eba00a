#include "graphics/styles/brushstroke/brushstroke_paintings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "graphics/core/byte_chunks.h"

#if defined(QY_BYTE_CHUNKS)
#include <immintrin.h>
#endif

#include "graphics/core/canvas.h"
#include "graphics/core/edge_angle.h"
#include "graphics/core/random.h"
#include "graphics/filters/filters.h"
#include "graphics/filters/resample.h"
#include "graphics/filters/rotate_angle.h"
#include "graphics/filters/tone.h"
#include "graphics/io/builtin.h"
#include "graphics/styles/brushstroke/panel_refresh.h"

namespace qy {

namespace {

// The colour of the sheet the stamps are laid on: red 255, green 255, blue 240.
constexpr TColor kSheetColour = RGB(255, 255, 240);
// The light blue of the progress line along the bottom of the preview.
constexpr TColor kPreviewLineColour = 0xFFBE80;
// A brush pixel whose red is at least this is outside the stamp (styles 15 and 16).
constexpr int kStampOutside = 250;

std::vector<const Bgr*> RowTable(const Raster& r) {
  std::vector<const Bgr*> rows(static_cast<std::size_t>(r.Height()));
  for (int y = 0; y < r.Height(); ++y) rows[static_cast<std::size_t>(y)] = r.Row(y);
  return rows;
}

std::vector<Bgr*> RowTable(Raster& r) {
  std::vector<Bgr*> rows(static_cast<std::size_t>(r.Height()));
  for (int y = 0; y < r.Height(); ++y) rows[static_cast<std::size_t>(y)] = r.Row(y);
  return rows;
}

int Luminance(const Bgr& p) {
  return (30 * p.r + 59 * p.g + 11 * p.b) / 100;
}

void Darken(Bgr& p, int v) {
  p.r = static_cast<std::uint8_t>(ClampByte(p.r - v));
  p.g = static_cast<std::uint8_t>(ClampByte(p.g - v));
  p.b = static_cast<std::uint8_t>(ClampByte(p.b - v));
}

int ParamSum(const Host& host) {
  return host.Param(1) + host.Param(2) + host.Param(3) + host.Param(4) + host.Param(5);
}

// The preview's progress line: rows 198 and 199 from x = 0 to x = `to`, in light blue.
void PreviewLines(Raster& preview, int to) {
  preview.penColor = kPreviewLineColour;
  preview.penWidth = 1;
  preview.penStyle = PenStyle::Solid;
  MoveTo(preview, 0, 198);
  LineTo(preview, to, 198);
  MoveTo(preview, 0, 199);
  LineTo(preview, to, 199);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Edge strokes

void DrawEdgeStrokes(const Raster& source, Raster& dest, int threshold, int darkness, int length,
                     Host& host, const Raster* panel) {
  const int w = source.Width(), h = source.Height();
  dest.SetSize(w, h);
  dest.Fill(kWhite);
  host.CenterImages();
  PanelRefresh refresh;
  const std::vector<Bgr*> out = RowTable(dest);
  const int outW = dest.Width() - 1, outH = dest.Height() - 1;  // exclusive bounds
  const int fade = (150 - darkness) / 4;
  // Luminance of three consecutive rows, rolled down the picture.
  std::vector<int> lum(static_cast<std::size_t>(3) * static_cast<std::size_t>(std::max(w, 0)));
  auto lumRow = [&](int y) { return lum.data() + static_cast<std::size_t>(y % 3) * w; };
  auto loadRow = [&](int y) {
    const Bgr* row = source.Row(y);
    int* l = lumRow(y);
    for (int x = 0; x < w; ++x) l[x] = Luminance(row[x]);
  };
  if (h >= 3) {
    loadRow(0);
    loadRow(1);
  }
  // The cosine and sine of each gradient's angle in extended precision, computed the first time
  // the gradient occurs: a photo has millions of edge pixels but far fewer gradients. The table
  // is left uninitialised, so a small picture (a preview) touches only the entries it uses.
  struct Direction {
    long double cos, sin;
  };
  std::unique_ptr<Direction[]> directions;
  std::vector<bool> known;
  auto direction = [&](int gx, int gy) {
    if (!directions) {
      directions = std::make_unique_for_overwrite<Direction[]>(511 * 511);
      known.resize(511 * 511);
    }
    const std::size_t at =
        static_cast<std::size_t>(gx + 255) * 511 + static_cast<std::size_t>(gy + 255);
    if (!known[at]) {
      const long double theta = EdgeAngleTable(gx, gy);
      directions[at] = {std::cos(theta), std::sin(theta)};
      known[at] = true;
    }
    return directions[at];
  };
  for (int y = 1; y <= h - 2; ++y) {
    loadRow(y + 1);
    const int* up = lumRow(y - 1);
    const int* mid = lumRow(y);
    const int* down = lumRow(y + 1);
    for (int x = 1; x <= w - 2; ++x) {
      const int a = up[x - 1], b = up[x], c = up[x + 1];
      const int d = mid[x - 1], f = mid[x + 1];
      const int g = down[x - 1], hh = down[x], i = down[x + 1];
      const int gx = std::clamp((a - c + 2 * d - 2 * f + g - i) / 4, -255, 255);
      const int gy = std::clamp((a + 2 * b + c - g - 2 * hh - i) / 4, -255, 255);
      const int ax = std::abs(gx), ay = std::abs(gy);
      const int mag = (ax + ay) >> 1;
      if (mag < threshold || std::abs(ax - ay) <= 1) continue;
      const auto [cosT, sinT] = direction(gx, gy);
      const int steps = ((mag >> 2) * length) / 50;
      const int centre = ((mag >> 1) * length) / 50 - fade;
      for (int k = 0; k <= steps; ++k) {
        const int v = centre - k;
        if (v <= 0) break;
        const int dx = static_cast<int>(std::floor(cosT * k));
        const int dy = static_cast<int>(std::floor(sinT * k));
        int px = x - dx, py = y - dy;
        if (px >= 0 && px < outW && py >= 0 && py < outH) Darken(out[py][px], v);
        px = x + dx;
        py = y + dy;
        if (px >= 0 && px < outW && py >= 0 && py < outH) Darken(out[py][px], v);
      }
    }
    if (!host.InPreview()) host.ShowProgress(y * 100 / h, 99, 1, 2);
    if (y % 20 == 0 && !host.InPreview()) {
      host.ProcessMessages();
      if (panel) refresh(host, *panel);
      if (host.Stopped()) return;
    }
  }
  ApplySoftenAndTexture(dest, dest, host);
}

void QuarterTurn(int degrees, const Raster& src, Raster& dst) {
  const int w = src.Width(), h = src.Height();
  dst.SetSize(h, w);
  for (int y = 0; y < h; ++y) {
    const Bgr* row = src.Row(y);
    for (int x = 0; x < w; ++x) {
      if (degrees >= 1) {
        dst.Row(x)[h - 1 - y] = row[x];
      } else {
        dst.Row(w - 1 - x)[y] = row[x];
      }
    }
  }
}

const Raster& CustomBrushPicture(const Host& host) {
  if (!host.shared.customBrush.Empty()) return host.shared.customBrush;
  return BuiltinPicture(builtin::kCustomBrush);
}

Raster CustomBrushFromPicture(const Raster& picture) {
  const int side = std::max(picture.Width(), picture.Height()) * 142 / 100;
  Raster brush(side, side);
  Draw(brush, (side - picture.Width()) / 2, (side - picture.Height()) / 2, picture);
  return brush;
}

// ---------------------------------------------------------------------------------------------
// The stamp trial loop (styles 15 and 16)

namespace {

// One stamp attempt's arithmetic, on the picture's row tables and the brush tile. The plain
// form copies the painting under the stamp into a tile, inks the tile, measures the error
// before and after over the whole tile and draws the tile back; here the colour and the error
// before are summed in one pass, the error after is summed from the painting directly (with the
// tile's one-pixel shrink for odd sizes) and stops as soon as the stamp cannot be kept, and the
// tile is only built for a stamp that is kept. Tile pixels whose painting pixel lies outside
// the picture never reach the picture, so the result is the same. The sums visit only the
// stamp's pixels, listed row by row once per orientation.
class StampTrial {
 public:
  StampTrial(const Raster& source, Raster& dest)
      : w_(source.Width()), h_(source.Height()), src_(RowTable(source)), dst_(RowTable(dest)) {}

  // The brush changed (a new size or orientation): the column and row of the painting each tile
  // pixel copies, and the brush's stamp pixels.
  void SetBrush(const Raster& brush) {
    const int f = brush.Width();
    f_ = f;
    half_ = f >> 1;
    map_.resize(static_cast<std::size_t>(f));
    // The rectangle (c - half, .., c + half) is 2 half wide: for odd sizes one narrower than the
    // tile, so the copy stretches it by the canvas rule.
    for (int i = 0; i < f; ++i)
      map_[static_cast<std::size_t>(i)] =
          2 * half_ == f ? i : static_cast<int>((2LL * i + 1) * (2 * half_) / (2LL * f));
    tile_.resize(static_cast<std::size_t>(f) * static_cast<std::size_t>(f));
    stamp_.clear();
    rowStart_.assign(static_cast<std::size_t>(f) + 1, 0);
    for (int j = 0; j < f; ++j) {
      rowStart_[static_cast<std::size_t>(j)] = static_cast<int>(stamp_.size());
      const Bgr* b = brush.Row(j);
      for (int i = 0; i < f; ++i)
        if (b[i].r < kStampOutside) stamp_.push_back({i, b[i].r});
    }
    rowStart_[static_cast<std::size_t>(f)] = static_cast<int>(stamp_.size());
    // Each byte of the tile gets its pixel's code: the brush's red for a stamp pixel that is
    // inked, kEdgeOfStamp for one on the tile's border (measured, never inked), kNotStamp outside
    // the stamp. Each row's stamp lies between its first and last stamp pixel.
    codes_.assign(kCodesBefore + 3 * static_cast<std::size_t>(f) * f, kNotStamp);
    span_.assign(static_cast<std::size_t>(f), Span{f, -1});
    for (int j = 0; j < f; ++j) {
      Span& span = span_[static_cast<std::size_t>(j)];
      for (const StampPixel* p = Begin(j); p != Begin(j + 1); ++p) {
        const bool inked = j >= 1 && j <= f - 2 && p->col >= 1 && p->col <= f - 2;
        std::uint8_t* code = Codes(j, p->col);
        code[0] = code[1] = code[2] = static_cast<std::uint8_t>(inked ? p->m : kEdgeOfStamp);
        span.first = std::min(span.first, p->col);
        span.last = std::max(span.last, p->col);
      }
    }
#if defined(QY_BYTE_CHUNKS)
    PlanChunks();
#endif
  }

  // Asks for the rows of the tile centred at (cx, cy) that an attempt there reads. Inlined by
  // force, like Prefetch.
  [[gnu::always_inline]] void PrefetchTile(int cx, int cy) const {
    const int x0 = cx - half_, y0 = cy - half_;
    if (Inside(x0, y0)) {  // only the stamp's part of each row
      for (int j = 0; j < f_; ++j) {
        const Span span = span_[static_cast<std::size_t>(j)];
        if (span.first > span.last) continue;
        const int n = 3 * (span.last - span.first + 1);
        Prefetch(Bytes(src_[static_cast<std::size_t>(y0 + j)] + x0 + span.first), n);
        Prefetch(Bytes(dst_[static_cast<std::size_t>(y0 + j)] + x0 + span.first), n);
      }
      return;
    }
    const int iLo = std::max(0, 1 - x0), iHi = std::min(f_ - 1, w_ - 2 - x0);
    const int jLo = std::max(0, 1 - y0), jHi = std::min(f_ - 1, h_ - 2 - y0);
    if (iLo > iHi) return;
    const int n = 3 * (iHi - iLo + 1);
    for (int j = jLo; j <= jHi; ++j) {
      Prefetch(Bytes(src_[static_cast<std::size_t>(y0 + j)] + x0 + iLo), n);
      Prefetch(Bytes(dst_[static_cast<std::size_t>(y0 + j)] + x0 + iLo), n);
    }
  }

  bool Attempt(int cx, int cy, std::int64_t before, std::int64_t accept) {
#if defined(QY_BYTE_CHUNKS)
    // A row's chunks reach up to 15 bytes before or after it: from column 1 of row 1 to
    // column w - 2 of row h - 2, that is inside the picture once it is 5 pixels wide.
    if (w_ >= 5) {
      if (Inside(cx - half_, cy - half_)) return AttemptPlanned(cx, cy, before, accept);
      return AttemptInChunks(cx, cy, before, accept);
    }
#endif
    return AttemptPixelByPixel(cx, cy, before, accept);
  }

  // Steps 6 to 11 of an attempt centred at (cx, cy); `before` holds the starting value of the
  // error before (300000, a negative allowance or 0). Returns whether the stamp was laid.
  bool AttemptPixelByPixel(int cx, int cy, std::int64_t before, std::int64_t accept) {
    const int f = f_, x0 = cx - half_, y0 = cy - half_;
    // Tile pixels whose position lies in columns 1..w-2 and rows 1..h-2.
    const int iLo = std::max(0, 1 - x0), iHi = std::min(f - 1, w_ - 2 - x0);
    const int jLo = std::max(0, 1 - y0), jHi = std::min(f - 1, h_ - 2 - y0);
    const int lastBefore = 2 * half_ - 1;  // the error before covers 2 half x 2 half pixels
    // The tile's rows lie scattered over a large picture: ask for all of them at once, so
    // that their cache misses overlap.
    if (iLo <= iHi)
      for (int j = jLo; j <= jHi; ++j) {
        __builtin_prefetch(src_[static_cast<std::size_t>(y0 + j)] + x0 + iLo);
        __builtin_prefetch(dst_[static_cast<std::size_t>(y0 + j)] + x0 + iLo);
      }
    std::int64_t sum[3] = {0, 0, 0};
    std::int64_t count = 0;
    for (int j = jLo; j <= jHi; ++j) {
      const Bgr* s = src_[static_cast<std::size_t>(y0 + j)] + x0;
      const Bgr* d = dst_[static_cast<std::size_t>(y0 + j)] + x0;
      const int iLast = j <= lastBefore ? std::min(iHi, lastBefore) : -1;
      int sb = 0, sg = 0, sr = 0, n = 0, err = 0;
      for (const StampPixel* p = Begin(j); p != Begin(j + 1); ++p) {
        const int i = p->col;
        if (i < iLo || i > iHi) continue;
        sb += s[i].b;
        sg += s[i].g;
        sr += s[i].r;
        ++n;
        if (i <= iLast)
          err += std::abs(s[i].r - d[i].r) + std::abs(s[i].g - d[i].g) + std::abs(s[i].b - d[i].b);
      }
      sum[0] += sb;
      sum[1] += sg;
      sum[2] += sr;
      count += n;
      before += err;
    }
    if (before < 0) before = 0;
    const std::int64_t limit = (before >> 10) * accept;
    if (limit <= 0) return false;  // the error after is never negative
    int colour[3] = {0, 0, 0};     // blue, green, red
    if (count > 0)
      for (int c = 0; c < 3; ++c) colour[c] = static_cast<int>(sum[c] / count);

    std::int64_t after = 0;
    for (int j = jLo; j <= jHi; ++j) {
      const Bgr* s = src_[static_cast<std::size_t>(y0 + j)] + x0;
      const Bgr* t = dst_[static_cast<std::size_t>(y0 + map_[static_cast<std::size_t>(j)])] + x0;
      const bool inkRow = j >= 1 && j <= f - 2;
      int err = 0;
      for (const StampPixel* p = Begin(j); p != Begin(j + 1); ++p) {
        const int i = p->col;
        if (i < iLo || i > iHi) continue;
        Bgr v = t[map_[static_cast<std::size_t>(i)]];
        if (inkRow && i >= 1 && i <= f - 2) v = Ink(v, p->m, colour);
        err += std::abs(s[i].r - v.r) + std::abs(s[i].g - v.g) + std::abs(s[i].b - v.b);
      }
      after += err;
      if (after >= limit) return false;
    }

    Lay(x0, y0, colour);
    return true;
  }

#if defined(QY_BYTE_CHUNKS)
  // The same attempt sixteen bytes at a time over each row's stamp: the pixels outside the
  // stamp (and the bytes a chunk holds outside the row) are masked to zero in both operands.
  bool AttemptInChunks(int cx, int cy, std::int64_t before, std::int64_t accept) {
    const int f = f_, x0 = cx - half_, y0 = cy - half_;
    const int iLo = std::max(0, 1 - x0), iHi = std::min(f - 1, w_ - 2 - x0);
    const int jLo = std::max(0, 1 - y0), jHi = std::min(f - 1, h_ - 2 - y0);
    const int lastBefore = 2 * half_ - 1;
    if (iLo <= iHi)
      for (int j = jLo; j <= jHi; ++j) {
        __builtin_prefetch(src_[static_cast<std::size_t>(y0 + j)] + x0 + iLo);
        __builtin_prefetch(dst_[static_cast<std::size_t>(y0 + j)] + x0 + iLo);
      }
    const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi8(1);
    ChannelSums stamp;
    __m128i count = zero, error = zero;
    for (int j = jLo; j <= jHi; ++j) {
      const Span span = span_[static_cast<std::size_t>(j)];
      const int a = std::max(span.first, iLo), b = std::min(span.last, iHi);
      if (a > b) continue;
      const std::uint8_t* s = Bytes(src_[static_cast<std::size_t>(y0 + j)] + x0 + a);
      const std::uint8_t* d = Bytes(dst_[static_cast<std::size_t>(y0 + j)] + x0 + a);
      const std::uint8_t* c = Codes(j, a);
      __m128i rowError = zero;
      ForEachChunk(3 * (b - a + 1), [&](int at, int phase, __m128i keep) {
        const __m128i in = _mm_and_si128(InStamp(LoadChunk(c + at)), keep);
        const __m128i v = _mm_and_si128(LoadChunk(s + at), in);
        stamp.Add(v, phase);
        count = _mm_add_epi64(count, _mm_sad_epu8(_mm_and_si128(in, ones), zero));
        rowError = _mm_add_epi64(rowError, _mm_sad_epu8(v, _mm_and_si128(LoadChunk(d + at), in)));
      });
      // The error before leaves out an odd tile's last row and column.
      if (j > lastBefore) continue;
      error = _mm_add_epi64(error, rowError);
      if (b > lastBefore) {  // column f - 1, a stamp pixel as the row's last
        const std::uint8_t* sl = s + 3 * (b - a);
        const std::uint8_t* dl = d + 3 * (b - a);
        before -= std::abs(sl[0] - dl[0]) + std::abs(sl[1] - dl[1]) + std::abs(sl[2] - dl[2]);
      }
    }
    before += Total(error);
    if (before < 0) before = 0;
    const std::int64_t limit = (before >> 10) * accept;
    if (limit <= 0) return false;
    int colour[3];
    MeanColour(stamp, Total(count) / 3, colour);
    const ChannelBytes colourBytes(colour);

    const __m128i inkCodes = _mm_set1_epi8(static_cast<char>(kEdgeOfStamp - 1));
    const bool even = 2 * half_ == f;
    std::int64_t after = 0;
    for (int j = jLo; j <= jHi; ++j) {
      const Span span = span_[static_cast<std::size_t>(j)];
      const int a = std::max(span.first, iLo), b = std::min(span.last, iHi);
      if (a > b) continue;
      const std::uint8_t* s = Bytes(src_[static_cast<std::size_t>(y0 + j)] + x0 + a);
      const std::uint8_t* c = Codes(j, a);
      // The tile's row: the painting's own row, or for an odd tile (through map_) one that
      // repeats the middle row and the middle column: from column half + 1 on, the tile
      // holds the painting's pixel one to the left.
      const std::uint8_t* t =
          Bytes(dst_[static_cast<std::size_t>(y0 + map_[static_cast<std::size_t>(j)])] + x0 + a);
      const int shiftedFrom = even ? 1 << 20 : 3 * (half_ + 1 - a);
      __m128i e = zero;
      ForEachChunk(3 * (b - a + 1), [&](int at, int phase, __m128i keep) {
        const __m128i code = LoadChunk(c + at);
        const __m128i in = _mm_and_si128(InStamp(code), keep);
        const __m128i inked = _mm_cmpeq_epi8(_mm_min_epu8(code, inkCodes), code);
        __m128i tv = LoadChunk(t + at);
        if (at + 16 > shiftedFrom) {
          const __m128i shifted = LanesFrom(shiftedFrom - at);
          tv = _mm_or_si128(_mm_andnot_si128(shifted, tv),
                            _mm_and_si128(shifted, LoadChunk(t + at - 3)));
        }
        const __m128i v =
            _mm_or_si128(_mm_and_si128(inked, Ink(tv, code, colourBytes.bytes[phase])),
                         _mm_andnot_si128(inked, tv));
        e = _mm_add_epi64(e,
                          _mm_sad_epu8(_mm_and_si128(LoadChunk(s + at), in), _mm_and_si128(v, in)));
      });
      after += Total(e);
      if (after >= limit) return false;
    }
    Lay(x0, y0, colour);
    return true;
  }

  // The attempt of a tile that lies inside the measured part of the picture (columns 1..w-2,
  // rows 1..h-2), the common case: the chunks that cover the stamp, listed once per brush
  // with their codes, are read at fixed offsets from the tile's corner.
  bool AttemptPlanned(int cx, int cy, std::int64_t before, std::int64_t accept) {
    const int x0 = cx - half_, y0 = cy - half_;
    const std::uint8_t* s0 = Bytes(src_[static_cast<std::size_t>(y0)] + x0);
    const std::uint8_t* d0 = Bytes(dst_[static_cast<std::size_t>(y0)] + x0);
    const __m128i zero = _mm_setzero_si128();
    ChannelSums stamp;
    __m128i error = zero;
    const std::size_t chunks = plan_.size();
    for (std::size_t k = 0; k < chunks; ++k) {
      const PlannedChunk& chunk = plan_[k];
      const __m128i in = InStamp(LoadChunk(planCodes_[k].data()));
      const __m128i v = _mm_and_si128(LoadChunk(s0 + chunk.at), in);
      stamp.Add(v, chunk.phase);
      // The error before leaves out an odd tile's last row (its chunks come last) ...
      if (k < measuredChunks_)
        error = _mm_add_epi64(error, _mm_sad_epu8(v, _mm_and_si128(LoadChunk(d0 + chunk.at), in)));
    }
    // ... and its last column.
    for (const std::ptrdiff_t at : lastColumn_) {
      const std::uint8_t *sl = s0 + at, *dl = d0 + at;
      before -= std::abs(sl[0] - dl[0]) + std::abs(sl[1] - dl[1]) + std::abs(sl[2] - dl[2]);
    }
    before += Total(error);
    if (before < 0) before = 0;
    const std::int64_t limit = (before >> 10) * accept;
    if (limit <= 0) return false;
    int colour[3];
    MeanColour(stamp, stampPixels_, colour);
    const ChannelBytes colourBytes(colour);

    const __m128i inkCodes = _mm_set1_epi8(static_cast<char>(kEdgeOfStamp - 1));
    const bool even = 2 * half_ == f_;
    std::int64_t after = 0;
    std::size_t k = 0;
    for (const std::size_t rowEnd : planRowEnd_) {
      __m128i e = zero;
      for (; k < rowEnd; ++k) {
        const PlannedChunk& chunk = plan_[k];
        const __m128i code = LoadChunk(planCodes_[k].data());
        const __m128i in = InStamp(code);
        const __m128i inked = _mm_cmpeq_epi8(_mm_min_epu8(code, inkCodes), code);
        __m128i tv = LoadChunk(d0 + chunk.from);
        if (!even && chunk.shiftedFrom < 16) {
          const __m128i shifted = LanesFrom(chunk.shiftedFrom);
          tv = _mm_or_si128(_mm_andnot_si128(shifted, tv),
                            _mm_and_si128(shifted, LoadChunk(d0 + chunk.from - 3)));
        }
        const __m128i v =
            _mm_or_si128(_mm_and_si128(inked, Ink(tv, code, colourBytes.bytes[chunk.phase])),
                         _mm_andnot_si128(inked, tv));
        e = _mm_add_epi64(
            e, _mm_sad_epu8(_mm_and_si128(LoadChunk(s0 + chunk.at), in), _mm_and_si128(v, in)));
      }
      after += Total(e);
      if (after >= limit) return false;
    }
    Lay(x0, y0, colour);
    return true;
  }

  // The mean colour (blue, green, red) of n pixels from the sums of all their bytes and of
  // their blue and green bytes; black for no pixel.
  static void MeanColour(const ChannelSums& sums, std::int64_t n, int* colour) {
    colour[0] = colour[1] = colour[2] = 0;
    if (n <= 0) return;
    const std::int64_t all = Total(sums.total), b = Total(sums.blue), g = Total(sums.green);
    colour[0] = static_cast<int>(b / n);
    colour[1] = static_cast<int>(g / n);
    colour[2] = static_cast<int>((all - b - g) / n);
  }

  // The bytes whose code marks a stamp pixel.
  static __m128i InStamp(__m128i code) {
    const __m128i stampCodes = _mm_set1_epi8(static_cast<char>(kEdgeOfStamp));
    return _mm_cmpeq_epi8(_mm_min_epu8(code, stampCodes), code);
  }

  // Lanes q..15 set (all for q <= 0, none for q >= 16).
  static __m128i LanesFrom(int q) {
    return LoadChunk(kChunks.keep + std::clamp(16 - q, 0, 16));
  }

  // Ink on sixteen bytes: (t m + (255 - m) c) >> 8 per byte, which stays below 2^16.
  static __m128i Ink(__m128i t, __m128i m, const std::uint8_t* colour) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i c = LoadChunk(colour);
    auto half = [&](__m128i tw, __m128i mw, __m128i cw) {
      return _mm_srli_epi16(
          _mm_add_epi16(_mm_mullo_epi16(tw, mw), _mm_mullo_epi16(_mm_sub_epi16(full, mw), cw)), 8);
    };
    return _mm_packus_epi16(
        half(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(m, zero), _mm_unpacklo_epi8(c, zero)),
        half(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(m, zero), _mm_unpackhi_epi8(c, zero)));
  }
#endif

 private:
  // A kept stamp: the whole tile goes onto the painting (the part inside it), built first
  // because an odd tile reads the painting one pixel shifted.
  void Lay(int x0, int y0, const int* colour) {
    const int f = f_;
    const int di0 = std::max(0, -x0), di1 = std::min(f - 1, w_ - 1 - x0);
    const int dj0 = std::max(0, -y0), dj1 = std::min(f - 1, h_ - 1 - y0);
    for (int j = dj0; j <= dj1; ++j) {
      const Bgr* from = dst_[static_cast<std::size_t>(y0 + map_[static_cast<std::size_t>(j)])] + x0;
      Bgr* t = tile_.data() + static_cast<std::size_t>(j) * f;
      for (int i = di0; i <= di1; ++i) t[i] = from[map_[static_cast<std::size_t>(i)]];
      if (j < 1 || j > f - 2) continue;
      for (const StampPixel* p = Begin(j); p != Begin(j + 1); ++p)
        if (p->col >= std::max(di0, 1) && p->col <= std::min(di1, f - 2))
          t[p->col] = Ink(t[p->col], p->m, colour);
    }
    for (int j = dj0; j <= dj1; ++j) {
      const Bgr* t = tile_.data() + static_cast<std::size_t>(j) * f;
      Bgr* d = dst_[static_cast<std::size_t>(y0 + j)] + x0;
      for (int i = di0; i <= di1; ++i) d[i] = t[i];
    }
  }

  // Whether the tile with its corner at (x0, y0) lies inside columns 1..w-2 and rows 1..h-2.
  bool Inside(int x0, int y0) const {
    return x0 >= 1 && y0 >= 1 && x0 + f_ <= w_ - 1 && y0 + f_ <= h_ - 1;
  }

#if defined(QY_BYTE_CHUNKS)
  // The chunks of each row's stamp, from its first stamp pixel on, with the codes of their
  // sixteen bytes (kNotStamp beyond the row).
  void PlanChunks() {
    const int f = f_, lastBefore = 2 * half_ - 1;
    const std::ptrdiff_t stride = 3 * static_cast<std::ptrdiff_t>(w_);
    plan_.clear();
    planCodes_.clear();
    planRowEnd_.clear();
    lastColumn_.clear();
    measuredChunks_ = 0;
    stampPixels_ = static_cast<std::int64_t>(stamp_.size());
    for (int j = 0; j < f; ++j) {
      const Span span = span_[static_cast<std::size_t>(j)];
      if (span.first > span.last) continue;
      const std::uint8_t* rowCodes = Codes(j, 0);
      for (int at = 3 * span.first, phase = 0; at < 3 * span.last + 3;
           at += 16, phase = phase == 2 ? 0 : phase + 1) {
        std::array<std::uint8_t, 16> codes;
        for (int l = 0; l < 16; ++l)
          codes[static_cast<std::size_t>(l)] = at + l < 3 * f ? rowCodes[at + l] : kNotStamp;
        plan_.push_back({j * stride + at, map_[static_cast<std::size_t>(j)] * stride + at, phase,
                         3 * (half_ + 1) - at});
        planCodes_.push_back(codes);
      }
      planRowEnd_.push_back(plan_.size());
      if (j <= lastBefore) {
        measuredChunks_ = plan_.size();
        if (span.last > lastBefore) lastColumn_.push_back(j * stride + 3 * span.last);
      }
    }
  }
#endif

  // Codes of the tile's bytes (see SetBrush).
  static constexpr std::uint8_t kNotStamp = 255;
  static constexpr std::uint8_t kEdgeOfStamp = kStampOutside;
  // Bytes kept before the codes, which the last chunk of a row may read.
  static constexpr std::size_t kCodesBefore = 16;

  struct Span {
    int first, last;
  };

  std::uint8_t* Codes(int j, int i) {
    return codes_.data() + kCodesBefore + 3 * (static_cast<std::size_t>(j) * f_ + i);
  }
  static const std::uint8_t* Bytes(const Bgr* p) {
    return reinterpret_cast<const std::uint8_t*>(p);
  }

  struct StampPixel {
    int col;
    int m;  // the brush's red, below kStampOutside
  };

  const StampPixel* Begin(int j) const {
    return stamp_.data() + rowStart_[static_cast<std::size_t>(j)];
  }

  static Bgr Ink(Bgr t, int m, const int* colour) {
    t.b = static_cast<std::uint8_t>((t.b * m + (255 - m) * colour[0]) >> 8);
    t.g = static_cast<std::uint8_t>((t.g * m + (255 - m) * colour[1]) >> 8);
    t.r = static_cast<std::uint8_t>((t.r * m + (255 - m) * colour[2]) >> 8);
    return t;
  }

  int w_, h_;
  std::vector<const Bgr*> src_;
  std::vector<Bgr*> dst_;
  int f_ = 0, half_ = 0;
  std::vector<int> map_;
  std::vector<Bgr> tile_;
  std::vector<StampPixel> stamp_;
  std::vector<int> rowStart_;
  std::vector<std::uint8_t> codes_;
  std::vector<Span> span_;
#if defined(QY_BYTE_CHUNKS)
  struct PlannedChunk {
    std::ptrdiff_t at;    // from the tile's corner in the picture
    std::ptrdiff_t from;  // where the tile's bytes come from (an odd tile repeats a row)
    int phase;            // the channel of the chunk's first byte
    int shiftedFrom;      // an odd tile's lanes from here on hold the pixel one to the left
  };
  std::vector<PlannedChunk> plan_;
  std::vector<std::array<std::uint8_t, 16>> planCodes_;
  std::vector<std::size_t> planRowEnd_;     // past each row's last chunk
  std::size_t measuredChunks_ = 0;          // the chunks of the rows the error before covers
  std::vector<std::ptrdiff_t> lastColumn_;  // an odd tile's column f - 1 in those rows
  std::int64_t stampPixels_ = 0;
#endif
};

// The places the centre search tries next. The search draws a column and a row for each place
// and keeps the first one where the painting is not yet near the source, so the places it will
// try follow from the generator's state alone. Listed ahead, their pixels are fetched from
// memory well before the search reads them, and the tiles of the places that will be kept well
// before their attempts; one attempt ahead is too short a time for a small stamp. Each place
// remembers the state it was drawn from: any other draw in between (a new orientation) lists
// them afresh, so the draws are exactly those of drawing each place when it is tried.
class PlacesAhead {
 public:
  PlacesAhead(int w, int h, const std::vector<const Bgr*>& src, const std::vector<const Bgr*>& dst)
      : w_(w), h_(h), src_(src), dst_(dst) {}

  // The next place, as Random(w) and Random(h) give it, with RandSeed left where they leave it.
  void Next(int& x, int& y) {
    if (listed_ == 0 || places_[head_].seedBefore != RandSeed) Restart();
    const Place p = places_[head_];
    head_ = (head_ + 1) % kRing;
    --listed_;
    ++taken_;
    RandSeed = p.seedAfter;
    Append();
    x = p.x;
    y = p.y;
  }

  // Fetches the tiles of the places up to kTileLead ahead that the search will keep unless a
  // stamp laid before then changes the painting there.
  void FetchTiles(const StampTrial& trial, int nearEnough) {
    scanned_ = std::max(scanned_, taken_);
    for (; scanned_ < taken_ + std::min(kTileLead, listed_); ++scanned_) {
      const Place& p = places_[(head_ + (scanned_ - taken_)) % kRing];
      if (Far(p.x, p.y, nearEnough)) trial.PrefetchTile(p.x, p.y);
    }
  }

  // Whether the painting's red at (x, y) is at least nearEnough from the source's.
  bool Far(int x, int y, int nearEnough) const {
    return std::abs(src_[static_cast<std::size_t>(y)][x].r -
                    dst_[static_cast<std::size_t>(y)][x].r) >= nearEnough;
  }

 private:
  static constexpr int kListed = 32, kTileLead = 8, kRing = 64;

  struct Place {
    std::uint32_t seedBefore, seedAfter;
    int x, y;
  };

  void Restart() {
    head_ = 0;
    listed_ = 0;
    scanned_ = taken_;
    next_ = RandSeed;
    while (listed_ < kListed) Append();
  }

  void Append() {
    Place& p = places_[(head_ + listed_) % kRing];
    p.seedBefore = next_;
    const std::uint32_t column = NextSeed(next_);
    next_ = NextSeed(column);
    p.seedAfter = next_;
    p.x = DrawFrom(column, w_);
    p.y = DrawFrom(next_, h_);
    __builtin_prefetch(&src_[static_cast<std::size_t>(p.y)][p.x].r);
    __builtin_prefetch(&dst_[static_cast<std::size_t>(p.y)][p.x].r);
    ++listed_;
  }

  int w_, h_;
  const std::vector<const Bgr*>& src_;
  const std::vector<const Bgr*>& dst_;
  std::array<Place, kRing> places_{};
  int head_ = 0, listed_ = 0;
  std::int64_t taken_ = 0, scanned_ = 0;  // places taken so far, and looked at for their tiles
  std::uint32_t next_ = 0;                // the state after the last place listed
};

}  // namespace

void StampPainting(const Raster& original, Raster& dest, StampStyle style, Host& host) {
  const bool sheet = style == StampStyle::Brushstrokes;
  // Sharpened in a copy, so the caller's picture stays as it is.
  Raster source = original;
  UnsharpMask(source, 10, host);
  if (sheet) RandSeed = static_cast<std::uint32_t>(ParamSum(host));
  const int p5 = host.Param(5);
  const std::int64_t accept = sheet ? 2 * p5 + 514 : p5 * 150 / 100 + 640;
  const int nearEnough = (255 - p5) / 10;
  const int f0 = host.Param(2) + 6;
  if (host.Param(1) >= host.Param(2)) host.MoveSlider(1, host.Param(2));

  // The attempt budget, from the painting's size before it takes the source's.
  std::int64_t budget = static_cast<std::int64_t>(dest.Width()) * dest.Height() / 2 * host.Param(3);
  // A host that refuses the slider move above could leave P1 > P2; the divisor stays positive.
  budget /= std::max(1, (host.Param(2) - host.Param(1)) / 100 + 1);
  if (sheet) {
    budget = std::min<std::int64_t>(budget * 4, 700000000);
    if (host.ShowsMax(3)) budget *= 3;
  } else {
    budget = std::min<std::int64_t>(budget * 2, 5000000000LL);
  }
  int f = f0;
  std::int64_t perLevel = budget / (static_cast<std::int64_t>(f) * f);

  const int w = source.Width(), h = source.Height();
  dest.SetSize(w, h);
  dest.Fill(kSheetColour);
  if (w == 0 || h == 0) {  // no pixel to centre a stamp on
    host.flags.busy = false;
    return;
  }
  Raster edges(w, h);
  DrawEdgeStrokes(source, edges, 4, 180, 20, host, &dest);

  // The stamp: the first sheet mark, upright, or the pencil stamp.
  Raster working;  // the brush picture a new orientation is made from
  Raster brush(f, f);
  if (sheet) {
    working.SetSize(250, 250);
    CopyImageCell(BuiltinPicture(builtin::kBrushSheet), working, 250, 250, 0, 0);
    StretchDraw(brush, Rect{0, 0, f, f}, working);
  } else {
    StretchDraw(brush, Rect{0, 0, f, f}, BuiltinPicture(builtin::kPencilStamp));
  }
  Raster tile(f, f);
  StampTrial trial(source, dest);
  trial.SetBrush(brush);
  const std::vector<const Bgr*> src = RowTable(std::as_const(source));
  const std::vector<const Bgr*> dst = RowTable(std::as_const(dest));

  Raster* preview = host.InPreview() ? host.PreviewPicture() : nullptr;
  if (preview) {
    preview->penColor = kPreviewLineColour;
    MoveTo(*preview, 0, 200);
  }
  auto showPreview = [&] {
    if (!preview) return;
    CopyRect(*preview, Rect{1, 1, 199, 199}, dest, Rect{1, 1, 199, 199});
    PreviewLines(*preview, 200 - (f - host.Param(1)));
    host.RepaintPreview();
  };
  PanelRefresh refresh;

  // A new orientation: the brush picture resized, turned by a random angle and its middle
  // copied back, one pixel smaller (the last column and row keep what they had).
  auto newOrientation = [&] {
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
    RotateByAngleSilent(brush, tile, Random(360), host);
    // A turned tile smaller than the brush (angle 0) gives negative offsets: the shift is
    // arithmetic and the pixels outside the tile keep their values.
    const int bw = brush.Width(), bh = brush.Height(), tw = tile.Width(), th = tile.Height();
    CopyRect(brush, Rect{0, 0, bw - 1, bh - 1}, tile,
             Rect{(tw - bw) >> 1, (th - bh) >> 1, (tw + bw) >> 1, (th + bh) >> 1});
    tile.SetSize(bw, bh);
    trial.SetBrush(brush);
    host.ProcessMessages();
    refresh(host, dest);
    if (!host.InPreview()) host.ShowProgress(f0 - f, f0 - host.Param(1), 2, 2);
  };

  // A centre where the painting's red is not yet near the source's. The first brush of style 15
  // draws between two searches, which would start the list of places ahead afresh each time.
  PlacesAhead places(w, h, src, dst);
  auto findCentre = [&](int& cx, int& cy, bool listed) {
    auto next = [&] {
      if (listed) {
        places.Next(cx, cy);
      } else {
        cx = Random(w);
        cy = Random(h);
      }
    };
    next();
    int failures = 0;
    while (!places.Far(cx, cy, nearEnough)) {
      if (++failures == kCentreSearchLimit) return false;
      next();
    }
    return true;
  };

  std::int64_t counter = sheet ? 1 : 0;
  bool first = true;  // style 15: the first brush, counted about one attempt in six
  while (f >= host.Param(1) + 5) {
    if (!sheet || !first) {
      ++counter;
    } else if (Random(100) < 16) {
      ++counter;
    }
    if (host.Stopped()) {
      host.ShowProgress(101, 100, 1, 1);
      if (!sheet) host.flags.busy = false;
      return;
    }
    int cx = 0, cy = 0;
    const bool found = findCentre(cx, cy, !(sheet && first));
    if (counter >= perLevel || !found) {
      if (sheet) first = false;
      f = f * 90 / 100;
      perLevel = budget / (static_cast<std::int64_t>(f) * f);
      brush.SetSize(f, f);
      tile.SetSize(f, f);
      trial.SetBrush(brush);
      counter = 0;
    }
    if (counter % 500 == 0) {
      if (sheet) first = false;
      newOrientation();
    }
    if (!found) continue;

    const std::int64_t before =
        !sheet ? 0 : (first ? 300000 : -static_cast<std::int64_t>(260 - host.Param(5)) * (f >> 1));
    // The tiles lie at random places of pictures larger than the caches: ask for the rows of
    // the next ones while this one is measured.
    if (sheet && first) {
      // The next round draws its centre the same way unless this attempt lays its stamp or the
      // brush changes: draw it ahead, ask for its tile, and take the draws back.
      const std::uint32_t seed = RandSeed;
      Random(100);
      int nx = 0, ny = 0;
      if (findCentre(nx, ny, false)) trial.PrefetchTile(nx, ny);
      RandSeed = seed;
    } else {
      places.FetchTiles(trial, nearEnough);
    }
    trial.Attempt(cx, cy, before, accept);

    if (counter % 10000 == 0) {
      if (sheet) {
        host.ProcessMessages();
        refresh(host, dest);
        if (counter % 25000 == 0) showPreview();
      } else {
        if (counter % 25000 == 0) showPreview();
        host.ProcessMessages();
        refresh(host, dest);
      }
    }
  }
  host.ShowProgress(f0, f0, 2, 2);

  // Edges: the difference to the source and the edge strokes, P4 / 300 of their mean.
  const int p4 = host.Param(4);
  for (int y = 0; y <= h - 2; ++y) {
    Bgr* d = dest.Row(y);
    const Bgr* s = source.Row(y);
    const Bgr* e = edges.Row(y);
    for (int x = 0; x <= w - 2; ++x) {
      const int er = (std::abs(d[x].r - s[x].r) + 2 * (255 - e[x].r)) / 3;
      const int eg = (std::abs(d[x].g - s[x].g) + 2 * (255 - e[x].g)) / 3;
      const int eb = (std::abs(d[x].b - s[x].b) + 2 * (255 - e[x].b)) / 3;
      Darken(d[x], (er + eg + eb) / 3 * p4 / 300);
    }
  }
  if (sheet) {
    UnsharpMask(dest, 20, host);
    Sharpen(dest);
  } else {
    ChangeSaturation(dest, 10, host);
    UnsharpMask(dest, 10, host);
  }
  host.flags.busy = false;
}

void RandomStrokesPainting(const Raster& source, Raster& dest, Host& host) {
  StampPainting(source, dest, StampStyle::Brushstrokes, host);
}

// ---------------------------------------------------------------------------------------------
// Expressive brushstrokes (style 20)

namespace {

// See UseBaselineVectorsOnly.
bool gBaselineVectorsOnly = false;

// A brush pixel whose red is at least this is outside the brush (style 20).
constexpr int kBrushOutside = 245;
constexpr std::int32_t kNoCost = 99999999;

// The best brush found for a pixel.
struct Match {
  std::int32_t cost = kNoCost;
  std::uint8_t brush = 0;
  Bgr colour{0, 0, 0};
};

// A match kept for the second phase, in the row it was found in.
struct KeptMatch {
  Match match;
  std::uint16_t x;
};

// One oriented brush as the loops need it: per row the runs of brush pixels (red < 245) and
// each brush pixel's weight 255 - red.
struct OrientedBrush {
  struct Run {
    int row, first, last;  // inclusive columns
    int weightAt;          // index of the run's first weight in `weights`
  };
  struct Pixel {
    int row, col, weight;
  };
  std::vector<Run> runs;
  std::vector<Pixel> pixels;  // row by row, left to right
  std::vector<int> rowStart;  // index of each row's first pixel; size + 1 entries
  // The weights of the runs' pixels, each times 32 (see WeightedError), and sixteen zeros
  // after the last.
  std::vector<std::uint16_t> weights;

  void Build(const Raster& b) {
    const int size = b.Height();
    rowStart.assign(static_cast<std::size_t>(size) + 1, 0);
    for (int j = 0; j < size; ++j) {
      rowStart[static_cast<std::size_t>(j)] = static_cast<int>(pixels.size());
      const Bgr* row = b.Row(j);
      int i = 0;
      while (i < b.Width()) {
        if (row[i].r >= kBrushOutside) {
          ++i;
          continue;
        }
        const int start = i;
        runs.push_back({j, start, 0, static_cast<int>(weights.size())});
        while (i < b.Width() && row[i].r < kBrushOutside) {
          pixels.push_back({j, i, 255 - row[i].r});
          weights.push_back(static_cast<std::uint16_t>((255 - row[i].r) << 5));
          ++i;
        }
        runs.back().last = i - 1;
      }
    }
    rowStart[static_cast<std::size_t>(size)] = static_cast<int>(pixels.size());
    weights.resize(weights.size() + 16, 0);
  }
};

#if defined(QY_BYTE_CHUNKS)
// The source's rows around the current one, each as three planes (blue, green, red) with 16
// bytes of room after each, so that sixteen bytes of a channel are read at once from any
// column. A ring of `rows` consecutive rows; a row is split when it is first asked for.
class PlaneRing {
 public:
  PlaneRing(const Raster& src, int rows)
      : src_(src),
        stride_(static_cast<std::size_t>(src.Width()) + 16),
        rows_(rows),
        data_(static_cast<std::size_t>(rows) * stride_ * 3, 0),
        loaded_(static_cast<std::size_t>(rows), -1) {}

  // Row y's planes: blue at the pointer, green stride() and red 2 stride() bytes further.
  const std::uint8_t* Row(int y) {
    const std::size_t slot = static_cast<std::size_t>(y % rows_);
    std::uint8_t* p = data_.data() + slot * stride_ * 3;
    if (loaded_[slot] != y) {
      loaded_[slot] = y;
      const Bgr* s = src_.Row(y);
      for (int x = 0; x < src_.Width(); ++x) {
        p[x] = s[x].b;
        p[stride_ + x] = s[x].g;
        p[2 * stride_ + x] = s[x].r;
      }
    }
    return p;
  }
  std::size_t Stride() const { return stride_; }

 private:
  const Raster& src_;
  std::size_t stride_;
  int rows_;
  std::vector<std::uint8_t> data_;
  std::vector<int> loaded_;
};

// The error of painting `colour` with the brush whose left column is x0 (rows[j] holds the
// planes of the brush's row j, or null outside the picture): per pixel of the picture under it
// (d * weight) >> 5, d the sum of the three channels' distances. Eight pixels
// at a time: d < 2^10 and weight < 2^8, so (d << 6) (weight << 5) >> 16 is the same. The
// error only grows: once a row ends with it at `bound` or above, the rest is left out.
std::int64_t WeightedError(const std::uint8_t* const* rows, std::size_t stride,
                           const OrientedBrush& ob, int x0, int w, const int* colour,
                           std::int64_t bound) {
  const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi16(1);
  const __m128i cb = _mm_set1_epi16(static_cast<short>(colour[0]));
  const __m128i cg = _mm_set1_epi16(static_cast<short>(colour[1]));
  const __m128i cr = _mm_set1_epi16(static_cast<short>(colour[2]));
  auto distance = [&](const std::uint8_t* p, __m128i c) {
    const __m128i v = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
    return _mm_or_si128(_mm_subs_epu16(v, c), _mm_subs_epu16(c, v));
  };
  std::int64_t err = 0;
  __m128i sum = zero;
  int row = -1;
  for (const auto& run : ob.runs) {
    if (run.row != row) {
      row = run.row;
      sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
      sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
      err += _mm_cvtsi128_si32(sum);
      sum = zero;
      if (err >= bound) return err;
    }
    const std::uint8_t* p = rows[run.row];
    if (!p) continue;
    const int a = std::max(x0 + run.first, 0);
    const int b = std::min(x0 + run.last, w - 1);
    if (a > b) continue;
    const std::uint16_t* weight = ob.weights.data() + run.weightAt + (a - (x0 + run.first));
    for (int k = a; k <= b; k += 8) {
      const __m128i d =
          _mm_add_epi16(_mm_add_epi16(distance(p + k, cb), distance(p + stride + k, cg)),
                        distance(p + 2 * stride + k, cr));
      __m128i e =
          _mm_mulhi_epu16(_mm_slli_epi16(d, 6),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(weight + (k - a))));
      if (b - k < 7) e = _mm_and_si128(e, FirstBytes(2 * (b - k + 1)));
      sum = _mm_add_epi32(sum, _mm_madd_epi16(e, ones));
    }
  }
  sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
  sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
  return err + _mm_cvtsi128_si32(sum);
}
#endif

#if defined(QY_BYTE_CHUNKS)
// |v - c| for sixteen bytes from p widened to 16-bit lanes.
[[gnu::target("avx2")]] inline __m256i DistanceWide(const std::uint8_t* p, __m256i c) {
  const __m256i v = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  return _mm256_or_si256(_mm256_subs_epu16(v, c), _mm256_subs_epu16(c, v));
}

// The sum of eight 32-bit lanes.
[[gnu::target("avx2")]] inline int TotalWide(__m256i v) {
  __m128i t = _mm_add_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
  t = _mm_add_epi32(t, _mm_shuffle_epi32(t, _MM_SHUFFLE(1, 0, 3, 2)));
  t = _mm_add_epi32(t, _mm_shuffle_epi32(t, _MM_SHUFFLE(2, 3, 0, 1)));
  return _mm_cvtsi128_si32(t);
}

// WeightedError sixteen pixels at a time, for processors with AVX2 (the release build targets
// plain x86-64, so this form is compiled for AVX2 alone and chosen at run time). The same sums
// in the same rows, so the same error, and the same early stop.
[[gnu::target("avx2")]] std::int64_t WeightedErrorWide(const std::uint8_t* const* rows,
                                                       std::size_t stride, const OrientedBrush& ob,
                                                       int x0, int w, const int* colour,
                                                       std::int64_t bound) {
  // From lanes + 16 - r: r lanes of ones, then zeros.
  alignas(32) static constexpr std::uint16_t kLanes[32] = {
      0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
      0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  const __m256i zero = _mm256_setzero_si256(), ones = _mm256_set1_epi16(1);
  const __m256i cb = _mm256_set1_epi16(static_cast<short>(colour[0]));
  const __m256i cg = _mm256_set1_epi16(static_cast<short>(colour[1]));
  const __m256i cr = _mm256_set1_epi16(static_cast<short>(colour[2]));
  std::int64_t err = 0;
  __m256i sum = zero;
  int row = -1;
  for (const auto& run : ob.runs) {
    if (run.row != row) {
      row = run.row;
      err += TotalWide(sum);
      sum = zero;
      if (err >= bound) return err;
    }
    const std::uint8_t* p = rows[run.row];
    if (!p) continue;
    const int a = std::max(x0 + run.first, 0);
    const int b = std::min(x0 + run.last, w - 1);
    if (a > b) continue;
    const std::uint16_t* weight = ob.weights.data() + run.weightAt + (a - (x0 + run.first));
    for (int k = a; k <= b; k += 16) {
      const __m256i d = _mm256_add_epi16(
          _mm256_add_epi16(DistanceWide(p + k, cb), DistanceWide(p + stride + k, cg)),
          DistanceWide(p + 2 * stride + k, cr));
      __m256i e = _mm256_mulhi_epu16(
          _mm256_slli_epi16(d, 6),
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weight + (k - a))));
      if (b - k < 15)
        e = _mm256_and_si256(
            e, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kLanes + 15 - (b - k))));
      sum = _mm256_add_epi32(sum, _mm256_madd_epi16(e, ones));
    }
  }
  return err + TotalWide(sum);
}

using WeightedErrorForm = std::int64_t (*)(const std::uint8_t* const*, std::size_t,
                                           const OrientedBrush&, int, int, const int*,
                                           std::int64_t);

// The widest form of WeightedError the processor runs.
WeightedErrorForm ChooseWeightedError() {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  return avx2 && !gBaselineVectorsOnly ? WeightedErrorWide : WeightedError;
}
#endif

// Prefix sums along rows 0..h-2 over columns 0..w-2 (the mean colour's area), kept for a ring
// of `rows` consecutive rows: a run's sum is two reads whatever its length.
class RowPrefixRing {
 public:
  RowPrefixRing(const Raster& src, int rows)
      : src_(src),
        cols_(std::max(src.Width() - 1, 0)),
        rows_(rows),
        data_(static_cast<std::size_t>(rows) * (cols_ + 1) * 3, 0),
        loaded_(static_cast<std::size_t>(rows), -1) {}

  // Sums of row y (0 <= y <= h - 2) over columns a..b (0 <= a <= b <= w - 2): blue, green, red.
  const std::int32_t* Row(int y) {
    const std::size_t slot = static_cast<std::size_t>(y % rows_);
    std::int32_t* p = data_.data() + slot * (cols_ + 1) * 3;
    if (loaded_[slot] != y) {
      loaded_[slot] = y;
      const Bgr* s = src_.Row(y);
      p[0] = p[1] = p[2] = 0;
      for (int x = 0; x < cols_; ++x) {
        p[3 * x + 3] = p[3 * x] + s[x].b;
        p[3 * x + 4] = p[3 * x + 1] + s[x].g;
        p[3 * x + 5] = p[3 * x + 2] + s[x].r;
      }
    }
    return p;
  }

 private:
  const Raster& src_;
  int cols_, rows_;
  std::vector<std::int32_t> data_;
  std::vector<int> loaded_;
};

// The mean colour (blue, green, red) of the source under the brush whose left column is x0,
// over columns 0..w-2; rows[j] holds the prefix sums of the brush's row j, or null where that
// row is outside rows 0..h-2. Black where the brush covers none of them.
void MeanUnder(const std::int32_t* const* rows, const OrientedBrush& ob, int x0, int w,
               int* colour) {
  std::int64_t sum[3] = {0, 0, 0};
  int n = 0;
  for (const auto& run : ob.runs) {
    const std::int32_t* p = rows[run.row];
    if (!p) continue;
    const int a = std::max(x0 + run.first, 0);
    const int b = std::min(x0 + run.last, w - 2);
    if (a > b) continue;
    sum[0] += p[3 * b + 3] - p[3 * a];
    sum[1] += p[3 * b + 4] - p[3 * a + 1];
    sum[2] += p[3 * b + 5] - p[3 * a + 2];
    n += b - a + 1;
  }
  colour[0] = colour[1] = colour[2] = 0;
  if (n == 0) return;
  // In 32 bits, where dividing is quicker: a brush of up to 2900 x 2900 pixels stays below 2^31.
  for (int c = 0; c < 3; ++c) colour[c] = static_cast<int>(sum[c]) / n;
}

// A brush's red per byte of its pixels: the ink weights of InkRow.
std::vector<std::uint8_t> InkCodes(const Raster& brush) {
  std::vector<std::uint8_t> codes(static_cast<std::size_t>(brush.Width()) * brush.Height() * 3);
  std::uint8_t* c = codes.data();
  for (int j = 0; j < brush.Height(); ++j)
    for (int i = 0; i < brush.Width(); ++i, c += 3) c[0] = c[1] = c[2] = brush.Row(j)[i].r;
  return codes;
}

// A stroke's paint, prepared once for all its rows: bytes whose brush code is below `outside`
// are inked with `colour` (blue, green, red), and with `lifted` too when `lifts` is set.
struct StrokeInk {
  StrokeInk(const int* colour, int outside, const int* lifted = nullptr)
      : colour{colour[0], colour[1], colour[2]},
        lifted{lifted ? lifted[0] : 0, lifted ? lifted[1] : 0, lifted ? lifted[2] : 0},
        lifts(lifted != nullptr),
        outside(outside)
#if defined(QY_BYTE_CHUNKS)
        ,
        colourBytes(this->colour),
        liftedBytes(this->lifted)
#endif
  {
  }
  int colour[3];
  int lifted[3];
  bool lifts;
  int outside;
#if defined(QY_BYTE_CHUNKS)
  ChannelBytes colourBytes, liftedBytes;
#endif
};

// Inks the n bytes of a row at p (n a multiple of 3, starting with a blue byte) through the
// brush codes beside them: a byte whose code m is below `outside` becomes
// (p m + c (255 - m)) >> 8 with c its channel of the colour; when the ink lifts, it becomes the
// mean of that and of (p + lifted) / 2 instead.
void InkRow(std::uint8_t* p, const std::uint8_t* codes, int n, const StrokeInk& paint) {
  int k = 0;
#if defined(QY_BYTE_CHUNKS)
  const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
  const __m128i below = _mm_set1_epi8(static_cast<char>(paint.outside - 1));
  auto ink = [&](__m128i t, __m128i m, __m128i c) {  // 16-bit lanes
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(t, m), _mm_mullo_epi16(_mm_sub_epi16(full, m), c)), 8);
  };
  // The chunk of sixteen bytes at `at`, which starts with channel `phase`; only the bytes
  // selected by `fresh` may change.
  auto inkChunk = [&](int at, int phase, __m128i fresh) {
    const __m128i t = LoadChunk(p + at), m = LoadChunk(codes + at);
    const __m128i inked = _mm_and_si128(fresh, _mm_cmpeq_epi8(_mm_min_epu8(m, below), m));
    if (_mm_movemask_epi8(inked) == 0) return;
    const __m128i c = LoadChunk(paint.colourBytes.bytes[phase]);
    __m128i lo =
        ink(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(m, zero), _mm_unpacklo_epi8(c, zero));
    __m128i hi =
        ink(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(m, zero), _mm_unpackhi_epi8(c, zero));
    if (paint.lifts) {
      const __m128i l = LoadChunk(paint.liftedBytes.bytes[phase]);
      const __m128i meanLo =
          _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi8(t, zero), _mm_unpacklo_epi8(l, zero)), 1);
      const __m128i meanHi =
          _mm_srli_epi16(_mm_add_epi16(_mm_unpackhi_epi8(t, zero), _mm_unpackhi_epi8(l, zero)), 1);
      lo = _mm_srli_epi16(_mm_add_epi16(lo, meanLo), 1);
      hi = _mm_srli_epi16(_mm_add_epi16(hi, meanHi), 1);
    }
    const __m128i v = _mm_packus_epi16(lo, hi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + at),
                     _mm_or_si128(_mm_and_si128(inked, v), _mm_andnot_si128(inked, t)));
  };
  const __m128i all = _mm_set1_epi8(-1);
  for (int phase = 0; k + 16 <= n; k += 16, phase = phase == 2 ? 0 : phase + 1)
    inkChunk(k, phase, all);
  // The rest in a chunk that ends with the row (n - 16 is 2 modulo 3), its first bytes, inked
  // already, kept.
  if (k < n && n >= 16) {
    inkChunk(n - 16, 2, LoadChunk(kChunks.keep + (n - k)));
    k = n;
  }
#endif
  for (; k < n; ++k) {
    const int m = codes[k];
    if (m >= paint.outside) continue;
    const int ch = k % 3;
    const int inked = (p[k] * m + paint.colour[ch] * (255 - m)) >> 8;
    p[k] = static_cast<std::uint8_t>(paint.lifts ? (((p[k] + paint.lifted[ch]) >> 1) + inked) >> 1
                                                 : inked);
  }
}

// One interior row's detail: for pixel x (1 <= x <= w - 2) of the row `mid`, each channel's
// distance to the mean (sum >> 3) of that channel in the eight neighbours, the three summed and
// divided by 3. `distances` holds 3 w bytes of room for the channels' distances.
void DetailRow(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down, int w,
               std::uint8_t* distances, std::uint8_t* detail) {
  const int n = 3 * (w - 1);  // the bytes of pixels 1 .. w - 2 start at 3 and end before n
  int k = 3;
#if defined(QY_BYTE_CHUNKS)
  // Eight bytes at a time in 16-bit lanes; the last reads reach byte n + 2, inside the row.
  const __m128i zero = _mm_setzero_si128();
  auto load = [&](const std::uint8_t* p) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), zero);
  };
  for (; k + 8 <= n; k += 8) {
    const __m128i sum =
        _mm_add_epi16(_mm_add_epi16(_mm_add_epi16(load(up + k - 3), load(up + k)),
                                    _mm_add_epi16(load(up + k + 3), load(mid + k - 3))),
                      _mm_add_epi16(_mm_add_epi16(load(mid + k + 3), load(down + k - 3)),
                                    _mm_add_epi16(load(down + k), load(down + k + 3))));
    const __m128i mean = _mm_srli_epi16(sum, 3), centre = load(mid + k);
    const __m128i d = _mm_or_si128(_mm_subs_epu16(centre, mean), _mm_subs_epu16(mean, centre));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(distances + k), _mm_packus_epi16(d, zero));
  }
#endif
  for (; k < n; ++k) {
    const int sum = up[k - 3] + up[k] + up[k + 3] + mid[k - 3] + mid[k + 3] + down[k - 3] +
                    down[k] + down[k + 3];
    distances[k] = static_cast<std::uint8_t>(std::abs(mid[k] - (sum >> 3)));
  }
  for (int x = 1; x <= w - 2; ++x)
    detail[x] = static_cast<std::uint8_t>(
        (distances[3 * x] + distances[3 * x + 1] + distances[3 * x + 2]) / 3);
}

}  // namespace

void UseBaselineVectorsOnly(bool baseline) {
  gBaselineVectorsOnly = baseline;
}

void ExpressiveStrokes(const Raster& source, Raster& dest, int size, int count, int chance,
                       int pass, Host& host) {
  if (host.Stopped()) return;
  if (size % 2 != 0) ++size;
  const int half = size / 2;
  // The two pictures have one size; a differing destination takes the source's.
  if (dest.Width() != source.Width() || dest.Height() != source.Height())
    dest.SetSize(source.Width(), source.Height());
  const int w = dest.Width(), h = dest.Height();
  Raster* preview = host.InPreview() ? host.PreviewPicture() : nullptr;
  if (preview) {
    preview->penColor = kPreviewLineColour;
    preview->penWidth = 1;
    MoveTo(*preview, 0, 200);
  }
  RandSeed = static_cast<std::uint32_t>(ParamSum(host));

  auto at = [w](int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
  };

  // Detail: how far each interior pixel is from the mean of its eight neighbours.
  std::vector<std::uint8_t> detail(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  std::vector<std::uint8_t> distances(3 * static_cast<std::size_t>(w));
#if !defined(QY_BYTE_CHUNKS)
  const std::vector<const Bgr*> src = RowTable(source);
#endif
  for (int y = 1; y <= h - 2; ++y)
    DetailRow(source.ScanLine(y - 1), source.ScanLine(y), source.ScanLine(y + 1), w,
              distances.data(), &detail[at(0, y)]);
  host.ProcessMessages();

  // The brush picture and its ten orientations, 18 degrees apart.
  Raster working;
  if (host.shared.useCustomBrush) {
    working = CustomBrushPicture(host);
  } else {
    working.SetSize(250, 250);
    const int cell = pass == 1 ? 11 : 36;
    CopyImageCell(BuiltinPicture(builtin::kBrushSheet), working, 250, 250, cell % 5, cell / 5);
  }
  std::vector<Raster> brushes(10);
  std::vector<OrientedBrush> oriented(10);
  std::vector<std::vector<std::uint8_t>> inkCodes(10);
  Raster turned(size * 142 / 100, size * 142 / 100);
  for (int k = 0; k < 10; ++k) {
    Raster& b = brushes[static_cast<std::size_t>(k)];
    b.SetSize(size, size);
    SmoothResize(working, b);
    const int angle = 18 * k;
    if (angle % 90 != 0) {
      RotateByAngleSilent(b, turned, angle, host);
    } else {
      QuarterTurn(angle, b, turned);
    }
    const int tw = turned.Width(), th = turned.Height();
    CopyRect(b, Rect{0, 0, size, size}, turned,
             Rect{(tw - size) / 2, (th - size) / 2, (tw + size) / 2, (th + size) / 2});
    oriented[static_cast<std::size_t>(k)].Build(b);
    inkCodes[static_cast<std::size_t>(k)] = InkCodes(b);
  }

  // The error allowance, from the paint of the first brush. In 64 bits: a large, dark custom
  // brush with a low precision exceeds 32 bits once multiplied by 100 below.
  std::int64_t ink = 0;
  for (const auto& p : oriented[0].pixels) ink += p.weight;
  ink = ink * (125 - host.Param(3)) / 5;

  PanelRefresh refresh;
  const std::vector<Bgr*> dst = RowTable(dest);
  RowPrefixRing prefix(source, size + 1);
  // The brush's rows at the current picture row: prefix sums (null outside rows 0..h-2) and,
  // with byte chunks, channel planes (null outside the picture).
  std::vector<const std::int32_t*> prefixRows(static_cast<std::size_t>(size));
#if defined(QY_BYTE_CHUNKS)
  PlaneRing planes(source, size + 1);
  std::vector<const std::uint8_t*> planeRows(static_cast<std::size_t>(size));
  const WeightedErrorForm weightedError = ChooseWeightedError();
#endif

  // Phase B takes only the pixels whose best match costs at most its allowance: phase A keeps
  // those alone, row by row in the order of the columns (a grid of every pixel's match would
  // be more than twice the picture). A pixel not measured costs kNoCost, which is above any
  // allowance a brush gives; were it not, it would be kept too.
  const std::int64_t strokeInk = ink * 100 / 250;
  const bool keepUnmeasured = strokeInk >= kNoCost;
  std::vector<KeptMatch> keptMatches;
  std::vector<std::size_t> keptFromRow(static_cast<std::size_t>(h) + 1, 0);

  // Phase A: every candidate pixel finds its best orientation; a good fit paints a quick stroke.
  int cool = 0;
  for (int y = 0; y < h; ++y) {
    if (!host.InPreview() && y % 10 == 0) host.ShowProgress(y, h, 2 * pass - 1, 4);
    keptFromRow[static_cast<std::size_t>(y)] = keptMatches.size();
    for (int j = 0; j < size; ++j) {
      const int yy = y - half + j;
      prefixRows[static_cast<std::size_t>(j)] = yy >= 0 && yy <= h - 2 ? prefix.Row(yy) : nullptr;
#if defined(QY_BYTE_CHUNKS)
      planeRows[static_cast<std::size_t>(j)] = yy >= 0 && yy < h ? planes.Row(yy) : nullptr;
#endif
    }
    for (int x = 0; x < w; ++x) {
      const int allowance = Random(static_cast<int>(ink >> 3)) + static_cast<int>(ink);
      const int e = detail[at(x, y)];
      if (e >= 5) cool = 0;
      if (cool > 0) --cool;
      if (Random(chance) < 97 - e || cool != 0) {
        if (keepUnmeasured) keptMatches.push_back({Match{}, static_cast<std::uint16_t>(x)});
        continue;
      }
      if (host.Stopped()) return;

      Match rec;
      for (int k = 0; k < 10; ++k) {
        const OrientedBrush& ob = oriented[static_cast<std::size_t>(k)];
        int colour[3];
        MeanUnder(prefixRows.data(), ob, x - half, w, colour);
#if defined(QY_BYTE_CHUNKS)
        const std::int64_t err =
            weightedError(planeRows.data(), planes.Stride(), ob, x - half, w, colour, rec.cost);
        if (err < rec.cost) {
          rec.cost = static_cast<std::int32_t>(err);
          rec.brush = static_cast<std::uint8_t>(k);
          rec.colour =
              Bgr{static_cast<std::uint8_t>(colour[0]), static_cast<std::uint8_t>(colour[1]),
                  static_cast<std::uint8_t>(colour[2])};
        }
#else
        const int cb = colour[0], cg = colour[1], cr = colour[2];
        // Weighted error over the whole picture; it can only grow, so a brush that already
        // reached the best error so far stops.
        std::int64_t err = 0;
        bool worse = false;
        for (int j = 0; j < size && !worse; ++j) {
          const int yy = y + j - half;
          if (yy < 0 || yy >= h) continue;
          const Bgr* s = src[static_cast<std::size_t>(yy)];
          const int from = ob.rowStart[static_cast<std::size_t>(j)];
          const int to = ob.rowStart[static_cast<std::size_t>(j) + 1];
          for (int q = from; q < to; ++q) {
            const auto& px = ob.pixels[static_cast<std::size_t>(q)];
            const int xx = x + px.col - half;
            if (xx < 0 || xx >= w) continue;
            err += ((std::abs(s[xx].r - cr) + std::abs(s[xx].g - cg) + std::abs(s[xx].b - cb)) *
                    px.weight) >>
                   5;
          }
          worse = err >= rec.cost;
        }
        if (!worse && err < rec.cost) {
          rec.cost = static_cast<std::int32_t>(err);
          rec.brush = static_cast<std::uint8_t>(k);
          rec.colour = Bgr{static_cast<std::uint8_t>(cb), static_cast<std::uint8_t>(cg),
                           static_cast<std::uint8_t>(cr)};
        }
#endif
      }

      if (rec.cost <= strokeInk) keptMatches.push_back({rec, static_cast<std::uint16_t>(x)});
      if (rec.cost <= allowance) {
        if (rec.cost <= (allowance >> 3)) cool = 33 - (host.Param(2) >> 3);
        const int span = 14 - std::min(e, 12);
        const int dA = Random(span) - span / 2;
        const int dB = Random(span) - span / 2;
        const std::uint8_t* codes = inkCodes[rec.brush].data();
        const int yFrom = std::max(y - half + std::abs(dB), 0);
        const int yTo = std::min(y + half - 1 - std::abs(dB), h - 1);
        const int xFrom = std::max(x - half + std::abs(dA), 0);
        const int xTo = std::min(x + half - 1 - std::abs(dA), w - 1);
        const int colour[3] = {rec.colour.b, rec.colour.g, rec.colour.r};
        const StrokeInk paint(colour, kBrushOutside);
        if (xFrom <= xTo)
          for (int yy = yFrom; yy <= yTo; ++yy) {
            const int j = yy - y + half - dB, i = xFrom - x + half - dA;
            InkRow(reinterpret_cast<std::uint8_t*>(dst[static_cast<std::size_t>(yy)] + xFrom),
                   codes + 3 * (static_cast<std::size_t>(j) * size + i), 3 * (xTo - xFrom + 1),
                   paint);
          }
      }
    }
    if (y % 15 == 0) {
      if (y % 45 == 0) refresh(host, dest);
      host.ProcessMessages();
    }
    if (preview && y % 10 == 0) {
      CopyRect(*preview, Rect{1, 1, 199, 198}, dest, Rect{1, 1, 199, 198});
      host.ProcessMessages();
      if (pass == 1) PreviewLines(*preview, y * 150 / h);
      if (!host.flags.manualBrushMode) host.RepaintPreview();
    }
  }

  keptFromRow[static_cast<std::size_t>(h)] = keptMatches.size();

  // Phase B: per size x size cell, from the bottom right, the best strokes found in it, the
  // best one painted last.
  ink = strokeInk;
  struct Candidate {
    std::int32_t cost;
    int order;  // scanning order in the cell: columns outer, rows inner
    int x, y;
    const Match* match;
  };
  // The candidates of every cell of one row of cells, by the cell's column.
  const int cellColumns = w / size;
  std::vector<std::vector<Candidate>> cells(static_cast<std::size_t>(std::max(cellColumns, 0)));
  for (int gy = h / size - 1; gy >= 1; --gy) {
    for (auto& cell : cells) cell.clear();
    for (int y = gy * size - half; y <= gy * size + half - 1; ++y) {
      for (std::size_t i = keptFromRow[static_cast<std::size_t>(y)];
           i < keptFromRow[static_cast<std::size_t>(y) + 1]; ++i) {
        const KeptMatch& m = keptMatches[i];
        const int x = m.x, gx = (x + half) / size;
        if (gx < 1 || gx >= cellColumns || m.match.cost > ink) continue;
        const int order = (x - (gx * size - half)) * size + (y - (gy * size - half));
        cells[static_cast<std::size_t>(gx)].push_back({m.match.cost, order, x, y, &m.match});
      }
    }
    for (int gx = cellColumns - 1; gx >= 1; --gx) {
      // The repeated search for the smallest cost (first found on ties), each found stroke
      // taken out, is the ascending order of (cost, scanning order), cut at the first cost
      // above the allowance and after count + 1 strokes. Orders differ within a cell, so the
      // strokes taken do not depend on the order the candidates were gathered in.
      std::vector<Candidate>& cell = cells[static_cast<std::size_t>(gx)];
      const std::size_t kept = std::min(cell.size(), static_cast<std::size_t>(count) + 1);
      auto before = [](const Candidate& a, const Candidate& b) {
        return a.cost != b.cost ? a.cost < b.cost : a.order < b.order;
      };
      std::partial_sort(cell.begin(), cell.begin() + static_cast<std::ptrdiff_t>(kept), cell.end(),
                        before);
      // Rank r (0 = best) is stroke n = count - r; painted from the last kept to the best.
      for (std::size_t r = kept; r-- > 0;) {
        const Candidate& c = cell[r];
        const Match& rec = *c.match;
        const int col[3] = {rec.colour.b, rec.colour.g, rec.colour.r};
        const int rank = static_cast<int>(r);
        const bool light = rank <= 2 && detail[at(c.x, c.y)] >= 10;
        int lifted[3];
        for (int ch = 0; ch < 3; ++ch) lifted[ch] = ClampByte(col[ch] + rank - 1);
        const std::uint8_t* codes = inkCodes[rec.brush].data();
        const StrokeInk paint(col, light ? 240 : kBrushOutside, light ? lifted : nullptr);
        for (int j = 0; j < size; ++j)
          InkRow(reinterpret_cast<std::uint8_t*>(dst[static_cast<std::size_t>(c.y - half + j)] +
                                                 (c.x - half)),
                 codes + 3 * static_cast<std::size_t>(j) * size, 3 * size, paint);
      }
      if (preview) {
        CopyRect(*preview, Rect{1, 1, 199, 198}, dest, Rect{1, 1, 199, 198});
        if (pass == 1) PreviewLines(*preview, 150 + (gy * size + half) * 50 / h);
        if (!host.flags.manualBrushMode) host.RepaintPreview();
      }
      if (gx == 1) {
        host.ProcessMessages();
        refresh(host, dest);
      }
      if (host.Stopped()) {
        host.ShowProgress(101, 100, 1, 1);
        return;
      }
      if (!host.InPreview()) host.ShowProgress(h - gy * size, h, 2 * pass, 4);
    }
  }
  host.ProcessMessages();
}

void ExpressivePainting(const Raster& original, Raster& dest, Host& host) {
  if (!host.InPreview()) host.flags.busy = true;
  // Sharpened in a copy, so the caller's picture stays as it is.
  Raster source = original;
  UnsharpMask(source, host.Param(4) / 5, host);
  dest.brushColor = kWhite;
  const int s = host.Param(1) / 4 + 15;
  const int c = host.Param(3) * s * s / 256;
  ExpressiveStrokes(source, dest, s, c, host.Param(2) / 4 + 98, 1, host);
  if (host.Stopped()) {
    host.ShowProgress(101, 100, 4, 4);
    return;
  }
  Sharpen(dest);
  if (host.Param(5) > 0)
    ExpressiveStrokes(source, dest, s * 100 / 185, c, host.Param(5) / 3 + 25, 2, host);
  UnsharpMask(dest, host.Param(4) / 4, host);
  host.ShowProgress(101, 100, 4, 4);
}

}  // namespace qy
