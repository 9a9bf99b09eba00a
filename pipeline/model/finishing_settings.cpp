/*
 * Keeps the frame settings within their controls' ranges and maps a frame number to one of the
 * built-in frame pictures.
 */
#include "pipeline/model/finishing_settings.h"

#include <algorithm>
#include <array>

#include "graphics/io/builtin.h"

namespace qy {

void FrameSettings::Clamp() {
  style = std::clamp(style, 0, 4);
  margin = kMarginRange.Clamp(margin);
  panelDistance = kPanelDistanceRange.Clamp(panelDistance);
  realisticNumber = kRealisticFrameNumbers.Clamp(realisticNumber);
  coloredNumber = kColoredFrameNumbers.Clamp(coloredNumber);
  tintRed = kTintRange.Clamp(tintRed);
  tintGreen = kTintRange.Clamp(tintGreen);
  tintBlue = kTintRange.Clamp(tintBlue);
  // Only the low 24 bits of each colour are kept.
  fillColour &= 0xFFFFFF;
  lineColour &= 0xFFFFFF;
}

const Raster& BuiltinFramePicture(int style, int number) {
  // The thirteen pictures are numbered 1..8 and 10..14; the two lists choose among them.
  static constexpr std::array<int, 12> kRealistic{1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14};
  static constexpr std::array<int, 5> kColored{1, 2, 8, 6, 7};
  int picture = 1;
  // A coloured number n picks kColored[n - 1]: number 3 gives picture 8; a number out of range
  // keeps picture 1.
  if (style == kColoredFrame) {
    if (kColoredFrameNumbers.Holds(number))
      picture = kColored[static_cast<std::size_t>(number - 1)];
  } else if (kRealisticFrameNumbers.Holds(number)) {
    picture = kRealistic[static_cast<std::size_t>(number - 1)];
  }
  return BuiltinPicture(builtin::kFramePicture[picture]);
}

}  // namespace qy
