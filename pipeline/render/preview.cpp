#include "pipeline/render/preview.h"

#include <array>

#include "graphics/core/canvas.h"
#include "graphics/styles/pen/pen_and_ink.h"
#include "graphics/styles/pencil/pencil_sketch1.h"
#include "graphics/styles/pencil/pencil_sketch2.h"
#include "graphics/styles/pencil/pencil_sketch4.h"
#include "pipeline/styles/catalogue.h"

namespace qy {

namespace {

constexpr int kPreviewSize = 200;

Raster PencilSketchPreview(const PreviewInput& in, Host& host) {
  return PencilSketch1Preview(in.crop, host);
}

// The pencil and pen styles run their algorithm on the crop as their recipes do on the source;
// their soften and texture options are part of the algorithms.
template <Raster (*Style)(const Raster&, Host&)>
Raster OnCrop(const PreviewInput& in, Host& host) {
  return Style(in.crop, host);
}

}  // namespace

PreviewRenderer PreviewFor(int style) {
  static const std::array<PreviewRenderer, kStyleSlots> table = [] {
    std::array<PreviewRenderer, kStyleSlots> t{};
    t[0] = PencilSketchPreview;
    t[1] = OnCrop<PencilSketch2Drawing>;
    t[2] = OnCrop<PencilSketch3Drawing>;
    t[3] = OnCrop<PenAndInkSketch1Drawing>;
    t[21] = OnCrop<PenAndInkSketch2Preview>;
    t[23] = OnCrop<PencilSketch4Drawing>;
    t[24] = OnCrop<PencilSketch5Drawing>;
    return t;
  }();
  if (style < 0 || style >= kStyleSlots) return nullptr;
  return table[static_cast<std::size_t>(style)];
}

Raster PreviewCrop(const Raster& source, Point origin) {
  Raster crop(kPreviewSize, kPreviewSize);
  // Pixels beyond a small source stay white (nothing is read outside the source).
  CopyRect(crop, Rect{1, 1, 199, 199}, source,
           Rect{origin.x, origin.y, origin.x + 199, origin.y + 199});
  return crop;
}

Raster RenderPreview(int style, const PreviewInput& input, Host& host) {
  Raster preview = input.crop;
  if (PreviewRenderer renderer = PreviewFor(style)) {
    const Raster result = renderer(input, host);
    CopyRect(preview, Rect{1, 1, 199, 199}, result, Rect{1, 1, 199, 199});
  }
  preview.brushStyle = BrushStyle::Clear;
  preview.penColor = kBlack;
  preview.penWidth = 1;
  preview.penStyle = PenStyle::Solid;
  for (int k : {0, 1}) {
    const int a = k, b = kPreviewSize - 1 - k;
    MoveTo(preview, a, a);
    LineTo(preview, b, a);
    LineTo(preview, b, b);
    LineTo(preview, a, b);
    LineTo(preview, a, a);
  }
  return preview;
}

}  // namespace qy
