#pragma once
// The settings of the finishing stage that the frame window and the add-text window edit: a
// Qt-free model the windows, the settings file and the command line share.

#include <functional>

#include "graphics/core/raster.h"
#include "pipeline/model/text_overlay.h"
#include "pipeline/model/value_range.h"

namespace qy {

// Entries of the frame window's style list.
enum FrameStyle {
  kSimpleFrame = 0,
  kLinedFrame = 1,
  kRealisticFrame = 2,
  kColoredFrame = 3,
  kTriptychFrame = 4,
};

// The ranges of the frame window's controls.
inline constexpr ValueRange kMarginRange{0, 1000};  // pixels
inline constexpr ValueRange kPanelDistanceRange{0, 500};
inline constexpr ValueRange kRealisticFrameNumbers{1, 12};
inline constexpr ValueRange kColoredFrameNumbers{1, 5};
inline constexpr ValueRange kTintRange{-255, 255};

struct FrameSettings {
  int style = kLinedFrame;
  int margin = 150;         // pixels, kMarginRange; the triptych's outer margin too
  int panelDistance = 75;   // pixels between the triptych's panels, kPanelDistanceRange
  int realisticNumber = 1;  // frame picture of the realistic frame, kRealisticFrameNumbers
  int coloredNumber = 1;    // frame picture of the coloured frame, kColoredFrameNumbers
  int tintRed = 0;          // tint of the coloured frame, kTintRange each
  int tintGreen = 0;
  int tintBlue = 0;
  TColor fillColour = kBlack;  // the margin (FrameFillColour)
  TColor lineColour = kWhite;  // the lined frame's line (FrameLineColour)

  // Every value brought into the range its control allows.
  void Clamp();
};

struct FinishingSettings {
  FrameSettings frame;
  TextSettings text;
  // Draws the text; without one, "Add text" stamps nothing (a run without a font engine).
  TextPainter* textPainter = nullptr;
  // The frame picture of a frame style (realistic or coloured) and number; empty: the built-in
  // pictures.
  std::function<const Raster&(int style, int number)> framePicture;
};

// The built-in frame picture that a realistic (1..12) or coloured (1..5) frame number names;
// numbers outside the range give picture 1.
const Raster& BuiltinFramePicture(int style, int number);

}  // namespace qy
