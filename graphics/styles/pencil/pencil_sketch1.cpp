#include "graphics/styles/pencil/pencil_sketch1.h"

#include <cstdlib>

#include "graphics/core/canvas.h"
#include "graphics/core/random.h"
#include "graphics/filters/filters.h"
#include "graphics/filters/rotate_angle.h"
#include "graphics/io/builtin.h"

namespace qy {

void PencilSketch1(const Raster& src, Raster& dst, Host& host) {
  RandSeed = 1969;
  const int w = src.Width(), h = src.Height();
  dst.SetSize(w, h);
  dst.Fill(kWhite);
  const Raster& strip = BuiltinPicture(builtin::kPencilToneStrip);
  const int stripH = strip.Height();
  const FinishingOptions options = host.Options();
  bool brighten = false;

  for (int y = 1; y <= h - 2; ++y) {
    if (host.flags.busy) host.ShowProgress(y - 1, h - 3, 2, 3);
    host.PumpUnlessPreview();
    if (host.Stopped()) return;
    // The sliders are read live: they may have moved while messages were pumped.
    const int p1 = host.Param(1), p2 = host.Param(2), p3 = host.Param(3), p4 = host.Param(4),
              p5 = host.Param(5);
    const Bgr* tone = strip.Row((y % (stripH - 2)) + 1);
    const Bgr* up = src.Row(y - 1);
    const Bgr* mid = src.Row(y);
    const Bgr* down = src.Row(y + 1);
    Bgr* out = dst.Row(y - 1);
    for (int x = 1; x <= w - 2; ++x) {
      const Bgr& c = mid[x];
      const Bgr& left = mid[x - 1];
      const int lum = (3 * c.r + 6 * c.g + c.b) / 10;
      if (Random(100) >= 92) {
        tone = strip.Row(Random(stripH - 3) + 1);
        brighten = Random(100) >= 51;
      }
      auto diff = [&](const Bgr& n) {
        return std::abs(c.r - n.r) + std::abs(c.g - n.g) + std::abs(c.b - n.b);
      };
      const int j = (diff(left) + diff(up[x - 1])) / 4;
      const int k = (diff(up[x]) + diff(down[x - 1])) / 4;
      int r, g, b;
      if (j < p1 && k < p1) {
        // Flat: shade with the hatching tone of this luminance.
        Random(1), Random(1), Random(1);
        const Bgr& t = tone[2 * lum];
        const int toneValue = (t.b + t.r + t.g) / 3;
        const int rq = left.r / 10 * 10, gq = left.g / 10 * 10, bq = left.b / 10 * 10;
        int wOffset = 2 * p4 - 254 - (toneValue - lum);
        if (brighten && !options.softenEdges) wOffset += lum / 2;
        wOffset += p5 * lum / 64 - p5;
        const int grey = ClampByte((rq + gq + bq) / 3 + wOffset);
        auto mix = [&](int cq) { return (ClampByte(cq + wOffset) * p3 + (100 - p3) * grey) / 100; };
        r = mix(rq), g = mix(gq), b = mix(bq);
      } else {
        // Edge: darken the left neighbour by the edge intensity and the gradients.
        brighten = Random(100) >= 51;
        tone = strip.Row(Random(stripH - 3) + 1);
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
  }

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

namespace {

// Rotate by 40 degrees, sketch, rotate back and cut the rotation margins off around the centre.
Raster SketchAtAngle(const Raster& source, Host& host) {
  Raster a;
  RotateByAngle(source, a, 40, host);
  Raster b(source.Width(), source.Height());
  PencilSketch1(a, b, host);
  RotateByAngle(b, a, -40, host);
  b.SetSize(source.Width(), source.Height());
  Draw(b, -((a.Width() - b.Width()) / 2), -((a.Height() - b.Height()) / 2), a);
  return b;
}

}  // namespace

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
