#include "graphics/styles/photo/photo_effects.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graphics/core/parallel.h"
#include "graphics/core/row_progress.h"
#include "graphics/filters/filters.h"
#include "graphics/filters/tone.h"
#include "graphics/io/builtin.h"

namespace qy {
namespace {

inline std::uint8_t Byte(int v) {
  return static_cast<std::uint8_t>(ClampByte(v));
}

// The colour-difference measure of the edge steps: the sum over the three channels of the
// differences to the right and lower neighbours, divided by 4 (0..382).
inline int EdgeMeasure(const Bgr& p, const Bgr& right, const Bgr& below) {
  return (std::abs(p.r - right.r) + std::abs(p.r - below.r) + std::abs(p.g - right.g) +
          std::abs(p.g - below.g) + std::abs(p.b - right.b) + std::abs(p.b - below.b)) /
         4;
}

void WhiteOfSize(Raster& dst, int w, int h) {
  dst.SetSize(w, h);
  dst.penColor = kWhite;
  dst.brushColor = kWhite;
  dst.Fill(kWhite);
}

// --- Vignette --------------------------------------------------------------------------------

// The ellipses E_j inscribed in (-j, -j, W + j, H + j), j >= -1, as pixel sets (pixel centres
// inside, in integers). They grow with j, so each pixel has a first ellipse that holds it.
class EllipseFamily {
 public:
  EllipseFamily(int w, int h) : w_(w), h_(h) {}

  bool Holds(int j, long long x, long long y) const {
    const long long w = w_ + 2LL * j, h = h_ + 2LL * j;
    if (w <= 0 || h <= 0) return false;
    const long long u = 2 * x + 1 - w_, v = 2 * y + 1 - h_;
    using Wide = __int128;
    return Wide(u * u) * Wide(h * h) + Wide(v * v) * Wide(w * w) <= Wide(w * w) * Wide(h * h);
  }

  // The first j >= -1 whose ellipse holds (x, y), searched from `start` (the answer of a
  // neighbouring pixel, so the walk is short).
  int First(int start, long long x, long long y) const {
    int j = start;
    while (j > -1 && Holds(j - 1, x, y)) --j;
    while (!Holds(j, x, y)) ++j;
    return j;
  }

 private:
  long long w_, h_;
};

}  // namespace

// The rings are drawn as outlines: ring i outlines E_i and, with the pen's second pixel, E_(i-1),
// so a pixel lies on the outline of E_j exactly for first(p) <= j < M, M being the largest
// first(q) over its four neighbours q. The last ring to touch it is therefore min(M, half), and
// none does when first(p) >= M or first(p) > half. This gives every pixel's grey from the first
// ellipse of itself and its neighbours, walked along each row, instead of drawing half the
// larger side of full ellipse outlines.
void Vignette(Raster& raster) {
  const int w = raster.Width(), h = raster.Height();
  if (w <= 0 || h <= 0) return;
  const int m = std::max(w, h), half = m / 2;
  // The grey of ring i; ring 0 is white for every size (also when half is 0).
  std::vector<int> grey(static_cast<std::size_t>(half) + 1);
  grey[0] = 255;
  for (int i = 1; i <= half; ++i) grey[i] = std::max(0, ((half - (16 * i) / 10) * 255) / half);

  const EllipseFamily family(w, h);
  // first() of rows y - 1, y and y + 1, for x = -1 .. w (index x + 1).
  const std::size_t n = static_cast<std::size_t>(w) + 2;
  std::vector<int> above(n), here(n), below(n);
  int rowStart = -1;
  auto fill = [&](std::vector<int>& row, int y) {
    int j = rowStart = family.First(rowStart, -1, y);
    row[0] = j;
    for (int x = 0; x <= w; ++x) row[static_cast<std::size_t>(x) + 1] = j = family.First(j, x, y);
  };
  fill(above, -1);
  fill(here, 0);
  for (int y = 0; y < h; ++y) {
    fill(below, y + 1);
    Bgr* p = raster.Row(y);
    for (int x = 0; x < w; ++x) {
      const std::size_t i = static_cast<std::size_t>(x) + 1;
      const int first = here[i];
      const int outer = std::max(std::max(here[i - 1], here[i + 1]), std::max(above[i], below[i]));
      const int v = first < outer && first <= half ? grey[std::min(outer, half)] : 255;
      p[x].b = static_cast<std::uint8_t>((p[x].b * v) >> 8);
      p[x].g = static_cast<std::uint8_t>((p[x].g * v) >> 8);
      p[x].r = static_cast<std::uint8_t>((p[x].r * v) >> 8);
    }
    std::swap(above, here);
    std::swap(here, below);
  }
}

// --- Vivify ----------------------------------------------------------------------------------

void VivifyPhoto(const Raster& source, Raster& dst, Host& host) {
  const bool showPartial = host.flags.busy && !host.flags.manualBrushMode;
  const int w = source.Width(), h = source.Height();
  WhiteOfSize(dst, w, h);
  // The drawing panel shows white until the result is ready.
  if (showPartial) host.PaintPartial(dst);
  host.ShowProgress(0, w, 1, 1);
  // The sharpening works on a copy, so the caller's picture stays as it is.
  Raster sharpened;
  const Raster* from = &source;
  if (const int p5 = host.Param(5); p5 > 1) {
    sharpened = source;
    UnsharpMask(sharpened, p5 / 2, host);
    from = &sharpened;
  }
  const Raster& src = *from;
  const int p1 = host.Param(1), p2 = host.Param(2), offset = host.Param(4) - 127;

  // Column by column (the progress follows the columns), x = 0 .. w - 2, y = 0 .. h - 2: in
  // bands of columns, whose progress steps come first and whose rows then run on every core.
  constexpr int kBandColumns = 256;
  for (int c0 = 0; c0 + 1 < w; c0 += kBandColumns) {
    const int c1 = std::min(w - 1, c0 + kBandColumns);
    for (int x = c0; x < c1; ++x)
      if (x % 20 == 0) host.ShowProgress(x, w, 1, 1);
    ForEachRow(
        std::max(h - 1, 0),
        [&](int y) {
          const Bgr* row = src.Row(y);
          const Bgr* below = src.Row(y + 1);
          Bgr* out = dst.Row(y);
          for (int x = c0; x < c1; ++x) {
            const Bgr& s = row[x];
            const int g = EdgeMeasure(s, row[x + 1], below[x]);
            const int e = (g * (256 - (s.r + s.g + s.b) / 3)) / (256 - p2);
            Bgr& d = out[x];
            if (e < p1) {
              d = Bgr{Byte(s.b + offset), Byte(s.g + offset), Byte(s.r + offset)};
            } else {
              const int keep = std::max(0, 255 - e);
              d = Bgr{static_cast<std::uint8_t>((s.b * keep) / 255),
                      static_cast<std::uint8_t>((s.g * keep) / 255),
                      static_cast<std::uint8_t>((s.r * keep) / 255)};
            }
          }
        },
        0, c1 - c0);
  }
  // The last column, then the last row, only get the tone offset.
  auto toneOnly = [&](int x, int y) {
    const Bgr& s = src.Row(y)[x];
    dst.Row(y)[x] = Bgr{Byte(s.b + offset), Byte(s.g + offset), Byte(s.r + offset)};
  };
  for (int y = 0; y < h; ++y) toneOnly(w - 1, y);
  for (int x = 0; x < w; ++x) toneOnly(x, h - 1);

  ChangeSaturation(dst, 2 * host.Param(3) - 100, host);
  host.ShowProgress(100, 100, 1, 1);
  if (showPartial) host.PaintPartial(dst);
  host.SetBusyCursor(false);
  host.flags.busy = false;
}

// --- Merge -----------------------------------------------------------------------------------

void MergeImages(const Raster& src, Raster& dst, Host& host) {
  if (src.Width() != dst.Width() || src.Height() != dst.Height()) return;
  host.ShowProgress(0, 100, 1, 1);
  const int p1 = host.Param(1), p2 = host.Param(2), divisor = 455 - 4 * host.Param(3);
  const int w = src.Width();
  // Every output byte depends only on the same byte of the two pictures, so the rows are
  // worked as byte arrays, on every core.
  ForEachRow(
      src.Height(),
      [&](int y) {
        const std::uint8_t* s = src.ScanLine(y);
        std::uint8_t* d = dst.ScanLine(y);
        for (int i = 0; i < 3 * w; ++i) {
          const int blend = (s[i] * (255 - p1)) / 255 + (d[i] * p1) / 255;
          const int multiplied = std::min(255, (s[i] * d[i]) / divisor);
          d[i] = static_cast<std::uint8_t>(((255 - p2) * blend) / 255 + (p2 * multiplied) / 255);
        }
      },
      0, w);
  host.ShowProgress(100, 100, 1, 1);
  host.SetBusyCursor(false);
  host.flags.busy = false;
}

// --- Vintage ---------------------------------------------------------------------------------

namespace {

// One in-place blur pass: every pixel but the corners takes (sum of its neighbours + a x itself)
// / (a + neighbours), the interior with 8 neighbours row by row, then the top row, the bottom
// row, the left and the right column with 5. Pixels already visited in the pass contribute
// their new values. On a picture one row high or one column wide the neighbouring row or
// column does not exist: its reads take the nearest row or column that does (the edge itself),
// and the divisor stays a + 5.
class BlurPass {
 public:
  explicit BlurPass(int a) : a_(a) {
    // The interior's quotients: numerators go up to 8 x 255 + a x 255.
    quotient_.resize(static_cast<std::size_t>(255 * (a + 8)) + 1);
    for (std::size_t n = 0; n < quotient_.size(); ++n)
      quotient_[n] = static_cast<std::uint8_t>(n / static_cast<std::size_t>(a + 8));
  }

  void Run(Raster& r) {
    const int w = r.Width(), h = r.Height();
    Interior(r, w, h);
    auto border = [&](Bgr& p, const Bgr& n1, const Bgr& n2, const Bgr& n3, const Bgr& n4,
                      const Bgr& n5) {
      const int d = a_ + 5;
      p.b = static_cast<std::uint8_t>((n1.b + n2.b + n3.b + n4.b + n5.b + a_ * p.b) / d);
      p.g = static_cast<std::uint8_t>((n1.g + n2.g + n3.g + n4.g + n5.g + a_ * p.g) / d);
      p.r = static_cast<std::uint8_t>((n1.r + n2.r + n3.r + n4.r + n5.r + a_ * p.r) / d);
    };
    for (int edge : {0, h - 1}) {
      Bgr* row = r.Row(edge);
      const Bgr* next = r.Row(edge == 0 ? std::min(1, h - 1) : std::max(h - 2, 0));
      for (int x = 1; x + 1 < w; ++x)
        border(row[x], row[x - 1], row[x + 1], next[x - 1], next[x], next[x + 1]);
    }
    for (int edge : {0, w - 1}) {
      const int inner = edge == 0 ? std::min(1, w - 1) : std::max(w - 2, 0);
      for (int y = 1; y + 1 < h; ++y) {
        const Bgr *up = r.Row(y - 1), *row = r.Row(y), *down = r.Row(y + 1);
        border(r.Row(y)[edge], up[edge], down[edge], up[inner], row[inner], down[inner]);
      }
    }
  }

 private:
  // Row by row, in pieces of a row: the parts of each sum that do not depend on the pixel just
  // written to the left (the new row above, the old row itself and the old row below) are
  // gathered first, then the piece is run left to right adding the new left neighbour. A row
  // needs the row above rewritten up to one pixel past the piece, so the rows run as a
  // wavefront on every core, each a piece behind the one above. The row below is rewritten
  // only up to where this row has finished, so its old values are still there when read.
  void Interior(Raster& r, int w, int h) {
    if (w < 3 || h < 3) return;
    const int n = w * 3;
    constexpr int kPiece = 3 * 512;
    RowProgress progress(h);
    progress.Finish(0);  // the top row is not part of the interior
    ForEachRowBlock(
        h - 2,
        [&](int b0, int b1) {
          std::vector<int> partial(static_cast<std::size_t>(n));
          for (int y = b0 + 1; y < b1 + 1; ++y) {
            const RowProgress::FinishOnExit finish(progress, y);
            const std::uint8_t* up = r.ScanLine(y - 1);
            std::uint8_t* row = r.ScanLine(y);
            const std::uint8_t* down = r.ScanLine(y + 1);
            for (int i0 = 3; i0 + 3 < n; i0 += kPiece) {
              const int i1 = std::min(i0 + kPiece, n - 3);
              progress.WaitFor(y - 1, i1 + 3);
              for (int i = i0; i < i1; ++i)
                partial[static_cast<std::size_t>(i)] = up[i - 3] + up[i] + up[i + 3] + row[i + 3] +
                                                       down[i - 3] + down[i] + down[i + 3] +
                                                       a_ * row[i];
              for (int i = i0; i < i1; ++i)
                row[i] = quotient_[static_cast<std::size_t>(partial[static_cast<std::size_t>(i)] +
                                                            row[i - 3])];
              progress.Publish(y, i1);
            }
          }
        },
        1, w);
  }

  int a_;
  std::vector<std::uint8_t> quotient_;
};

}  // namespace

void VintagePhoto(const Raster& source, Raster& dst, Host& host) {
  host.flags.busy = true;
  const bool preview = host.InPreview();
  // Vignetted and blurred in a copy, so the caller's picture stays as it is.
  Raster src = source;
  if (!preview) Vignette(src);
  const Raster& paper = BuiltinPicture(builtin::kOldPaper);
  const int w = src.Width(), h = src.Height();
  WhiteOfSize(dst, w, h);

  const int p2 = host.Param(2);
  const int a = 255 - p2, passes = p2 / 10 + 1;
  if (!preview) host.ShowProgress(0, passes, 1, 2);
  BlurPass blur(a);
  for (int pass = 0; pass < passes; ++pass) {
    if (!preview) host.ShowProgress(pass, passes, 1, 2);
    host.ProcessMessages();
    blur.Run(src);
  }

  if (!preview) host.ShowProgress(0, w - 1, 2, 2);
  // The paper repeats every width - 1 columns and height - 1 rows.
  const int periodX = std::max(paper.Width() - 1, 1), periodY = std::max(paper.Height() - 1, 1);
  // Messages are handled after every column, so the sliders are read per column. The columns
  // go in bands: first each column's sliders, message pump and progress in their order, then
  // the band's pixels row by row on every core.
  struct Sliders {
    int p1, p3, p4, offset;
  };
  constexpr int kBandColumns = 256;
  std::vector<Sliders> sliders(kBandColumns);
  for (int c0 = 0; c0 < w; c0 += kBandColumns) {
    const int c1 = std::min(w, c0 + kBandColumns);
    for (int x = c0; x < c1; ++x) {
      sliders[static_cast<std::size_t>(x - c0)] = {host.Param(1), host.Param(3), host.Param(4),
                                                   host.Param(5) - 127};
      host.ProcessMessages();
      if (!preview) host.ShowProgress(x, w - 1, 2, 2);
    }
    ForEachRow(
        h,
        [&](int y) {
          const Bgr* in = src.Row(y);
          const Bgr* paperRow = paper.Row(y % periodY);
          Bgr* out = dst.Row(y);
          for (int x = c0; x < c1; ++x) {
            const auto [p1, p3, p4, offset] = sliders[static_cast<std::size_t>(x - c0)];
            const Bgr& s = in[x];
            const int t = paperRow[x % periodX].r;
            const int d = ((190 - t) * p3) / 50;
            const int e = ClampByte(s.r + d), f = ClampByte(s.g + d), g = ClampByte(s.b + d);
            const int sr = ClampByte((420 * e + 769 * f + 189 * g) / 1000);
            const int sg = ClampByte((349 * e + 686 * f + 168 * g) / 1000);
            const int sb = ClampByte((272 * e + 534 * f + 131 * g) / 1000);
            const int avg = (e + f + g) / 3;
            const int grey = offset + (avg * (255 - p4)) / 255;
            // Copies of the bindings: clang before 16 cannot capture a structured binding.
            auto tone = [&, p1 = p1, p4 = p4](int source, int sepia) {
              const int mixed = ((255 - p1) * source) / 255 + (p1 * sepia) / 255;
              return Byte((mixed * p4) / 255 + grey);
            };
            out[x] = Bgr{tone(s.b, sb), tone(s.g, sg), tone(s.r, sr)};
          }
        },
        0, c1 - c0);
  }
  if (!preview) host.ShowProgress(100, 100, 2, 2);
  host.flags.busy = false;
}

}  // namespace qy
