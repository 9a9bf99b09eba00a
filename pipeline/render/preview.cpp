/*
 * Builds the 200 x 200 preview. PreviewCrop and MergePreviewInput cut the source (and the drawing)
 * at the crop origin. RenderPreview runs the style's preview function on that input, pastes the
 * result's inner area over the crop and draws a two-pixel black frame.
 */
#include "pipeline/render/preview.h"

#include "graphics/core/canvas.h"

namespace qy {

namespace {

constexpr int kPreviewSize = 200;

}  // namespace

Raster PreviewCrop(const Raster& source, Point origin) {
  Raster crop(kPreviewSize, kPreviewSize);
  // Pixels beyond a small source stay white (nothing is read outside the source).
  CopyRect(crop, Rect{1, 1, 199, 199}, source,
           Rect{origin.x, origin.y, origin.x + 199, origin.y + 199});
  return crop;
}

PreviewInput MergePreviewInput(const Raster& source, const Raster& drawing, Point origin) {
  PreviewInput input;
  input.crop = PreviewCrop(source, origin);
  input.drawingCrop = Raster(kPreviewSize, kPreviewSize);
  const Rect inner{1, 1, 198, 198};
  const Rect square{origin.x + 1, origin.y + 1, origin.x + 198, origin.y + 198};
  // Overwrites the scaled crop inside (1, 1)-(198, 198) with unscaled source pixels, so the crop
  // and the drawing crop line up pixel for pixel.
  CopyRect(input.crop, inner, source, square);
  CopyRect(input.drawingCrop, inner, drawing, square);
  return input;
}

Raster RenderPreview(int style, const PreviewInput& input, Host& host) {
  // Without a preview function, the crop itself is returned with its frame.
  Raster preview = input.crop;
  const StyleEntry* entry = FindStyle(style);
  if (entry && entry->preview) {
    // A slow preview holds back renders and other previews while it pumps messages.
    const SlowStyleMark mark(*entry, host);
    const Raster result = entry->preview(input, host);
    CopyRect(preview, Rect{1, 1, 199, 199}, result, Rect{1, 1, 199, 199});
  }
  preview.brushStyle = BrushStyle::Clear;
  preview.penColor = kBlack;
  preview.penWidth = 1;
  preview.penStyle = PenStyle::Solid;
  // k = 0 draws the outline (0, 0)-(199, 199) and k = 1 the one just inside it; the clear brush
  // leaves the interior unfilled.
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
