#include "pipeline/model/finishing_settings.h"

#include <algorithm>
#include <array>

#include "graphics/io/builtin.h"

namespace qy {

void FrameSettings::Clamp() {
  style = std::clamp(style, 0, 4);
  margin = std::clamp(margin, 0, 1000);
  panelDistance = std::clamp(panelDistance, 0, 500);
  realisticNumber = std::clamp(realisticNumber, 1, 12);
  coloredNumber = std::clamp(coloredNumber, 1, 5);
  tintRed = std::clamp(tintRed, -255, 255);
  tintGreen = std::clamp(tintGreen, -255, 255);
  tintBlue = std::clamp(tintBlue, -255, 255);
  fillColour &= 0xFFFFFF;
  lineColour &= 0xFFFFFF;
}

const Raster& BuiltinFramePicture(int style, int number) {
  // The thirteen pictures are numbered 1..8 and 10..14; the two lists choose among them.
  static constexpr std::array<int, 12> kRealistic{1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14};
  static constexpr std::array<int, 5> kColored{1, 2, 8, 6, 7};
  int picture = 1;
  if (style == kColoredFrame) {
    if (number >= 1 && number <= 5) picture = kColored[static_cast<std::size_t>(number - 1)];
  } else if (number >= 1 && number <= 12) {
    picture = kRealistic[static_cast<std::size_t>(number - 1)];
  }
  return BuiltinPicture(builtin::kFramePicture[picture]);
}

}  // namespace qy
