/*
 * Edits a source picture before rendering. It can resize it to a pixel size or a percentage. It
 * can then retouch it with a median simplification, brightness, contrast or an unsharp mask,
 * saturation, and rounds of blurring or sharpening. ApplySourceEdits checks the new size with
 * ResizedSize before allocating anything. It stores the picture's mean colour in the host before
 * the retouch, which reads it.
 */
#include "pipeline/model/source_tools.h"

#include <algorithm>
#include <cstdint>

#include "graphics/filters/filters.h"
#include "graphics/filters/resample.h"
#include "graphics/filters/smoothing.h"
#include "graphics/filters/tone.h"
#include "graphics/io/imagefile.h"
#include "pipeline/model/history.h"

namespace qy {

void RetouchSettings::Clamp() {
  brightness = kToneRange.Clamp(brightness);
  contrast = kToneRange.Clamp(contrast);
  saturation = kToneRange.Clamp(saturation);
  blurSharpen = kBlurSharpenRange.Clamp(blurSharpen);
  simplification = kSimplificationRange.Clamp(simplification);
}

void ApplyRetouch(Raster& picture, const RetouchSettings& settings, Host& host) {
  RetouchSettings s = settings;
  s.Clamp();
  // The filter is passed s + 2, so simplification 1 gives 3.
  if (s.simplification > 0) picture = ClippedMedianFilter(picture, s.simplification + 2);
  ChangeBrightness(picture, s.brightness);
  // Negative contrast lowers it around 127; zero or more runs the unsharp mask with twice the
  // value, so 0 still calls it.
  if (s.contrast < 0)
    ChangeContrast(picture, 127, s.contrast);
  else
    UnsharpMask(picture, 2 * s.contrast, host);
  ChangeSaturation(picture, s.saturation, host);
  // Rounds i = b .. -1: the rounds below -3 are box blurs, the last three soft blurs.
  for (int i = s.blurSharpen; i < 0; ++i) {
    if (i < -3)
      BoxBlur(picture);
    else
      SoftBlur(picture);
  }
  // Only one of the two loops runs, so a positive value sharpens that many times.
  for (int i = 0; i < s.blurSharpen; ++i) Sharpen(picture);
}

bool IsNumber(std::string_view text) {
  // An empty text counts as a number.
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int BoxValue(std::string_view digits, int ceiling) {
  std::int64_t value = 0;
  for (const char c : digits) {
    value = value * 10 + (c - '0');
    // Stopping at the ceiling keeps a long digit string from overflowing: "99999" with ceiling 500
    // gives 500.
    if (value > ceiling) return ceiling;
  }
  return static_cast<int>(value);
}

int KeptRatioSide(int side, int sourceSide, int otherSourceSide) {
  if (sourceSide <= 0) return side;
  // The ratio is kept in thousandths and truncated twice: side 500 of 1000 with other side 750
  // gives 500, then 375.
  const std::int64_t ratio = std::int64_t{side} * 1000 / sourceSide;
  return static_cast<int>(ratio * otherSourceSide / 1000);
}

int PercentOfSide(int percent, int side) {
  const std::int64_t pixels = std::int64_t{percent} * side / 100;
  // The result is clamped to 1 up to three times the side: 400 percent of 100 gives 300.
  return static_cast<int>(
      std::clamp<std::int64_t>(pixels, 1, std::max<std::int64_t>(1, std::int64_t{3} * side)));
}

std::string ResizedSize(const SourceEdits& edits, int sw, int sh, int& w, int& h) {
  w = sw, h = sh;
  if (edits.resizePixels) {
    w = (*edits.resizePixels)[0];
    h = (*edits.resizePixels)[1];
    // A pixel size beyond three times the source is refused, while the percent path clamps
    // instead.
    if (w > 3 * sw || h > 3 * sh)
      return "--resize allows at most three times the picture's size (" + std::to_string(3 * sw) +
             "x" + std::to_string(3 * sh) + ")";
  } else if (edits.resizePercent) {
    w = PercentOfSide(*edits.resizePercent, sw);
    h = KeptRatioSide(w, sw, sh);
  } else {
    return {};
  }
  if (w < 2 || h < 2)
    return "--resize gives " + std::to_string(w) + "x" + std::to_string(h) + ", below 2 pixels";
  // The same limits as for an opened picture, before the resized one is allocated.
  if (w > kMaxRowPixels || static_cast<long long>(w) * h > kMaxImagePixels)
    return "--resize gives " + std::to_string(w) + "x" + std::to_string(h) +
           ", more than a picture may have (" + std::to_string(kMaxRowPixels) + " pixels a row, " +
           std::to_string(kMaxImagePixels / 1'000'000) + " megapixels)";
  return {};
}

std::string ApplySourceEdits(Raster& picture, const SourceEdits& edits, Host& host) {
  if (edits.resizePixels || edits.resizePercent) {
    int w = 0, h = 0;
    if (std::string why = ResizedSize(edits, picture.Width(), picture.Height(), w, h); !why.empty())
      return why;
    Raster resized(w, h);
    SmoothResize(picture, resized);
    picture = std::move(resized);
  }
  if (edits.retouch) {
    // The unsharp mask of the contrast step reads the mean colour of the picture it works on.
    host.shared.sourceMean = SourceMeanColour(picture);
    ApplyRetouch(picture, *edits.retouch, host);
  }
  return {};
}

}  // namespace qy
