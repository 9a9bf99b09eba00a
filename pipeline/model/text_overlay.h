#pragma once
// Text on the drawing: the add-text settings, the anchor positions, the anti-aliased text
// stamp (drawn at double size and averaged 2 x 2) and the stamp that the finishing stage and
// the add-text window's OK apply. Fonts are reached through TextPainter, which the desktop
// layer implements with the toolkit's font engine, so this file needs no toolkit.

#include <string>

#include "graphics/core/raster.h"
#include "pipeline/model/value_range.h"

namespace qy {

// The font sizes offered, in points: twice the largest in pixels still fits a picture row for
// a line of text.
inline constexpr ValueRange kFontSizeRange{1, 200};

struct FontSpec {
  std::string family = "DejaVu Sans";
  int size = 12;  // points (kFontSizeRange); the painter renders them at 96 dots per inch
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
};

struct TextExtent {
  int width = 0;
  int height = 0;
};

// Measures and draws one line of text with a font.
class TextPainter {
 public:
  virtual ~TextPainter() = default;
  // Advance width and line height (ascent + descent) of UTF-8 text, in pixels.
  virtual TextExtent Measure(const FontSpec& font, const std::string& text) = 0;
  // Draws UTF-8 text with a clear background, its line's top-left corner at (x, y), clipped to
  // the raster.
  virtual void DrawText(Raster& raster, int x, int y, const FontSpec& font, TColor colour,
                        const std::string& text) = 0;
};

// The ten entries of the position list.
enum TextPosition {
  kUserDefined = 0,
  kTopLeft,
  kTopMiddle,
  kTopRight,
  kMiddleLeft,
  kCenter,
  kMiddleRight,
  kBottomLeft,
  kBottomMiddle,
  kBottomRight,
};

// What the add-text window edits and the settings file keeps.
struct TextSettings {
  std::string text = "Quillory";
  FontSpec font;
  TColor colour = kWhite;
  int position = kBottomRight;
  // The position of a user-defined placement (scroll bar values); -1 when not set.
  int horizontal = -1;
  int vertical = -1;
  bool shadow = true;
};

// A text placement: the positions of the horizontal and vertical scroll bars.
struct TextPlacement {
  int horizontal = 0;
  int vertical = 0;
};

// The placement of an anchor for a w x h text on a dw x dh drawing whose picture sits at
// (fx, fy) inside its frame (0, 0 without a frame). User defined keeps `current`. Divisions
// truncate toward zero.
TextPlacement SetPos(int position, TextPlacement current, int dw, int dh, int fx, int fy, int w,
                     int h);

// The text width the right-hand anchors use: with a plain italic font (no bold, underline or
// strike-out) the text is measured followed by a space.
int AnchorTextWidth(TextPainter& painter, const FontSpec& font, const std::string& text);

// Draws text anti-aliased onto the canvas at (x, y): the area under it is enlarged to double
// size, the text drawn there at double font size from (-2, 0), and each 2 x 2 block averaged
// back (truncating).
void WriteAntiAlias(Raster& canvas, int x, const std::string& text, int y, const FontSpec& font,
                    TColor colour, TextPainter& painter);

// Where StampText draws: the clamped scroll positions and the text origin (x = horizontal - 1,
// y = vertical - 5).
struct TextStampPlace {
  TextPlacement placement;
  int x = 0;
  int y = 0;
};
// `framed`: a frame was added, so the picture inside it is the source's size, centred.
TextStampPlace PlaceText(const Raster& drawing, const TextSettings& settings, bool framed,
                         int sourceWidth, int sourceHeight, TextPainter& painter);

// Draws the text with its origin at (x, y): the shadow (black, one pixel right and down) when
// chosen, then the text, both followed by a space.
void DrawTextStamp(Raster& drawing, const TextSettings& settings, int x, int y,
                   TextPainter& painter);

// Stamps the text for good, as the finishing stage does when "Add text" is ticked: the shadow
// (black, one pixel right and down) when chosen, then the text, both followed by a space.
void StampText(Raster& drawing, const TextSettings& settings, bool framed, int sourceWidth,
               int sourceHeight, TextPainter& painter);

}  // namespace qy
