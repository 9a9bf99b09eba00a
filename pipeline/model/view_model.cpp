/*
 * Turns the main window's geometry into integer arithmetic: zoom changes, picture positions inside
 * a view, the pan glide, crop rectangles, the full-screen placement, the panel layout and the
 * toolbar hit test. Every zoom change ends in ClampZoom, and products that could pass int are
 * formed in 64 bits. DrawPictureShadow is the only function that touches pixels; it goes through
 * OnPart, which copies a clipped area into a raster of its own, filters it there and copies it
 * back.
 */
#include "pipeline/model/view_model.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "graphics/core/canvas.h"
#include "graphics/filters/smoothing.h"
#include "graphics/filters/tone.h"

namespace qy {

// --- Zoom ---------------------------------------------------------------------------------

int ClampZoom(int zoom) {
  return std::clamp(zoom, kMinZoom, kMaxZoom);
}

std::optional<int> ParseTypedZoom(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // Nine characters are checked before the '+' is removed. A lone "+" then fails in from_chars,
  // and "-5" parses but is refused by the range test.
  if (text.empty() || text.size() > 9) return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < kMinZoom || value > kMaxZoom) return std::nullopt;
  return value;
}

int WheelZoom(int zoom, int notches) {
  return ClampZoom(zoom + 5 * notches);
}

int ZoomOutStep(int zoom) {
  // Example: 150 goes to 50, 100 goes to 90, and 14 stays 14.
  if (zoom > 100) return ClampZoom(zoom - 100);
  if (zoom > 14) return ClampZoom(zoom - 10);
  return zoom;
}

int ZoomInStep(int zoom) {
  // 900 goes to 1000, while 901 stays.
  return zoom <= 900 ? ClampZoom(zoom + 100) : zoom;
}

int ZoomAnimationTick(int zoom, ZoomDirection direction, int step) {
  switch (direction) {
    case ZoomDirection::Out:
      // Example: at zoom 200 and step 10, zooming out gives 200 - 2 - 5 = 193 and zooming in gives
      // 200 + 2 + 6 = 208.
      return ClampZoom(zoom - step / 5 - zoom / 35);
    case ZoomDirection::In:
      return ClampZoom(zoom + step / 4 + zoom / 30);
    case ZoomDirection::None:
      break;
  }
  return zoom;
}

int FitZoom(int areaW, int areaH, int natW, int natH) {
  // A picture with no pixels returns 100 instead of dividing by zero.
  if (natW <= 0 || natH <= 0) return 100;
  // Example: an 800 x 600 area with a 1600 x 900 picture gives 50 and 66, so the zoom is 50.
  const long long zx = static_cast<long long>(areaW) * 100 / natW;
  const long long zy = static_cast<long long>(areaH) * 100 / natH;
  return static_cast<int>(std::clamp<long long>(std::min(zx, zy), kMinZoom, kMaxZoom));
}

int ZoomedLength(int zoom, int natural) {
  return static_cast<int>(static_cast<long long>(zoom) * natural / 100);
}

// --- Positions ----------------------------------------------------------------------------

int CentredPosition(int view, int size) {
  // The result is negative when the picture is larger than the view.
  return (view - size) / 2;
}

int CentreKeepingPosition(int oldPos, int oldSize, int newSize) {
  return oldPos - (newSize - oldSize) / 2;
}

int BoundedPosition(int pos, int view, int size) {
  // Example: view 500 and size 300 bring 250 down to 200; size 800 brings 50 to 0 and -400 to
  // -300.
  if (size <= view) return std::clamp(pos, 0, view - size);
  return std::clamp(pos, view - size, 0);
}

// --- Glide --------------------------------------------------------------------------------

bool PanGlides(bool onSource, int vx, int vy) {
  // The source needs more than 10 on both axes, the drawing at least 8 on both.
  if (onSource) return std::abs(vx) > 10 && std::abs(vy) > 10;
  return std::abs(vx) >= 8 && std::abs(vy) >= 8;
}

bool GlideEnds(int vx, int vy) {
  return std::abs(vx) <= 1 && std::abs(vy) <= 1;
}

int GlideSlowdown(int v) {
  // Truncation toward zero: 10 goes to 8, -3 to -2, and 1 to 0.
  return v * 85 / 100;
}

// --- Crop ---------------------------------------------------------------------------------

int NaturalPosition(int pos, int zoom) {
  // Zoom 0 would divide by zero; zooms from ClampZoom are at least 5.
  return static_cast<int>(static_cast<long long>(pos) * 100 / zoom);
}

Rect DragSelection(Point start, Point current, int natW, int natH) {
  // The max with 0 keeps clamp's upper bound valid for an empty picture.
  const int x0 = std::clamp(std::min(start.x, current.x), 0, std::max(natW - 1, 0));
  const int x1 = std::clamp(std::max(start.x, current.x), 0, std::max(natW - 1, 0));
  const int y0 = std::clamp(std::min(start.y, current.y), 0, std::max(natH - 1, 0));
  const int y1 = std::clamp(std::max(start.y, current.y), 0, std::max(natH - 1, 0));
  return {x0, y0, x1 + 1, y1 + 1};
}

namespace {

// One axis of CropRectangle: (start, end) with end exclusive.
std::pair<int, int> CropAxis(int start, int release, int natural) {
  // Example: start 10 and release 3 give end 4, which lies before the start, so the axis becomes
  // 3..10. On a 100-pixel axis, a release at 99 gives end 100, which is capped to 99.
  int end = release + 1;
  if (end < start) {
    const int oldStart = start;
    start = end - 1;
    end = oldStart;
  }
  start = std::max(start, 0);
  end = std::min(end, natural - 1);
  return {start, end};
}

}  // namespace

Rect CropRectangle(Point start, Point release, int natW, int natH) {
  const auto [x0, x1] = CropAxis(start.x, release.x, natW);
  const auto [y0, y1] = CropAxis(start.y, release.y, natH);
  return {x0, y0, x1, y1};
}

// --- Full-screen preview ------------------------------------------------------------------

Rect FullScreenPlacement(int screenW, int screenH, int picW, int picH) {
  // A picture or screen with no pixels fills the whole screen.
  if (screenW <= 0 || screenH <= 0 || picW <= 0 || picH <= 0) return {0, 0, screenW, screenH};
  const double ratio = static_cast<double>(picW) / picH;
  // Aspect ratios within 0.2 of each other also fill the whole screen.
  if (std::abs(static_cast<double>(screenW) / screenH - ratio) < 0.2)
    return {0, 0, screenW, screenH};
  // Example: a 1600 x 900 picture on a 1280 x 1024 screen gives perHeight 56, so the height is 716
  // and the preview is {0, 154, 1280, 870}.
  const long long perHeight = static_cast<long long>(std::floor(100.0 / ratio));
  const long long perWidth = static_cast<long long>(std::floor(100.0 * ratio));
  auto screenWide = [&]() -> Rect {
    const int h = static_cast<int>(perHeight * screenW / 100);
    const int top = (screenH - h) / 2;
    return {0, top, screenW, top + h};
  };
  auto screenHigh = [&]() -> Rect {
    const int w = static_cast<int>(perWidth * screenH / 100);
    const int left = (screenW - w) / 2;
    return {left, 0, left + w, screenH};
  };
  // A landscape picture tries the full width first and falls back to the full height when that
  // would be too tall; other pictures do the reverse.
  if (picH < picW) {
    const Rect wide = screenWide();
    return wide.Height() > screenH ? screenHigh() : wide;
  }
  const Rect high = screenHigh();
  return high.Width() > screenW ? screenWide() : high;
}

// --- Layout -------------------------------------------------------------------------------

MainLayout ComputeMainLayout(int w, int h, int toolbarH, int statusH, int dividerOffset,
                             bool slate) {
  MainLayout l;
  // Example: w 1000, h 700, toolbar 40, status 20, offset 0 gives half 500 and viewH 619, the
  // source view {4, 48, 497, 667} and the drawing view {503, 48, 996, 667}.
  const int half = w / 2 - dividerOffset;
  const int viewTop = toolbarH + 8;
  const int viewH = h - toolbarH - 21 - statusH;
  l.toolbar = {4, 3, w - 4, 3 + toolbarH};
  l.divider = {half - 4, 3 + toolbarH, half + 4, 3 + toolbarH + (h - toolbarH - 10 - statusH)};
  l.sourceView = {4, viewTop, 4 + (half - 7), viewTop + viewH};
  const int rightW = w / 2 + dividerOffset + (slate ? -9 : -7) + w % 2;
  l.drawingView = {half + 3, viewTop, half + 3 + rightW, viewTop + viewH};
  const int statusTop = viewTop + viewH + 5;
  l.status = {4, statusTop, w - 4, statusTop + statusH};
  return l;
}

int ClampDividerOffset(int offset, int w) {
  const int lo = 10 - w / 2, hi = w / 2 - 10;
  // A client narrower than 20 pixels has no valid range, so the offset is 0.
  return lo > hi ? 0 : std::clamp(offset, lo, hi);
}

int DividerOffsetAfterDrag(int w, int dividerLeft, int releaseX) {
  return ClampDividerOffset(w / 2 - dividerLeft - releaseX, w);
}

// --- Toolbar ------------------------------------------------------------------------------

int ToolbarButtonLeft(int button, int clientW) {
  // Example: with clientW 800, buttons 15, 16 and 17 start at 687, 725 and 763.
  if (button <= 14) return 5 + (button - 1) * kToolbarPitch;
  return clientW - 37 - (17 - button) * kToolbarPitch;
}

int ToolbarButtonAt(int x, int clientW) {
  const int left15 = ToolbarButtonLeft(15, clientW);
  if (x >= left15) {
    // The gap after a button still belongs to it, except past the right edge of button 17.
    const int b = (x - left15) / kToolbarPitch + 15;
    return b <= 17 && x < ToolbarButtonLeft(17, clientW) + kToolbarButtonSize ? b : 0;
  }
  if (x < 5) return 0;
  const int b = (x - 5) / kToolbarPitch + 1;
  // Example: x 537 gives 15, which lies in the gap before button 15, so the result is 0.
  return b <= 14 ? b : 0;
}

// --- Shadow -------------------------------------------------------------------------------

namespace {

// Applies `op` to the box's pixels in `area` (clipped to the box) through a raster of its own.
template <class Op>
void OnPart(Raster& box, Rect area, Op op) {
  area.left = std::max(area.left, 0);
  area.top = std::max(area.top, 0);
  area.right = std::min(area.right, box.Width());
  area.bottom = std::min(area.bottom, box.Height());
  // An area wholly outside the box does nothing.
  if (area.Width() <= 0 || area.Height() <= 0) return;
  Raster part(area.Width(), area.Height());
  for (int y = 0; y < part.Height(); ++y)
    std::copy_n(box.Row(area.top + y) + area.left, part.Width(), part.Row(y));
  // The filter sees only the copied area, so a blur cannot pull in pixels from beyond it.
  op(part);
  for (int y = 0; y < part.Height(); ++y)
    std::copy_n(part.Row(y), part.Width(), box.Row(area.top + y) + area.left);
}

}  // namespace

void DrawPictureShadow(Raster& box, Rect picture) {
  const int height = picture.Height();
  // Example: a height of 140 gives n 4, 200 gives 5, and anything taller gives 7.
  const int n = height <= 200 ? height / 35 : 7;
  for (int k = 0; k <= n; ++k) {
    // The darkening runs from -35 at the picture's edge toward 5n - 35; with n 7 the farthest line
    // is unchanged.
    const int amount = 5 * k - 35;
    auto darken = [amount](Raster& r) { ChangeBrightness(r, amount); };
    // Each line starts 2n + k/2 pixels in from the picture's top or left, so the shadow's near
    // ends taper.
    OnPart(box,
           {picture.left + 2 * n + k / 2, picture.bottom + k, picture.right + k + 1,
            picture.bottom + k + 1},
           darken);
    OnPart(
        box,
        {picture.right + k, picture.top + 2 * n + k / 2, picture.right + k + 1, picture.bottom + k},
        darken);
  }
  // Pictures under 35 pixels high get only the k = 0 lines and no blur.
  if (n <= 0) return;
  auto blurTwice = [](Raster& r) {
    BoxBlur(r);
    BoxBlur(r);
  };
  OnPart(box, {picture.left, picture.bottom, picture.right, picture.bottom + n}, blurTwice);
  OnPart(box, {picture.right, picture.top, picture.right + n, picture.bottom}, blurTwice);
}

}  // namespace qy
