#include "graphics/styles/cartoon/cartoon.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "graphics/core/canvas.h"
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

// Region painting of Cartoonify; false when a stop request ended it.
bool PaintRegions(const Raster& src, Raster& dst, Raster& mask, Host& host) {
  const int w = src.Width(), h = src.Height();
  const bool preview = host.InPreview();
  const long long pixels = static_cast<long long>(w) * h;
  // Below 140 (100) pixels the quotient would be 0; it is taken as at least 1.
  const long long coverageUnit = std::max<long long>(pixels / 140, 1);
  const long long percentUnit = std::max<long long>(pixels / 100, 1);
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

    // Grow ring by ring: pixels close to the seed's colour are set to it in the mask.
    const Bgr seed = src.Row(y)[x];
    const int rmax = std::max({x, w - x, y, h - y});
    const int p2 = host.Param(2);
    const long long growth = (static_cast<long long>(p2) + 1) * l / (host.flags.busy ? 512 : 32);
    int n = 1;
    for (; n <= rmax; ++n) {
      const long long tol = std::max(p2 - n, p2 / 8) + 1 + growth;
      int longest = 0;  // the four sides' longest runs added up
      // One side of the ring from (x0, y0) in steps of (dx, dy), 2n + 1 candidates; those
      // outside the picture are skipped, painted ones neither extend nor break a run.
      auto side = [&](int x0, int y0, int dx, int dy) {
        int run = 0, best = 0;
        int from = 0, to = 2 * n;
        if (dx != 0) {
          from = std::max(from, -x0);
          to = std::min(to, w - 1 - x0);
        } else {
          from = std::max(from, -y0);
          to = std::min(to, h - 1 - y0);
        }
        for (int i = from; i <= to; ++i) {
          const int px = x0 + dx * i, py = y0 + dy * i;
          if (!IsWhite(dst.Row(py)[px])) continue;
          const Bgr p = src.Row(py)[px];
          if (std::abs(p.r - seed.r) + std::abs(p.g - seed.g) + std::abs(p.b - seed.b) < tol) {
            mask.Row(py)[px] = seed;
            best = std::max(best, ++run);
          } else {
            run = 0;
          }
        }
        longest += best;
      };
      if (y - n >= 0) side(x - n, y - n, 1, 0);
      if (y + n < h) side(x - n, y + n, 1, 0);
      if (x - n >= 0) side(x - n, y - n, 0, 1);
      if (x + n < w) side(x + n, y - n, 0, 1);
      if ((n < 20 && longest < 4) || (n >= 20 && longest < 11)) break;
    }
    // A region that never stopped growing reached the last ring.
    n = std::min(n, rmax);

    host.PumpUnlessPreview();
    if (host.Stopped()) return false;

    if (n >= 4) {
      // The seed's connected area in the mask becomes the marker colour.
      mask.Row(y)[x] = seed;
      mask.brushColor = kMarker;
      mask.brushStyle = BrushStyle::Solid;
      FloodFillSurface(mask, x, y, ColorOf(seed));

      // Mean source colour and bounding box of the marked pixels, column by column. The count
      // starts at 1; the box is widened by "smaller, else larger" tests from (W, H, 1, 1).
      const int left = std::max(x - n, 0), right = std::min(x + n, w - 1);
      const int top = std::max(y - n, 0), bottom = std::min(y + n, h - 1);
      long long sr = 0, sg = 0, sb = 0, count = 1;
      int minX = w, minY = h, maxX = 1, maxY = 1;
      for (int cx = left; cx <= right; ++cx)
        for (int cy = top; cy <= bottom; ++cy) {
          if (!IsMarker(mask.Row(cy)[cx])) continue;
          const Bgr p = src.Row(cy)[cx];
          sr += p.r, sg += p.g, sb += p.b;
          ++count;
          if (cx < minX) {
            minX = cx;
          } else if (cx > maxX) {
            maxX = cx;
          }
          if (cy < minY) {
            minY = cy;
          } else if (cy > maxY) {
            maxY = cy;
          }
        }
      // The initial 1 of the upper bounds may lie outside a one-pixel picture.
      maxX = std::min(maxX, w - 1);
      maxY = std::min(maxY, h - 1);
      const Bgr avg = Below255(sb / count, sg / count, sr / count);

      for (int cy = minY; cy <= maxY; ++cy) {
        const Bgr* m = mask.Row(cy);
        Bgr* d = dst.Row(cy);
        for (int cx = minX; cx <= maxX; ++cx)
          if (IsMarker(m[cx])) {
            d[cx] = avg;
            ++painted;
          }
      }
      // Holes: an unmarked pixel with at least 8 marked ones (green 127) in its 5 x 5.
      for (int cy = minY + 2; cy <= maxY - 2; ++cy) {
        Bgr* d = dst.Row(cy);
        for (int cx = minX + 2; cx <= maxX - 2; ++cx) {
          if (!IsWhite(mask.Row(cy)[cx])) continue;
          int marked = 0;
          for (int dy = -2; dy <= 2; ++dy) {
            const Bgr* m = mask.Row(cy + dy);
            for (int dx = -2; dx <= 2; ++dx) marked += m[cx + dx].g == 127;
          }
          if (marked >= 8) d[cx] = avg;
        }
      }

      mask.brushColor = kWhite;
      FillRect(mask, Rect{x - n - 1, y - n - 1, x + n + 1, y + n + 1});
    }

    if (l % 150 == 0 && host.flags.busy && !preview && !host.flags.manualBrushMode)
      host.PaintPartial(dst);
    if (l % 33 == 0 && !preview)
      host.ShowProgress(static_cast<int>(painted / percentUnit), 85, 1, 3);
  }
  return true;
}

}  // namespace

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

  if (!PaintRegions(src, dst, mask, host)) return;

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

void ColourInk(Raster& src, Raster& dst, Host& host) {
  RandSeed = 1969;
  SoftBlur(src);
  Raster work = src;
  dst = src;
  RecursiveFilterPainting(work, dst, host);
  ChangeBrightness(dst, host.Param(4) - 127);

  // Ink where the dark-detail response (over the softened source, per channel) is low; the
  // rest lightened in luminance, less so the more saturated it is.
  const int threshold = host.Param(2) - 64;
  const int w = src.Width();
  ForEachDarkDetailRow(src, [&](int y, const int* totals) {
    Bgr* d = dst.Row(y);
    for (int x = 2; x <= w - 3; ++x) {
      if (totals[x] / 3 < threshold) {
        d[x] = Bgr{0, 0, 0};
      } else {
        const Hls c = ColorRGBToHLS(ColorOf(d[x]));
        const int l = std::clamp(c.luminance - c.saturation / 10 + 25, 10, 255);
        d[x] = BgrOf(ColorHLSToRGB(c.hue, l, c.saturation));
      }
    }
  });
  ApplyTexture(dst, host);
}

Raster CartoonifyDrawing(const Raster& source, Host& host) {
  Raster out;
  Cartoonify(source, out, host);
  Raster drawing;
  ApplySoftenAndTexture(out, drawing, host);
  return drawing;
}

Raster ColourInkDrawing(const Raster& source, Host& host) {
  Raster work = source;
  Raster out;
  ColourInk(work, out, host);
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
  Raster work = crop;
  Raster result;
  host.flags.busy = true;
  ColourInk(work, result, host);
  host.flags.busy = false;
  ApplySoftenAndTexture(result, result, host);
  return result;
}

}  // namespace qy
