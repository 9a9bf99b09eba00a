#include "graphics/styles/painting/paintings.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

#include "graphics/core/byte_chunks.h"
#include "graphics/core/parallel.h"
#include "graphics/core/random.h"
#include "graphics/filters/filters.h"
#include "graphics/filters/smoothing.h"
#include "graphics/filters/tone.h"

namespace qy {
namespace {

// Copies the pixels that a smoothing pass does not write (rows 0, 1 and H - 1, columns 0, 1,
// W - 2 and W - 1) from `from` to `to`.
void CopyUnsmoothedBorder(const Raster& from, Raster& to) {
  const int w = from.Width(), h = from.Height();
  for (int y = 0; y < h; ++y) {
    const Bgr* s = from.Row(y);
    Bgr* d = to.Row(y);
    if (y < 2 || y > h - 2 || w < 5) {
      std::copy(s, s + w, d);
    } else {
      d[0] = s[0];
      d[1] = s[1];
      d[w - 2] = s[w - 2];
      d[w - 1] = s[w - 1];
    }
  }
}

// The mean of a block's members per channel: sum / n, one higher when the remainder exceeds
// n / 2, at most 255.
constexpr int BlockMeanOf(int sum, int n) {
  int q = sum / n;
  if (sum % n > n / 2) ++q;
  return std::min(q, 255);
}

// BlockMeanOf for the 2 to 4 members of a block, looked up: the passes ask for it three times
// per merged block, and a division by a varying n is slow.
struct BlockMeans {
  std::array<std::array<std::uint8_t, 4 * 255 + 1>, 5> of{};
  constexpr BlockMeans() {
    for (int n = 2; n <= 4; ++n)
      for (int sum = 0; sum <= 4 * 255; ++sum)
        of[static_cast<std::size_t>(n)][static_cast<std::size_t>(sum)] =
            static_cast<std::uint8_t>(BlockMeanOf(sum, n));
  }
};
constexpr BlockMeans kBlockMeans;

int BlockMean(int sum, int n) {
  return kBlockMeans.of[static_cast<std::size_t>(n)][static_cast<std::size_t>(sum)];
}

// 2 |dR|, |dG|, |dB|: the largest, red counting double.
int BlockDistance(const Bgr& x, const Bgr& a) {
  return std::max({2 * std::abs(x.r - a.r), std::abs(x.g - a.g), std::abs(x.b - a.b)});
}

#if defined(QY_BYTE_CHUNKS)
// The 48 bytes of sixteen pixels parted into their blue, green and red bytes: four rounds of
// interleaving halves of the three chunks.
void SplitChannels(const std::uint8_t* p, __m128i& b, __m128i& g, __m128i& r) {
  b = LoadChunk(p), g = LoadChunk(p + 16), r = LoadChunk(p + 32);
  for (int round = 0; round < 4; ++round) {
    const __m128i nb = _mm_unpacklo_epi8(b, _mm_srli_si128(g, 8));
    const __m128i ng = _mm_unpacklo_epi8(_mm_srli_si128(b, 8), r);
    const __m128i nr = _mm_unpacklo_epi8(g, _mm_srli_si128(r, 8));
    b = nb, g = ng, r = nr;
  }
}

// SplitChannels undone: each round's inputs are the even and odd bytes of its outputs.
void JoinChannels(__m128i b, __m128i g, __m128i r, std::uint8_t* p) {
  const __m128i low = _mm_set1_epi16(0x00FF);
  auto even = [&](__m128i v) { return _mm_and_si128(v, low); };
  auto odd = [](__m128i v) { return _mm_srli_epi16(v, 8); };
  for (int round = 0; round < 4; ++round) {
    const __m128i pb = _mm_packus_epi16(even(b), even(g));
    const __m128i pg = _mm_packus_epi16(even(r), odd(b));
    const __m128i pr = _mm_packus_epi16(odd(g), odd(r));
    b = pb, g = pg, r = pr;
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), b);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16), g);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 32), r);
}

// Whether each of the eight blocks of 2 x 2 from `top` and `bottom` (sixteen pixels of each row)
// holds one colour: a merge leaves such a block as it is (its members' mean is that colour).
bool EightBlocksUniform(const std::uint8_t* top, const std::uint8_t* bottom) {
  const __m128i t0 = LoadChunk(top), t1 = LoadChunk(top + 16), t2 = LoadChunk(top + 32);
  const __m128i rows = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(t0, LoadChunk(bottom)),
                                                   _mm_cmpeq_epi8(t1, LoadChunk(bottom + 16))),
                                     _mm_cmpeq_epi8(t2, LoadChunk(bottom + 32)));
  if (_mm_movemask_epi8(rows) != 0xFFFF) return false;
  // Each block's left pixel against its right one: the row moved on by one pixel (3 bytes),
  // compared at the bytes of the left pixels.
  struct LeftPixelBytes {
    alignas(16) std::uint8_t bytes[48];
    constexpr LeftPixelBytes() : bytes{} {
      for (int i = 0; i < 48; ++i) bytes[i] = (i / 3) % 2 == 0 ? 0 : 0xFF;
    }
  };
  static constexpr LeftPixelBytes kOthers;
  const __m128i n0 = _mm_or_si128(_mm_srli_si128(t0, 3), _mm_slli_si128(t1, 13));
  const __m128i n1 = _mm_or_si128(_mm_srli_si128(t1, 3), _mm_slli_si128(t2, 13));
  const __m128i n2 = _mm_srli_si128(t2, 3);
  const __m128i pairs = _mm_and_si128(
      _mm_and_si128(_mm_or_si128(_mm_cmpeq_epi8(t0, n0), LoadChunk(kOthers.bytes)),
                    _mm_or_si128(_mm_cmpeq_epi8(t1, n1), LoadChunk(kOthers.bytes + 16))),
      _mm_or_si128(_mm_cmpeq_epi8(t2, n2), LoadChunk(kOthers.bytes + 32)));
  return _mm_movemask_epi8(pairs) == 0xFFFF;
}

// Eight blocks of a block pass at once: the sixteen pixels from `top` and from `bottom` (the
// blocks' rows), `base` = blending - 25 in every 16-bit lane. Each block's pixels A, B (top
// row) and C, E (bottom row) sit in the even and odd bytes of the parted channels.
void MergeEightBlocks(std::uint8_t* top, std::uint8_t* bottom, __m128i base) {
  __m128i upper[3], lower[3];
  SplitChannels(top, upper[0], upper[1], upper[2]);
  SplitChannels(bottom, lower[0], lower[1], lower[2]);
  const __m128i low = _mm_set1_epi16(0x00FF);
  __m128i a[3], b[3], c[3], e[3];  // blue, green, red
  for (int k = 0; k < 3; ++k) {
    a[k] = _mm_and_si128(upper[k], low);
    b[k] = _mm_srli_epi16(upper[k], 8);
    c[k] = _mm_and_si128(lower[k], low);
    e[k] = _mm_srli_epi16(lower[k], 8);
  }
  // t = blending + (A's channel sum) / 30 - 25; the quotient by the reciprocal is exact up
  // to 765.
  const __m128i t = _mm_add_epi16(
      base, _mm_mulhi_epu16(_mm_add_epi16(_mm_add_epi16(a[0], a[1]), a[2]), _mm_set1_epi16(2185)));
  auto distance = [](__m128i p, __m128i q) {
    return _mm_max_epi16(_mm_sub_epi16(p, q), _mm_sub_epi16(q, p));
  };
  auto member = [&](const __m128i* p) {
    const __m128i d = _mm_max_epi16(_mm_slli_epi16(distance(p[2], a[2]), 1),
                                    _mm_max_epi16(distance(p[1], a[1]), distance(p[0], a[0])));
    return _mm_cmplt_epi16(d, t);
  };
  const __m128i inB = member(b), inC = member(c), inE = member(e);
  // The members besides A: 0 to 3.
  const __m128i others =
      _mm_sub_epi16(_mm_sub_epi16(_mm_sub_epi16(_mm_setzero_si128(), inB), inC), inE);
  const __m128i two = _mm_cmpeq_epi16(others, _mm_set1_epi16(1));
  const __m128i three = _mm_cmpeq_epi16(others, _mm_set1_epi16(2));
  const __m128i four = _mm_cmpeq_epi16(others, _mm_set1_epi16(3));
  auto pick = [](__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
  };
  for (int k = 0; k < 3; ++k) {
    const __m128i sum =
        _mm_add_epi16(_mm_add_epi16(a[k], _mm_and_si128(inB, b[k])),
                      _mm_add_epi16(_mm_and_si128(inC, c[k]), _mm_and_si128(inE, e[k])));
    // Rounded means: a remainder above n / 2 rounds up, so 2 members halve, 3 and 4 take
    // (sum + 1) / n (by the reciprocal for 3, exact up to 1100); A alone keeps its value.
    const __m128i next = _mm_add_epi16(sum, _mm_set1_epi16(1));
    __m128i mean = pick(two, _mm_srli_epi16(sum, 1), a[k]);
    mean = pick(three, _mm_mulhi_epu16(next, _mm_set1_epi16(21846)), mean);
    mean = pick(four, _mm_srli_epi16(next, 2), mean);
    upper[k] = _mm_or_si128(mean, _mm_slli_epi16(pick(inB, mean, b[k]), 8));
    lower[k] = _mm_or_si128(pick(inC, mean, c[k]), _mm_slli_epi16(pick(inE, mean, e[k]), 8));
  }
  JoinChannels(upper[0], upper[1], upper[2], top);
  JoinChannels(lower[0], lower[1], lower[2], bottom);
}
#endif

}  // namespace

namespace {

// Rows y0..y1-1 of RecursiveSmoothingPass. The sizes and the limit are plain parameters, so that
// the inner loop keeps them in registers (the pixel stores could otherwise alias them).
void SmoothRows(const Raster& src, const Raster& reference, Raster& dest, int limit, int y0,
                int y1) {
  const int w = src.Width();
  std::vector<int> column(static_cast<std::size_t>(w) * 3);
  int* col = column.data();
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* up = src.ScanLine(y - 1);
    const std::uint8_t* mid = src.ScanLine(y);
    const std::uint8_t* down = src.ScanLine(y + 1);
    for (int i = 0; i < w * 3; ++i) col[i] = up[i] + mid[i] + down[i];
    const Bgr* centre = src.Row(y);
    const Bgr* ref = reference.Row(y);
    Bgr* out = dest.Row(y);
    int sb = 0, sg = 0, sr = 0;
    for (int x = 0; x < 5; ++x) sb += col[x * 3], sg += col[x * 3 + 1], sr += col[x * 3 + 2];
    for (int x = 2; x <= w - 3; ++x) {
      if (x > 2) {
        const int in = (x + 2) * 3, gone = (x - 3) * 3;
        sb += col[in] - col[gone];
        sg += col[in + 1] - col[gone + 1];
        sr += col[in + 2] - col[gone + 2];
      }
      const Bgr c = centre[x];
      const int mb = (sb - c.b) / 14, mg = (sg - c.g) / 14, mr = (sr - c.r) / 14;
      const int d = std::max({std::abs(mr - c.r), std::abs(mg - c.g), std::abs(mb - c.b)});
      if (d > limit) {
        out[x] = ref[x];
      } else {
        out[x] = Bgr{static_cast<std::uint8_t>(mb), static_cast<std::uint8_t>(mg),
                     static_cast<std::uint8_t>(mr)};
      }
    }
  }
}

}  // namespace

void RecursiveSmoothingPass(const Raster& src, const Raster& reference, Raster& dest, int limit) {
  const int w = src.Width(), h = src.Height();
  if (w < 5 || h < 4) return;
  // Per column the sum of rows y - 1 .. y + 1 (blue, green, red), then the 5-column window
  // slides along the row; the window minus its centre is the 14-pixel sum. Rows are
  // independent (src is only read): blocks of them run on every core.
  ForEachRowBlock(
      h - 3, [&](int r0, int r1) { SmoothRows(src, reference, dest, limit, r0 + 2, r1 + 2); }, 0,
      w);
}

void RecursiveFilterPainting(const Raster& original, Raster& dest, Host& host) {
  // Blurred, sharpened and smoothed in a copy, so the caller's picture stays as it is.
  RecursiveFilterPaintingOf(Raster(original), dest, host);
}

void RecursiveFilterPaintingOf(Raster source, Raster& dest, Host& host) {
  RandSeed = 1969;
  SoftBlur(source);
  Raster reference = source;
  dest = source;

  SoftBlur(source);
  ChangeSaturation(source, 15, host);
  ChangeSaturation(source, 15, host);
  UnsharpMask(source, 100, host);
  ChangeBrightness(source, 25);

  // Each pass reads `source` and writes `dest`; then source := dest. Swapping the two instead
  // of copying leaves the older raster in dest, whose unwritten border must be the reference's
  // (it is the prepared source's after the first pass).
  const int passes = host.Param(3);
  for (int i = 0; i <= passes; ++i) {
    if (!host.InPreview()) {
      host.ShowProgress(i, passes, 1, 1);
      host.ProcessMessages();
    }
    if (host.Stopped()) {
      if (i > 0) dest = source;  // the result of the last pass
      return;
    }
    RecursiveSmoothingPass(source, reference, dest, host.Param(1) / 2);
    std::swap(source, dest);
    if (i == 0) CopyUnsmoothedBorder(reference, dest);
  }
  std::swap(source, dest);

  // Edges of the softened original, 2 % darker; everything else lightened or darkened.
  source = std::move(reference);
  SoftBlur(source);
  const int threshold = 255 - host.Param(2);
  const int tone = host.Param(4) - 127;
  const int w = source.Width(), h = source.Height();
  ForEachRow(
      h,
      [&](int y) {
        if (y == 0) return;
        const Bgr* s = source.Row(y);
        const Bgr* above = source.Row(y - 1);
        Bgr* d = dest.Row(y);
        for (int x = 1; x < w; ++x) {
          const Bgr c = s[x];
          bool edge = std::abs(s[x - 1].r - c.r) + std::abs(s[x - 1].g - c.g) +
                          std::abs(s[x - 1].b - c.b) >=
                      threshold;
          if (!edge)
            edge = std::abs(c.r - above[x].r) + std::abs(c.g - above[x].g) +
                       std::abs(c.b - above[x].b) >=
                   threshold;
          if (edge) {
            d[x] = Bgr{static_cast<std::uint8_t>(c.b * 98 / 100),
                       static_cast<std::uint8_t>(c.g * 98 / 100),
                       static_cast<std::uint8_t>(c.r * 98 / 100)};
          } else {
            d[x] = Bgr{static_cast<std::uint8_t>(ClampByte(d[x].b + tone)),
                       static_cast<std::uint8_t>(ClampByte(d[x].g + tone)),
                       static_cast<std::uint8_t>(ClampByte(d[x].r + tone))};
          }
        }
      },
      0, w);
  SoftBlur(dest);
  ApplyTexture(dest, host);
}

void BilateralBlockPass(Raster& raster, int offset, int blending, Host* pumpEachRow) {
  const int blockRows = raster.Height() / 2 - 1, blockColumns = raster.Width() / 2 - 1;
  // Each row of 2 x 2 blocks has its own two raster rows: they run on every core, in bands, and
  // the messages of a band's block rows are pumped after it.
  auto blockRow = [&](int j) {
    Bgr* top = raster.Row(2 * j + offset);
    Bgr* bottom = raster.Row(2 * j + offset + 1);
    int i = 0;
#if defined(QY_BYTE_CHUNKS)
    // Eight blocks at a time, the rest one by one.
    // Distances lie within 0..510, so thresholds beyond +-1000 decide as those bounds do.
    const __m128i base = _mm_set1_epi16(static_cast<short>(std::clamp(blending - 25, -1000, 1000)));
    for (; i + 8 <= blockColumns; i += 8) {
      auto* upper = reinterpret_cast<std::uint8_t*>(top + 2 * i + offset);
      auto* lower = reinterpret_cast<std::uint8_t*>(bottom + 2 * i + offset);
      // Flat stretches, common in the pictures merged many times over, stay as they are.
      if (!EightBlocksUniform(upper, lower)) MergeEightBlocks(upper, lower, base);
    }
#endif
    for (; i < blockColumns; ++i) {
      const int x = 2 * i + offset;
      Bgr* block[4] = {&top[x], &top[x + 1], &bottom[x], &bottom[x + 1]};  // A, B, C, E
      const Bgr a = *block[0];
      const int t = blending + (a.r + a.g + a.b) / 30 - 25;
      bool member[4] = {true, false, false, false};
      int n = 1, sb = a.b, sg = a.g, sr = a.r;
      for (int k = 1; k < 4; ++k) {
        const Bgr p = *block[k];
        if (BlockDistance(p, a) < t) {
          member[k] = true;
          ++n;
          sb += p.b, sg += p.g, sr += p.r;
        }
      }
      if (n == 1) continue;  // A alone keeps its colour
      const Bgr mean{static_cast<std::uint8_t>(BlockMean(sb, n)),
                     static_cast<std::uint8_t>(BlockMean(sg, n)),
                     static_cast<std::uint8_t>(BlockMean(sr, n))};
      for (int k = 0; k < 4; ++k)
        if (member[k]) *block[k] = mean;
    }
  };
  ForEachRowBlockInBands(
      blockRows, 64,
      [&](int j0, int j1) {
        for (int j = j0; j < j1; ++j) blockRow(j);
      },
      [&](int j0, int j1) {
        if (pumpEachRow)
          for (int j = j0; j < j1; ++j) pumpEachRow->ProcessMessages();
        return true;
      });
}

void PaintDabs(Raster& dest, int count, int limit) {
  // The canvas ellipse of w x h at (x, y), filled and outlined in one colour, is the set of
  // pixels whose centres lie in the inscribed ellipse: (2u + 1 - w)^2 h^2 + (2v + 1 - h)^2 w^2
  // <= w^2 h^2 for u = 0 .. w - 1, v = 0 .. h - 1. Each of the few sizes is a row-span table.
  constexpr int kMaxSize = 10;
  struct Span {
    std::uint8_t from = 0, to = 0;  // columns from .. to - 1 of a row
  };
  std::array<std::array<std::array<Span, kMaxSize>, kMaxSize + 1>, kMaxSize + 1> spans{};
  for (int w = 1; w <= kMaxSize; ++w)
    for (int h = 1; h <= kMaxSize; ++h)
      for (int v = 0; v < h; ++v) {
        Span& s = spans[w][h][v];
        s.from = static_cast<std::uint8_t>(w);
        for (int u = 0; u < w; ++u) {
          const long long du = 2 * u + 1 - w, dv = 2 * v + 1 - h;
          if (du * du * h * h + dv * dv * w * w <= 1LL * w * w * h * h) {
            if (s.from == w) s.from = static_cast<std::uint8_t>(u);
            s.to = static_cast<std::uint8_t>(u + 1);
          }
        }
      }

  const int width = dest.Width(), height = dest.Height();
  for (int k = 0; k < count; ++k) {
    const int w = Random(limit) + 1;
    const int h = Random(limit) + 2;
    const int x = Random(width - w - 1);
    const int y = Random(height - h - 1);
    const Bgr centre = dest.Row(y + h / 2)[x + w / 2];
    const int shift = 2 * (h - w);
    const Bgr colour{static_cast<std::uint8_t>(ClampByte(centre.b + shift)),
                     static_cast<std::uint8_t>(ClampByte(centre.g + shift)),
                     static_cast<std::uint8_t>(ClampByte(centre.r + shift))};
    if (w > kMaxSize || h > kMaxSize) continue;  // never: limit is at most 8
    for (int v = 0; v < h; ++v) {
      const Span s = spans[w][h][v];
      Bgr* row = dest.Row(y + v) + x;
      for (int u = s.from; u < s.to; ++u) row[u] = colour;
    }
  }
}

void BilateralFilterPainting(const Raster& original, Raster& dest, int pass, int passes, bool dabs,
                             Host& host) {
  RandSeed = 1969;
  host.SetBusyCursor(true);
  // Blurred and sharpened in a copy, so the caller's picture stays as it is; the copy becomes
  // the painting.
  Raster source = original;
  const int w = source.Width(), h = source.Height();
  dest = Raster(w, h);
  SoftBlur(source);
  ChangeSaturation(source, 15, host);
  host.PumpUnlessPreview();
  if (host.Stopped()) {
    host.SetBusyCursor(false);
    return;
  }
  UnsharpMask(source, 25, host);
  host.PumpUnlessPreview();
  if (host.Stopped()) {
    host.SetBusyCursor(false);
    return;
  }
  dest = std::move(source);

  if (dabs) {
    const int precision = 255 - host.Param(2);
    const int limit =
        std::min(precision / 75 + (host.shared.drawingWidth + host.shared.drawingHeight) / 750, 8);
    const int count = (w / 30) * (h / 30) * precision;
    if (count > 0) PaintDabs(dest, count, limit);
  }
  host.SetBusyCursor(false);

  const int blockPasses = host.Param(3);
  for (int k = 0; k <= blockPasses; ++k) {
    if (!host.InPreview()) {
      host.ShowProgress(k, blockPasses, pass, passes);
      host.ProcessMessages();
      if (host.Stopped()) return;
    }
    BilateralBlockPass(dest, k % 2, host.Param(1));
  }

  const int tone = host.Param(4) - 127;
  for (int y = 1; y < h; ++y) {
    Bgr* d = dest.Row(y);
    for (int x = 1; x < w; ++x)
      d[x] = Bgr{static_cast<std::uint8_t>(ClampByte(d[x].b + tone)),
                 static_cast<std::uint8_t>(ClampByte(d[x].g + tone)),
                 static_cast<std::uint8_t>(ClampByte(d[x].r + tone))};
  }
  if (host.Options().softenEdges) SoftBlur(dest);
  for (int i = 0; i < 3; ++i) Sharpen(dest);
  ApplyTexture(dest, host);
}

Raster Painting1Drawing(const Raster& source, Host& host) {
  Raster painting(source.Width(), source.Height());
  RecursiveFilterPainting(source, painting, host);
  return painting;
}

Raster Painting2Drawing(const Raster& source, Host& host) {
  Raster painting(source.Width(), source.Height());
  BilateralFilterPainting(source, painting, 1, 1, true, host);
  return painting;
}

Raster Painting3Drawing(const Raster& source, Host& host) {
  Raster median(source.Width(), source.Height());
  MedianFilter(source, median, host.Param(2) + 1, 1, 2, host);
  Sharpen(median);
  Raster painting;
  BilateralFilterPainting(median, painting, 2, 2, false, host);
  return painting;
}

Raster Painting3Preview(const Raster& crop, Host& host) {
  // The preview box-blurs its result first: a median stopped early leaves that in place.
  Raster result = crop;
  BoxBlur(result);
  MedianFilter(crop, result, host.Param(2) + 1, 1, 1, host);
  Sharpen(result);
  // The painting starts from a white picture of its own: the sharpened median moves out of the
  // way instead of being copied.
  const Raster median = std::move(result);
  BilateralFilterPainting(median, result, 1, 1, false, host);
  return result;
}

namespace {

// Steps 2, 4, 5 and 6 of style 7 on a working copy; the result goes to dst.
void Painting4Steps(Raster& a, Raster& dst, Host& host) {
  ChangeSaturation(a, 2 * host.Param(3) - 100, host);
  ChangeBrightness(a, host.Param(4) - 127);
  const int rounds = host.Param(1);
  for (int i = 0; i < rounds; ++i) {
    Raster b = ClippedMedianFilter(a, i == 5 ? 5 : 3);
    Sharpen(b);
    Sharpen(b);
    a = std::move(b);
  }
  if (host.Param(2) > 0) SelectiveSmoothSharpen(a, host.Param(2), host);
  ApplySoftenAndTexture(a, dst, host);
}

}  // namespace

Raster Painting4Drawing(const Raster& source, Host& host) {
  Raster a = source;
  Raster b;
  host.ShowProgress(0, 100, 1, 1);
  Painting4Steps(a, b, host);
  host.ShowProgress(101, 100, 1, 1);
  return b;
}

Raster Painting4Preview(const Raster& crop, Host& host) {
  Raster a = crop;
  Raster result(crop.Width(), crop.Height());
  Painting4Steps(a, result, host);
  return result;
}

}  // namespace qy
