#pragma once
// The text painter of the program: fonts through QtGui. Needs a QGuiApplication (on a
// headless machine the "offscreen" platform serves).

#include "pipeline/model/text_overlay.h"

namespace qy {

class QtTextPainter : public TextPainter {
 public:
  TextExtent Measure(const FontSpec& font, const std::string& text) override;
  void DrawText(Raster& raster, int x, int y, const FontSpec& font, TColor colour,
                const std::string& text) override;
};

// Font sizes are points at 96 dots per inch, rounded like the platform's MulDiv: 12 points are
// 16 pixels.
int FontPixelSize(int points);

}  // namespace qy
