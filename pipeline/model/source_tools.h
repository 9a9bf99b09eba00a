#pragma once
// The source image tools shared by the retouch and resize windows and the command line: the
// five-step retouch chain and the resize window's size arithmetic.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/core/host.h"
#include "graphics/core/raster.h"
#include "pipeline/model/value_range.h"

namespace qy {

// The ranges of the retouch window's sliders.
inline constexpr ValueRange kToneRange{-100, 100};  // brightness, contrast and saturation
inline constexpr ValueRange kBlurSharpenRange{-5, 5};
inline constexpr ValueRange kSimplificationRange{0, 9};

// The five sliders of the retouch window.
struct RetouchSettings {
  int brightness = 0;      // kToneRange
  int contrast = 0;        // kToneRange: below 0 toward grey 127, otherwise an unsharp mask
  int saturation = 0;      // kToneRange
  int blurSharpen = 0;     // below 0 blur rounds, above 0 sharpen rounds
  int simplification = 0;  // above 0 a median filter of size value + 2

  // Every value brought into its slider's range.
  void Clamp();
  bool operator==(const RetouchSettings&) const = default;
};

// Runs the chain on the picture in this order: median (simplification), brightness, contrast,
// saturation, blur or sharpen. The unsharp mask reads host.shared.sourceMean.
void ApplyRetouch(Raster& picture, const RetouchSettings& settings, Host& host);

// The largest size the resize window offers: three times the present size.
constexpr int kMaxResizePercent = 300;

// The height that keeps the ratio for a width: the ratio is taken to three decimals first,
// ((width x 1000) div sourceWidth) x sourceHeight div 1000; the same with the roles swapped
// for a width from a height.
int KeptRatioSide(int side, int sourceSide, int otherSourceSide);

// Pixels of a percentage of a side as the window's scroll bar takes them:
// percent x side div 100, kept within 1 .. 3 x side.
int PercentOfSide(int percent, int side);

// Whether a typed text is a number for the tool windows' boxes: empty, or digits 0..9 only.
bool IsNumber(std::string_view text);

// The value of a box that passed IsNumber, at most `ceiling` (so a digit string too long for
// an int is simply the ceiling); empty is 0.
int BoxValue(std::string_view digits, int ceiling);

// What the command line does to a picture before the style: a resize (to pixels, or to a
// percentage of the width with the ratio kept), then the retouch chain.
struct SourceEdits {
  std::optional<std::array<int, 2>> resizePixels;  // 2 .. 3 x the picture's size
  std::optional<int> resizePercent;                // 1..300
  std::optional<RetouchSettings> retouch;
};

// The size the resize of `edits` gives a picture of sw x sh in *w, *h; returns why it is
// refused (outside the resize window's range, or larger than an opened picture may be), else "".
// Without a resize the size stays.
std::string ResizedSize(const SourceEdits& edits, int sw, int sh, int& w, int& h);

// Applies the edits; sets host.shared.sourceMean to the picture's mean before the retouch.
// Returns why the picture was left alone (a size outside the resize window's range), else "".
std::string ApplySourceEdits(Raster& picture, const SourceEdits& edits, Host& host);

}  // namespace qy
