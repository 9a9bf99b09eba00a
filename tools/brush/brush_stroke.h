#pragma once
// The manual brush without windows: the soft brush shape, the mask a stroke leaves, the stamp
// that tints the drawing under the brush while the user paints, and the stroke's end, which
// runs the current style on the source under the stroke and blends it into the drawing through
// the mask.

#include <cstdint>
#include <optional>
#include <vector>

#include "graphics/core/host.h"
#include "graphics/core/raster.h"

namespace qy {

constexpr int kMinBrushSize = 5;
constexpr int kMaxBrushSize = 199;
constexpr int kDefaultBrushSize = 99;
constexpr int kMinBrushStrength = 5;
constexpr int kMaxBrushStrength = 100;
constexpr int kBrushShapeSide = 200;

// The brush shape: 200 x 200 grey, black within about 38 pixels of the centre, rising
// linearly to white at 100 pixels and white beyond.
const Raster& BrushShape();

// One byte per drawing pixel: 255 untouched by the stroke, lower values a stronger effect, 0
// the style replaces the drawing.
class BrushMask {
 public:
  BrushMask() = default;
  BrushMask(int width, int height);
  void Reset();  // all 255
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return values_.empty(); }
  std::uint8_t At(int x, int y) const { return values_[static_cast<std::size_t>(y) * width_ + x]; }
  std::uint8_t& At(int x, int y) { return values_[static_cast<std::size_t>(y) * width_ + x]; }
  // The smallest rectangle holding every value below 255 (right, bottom exclusive), or none.
  std::optional<Rect> Touched() const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> values_;
};

// The side of a stroke patch: the brush size raised to the next even number.
int PatchSide(int size);

// The brush's value v faded towards white by the strength in per cent.
int FadeByStrength(int v, int strength);

// Tints `patch` (whose top-left corner lies at drawing pixel (x0, y0)) magenta where the brush
// is dark and lowers the mask under it by the brush faded by the strength. Mask cells outside
// the drawing are skipped.
void StampBrush(Raster& patch, int x0, int y0, int strength, BrushMask& mask);

// Stamps the brush into `drawing` centred at drawing pixel (px, py): the patch is copied out,
// stamped and drawn back; only pixels inside the drawing change.
void StampAt(Raster& drawing, int px, int py, int size, int strength, BrushMask& mask);

// The rectangle a finished stroke renders: the touched cells widened by 10 pixels each way
// within the drawing; none when the stroke touched no cell.
std::optional<Rect> StrokeBox(const BrushMask& mask);

// The current style on `a` (a part of the source) into `b` (a's size; for style 13 the
// drawing's same part, otherwise a copy of a). Parameters come from the host.
void ProcessManualBrush(int style, Raster& a, Raster& b, Host& host);

// The whole stroke end on clean pictures: the style rendered under the stroke box and blended
// into `drawing` through the mask. (ox, oy) is where the source's (0, 0) lies in the drawing
// (a frame margin). Returns the rectangle that changed, none when nothing could.
std::optional<Rect> RenderStroke(int style, const Raster& source, Raster& drawing,
                                 const BrushMask& mask, int ox, int oy, Host& host);

// The brush cursor's side in screen pixels at this zoom: 17..251.
int BrushCursorSide(int zoom, int size);

}  // namespace qy
