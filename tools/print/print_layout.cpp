/*
 * Computes the print window's geometry in 64-bit integer steps. MakePrintPage turns printer
 * metrics into a PrintPage, and PagePreviewSize sizes the preview for it. PreviewPlacement and
 * PrintedPlacement place the drawing in the preview and on the page from the same scale and
 * offset, and FullPageScale gives the scale for "Full page".
 */
#include "tools/print/print_layout.h"

#include <algorithm>
#include <cstdint>

namespace qy {

namespace {

// Floors at 1 so that later divisors are never zero, then narrows to int.
int AtLeastOne(std::int64_t v) {
  return static_cast<int>(std::max<std::int64_t>(1, v));
}

int Clamp(std::int64_t v, int lo, int hi) {
  return static_cast<int>(std::clamp<std::int64_t>(v, lo, hi));
}

}  // namespace

PrintPage MakePrintPage(int width, int height, int printerDpiX, int printerDpiY, int screenDpiX,
                        int screenDpiY) {
  PrintPage page;
  page.width = AtLeastOne(width);
  page.height = AtLeastOne(height);
  // Integer division: a 600 dpi printer on a 96 dpi screen gives 6 dots per pixel, and a 72 dpi
  // printer gives 0, which is raised to 1.
  page.dotsPerPixelX = AtLeastOne(printerDpiX / std::max(1, screenDpiX));
  page.dotsPerPixelY = AtLeastOne(printerDpiY / std::max(1, screenDpiY));
  return page;
}

PreviewSize PagePreviewSize(const PrintPage& page, bool landscape) {
  // r: the page's height per width in per cent.
  const std::int64_t r = AtLeastOne(std::int64_t{page.height} * 100 / page.width);
  PreviewSize size;
  if (landscape) {
    size.height = kPreviewShortSide;
    size.width = AtLeastOne(kPreviewShortSide * 100 / r);
  } else {
    size.width = kPreviewShortSide;
    size.height = AtLeastOne(kPreviewShortSide * r / 100);
  }
  return size;
}

PixelRect PreviewPlacement(const PrintPage& page, PreviewSize preview, int drawingWidth,
                           int drawingHeight, const PrintPlacement& placement) {
  // fx, fy: printer dots per drawing pixel in per cent when the drawing spans the page.
  const std::int64_t fx = AtLeastOne(std::int64_t{page.width} * 100 / std::max(1, drawingWidth));
  const std::int64_t fy = AtLeastOne(std::int64_t{page.height} * 100 / std::max(1, drawingHeight));
  const std::int64_t s = placement.scale;
  PixelRect r;
  // preview.width * 100 / fx is the drawing's width in preview pixels at one dot per drawing
  // pixel; dotsPerPixel and the scale then enlarge it. Page 4960, drawing 1000, preview 130: fx =
  // 496, 13000 / 496 = 26, times 6 = 156 at 100 %.
  r.width = static_cast<int>(s * ((preview.width * 100 / fx) * page.dotsPerPixelX) / 100);
  r.height = static_cast<int>(s * ((preview.height * 100 / fy) * page.dotsPerPixelY) / 100);
  // Centred in the preview, then shifted by the offset in preview pixels; the rectangle may reach
  // past the preview's edges.
  r.left = (preview.width - r.width) / 2 + placement.offsetX;
  r.top = (preview.height - r.height) / 2 + placement.offsetY;
  return r;
}

PixelRect PrintedPlacement(const PrintPage& page, PreviewSize preview, int drawingWidth,
                           int drawingHeight, const PrintPlacement& placement) {
  // The preview offset in printer dots (times 100).
  const std::int64_t cx =
      std::int64_t{placement.offsetX} * (std::int64_t{page.width} * 100) / preview.width;
  const std::int64_t cy =
      std::int64_t{placement.offsetY} * (std::int64_t{page.height} * 100) / preview.height;
  const std::int64_t s = placement.scale;
  PixelRect r;
  // 94 %: a margin that keeps the drawing clear of the printer's unprintable edge.
  r.width = static_cast<int>(
      (std::int64_t{page.dotsPerPixelX} * std::max(1, drawingWidth) * s / 100) * 94 / 100);
  r.height = static_cast<int>(
      (std::int64_t{page.dotsPerPixelY} * std::max(1, drawingHeight) * s / 100) * 94 / 100);
  // Centred on the page plus the converted offset, whose fraction cx / 100 drops.
  r.left = static_cast<int>((page.width - r.width) / 2 + cx / 100);
  r.top = static_cast<int>((page.height - r.height) / 2 + cy / 100);
  return r;
}

// The longer side decides: a taller drawing fits its height, otherwise (square included) its
// width, minus 5 points. Page 4960 dots wide, 6 dots per pixel, drawing 1000 pixels wide: 496000 /
// 6000 = 82, minus 5 is 77 %, then clamped to 5..1000.
int FullPageScale(const PrintPage& page, int drawingWidth, int drawingHeight) {
  const int w = std::max(1, drawingWidth);
  const int h = std::max(1, drawingHeight);
  const std::int64_t s = w < h ? std::int64_t{page.height} * 100 / (page.dotsPerPixelY * h) - 5
                               : std::int64_t{page.width} * 100 / (page.dotsPerPixelX * w) - 5;
  return Clamp(s, kMinPrintScale, kMaxPrintScale);
}

}  // namespace qy
