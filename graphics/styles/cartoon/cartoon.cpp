#include "graphics/styles/cartoon/cartoon.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/core/byte_chunks.h"
#include "graphics/core/canvas.h"
#include "graphics/core/parallel.h"
#include "graphics/core/random.h"
#include "graphics/filters/filters.h"
#include "graphics/filters/hls.h"
#include "graphics/filters/tone.h"
#include "graphics/styles/painting/paintings.h"
#include "graphics/styles/pen/pen_and_ink.h"

namespace qy {
namespace {

// The mask colour of the region being painted: red 255, green 127, blue 0.
constexpr TColor kMarker = RGB(255, 127, 0);
constexpr Bgr kMarkerBgr{0, 127, 255};

bool IsWhite(const Bgr& p) {
  return p.b == 255 && p.g == 255 && p.r == 255;
}
bool IsMarker(const Bgr& p) {
  return p.b == kMarkerBgr.b && p.g == kMarkerBgr.g && p.r == kMarkerBgr.r;
}
TColor ColorOf(const Bgr& p) {
  return RGB(p.r, p.g, p.b);
}
Bgr BgrOf(TColor c) {
  return Bgr{static_cast<std::uint8_t>(BlueOf(c)), static_cast<std::uint8_t>(GreenOf(c)),
             static_cast<std::uint8_t>(RedOf(c))};
}
// Painted colours stay below white, which marks the unpainted pixels.
Bgr Below255(long long b, long long g, long long r) {
  return Bgr{static_cast<std::uint8_t>(std::min<long long>(b, 254)),
             static_cast<std::uint8_t>(std::min<long long>(g, 254)),
             static_cast<std::uint8_t>(std::min<long long>(r, 254))};
}

// Calls visit(x) for every marker pixel among columns left..right of a mask row, left to
// right. Most of a region's square holds no marker: five pixels at a time are passed over
// when none of their green bytes is the marker's 127.
template <class Visit>
void ForEachMarker(const Bgr* row, int left, int right, Visit&& visit) {
  int x = left;
#if defined(QY_BYTE_CHUNKS)
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(row);
  const __m128i green = _mm_set1_epi8(static_cast<char>(kMarkerBgr.g));
  constexpr int kGreenBytes = 0x2492;  // bytes 1, 4, 7, 10 and 13
  for (; x + 5 <= right; x += 5) {     // the chunk's sixteenth byte lies in pixel x + 5
    const int found =
        _mm_movemask_epi8(_mm_cmpeq_epi8(LoadChunk(bytes + 3 * x), green)) & kGreenBytes;
    if (found == 0) continue;
    for (int i = 0; i < 5; ++i)
      if (IsMarker(row[x + i])) visit(x + i);
  }
#endif
  for (; x <= right; ++x)
    if (IsMarker(row[x])) visit(x);
}

// Which pixels of dst are painted (no longer white), as bits by rows and, transposed, by
// columns, so that the ring sides skip painted pixels 64 at a time. Pixels are only ever
// painted, never cleared, during region painting.
class PaintedBits {
 public:
  PaintedBits(int w, int h)
      : rowWords_((w + 63) / 64),
        columnWords_((h + 63) / 64),
        rows_(static_cast<std::size_t>(rowWords_) * h, 0),
        columns_(static_cast<std::size_t>(columnWords_) * w, 0) {}

  void Set(int x, int y) {
    rows_[static_cast<std::size_t>(y) * rowWords_ + (x >> 6)] |= std::uint64_t{1} << (x & 63);
    columns_[static_cast<std::size_t>(x) * columnWords_ + (y >> 6)] |= std::uint64_t{1} << (y & 63);
  }
  // The bits of row y (bit x of word x / 64), and of column x (bit y of word y / 64).
  const std::uint64_t* Row(int y) const {
    return rows_.data() + static_cast<std::size_t>(y) * rowWords_;
  }
  const std::uint64_t* Column(int x) const {
    return columns_.data() + static_cast<std::size_t>(x) * columnWords_;
  }

 private:
  int rowWords_, columnWords_;
  std::vector<std::uint64_t> rows_, columns_;
};

// Which pixels of the mask are not white, as bits by rows. The mask starts white and only
// receives colours below white (seeds, and the marker over a seed's colour) until a region's
// square is made white again, so a clear bit is a white pixel: the scans of a square look only
// at set bits, and the whitening only writes where they are.
class InkedBits {
 public:
  InkedBits(int w, int h)
      : words_((w + 63) / 64), bits_(static_cast<std::size_t>(words_) * h + 1, 0) {}

  std::uint64_t* Row(int y) { return bits_.data() + static_cast<std::size_t>(y) * words_; }
  const std::uint64_t* Row(int y) const {
    return bits_.data() + static_cast<std::size_t>(y) * words_;
  }
  void Set(int x, int y) { Row(y)[x >> 6] |= std::uint64_t{1} << (x & 63); }

  // Calls span(from, to) for each word of row y with set bits among columns left..right, from
  // its first to its last set bit there.
  template <class Span>
  void ForEachSpan(int y, int left, int right, Span&& span) const {
    const std::uint64_t* row = Row(y);
    for (int word = left >> 6; word <= right >> 6; ++word) {
      const std::uint64_t bits = row[word] & Range(word, left, right);
      if (bits != 0)
        span((word << 6) + std::countr_zero(bits), (word << 6) + 63 - std::countl_zero(bits));
    }
  }
  // The same, then the bits of columns left..right cleared.
  template <class Span>
  void TakeSpans(int y, int left, int right, Span&& span) {
    ForEachSpan(y, left, right, span);
    std::uint64_t* row = Row(y);
    for (int word = left >> 6; word <= right >> 6; ++word) row[word] &= ~Range(word, left, right);
  }
  // The columns of word `word` of row y (bit i for column 64 word + i) whose 5 x 5 window
  // holds a set bit; rows y - 2 .. y + 2 must exist.
  std::uint64_t Near(int y, int word) const {
    auto rows = [&](int k) {
      if (k < 0 || k >= words_) return std::uint64_t{0};
      std::uint64_t any = 0;
      for (int dy = -2; dy <= 2; ++dy) any |= Row(y + dy)[k];
      return any;
    };
    const std::uint64_t before = rows(word - 1), here = rows(word), after = rows(word + 1);
    return here | here << 1 | here << 2 | here >> 1 | here >> 2 | before >> 63 | before >> 62 |
           after << 63 | after << 62;
  }

  // The bits of word `word` that lie among columns left..right.
  static std::uint64_t Range(int word, int left, int right) {
    std::uint64_t range = ~std::uint64_t{0};
    if (word == left >> 6) range &= ~std::uint64_t{0} << (left & 63);
    if (word == right >> 6) range &= ~std::uint64_t{0} >> (63 - (right & 63));
    return range;
  }

 private:
  int words_;
  std::vector<std::uint64_t> bits_;
};

// The source's blue, green and red as three planes of bytes, column after column, for the
// column sides of the rings. Each plane has 64 bytes to spare at its end, so that the 64
// positions of a column's last word can be read in one go.
class ColumnPlanes {
 public:
  explicit ColumnPlanes(const Raster& src) : h_(src.Height()) {
    const int w = src.Width();
    const std::size_t size = static_cast<std::size_t>(w) * h_ + 64;
    for (auto& plane : planes_) plane.assign(size, 0);
    // Sixteen rows at a time, so that each column's bytes are written sixteen in a row.
    constexpr int kBand = 16;
    for (int y0 = 0; y0 < h_; y0 += kBand) {
      const int rows = std::min(kBand, h_ - y0);
      for (int x = 0; x < w; ++x) {
        const std::size_t at = static_cast<std::size_t>(x) * h_ + y0;
        for (int k = 0; k < rows; ++k) {
          const Bgr p = src.Row(y0 + k)[x];
          planes_[0][at + k] = p.b, planes_[1][at + k] = p.g, planes_[2][at + k] = p.r;
        }
      }
    }
  }
  // Channel c (0 blue, 1 green, 2 red) of column x.
  const std::uint8_t* Column(int c, int x) const {
    return planes_[static_cast<std::size_t>(c)].data() + static_cast<std::size_t>(x) * h_;
  }

 private:
  int h_;
  std::array<std::vector<std::uint8_t>, 3> planes_;
};

// Which of the 64 positions from b, g and r (one byte each per position) lie within the colour
// tolerance of the seed: |dR| + |dG| + |dB| < tolerance, bit i for position i. The tolerance
// is at most 766 (every distance is below that), at least 1.
class SeedDistance {
 public:
  SeedDistance(const Bgr& seed, int tolerance) : seed_(seed), tolerance_(tolerance) {
#if defined(QY_BYTE_CHUNKS)
    b_ = _mm_set1_epi8(static_cast<char>(seed.b));
    g_ = _mm_set1_epi8(static_cast<char>(seed.g));
    r_ = _mm_set1_epi8(static_cast<char>(seed.r));
    limit_ = _mm_set1_epi16(static_cast<short>(tolerance));
#endif
  }

  std::uint64_t Within(const std::uint8_t* b, const std::uint8_t* g, const std::uint8_t* r) const {
    std::uint64_t bits = 0;
#if defined(QY_BYTE_CHUNKS)
    for (int k = 0; k < 64; k += 16)
      bits |= Within16(LoadChunk(b + k), LoadChunk(g + k), LoadChunk(r + k)) << k;
#else
    for (int i = 0; i < 64; ++i)
      if (std::abs(b[i] - seed_.b) + std::abs(g[i] - seed_.g) + std::abs(r[i] - seed_.r) <
          tolerance_)
        bits |= std::uint64_t{1} << i;
#endif
    return bits;
  }

  // The same for 64 pixels in a row.
  std::uint64_t Within(const Bgr* pixels) const {
    std::uint64_t bits = 0;
#if defined(QY_BYTE_CHUNKS)
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixels);
    for (int k = 0; k < 64; k += 16) {
      // Four rounds of interleaving the three chunks' halves part the 48 bytes of sixteen
      // pixels into their blue, green and red bytes.
      __m128i b = LoadChunk(bytes + 3 * k), g = LoadChunk(bytes + 3 * k + 16),
              r = LoadChunk(bytes + 3 * k + 32);
      for (int round = 0; round < 4; ++round) {
        const __m128i nb = _mm_unpacklo_epi8(b, _mm_srli_si128(g, 8));
        const __m128i ng = _mm_unpacklo_epi8(_mm_srli_si128(b, 8), r);
        const __m128i nr = _mm_unpacklo_epi8(g, _mm_srli_si128(r, 8));
        b = nb, g = ng, r = nr;
      }
      bits |= Within16(b, g, r) << k;
    }
#else
    for (int i = 0; i < 64; ++i)
      if (std::abs(pixels[i].b - seed_.b) + std::abs(pixels[i].g - seed_.g) +
              std::abs(pixels[i].r - seed_.r) <
          tolerance_)
        bits |= std::uint64_t{1} << i;
#endif
    return bits;
  }

 private:
#if defined(QY_BYTE_CHUNKS)
  std::uint64_t Within16(__m128i b, __m128i g, __m128i r) const {
    const __m128i zero = _mm_setzero_si128();
    auto distance = [](__m128i v, __m128i c) {
      return _mm_or_si128(_mm_subs_epu8(v, c), _mm_subs_epu8(c, v));
    };
    const __m128i db = distance(b, b_), dg = distance(g, g_), dr = distance(r, r_);
    const __m128i low =
        _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi8(db, zero), _mm_unpacklo_epi8(dg, zero)),
                      _mm_unpacklo_epi8(dr, zero));
    const __m128i high =
        _mm_add_epi16(_mm_add_epi16(_mm_unpackhi_epi8(db, zero), _mm_unpackhi_epi8(dg, zero)),
                      _mm_unpackhi_epi8(dr, zero));
    const __m128i within =
        _mm_packs_epi16(_mm_cmplt_epi16(low, limit_), _mm_cmplt_epi16(high, limit_));
    return static_cast<std::uint16_t>(_mm_movemask_epi8(within));
  }
#endif

  [[maybe_unused]] Bgr seed_;
  [[maybe_unused]] int tolerance_;
#if defined(QY_BYTE_CHUNKS)
  __m128i b_, g_, r_, limit_;
#endif
};

std::uint64_t LowestBit(std::uint64_t v) {
  return v & (~v + 1);
}

// The number of set bits, inlined: without the population count instruction (not part of the
// plain x86-64 target) std::popcount calls a library function.
int CountBits(std::uint64_t v) {
#if defined(__POPCNT__)
  return std::popcount(v);
#else
  v -= (v >> 1) & 0x5555555555555555;
  v = (v & 0x3333333333333333) + ((v >> 2) & 0x3333333333333333);
  v = (v + (v >> 4)) & 0x0f0f0f0f0f0f0f0f;
  return static_cast<int>((v * 0x0101010101010101) >> 56);
#endif
}

// One side of a ring: positions from..to of a line (a row or a column) whose painted bits are
// given; within(at) tells which of the 64 positions from `at` lie within the colour tolerance.
// The unpainted ones within it are handed to join(word, bits) a word at a time; the result is
// the longest run of them, where painted positions neither extend nor break a run.
template <class Within, class Join>
int RingSide(const std::uint64_t* painted, int from, int to, Within&& within, Join&& join) {
  int run = 0, best = 0;
  const int lastWord = to >> 6;
  for (int word = from >> 6; word <= lastWord; ++word) {
    std::uint64_t open = ~painted[word];
    if (word == from >> 6) open &= ~std::uint64_t{0} << (from & 63);
    if (word == lastWord) open &= ~std::uint64_t{0} >> (63 - (to & 63));
    if (open == 0) continue;
    const std::uint64_t near = within(word << 6);
    std::uint64_t joined = open & near;
    if (joined != 0) join(word, joined);
    // The runs of joined positions between breaks, each counted at once.
    const std::uint64_t breaks = open & ~near;
    if ((breaks & (LowestBit(joined) - 1)) != 0) run = 0;
    while (joined != 0) {
      const std::uint64_t later = breaks & ~(LowestBit(joined) - 1);
      if (later == 0) {
        run += CountBits(joined);
        best = std::max(best, run);
        break;
      }
      const std::uint64_t before = LowestBit(later) - 1;
      run += CountBits(joined & before);
      best = std::max(best, run);
      run = 0;
      joined &= ~before;
    }
  }
  return best;
}

}  // namespace

bool PaintCartoonRegions(const Raster& src, Raster& dst, Raster& mask, Host& host) {
  const int w = src.Width(), h = src.Height();
  const bool preview = host.InPreview();
  const long long pixels = static_cast<long long>(w) * h;
  // Below 140 (100) pixels the quotient would be 0; it is taken as at least 1.
  const long long coverageUnit = std::max<long long>(pixels / 140, 1);
  const long long percentUnit = std::max<long long>(pixels / 100, 1);
  PaintedBits paintedBits(w, h);
  InkedBits inked(w, h);
  // The source by columns, so that the column sides of the rings read it in order.
  const ColumnPlanes columns(src);
  // Per column of a region's square: its first and last marked row and its marked count.
  std::vector<int> firstRow(static_cast<std::size_t>(w)), lastRow(static_cast<std::size_t>(w)),
      marks(static_cast<std::size_t>(w));

  if (!preview) host.ShowProgress(0, 85, 1, 3);
  long long painted = 0;
  const int regions = (w + h) * 100;
  for (int l = 0; l <= regions; ++l) {
    // A seed: an unpainted pixel that is not nearly white.
    int x = 0, y = 0;
    bool found = false;
    for (int tries = 0; tries < 151 && !found; ++tries) {
      x = Random(w - 1);
      y = Random(h - 1);
      const Bgr s = src.Row(y)[x];
      found = IsWhite(dst.Row(y)[x]) && (s.r < 250 || s.g < 250 || s.b < 250);
    }
    if (!found) break;
    if (host.Param(1) / 2 < painted / coverageUnit) break;

    // Grow ring by ring: pixels close to the seed's colour are set to it in the mask. On each
    // side of a ring, candidates outside the picture are skipped and painted ones neither
    // extend nor break a run, so only the unpainted ones inside are visited.
    const Bgr seed = src.Row(y)[x];
    const int rmax = std::max({x, w - x, y, h - y});
    const int p2 = host.Param(2);
    const long long growth = (static_cast<long long>(p2) + 1) * l / (host.flags.busy ? 512 : 32);
    // A region's seed colour, 64 times, to be copied over the joined runs of a row side.
    std::array<Bgr, 64> seedRun;
    seedRun.fill(seed);
    int n = 1;
    for (; n <= rmax; ++n) {
      // Distances stay below 766, so a larger tolerance accepts every candidate as 766 does.
      const int tol =
          static_cast<int>(std::min<long long>(std::max(p2 - n, p2 / 8) + 1 + growth, 766));
      const SeedDistance distance(seed, tol);
      int longest = 0;  // the four sides' longest runs added up
      auto rowSide = [&](int py) {
        const int from = std::max(x - n, 0), to = std::min(x + n, w - 1);
        const Bgr* s = src.Row(py);
        Bgr* m = mask.Row(py);
        std::uint64_t* inkedRow = inked.Row(py);
        // The last word of a row may reach past its end: its pixels are read from a copy.
        auto within = [&](int at) {
          if (at + 64 <= w) return distance.Within(s + at);
          std::array<Bgr, 64> tail{};
          std::copy(s + at, s + w, tail.begin());
          return distance.Within(tail.data());
        };
        auto join = [&](int word, std::uint64_t joined) {
          while (joined != 0) {
            const int first = std::countr_zero(joined);
            const int length = std::countr_one(joined >> first);
            std::memcpy(m + (word << 6) + first, seedRun.data(),
                        static_cast<std::size_t>(length) * sizeof(Bgr));
            inkedRow[word] |= joined;
            joined &= first + length >= 64 ? 0 : ~std::uint64_t{0} << (first + length);
          }
        };
        longest += RingSide(paintedBits.Row(py), from, to, within, join);
      };
      auto columnSide = [&](int px) {
        const int from = std::max(y - n, 0), to = std::min(y + n, h - 1);
        const std::uint8_t* b = columns.Column(0, px);
        const std::uint8_t* g = columns.Column(1, px);
        const std::uint8_t* r = columns.Column(2, px);
        auto within = [&](int at) { return distance.Within(b + at, g + at, r + at); };
        longest +=
            RingSide(paintedBits.Column(px), from, to, within, [&](int word, std::uint64_t joined) {
              for (; joined != 0; joined &= joined - 1) {
                const int py = (word << 6) + std::countr_zero(joined);
                mask.Row(py)[px] = seed;
                inked.Set(px, py);
              }
            });
      };
      if (y - n >= 0) rowSide(y - n);
      if (y + n < h) rowSide(y + n);
      if (x - n >= 0) columnSide(x - n);
      if (x + n < w) columnSide(x + n);
      if ((n < 20 && longest < 4) || (n >= 20 && longest < 11)) break;
    }
    // A region that never stopped growing reached the last ring.
    n = std::min(n, rmax);

    host.PumpUnlessPreview();
    if (host.Stopped()) return false;

    if (n >= 4) {
      // The seed's connected area in the mask becomes the marker colour.
      mask.Row(y)[x] = seed;
      inked.Set(x, y);
      mask.brushColor = kMarker;
      mask.brushStyle = BrushStyle::Solid;
      FloodFillSurface(mask, x, y, ColorOf(seed));

      // Mean source colour and bounding box of the marked pixels of the square. The box
      // follows a column-by-column scan (rows ascending in each column) that starts from
      // (W, H, 1, 1) and tests "smaller, else larger": the first marked pixel sets minX and
      // every later one may raise maxX; in each column the first marked row may lower minY
      // (else raise maxY) and the later ones, the last the most, may only raise maxY. The
      // scan itself runs row by row and keeps those facts per column. The count starts at 1.
      const int left = std::max(x - n, 0), right = std::min(x + n, w - 1);
      const int top = std::max(y - n, 0), bottom = std::min(y + n, h - 1);
      std::fill(marks.begin() + left, marks.begin() + right + 1, 0);
      long long sr = 0, sg = 0, sb = 0, count = 1;
      for (int cy = top; cy <= bottom; ++cy) {
        const Bgr* s = src.Row(cy);
        const Bgr* m = mask.Row(cy);
        inked.ForEachSpan(cy, left, right, [&](int from, int to) {
          ForEachMarker(m, from, to, [&](int cx) {
            sr += s[cx].r, sg += s[cx].g, sb += s[cx].b;
            ++count;
            if (marks[cx]++ == 0) firstRow[cx] = cy;
            lastRow[cx] = cy;
          });
        });
      }
      int minX = w, minY = h, maxX = 1, maxY = 1;
      bool first = true;
      for (int cx = left; cx <= right; ++cx) {
        if (marks[cx] == 0) continue;
        if (first) {
          minX = cx;
          if (marks[cx] >= 2 && cx > maxX) maxX = cx;
          first = false;
        } else if (cx > maxX) {
          maxX = cx;
        }
        if (firstRow[cx] < minY) {
          minY = firstRow[cx];
        } else if (firstRow[cx] > maxY) {
          maxY = firstRow[cx];
        }
        if (marks[cx] >= 2 && lastRow[cx] > maxY) maxY = lastRow[cx];
      }
      // The initial 1 of the upper bounds may lie outside a one-pixel picture.
      maxX = std::min(maxX, w - 1);
      maxY = std::min(maxY, h - 1);
      const Bgr avg = Below255(sb / count, sg / count, sr / count);

      for (int cy = minY; cy <= maxY; ++cy) {
        Bgr* d = dst.Row(cy);
        const Bgr* m = mask.Row(cy);
        inked.ForEachSpan(cy, minX, maxX, [&](int from, int to) {
          ForEachMarker(m, from, to, [&](int cx) {
            if (IsWhite(d[cx])) paintedBits.Set(cx, cy);
            d[cx] = avg;
            ++painted;
          });
        });
      }
      // Holes: an unmarked pixel with at least 8 marked ones (green 127) in its 5 x 5. Only
      // white pixels with a coloured one in their window can be holes.
      for (int cy = minY + 2; cy <= maxY - 2; ++cy) {
        Bgr* d = dst.Row(cy);
        const int from = minX + 2, to = maxX - 2;
        for (int word = from >> 6; word <= to >> 6; ++word) {
          std::uint64_t candidates =
              inked.Near(cy, word) & ~inked.Row(cy)[word] & InkedBits::Range(word, from, to);
          for (; candidates != 0; candidates &= candidates - 1) {
            const int cx = (word << 6) + std::countr_zero(candidates);
            int marked = 0;
            for (int dy = -2; dy <= 2; ++dy) {
              const Bgr* m = mask.Row(cy + dy);
              for (int dx = -2; dx <= 2; ++dx) marked += m[cx + dx].g == 127;
            }
            if (marked >= 8) {
              if (IsWhite(d[cx])) paintedBits.Set(cx, cy);
              d[cx] = avg;
            }
          }
        }
      }

      // The square and a pixel around it, right and bottom exclusive, white again.
      const int clearLeft = std::max(x - n - 1, 0), clearRight = std::min(x + n + 1, w);
      for (int cy = std::max(y - n - 1, 0); cy < std::min(y + n + 1, h); ++cy) {
        Bgr* m = mask.Row(cy);
        inked.TakeSpans(cy, clearLeft, clearRight - 1, [&](int from, int to) {
          std::memset(m + from, 255, static_cast<std::size_t>(to - from + 1) * sizeof(Bgr));
        });
      }
    }

    if (l % 150 == 0 && host.flags.busy && !preview && !host.flags.manualBrushMode)
      host.PaintPartial(dst);
    if (l % 33 == 0 && !preview)
      host.ShowProgress(static_cast<int>(painted / percentUnit), 85, 1, 3);
  }
  return true;
}

void ScanOrderBoxBlur(Raster& raster) {
  const int w = raster.Width(), h = raster.Height();
  for (int y = 1; y < h - 1; ++y) {
    const std::uint8_t* above = raster.ScanLine(y - 1);
    std::uint8_t* row = raster.ScanLine(y);
    const std::uint8_t* below = raster.ScanLine(y + 1);
    for (int i = 3; i < (w - 1) * 3; ++i) {
      const int s = above[i - 3] + above[i] + above[i + 3] + row[i - 3] + row[i] + row[i + 3] +
                    below[i - 3] + below[i] + below[i + 3];
      row[i] = static_cast<std::uint8_t>(s / 9);
    }
  }
}

void Cartoonify(const Raster& src, Raster& dst, Host& host) {
  const int w = src.Width(), h = src.Height();
  const bool preview = host.InPreview();
  Raster mask(w, h);
  dst = Raster(w, h);
  if (host.flags.busy && !preview && !host.flags.manualBrushMode) host.PaintPartial(dst);
  if (src.Empty()) return;

  if (!PaintCartoonRegions(src, dst, mask, host)) return;

  // Unpainted pixels take their own colour, below white.
  for (int y = 0; y < h; ++y) {
    const Bgr* s = src.Row(y);
    Bgr* d = dst.Row(y);
    for (int x = 0; x < w; ++x)
      if (IsWhite(d[x])) d[x] = Below255(s[x].b, s[x].g, s[x].r);
  }
  if (!preview) host.ShowProgress(100, 100, 1, 3);

  // Colour boost: c / 11 * 12.
  for (int y = 0; y < h; ++y) {
    std::uint8_t* p = dst.ScanLine(y);
    for (int i = 0; i < w * 3; ++i) p[i] = static_cast<std::uint8_t>(std::min(255, p[i] / 11 * 12));
  }

  // Block merging: 36 passes of the painting block pass with a threshold of 40.
  if (!preview) host.ShowProgress(0, 35, 2, 3);
  for (int l = 0; l <= 35; ++l) {
    if (!preview) host.ShowProgress(l, 35, 2, 3);
    BilateralBlockPass(dst, l % 2, 40, &host);
  }
  if (!preview) host.ShowProgress(100, 100, 2, 3);

  ChangeBrightness(dst, 2 * host.Param(3) - 100);

  // Edge lines from the blurred source, column by column. Columns are taken in strips: the
  // progress, pump and slider reading of each column come first, then the strip's rows.
  mask = src;
  ScanOrderBoxBlur(mask);
  if (!preview) host.ShowProgress(0, w, 3, 3);
  constexpr int kStrip = 32;
  std::array<int, kStrip> limit{};
  for (int x0 = 1; x0 <= w - 2; x0 += kStrip) {
    const int x1 = std::min(x0 + kStrip - 1, w - 2);
    for (int x = x0; x <= x1; ++x) {
      if (!preview) {
        host.ShowProgress(x, w, 3, 3);
        host.ProcessMessages();
      }
      limit[static_cast<std::size_t>(x - x0)] = 255 - host.Param(4);
    }
    for (int y = 1; y <= h - 2; ++y) {
      const Bgr* above = mask.Row(y - 1);
      const Bgr* m = mask.Row(y);
      const Bgr* below = mask.Row(y + 1);
      Bgr* d = dst.Row(y);
      for (int x = x0; x <= x1; ++x) {
        const int sum = std::abs(above[x].r - below[x].r) + std::abs(above[x].g - below[x].g) +
                        std::abs(above[x].b - below[x].b) + std::abs(m[x - 1].r - m[x + 1].r) +
                        std::abs(m[x - 1].g - m[x + 1].g) + std::abs(m[x - 1].b - m[x + 1].b);
        const int e = std::min(sum / 3, 255);
        if (e > limit[static_cast<std::size_t>(x - x0)]) {
          const int change = 1 - 2 * e;
          d[x] = Bgr{static_cast<std::uint8_t>(ClampByte(d[x].b + change)),
                     static_cast<std::uint8_t>(ClampByte(d[x].g + change)),
                     static_cast<std::uint8_t>(ClampByte(d[x].r + change))};
        }
      }
    }
  }

  LocalContrast(dst, 50, host);
  ChangeSaturation(dst, ((host.Param(5) - 127) * 100) / 127, host);

  if (!preview) host.ShowProgress(101, 100, 3, 3);
  if (host.flags.busy && !preview && !host.flags.manualBrushMode) host.PaintPartial(dst);
  host.SetBusyCursor(false);
  host.flags.busy = false;
}

void ColourInk(const Raster& source, Raster& dst, Host& host) {
  RandSeed = 1969;
  // Softened in a copy, so the caller's picture stays as it is; the painting and the ink both
  // start from the softened picture. The painting takes the copy over and works in it, and the
  // ink softens another: two pictures fewer held at once than the painting working on a copy
  // of the copy.
  Raster src = source;
  SoftBlur(src);
  RecursiveFilterPaintingOf(std::move(src), dst, host);
  ChangeBrightness(dst, host.Param(4) - 127);
  src = source;
  SoftBlur(src);

  // Ink where the dark-detail response (over the softened source, per channel) is low; the
  // rest lightened in luminance, less so the more saturated it is.
  // The responses come row by row from a sliding sum; which pixels are inked is noted for a
  // band of rows, and the band's pixels are then inked or lightened on every core.
  const int threshold = host.Param(2) - 64;
  const int w = src.Width();
  constexpr int kBandRows = 64;
  std::vector<std::uint8_t> inked(static_cast<std::size_t>(kBandRows) * std::max(w, 0));
  int bandTop = 0, bandRows = 0;
  auto inkBand = [&] {
    ForEachRow(
        bandRows,
        [&](int i) {
          const std::uint8_t* ink = inked.data() + static_cast<std::size_t>(i) * w;
          Bgr* d = dst.Row(bandTop + i);
          for (int x = 2; x <= w - 3; ++x) {
            if (ink[x]) {
              d[x] = Bgr{0, 0, 0};
            } else {
              const Hls c = ColorRGBToHLS(ColorOf(d[x]));
              const int l = std::clamp(c.luminance - c.saturation / 10 + 25, 10, 255);
              d[x] = BgrOf(ColorHLSToRGB(c.hue, l, c.saturation));
            }
          }
        },
        0, w);
    bandRows = 0;
  };
  ForEachDarkDetailRow(src, [&](int y, const int* totals) {
    if (bandRows == 0) bandTop = y;
    std::uint8_t* ink = inked.data() + static_cast<std::size_t>(bandRows) * w;
    for (int x = 2; x <= w - 3; ++x) ink[x] = totals[x] / 3 < threshold;
    if (++bandRows == kBandRows) inkBand();
  });
  if (bandRows > 0) inkBand();
  ApplyTexture(dst, host);
}

Raster CartoonifyDrawing(const Raster& source, Host& host) {
  Raster out;
  Cartoonify(source, out, host);
  ApplySoftenAndTexture(out, out, host);
  return out;
}

Raster ColourInkDrawing(const Raster& source, Host& host) {
  Raster out;
  ColourInk(source, out, host);
  return out;
}

Raster CartoonifyPreview(const Raster& crop, Host& host) {
  Raster result;
  host.flags.busy = true;
  Cartoonify(crop, result, host);
  host.flags.busy = false;
  ApplySoftenAndTexture(result, result, host);
  return result;
}

Raster ColourInkPreview(const Raster& crop, Host& host) {
  Raster result;
  host.flags.busy = true;
  ColourInk(crop, result, host);
  host.flags.busy = false;
  ApplySoftenAndTexture(result, result, host);
  return result;
}

}  // namespace qy
