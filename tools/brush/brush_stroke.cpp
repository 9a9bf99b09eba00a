/*
 * Implements the brush's pixel work: a cached soft round brush shape, a per-pixel mask that
 * strokes lower, stamping that tints the drawing and records into the mask, and the stroke end
 * that styles the source under the stroke and blends it back. StampAt copies a patch out of the
 * drawing, StampBrush tints it and lowers the mask, and DrawAt puts it back. RenderStroke then
 * takes the mask's StrokeBox and copies that part of the source (and, for blending styles, of the
 * drawing). It runs ProcessManualBrush on it and mixes the result into the drawing by mask value.
 * The mask is indexed in drawing coordinates, so it must have the drawing's size.
 */
#include "tools/brush/brush_stroke.h"

#include <algorithm>
#include <cmath>

#include "graphics/filters/filters.h"
#include "graphics/filters/resample.h"
#include "graphics/filters/rotate_angle.h"
#include "graphics/filters/smoothing.h"
#include "graphics/filters/tone.h"
#include "graphics/styles/brushstroke/brushstroke_paintings.h"
#include "graphics/styles/cartoon/cartoon.h"
#include "graphics/styles/geometric/emergence.h"
#include "graphics/styles/geometric/pixelation.h"
#include "graphics/styles/painting/paintings.h"
#include "graphics/styles/painting/region_growing.h"
#include "graphics/styles/pen/pen_and_ink.h"
#include "graphics/styles/pencil/oil_pastel.h"
#include "graphics/styles/pencil/pencil_sketch1.h"
#include "graphics/styles/pencil/pencil_sketch2.h"
#include "graphics/styles/pencil/pencil_sketch4.h"
#include "graphics/styles/photo/photo_effects.h"
#include "pipeline/styles/catalogue.h"

namespace qy {

namespace {

// Copies the pixels of `src` whose position shifted by (dx, dy) lies inside `dst`; the other
// pixels of dst stay as they were.
void DrawAt(const Raster& src, Raster& dst, int dx, int dy) {
  // Clips the shifted source to dst. Example: dst 100 wide, src 20 wide, dx 90 gives x0 90, x1
  // 100, so src columns 0..9 are copied; dx -5 gives x0 0, x1 15, so src columns 5..19 are copied.
  const int x0 = std::max(0, dx), x1 = std::min(dst.Width(), dx + src.Width());
  const int y0 = std::max(0, dy), y1 = std::min(dst.Height(), dy + src.Height());
  // An empty vertical range needs no test: the loop below simply does not run.
  if (x0 >= x1) return;
  for (int y = y0; y < y1; ++y)
    std::copy(src.Row(y - dy) + (x0 - dx), src.Row(y - dy) + (x1 - dx), dst.Row(y) + x0);
}

// `dst` (its size set) receives the part of `src` whose top-left corner is at (left, top);
// pixels whose source pixel does not exist stay as they were.
void CopyOut(const Raster& src, Raster& dst, int left, int top) {
  // Negating the offset makes dst pixel (x, y) take src pixel (x + left, y + top).
  DrawAt(src, dst, -left, -top);
}

// "Draw B onto A" and the soften-and-texture step most styles end with.
void FinishOnto(Raster& a, Raster& b, Host& host) {
  // B is copied over A first, so the soften-and-texture step starts from the style's result.
  DrawAt(b, a, 0, 0);
  ApplySoftenAndTexture(a, b, host);
}

}  // namespace

const Raster& BrushShape() {
  // Built once on first call by the static initialiser and shared by every stamp and preview after
  // that.
  static const Raster shape = [] {
    Raster r(kBrushShapeSide, kBrushShapeSide);
    for (int y = 0; y < kBrushShapeSide; ++y) {
      Bgr* row = r.Row(y);
      for (int x = 0; x < kBrushShapeSide; ++x) {
        // Distance from the centre of the 200-pixel grid, whose middle lies between pixels 99 and
        // 100.
        const double d = std::hypot(x - 99.5, y - 99.5);
        // Worked values: d 0 gives -154, clamped to 0; d 50 gives 50.5, rounded to 51; d 100 gives
        // 255.
        const auto v =
            static_cast<std::uint8_t>(std::clamp<long>(std::lround(4.09 * d - 154.0), 0, 255));
        row[x] = {v, v, v};
      }
    }
    return r;
  }();
  return shape;
}

// Negative sizes become 0; every cell starts at 255, untouched.
BrushMask::BrushMask(int width, int height)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      values_(static_cast<std::size_t>(width_) * height_, 255) {}

void BrushMask::Reset() {
  std::fill(values_.begin(), values_.end(), std::uint8_t{255});
}

std::optional<Rect> BrushMask::Touched() const {
  // Sentinels: right stays -1 unless some cell is below 255, which the check after the loop uses.
  int left = width_, top = height_, right = -1, bottom = -1;
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* row = values_.data() + static_cast<std::size_t>(y) * width_;
    for (int x = 0; x < width_; ++x) {
      if (row[x] == 255) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return std::nullopt;
  return Rect{left, top, right + 1, bottom + 1};
}

int PatchSide(int size) {
  // Odd sizes round up: 99 gives 100, 100 stays 100.
  return size + size % 2;
}

int FadeByStrength(int v, int strength) {
  // At strength 100 this returns v unchanged. At strength 50, v 0 gives 0 + 127 = 127 and v 100
  // gives 50 + 127 = 177, so weaker strengths never reach black.
  return v * strength / 100 + (25500 - 255 * strength) / 100;
}

void StampBrush(Raster& patch, int x0, int y0, int strength, BrushMask& mask) {
  Raster q(patch.Width(), patch.Height());
  // The shape is scaled to the patch, so a larger brush stamps a larger soft disc.
  SmoothResize(BrushShape(), q);
  for (int r = 0; r < q.Height(); ++r) {
    const Bgr* brush = q.Row(r);
    Bgr* out = patch.Row(r);
    for (int c = 0; c < q.Width(); ++c) {
      const int v = brush[c].r;
      // Only the red channel is read, as the shape is grey. Near-white edges (250 and up) leave
      // the patch untouched but still lower the mask below.
      if (v < 250) {
        // A magenta tint where the brush is dark; the strength shows in the mask only.
        out[c].r = static_cast<std::uint8_t>(std::max<int>(out[c].r, 150 - brush[c].r));
        out[c].g = static_cast<std::uint8_t>(std::min<int>(out[c].g, 3 * brush[c].g));
        out[c].b = static_cast<std::uint8_t>(std::max<int>(out[c].b, 150 - brush[c].b));
      }
      const int x = x0 + c, y = y0 + r;
      // Patch pixels off the drawing have no mask cell; DrawAt later drops them too.
      if (x < 0 || y < 0 || x >= mask.Width() || y >= mask.Height()) continue;
      std::uint8_t& cell = mask.At(x, y);
      // Taking the minimum means overlapping stamps can only deepen the stroke, never lighten it.
      cell = static_cast<std::uint8_t>(std::min<int>(cell, FadeByStrength(v, strength)));
    }
  }
}

void StampAt(Raster& drawing, int px, int py, int size, int strength, BrushMask& mask) {
  const int side = PatchSide(size);
  // Example: size 99 gives side 100 and half 50; at px 10 the patch starts at x -40, and its first
  // 40 columns fall outside the drawing.
  const int half = side / 2;
  const int x0 = px - half, y0 = py - half;
  Raster patch(side, side);
  // Patch pixels with no drawing pixel keep the Raster's initial value, since CopyOut leaves them
  // as they were.
  CopyOut(drawing, patch, x0, y0);
  StampBrush(patch, x0, y0, strength, mask);
  DrawAt(patch, drawing, x0, y0);
}

std::optional<Rect> StrokeBox(const BrushMask& mask) {
  // Example: touched {20, 30, 41, 51} becomes {10, 20, 50, 60}, clamped to the mask's size.
  const std::optional<Rect> touched = mask.Touched();
  if (!touched) return std::nullopt;
  // The last touched row and column plus 10 is the exclusive end, as the first minus 10 is the
  // inclusive start.
  return Rect{std::max(0, touched->left - 10), std::max(0, touched->top - 10),
              std::min(mask.Width(), touched->right - 1 + 10),
              std::min(mask.Height(), touched->bottom - 1 + 10)};
}

void ProcessManualBrush(int style, Raster& a, Raster& b, Host& host) {
  switch (style) {
    case 0: {
      // The sketch's strokes run at 40 degrees: the part is turned, sketched and turned back.
      Raster turned = a, sketch = b;
      RotateByAngle(sketch, turned, 40, host);
      PencilSketch1(turned, sketch, host);
      RotateByAngle(sketch, turned, -40, host);
      // The turn can change the raster's size; the middle part of a's size is cut back out.
      // Example: turned 140 wide and a 100 wide gives dx -20, taking columns 20..119.
      Raster back(a.Width(), a.Height());
      DrawAt(turned, back, -(turned.Width() - back.Width()) / 2,
             -(turned.Height() - back.Height()) / 2);
      SoftBlur(back);
      b = std::move(back);
      break;
    }
    case 1:
      PencilSketch2(a, b, host);
      break;
    case 2:
      PencilSketch3(a, b, host);
      break;
    case 3:
      PenAndInkSketch1(a, b, host);
      break;
    case 4:
      RecursiveFilterPainting(a, b, host);
      break;
    case 5:
      BilateralFilterPainting(a, b, 1, 1, true, host);
      break;
    case 6: {
      // The style runs on a blurred copy, so a itself stays unchanged.
      Raster c = a;
      BoxBlur(c);
      MedianFilter(b, c, host.Param(2) + 1, 1, 1, host);
      Sharpen(c);
      BilateralFilterPainting(c, b, 1, 1, false, host);
      break;
    }
    case 7:
      // Parameter 3 maps 0..100 to a saturation change of -100..+100; parameter 4 is centred on
      // 127.
      ChangeSaturation(a, 2 * (host.Param(3) - 50), host);
      ChangeBrightness(a, host.Param(4) - 127);
      // Each pass is drawn back into a, so the next pass filters the previous result; pass 5 uses
      // a size of 5 instead of 3.
      for (int pass = 0; pass < host.Param(1); ++pass) {
        MedianFilter(a, b, pass == 5 ? 5 : 3, 1, 1, host);
        Sharpen(b);
        Sharpen(b);
        DrawAt(b, a, 0, 0);
      }
      if (host.Param(2) > 0) SelectiveSmoothSharpen(a, host.Param(2), host);
      ApplySoftenAndTexture(a, b, host);
      break;
    case 8:
    case 9:
      RegionGrowingPainting(a, b, style == 8 ? PaintingPaper::Watercolor : PaintingPaper::Impasto,
                            host);
      FinishOnto(a, b, host);
      break;
    case 10:
      ColouredSquares(a, b, host);
      FinishOnto(a, b, host);
      break;
    case 11:
      ColouredCircles(a, b, host);
      FinishOnto(a, b, host);
      break;
    case 12:
      VivifyPhoto(a, b, host);
      FinishOnto(a, b, host);
      break;
    case 13:
      MergeImages(a, b, host);
      FinishOnto(a, b, host);
      break;
    case 19:
      VintagePhoto(a, b, host);
      FinishOnto(a, b, host);
      break;
    case 15:
      RandomStrokesPainting(a, b, host);
      FinishOnto(a, b, host);
      break;
    case 20:
      ExpressivePainting(a, b, host);
      FinishOnto(a, b, host);
      break;
    case 16:
      OilPastelSketch(a, b, host);
      FinishOnto(a, b, host);
      break;
    case 17:
      Cartoonify(a, b, host);
      FinishOnto(a, b, host);
      break;
    case 18:
      ColourInk(a, b, host);
      FinishOnto(a, b, host);
      break;
    case 21:
      InkThreshold(a, host);
      for (int i = 0; i < 3; ++i) InkSimplify(a, host);
      ApplySoftenAndTexture(a, b, host);
      break;
    case 22:
    case 25: {
      // Both polygon styles work on copies and finish from d into b.
      Raster c = a, d = a;
      if (style == 22)
        RandomPolygons(c, d, host);
      else
        ShadedTriangles(c, d, host);
      ApplySoftenAndTexture(d, b, host);
      break;
    }
    case 23:
      b = PencilSketch4Drawing(a, host);
      break;
    case 24:
      b = PencilSketch5Drawing(a, host);
      break;
    // Covers style 14 and any number not listed above.
    default:  // 14, "No effect": the source with soften edges and texture
      ApplySoftenAndTexture(a, b, host);
      break;
  }
}

std::optional<Rect> RenderStroke(int style, const Raster& source, Raster& drawing,
                                 const BrushMask& mask, int ox, int oy, Host& host) {
  const std::optional<Rect> box = StrokeBox(mask);
  if (!box || box->Width() <= 0 || box->Height() <= 0) return std::nullopt;
  Raster a(box->Width(), box->Height());
  // Drawing pixel (left, top) matches source pixel (left - ox, top - oy); parts of the box outside
  // the source keep their initial value.
  CopyOut(source, a, box->left - ox, box->top - oy);
  Raster b = a;
  // b starts as a copy of a; only blending styles replace it with the drawing's own part.
  if (BlendsDrawing(style)) CopyOut(drawing, b, box->left, box->top);
  ProcessManualBrush(style, a, b, host);
  // The style's result blended in through the mask: 0 takes the style, 255 keeps the drawing.
  const int w = std::min(box->Width(), b.Width());
  const int h = std::min(box->Height(), b.Height());
  for (int y = 0; y < h; ++y) {
    Bgr* out = drawing.Row(box->top + y) + box->left;
    const Bgr* styled = b.Row(y);
    for (int x = 0; x < w; ++x) {
      const int m = mask.At(box->left + x, box->top + y);
      // Example: m 128, drawing 200, style 0 gives 128 * 200 / 255 = 100.
      out[x].r = static_cast<std::uint8_t>((m * out[x].r + (255 - m) * styled[x].r) / 255);
      out[x].g = static_cast<std::uint8_t>((m * out[x].g + (255 - m) * styled[x].g) / 255);
      out[x].b = static_cast<std::uint8_t>((m * out[x].b + (255 - m) * styled[x].b) / 255);
    }
  }
  return box;
}

int BrushCursorSide(int zoom, int size) {
  // Example: zoom 100 and size 99 give 82, so 83; zoom 400 and size 199 give 663, capped at 250,
  // so 251.
  const int d = std::max(16, zoom * size / 120);
  return std::min(d, 250) + 1;
}

}  // namespace qy
