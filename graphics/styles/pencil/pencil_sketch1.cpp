#include "graphics/styles/pencil/pencil_sketch1.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "graphics/core/canvas.h"
#include "graphics/core/parallel.h"
#include "graphics/core/random.h"
#include "graphics/filters/filters.h"
#include "graphics/filters/rotate_angle.h"
#include "graphics/io/builtin.h"

namespace qy {

namespace {

// Sum of the channel differences between two pixels.
inline int Difference(const Bgr& a, const Bgr& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The strokes of the sketch of src into dst; false when a stop ended them.
bool DrawStrokes(const Raster& src, Raster& dst, const FinishingOptions& options, Host& host) {
  RandSeed = 1969;
  const int w = src.Width(), h = src.Height();
  dst.SetSize(w, h);
  dst.Fill(kWhite);
  const Raster& strip = BuiltinPicture(builtin::kPencilToneStrip);
  const int stripH = strip.Height();
  bool brighten = false;

  // The rows run in bands. For each band, on this thread and in the order of a row-by-row
  // loop: the progress, message pump and stop check of every row, and the sliders as they stand
  // after that row's pump. Then three passes over the band's rows: which pixels are flat (on
  // every core), the random draws in their sequential order, which fix the hatching tone row
  // and the brighten flag that each flat pixel sees (here), and the pixels (on every core).
  struct Sliders {
    int p1, p2, p3, p4, p5;
  };
  const int inner = std::max(w - 2, 0);
  constexpr int kBandRows = 64;
  const int block = RowBlockRows();
  const int band = std::max(1, (kBandRows + block - 1) / block) * block;
  std::vector<Sliders> sliders(static_cast<std::size_t>(band));
  std::vector<std::uint8_t> flat(static_cast<std::size_t>(band) * inner);
  std::vector<std::uint8_t> toneOf(flat.size()), brightOf(flat.size());
  auto jk = [&](int y, int x, int& j, int& k) {
    const Bgr& c = src.Row(y)[x];
    j = (Difference(c, src.Row(y)[x - 1]) + Difference(c, src.Row(y - 1)[x - 1])) / 4;
    k = (Difference(c, src.Row(y - 1)[x]) + Difference(c, src.Row(y + 1)[x - 1])) / 4;
  };
  for (int b0 = 1; b0 <= h - 2; b0 += band) {
    const int b1 = std::min(h - 1, b0 + band);
    int end = b1;  // rows b0..end-1 are drawn
    for (int y = b0; y < b1; ++y) {
      if (host.flags.busy) host.ShowProgress(y - 1, h - 3, 2, 3);
      host.PumpUnlessPreview();
      if (host.Stopped()) {
        end = y;
        break;
      }
      // The sliders are read live: they may have moved while messages were pumped.
      sliders[static_cast<std::size_t>(y - b0)] = {host.Param(1), host.Param(2), host.Param(3),
                                                   host.Param(4), host.Param(5)};
    }
    ForEachRow(
        end - b0,
        [&](int i) {
          const int y = b0 + i, p1 = sliders[static_cast<std::size_t>(i)].p1;
          std::uint8_t* f = flat.data() + static_cast<std::size_t>(i) * inner;
          for (int x = 1; x <= w - 2; ++x) {
            int j, k;
            jk(y, x, j, k);
            f[x - 1] = j < p1 && k < p1;
          }
        },
        0, w);
    // Per pixel: a draw that may change the tone and the flag; then a flat pixel keeps them
    // (and makes three draws it does not use), any other draws a new flag and tone. Whether a
    // pixel is flat follows the picture and cannot be predicted, so both outcomes are computed
    // and one is kept.
    std::uint32_t seed = RandSeed;
    for (int y = b0; y < end; ++y) {
      const std::size_t at = static_cast<std::size_t>(y - b0) * inner;
      int tone = (y % (stripH - 2)) + 1;
      for (int x = 0; x < inner; ++x) {
        seed = NextSeed(seed);
        if (DrawFrom(seed, 100) >= 92) {
          seed = NextSeed(seed);
          tone = DrawFrom(seed, stripH - 3) + 1;
          seed = NextSeed(seed);
          brighten = DrawFrom(seed, 100) >= 51;
        }
        // Read only where the pixel is flat.
        toneOf[at + x] = static_cast<std::uint8_t>(tone);
        brightOf[at + x] = brighten;
        const std::uint32_t flagSeed = NextSeed(seed), toneSeed = NextSeed(flagSeed);
        const bool newBrighten = DrawFrom(flagSeed, 100) >= 51;
        const int newTone = DrawFrom(toneSeed, stripH - 3) + 1;
        const bool keep = flat[at + x] != 0;
        brighten = keep ? brighten : newBrighten;
        tone = keep ? tone : newTone;
        seed = keep ? SeedAfter<3>(seed) : toneSeed;
      }
    }
    RandSeed = seed;
    ForEachRow(
        end - b0,
        [&](int i) {
          const int y = b0 + i;
          const auto [p1, p2, p3, p4, p5] = sliders[static_cast<std::size_t>(i)];
          const std::size_t at = static_cast<std::size_t>(i) * inner;
          const Bgr* mid = src.Row(y);
          Bgr* out = dst.Row(y - 1);
          for (int x = 1; x <= w - 2; ++x) {
            const Bgr& c = mid[x];
            const Bgr& left = mid[x - 1];
            const int lum = (3 * c.r + 6 * c.g + c.b) / 10;
            int r, g, b;
            if (flat[at + x - 1]) {
              // Flat: shade with the hatching tone of this luminance.
              const Bgr& t = strip.Row(toneOf[at + x - 1])[2 * lum];
              const int toneValue = (t.b + t.r + t.g) / 3;
              const int rq = left.r / 10 * 10, gq = left.g / 10 * 10, bq = left.b / 10 * 10;
              int wOffset = 2 * p4 - 254 - (toneValue - lum);
              if (brightOf[at + x - 1] && !options.softenEdges) wOffset += lum / 2;
              wOffset += p5 * lum / 64 - p5;
              const int grey = ClampByte((rq + gq + bq) / 3 + wOffset);
              // A copy of the binding: clang before 16 cannot capture a structured binding.
              auto mix = [&, p3 = p3](int cq) {
                return (ClampByte(cq + wOffset) * p3 + (100 - p3) * grey) / 100;
              };
              r = mix(rq), g = mix(gq), b = mix(bq);
            } else {
              // Edge: darken the left neighbour by the edge intensity and the gradients.
              int j, k;
              jk(y, x, j, k);
              const int er = ClampByte(left.r - 2 * p2 + 255 - j - k);
              const int eg = ClampByte(left.g - 2 * p2 + 255 - j - k);
              const int eb = ClampByte(left.b - 2 * p2 + 255 - j - k);
              const int greyPart = (er + eg + eb) * (100 - p3) / 3;
              r = (greyPart + p3 * er) / 100, g = (greyPart + p3 * eg) / 100,
              b = (greyPart + p3 * eb) / 100;
            }
            out[x - 1] = Bgr{static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g),
                             static_cast<std::uint8_t>(r)};
          }
        },
        0, w);
    if (end != b1) return false;
  }
  return true;
}

// Softening, sharpening and texture of the drawn strokes.
void FinishSketch(Raster& dst, const FinishingOptions& options, Host& host) {
  const int w = dst.Width(), h = dst.Height();
  if (options.softenEdges) {
    // In place, in scan order: near-black (exactly 1) and near-white pixels are averaged with
    // their neighbours as they stand now.
    for (int y = 1; y <= h - 2; ++y) {
      for (int x = 1; x <= w - 2; ++x) {
        Bgr& p = dst.Row(y)[x];
        const int grey = (p.r + p.g + p.b) / 3;
        if (grey != 1 && grey < 254) continue;
        int sr = 2 * p.r, sg = 2 * p.g, sb = 2 * p.b;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const Bgr& n = dst.Row(y + dy)[x + dx];
            sr += n.r, sg += n.g, sb += n.b;
          }
        }
        p = Bgr{static_cast<std::uint8_t>(sb / 10), static_cast<std::uint8_t>(sg / 10),
                static_cast<std::uint8_t>(sr / 10)};
      }
    }
  }

  Sharpen(dst);
  UnsharpMask(dst, 25, host);

  if (options.texture) {
    const int a = TextureStrengthValue(options.textureStrength);
    const int scale = (a * 10) / 128;
    const Raster& paper = host.shared.paperTexture;
    if (paper.Empty()) return;
    for (int y = 1; y <= h - 1; ++y) {
      const Bgr* t = paper.Row(y % paper.Height());
      Bgr* row = dst.Row(y);
      for (int x = 1; x <= w - 1; ++x) {
        const Bgr& tp = t[x % paper.Width()];
        Bgr& p = row[x];
        p.r = static_cast<std::uint8_t>(ClampByte(p.r + a - tp.r * scale / 10));
        p.g = static_cast<std::uint8_t>(ClampByte(p.g + a - tp.g * scale / 10));
        p.b = static_cast<std::uint8_t>(ClampByte(p.b + a - tp.b * scale / 10));
      }
    }
  }
}

}  // namespace

void PencilSketch1(const Raster& src, Raster& dst, Host& host) {
  const FinishingOptions options = host.Options();
  if (DrawStrokes(src, dst, options, host)) FinishSketch(dst, options, host);
}

namespace {

// The part of the sketch (turned by 40 degrees) turned back that the cut to w x h keeps, when it
// lies inside the turned-back picture.
std::optional<Rect> TurnBackWindow(long long sketchW, long long sketchH, int w, int h) {
  if (w <= 0 || h <= 0 || sketchW > kMaxRowPixels || sketchH > INT32_MAX) return std::nullopt;
  const RotatedExtent back = RotatedSize(static_cast<int>(sketchW), static_cast<int>(sketchH), -40);
  const long long left = (back.width - w) / 2, top = (back.height - h) / 2;
  if (left < 0 || top < 0 || left + w > back.width || top + h > back.height) return std::nullopt;
  return Rect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(left) + w,
              static_cast<int>(top) + h};
}

// Rotate by 40 degrees, sketch, rotate back and cut the rotation margins off around the centre.
// Each picture is let go once it has been read: the turned source (as large as two sources for
// a photo) before the sketch is finished, and the sketch turned back only where the cut keeps
// it, unless the cut reaches past the turned-back picture (tiny pictures).
Raster SketchAtAngle(const Raster& source, Host& host) {
  const int w = source.Width(), h = source.Height();
  Raster sketch;
  {
    Raster turned;
    RotateByAngle(source, turned, 40, host);
    const FinishingOptions options = host.Options();
    const bool drawn = DrawStrokes(turned, sketch, options, host);
    turned = Raster();
    if (drawn) FinishSketch(sketch, options, host);
  }
  if (const std::optional<Rect> window = TurnBackWindow(sketch.Width(), sketch.Height(), w, h)) {
    Raster b;
    RotateByAngleWindow(sketch, b, -40, *window, host);
    return b;
  }
  Raster whole;
  RotateByAngle(sketch, whole, -40, host);
  sketch.SetSize(w, h);
  Draw(sketch, -((whole.Width() - w) / 2), -((whole.Height() - h) / 2), whole);
  return sketch;
}

}  // namespace

bool SketchTurnsBackIntoWindow(int w, int h) {
  const RotatedExtent there = RotatedSize(w, h, 40);
  return TurnBackWindow(there.width, there.height, w, h).has_value();
}

Raster PencilSketch1Drawing(const Raster& source, Host& host) {
  Raster b = SketchAtAngle(source, host);
  const int h = b.Height();
  CopyRect(b, Rect{0, 0, 1, h - 1}, b, Rect{1, 0, 2, h - 1});
  SoftBlur(b);
  return b;
}

Raster PencilSketch1Preview(const Raster& crop, Host& host) {
  Raster b = SketchAtAngle(crop, host);
  SoftBlur(b);
  return b;
}

}  // namespace qy
