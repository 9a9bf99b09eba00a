/*
 * Places and draws the add-text stamp on a drawing. PlaceText measures the text through the
 * TextPainter, turns the chosen anchor into scroll-bar positions with SetPos, clamps them to the
 * scroll ranges and derives the drawing origin. DrawTextStamp then runs WriteAntiAlias once for
 * the optional shadow and once for the text, and StampText chains placing and drawing. Every
 * measurement and every glyph goes through the painter that is passed in.
 */
#include "pipeline/model/text_overlay.h"

#include <algorithm>

#include "graphics/core/canvas.h"

namespace qy {

// The two switches pick the horizontal and the vertical position independently; any other
// position, kUserDefined included, keeps that field of `current`. Example: dw 400, dh 300, no
// frame, w 100, h 20, kBottomRight gives 400 - 3 - 100 = 297 and 300 - 0 - 20 + 3 = 283.
TextPlacement SetPos(int position, TextPlacement current, int dw, int dh, int fx, int fy, int w,
                     int h) {
  TextPlacement p = current;
  switch (position) {
    case kTopLeft:
    case kMiddleLeft:
    case kBottomLeft:
      p.horizontal = fx + 3;
      break;
    case kTopMiddle:
    case kCenter:
    case kBottomMiddle:
      p.horizontal = (dw - w) / 2;
      break;
    case kTopRight:
    case kMiddleRight:
    case kBottomRight:
      p.horizontal = dw - (fx + 3) - w;
      break;
    default:
      break;
  }
  switch (position) {
    case kTopLeft:
    case kTopMiddle:
    case kTopRight:
      p.vertical = fy + 3;
      break;
    case kMiddleLeft:
    case kCenter:
    case kMiddleRight:
      p.vertical = (dh - h) / 2;
      break;
    case kBottomLeft:
    case kBottomMiddle:
    case kBottomRight:
      p.vertical = dh - fy - h + 3;
      break;
    default:
      break;
  }
  return p;
}

int AnchorTextWidth(TextPainter& painter, const FontSpec& font, const std::string& text) {
  // Only a plain italic font gets the trailing space, widening the measured run for the right-hand
  // anchors.
  const bool italicOnly = font.italic && !font.bold && !font.underline && !font.strikeOut;
  return painter.Measure(font, italicOnly ? text + " " : text).width;
}

void WriteAntiAlias(Raster& canvas, int x, const std::string& text, int y, const FontSpec& font,
                    TColor colour, TextPainter& painter) {
  const TextExtent extent = painter.Measure(font, text);
  // The measured width plus 10 pixels of margin, in 64 bits so that a width near the int limit
  // cannot overflow.
  const long long textWidth = extent.width + 10LL;
  const int h = extent.height;
  if (textWidth <= 0 || h <= 0) return;
  // Only the text's columns on the canvas are worked on, a stretch at a time: a long text
  // reaching far past the drawing needs no raster wider than the model allows. Every column is
  // worked on by itself (the text drawn twice as large over the doubled background, then four
  // pixels averaged into one), so the stretches give the pixels the whole text would.
  constexpr long long kStretch = 8192;
  // Text columns from..to-1 are the ones that land on the canvas. Example: x -50, width 300,
  // canvas 200 wide gives from 50 and to 250, which is canvas columns 0..199.
  const long long from = std::max(0LL, -1LL * x);
  const long long to = std::min(textWidth, 1LL * canvas.Width() - x);
  FontSpec doubled = font;
  doubled.size = font.size * 2;
  for (long long first = from; first < to; first += kStretch) {
    const int w = static_cast<int>(std::min(kStretch, to - first));
    const int left = static_cast<int>(x + first);
    Raster small(w, h);
    CopyRect(small, Rect{0, 0, w, h}, canvas, Rect{left, y, left + w, y + h});
    Raster big(2 * w, 2 * h);
    StretchDraw(big, Rect{0, 0, 2 * w, 2 * h}, small);
    // Shifting by -2 * first puts the doubled text's column 2 * first at the stretch's left edge,
    // so each stretch shows its own slice of the one text.
    painter.DrawText(big, static_cast<int>(-2 - 2 * first), 0, doubled, colour, text);
    for (int r = 0; r < h; ++r) {
      const std::uint8_t* top = big.ScanLine(2 * r);
      const std::uint8_t* bottom = big.ScanLine(2 * r + 1);
      std::uint8_t* out = small.ScanLine(r);
      for (int c = 0; c < w; ++c) {
        for (int ch = 0; ch < 3; ++ch) {
          // Rows hold 3 bytes per pixel, so doubled pixel 2c starts at byte 6c, and i + 3 is its
          // right-hand neighbour.
          const int i = 6 * c + ch;
          out[3 * c + ch] =
              static_cast<std::uint8_t>((top[i] + top[i + 3] + bottom[i] + bottom[i + 3]) / 4);
        }
      }
    }
    // The averaged stretch replaces the canvas pixels it was copied from.
    Draw(canvas, left, y, small);
  }
}

TextStampPlace PlaceText(const Raster& drawing, const TextSettings& settings, bool framed,
                         int sourceWidth, int sourceHeight, TextPainter& painter) {
  const int dw = drawing.Width(), dh = drawing.Height();
  // With a frame, the picture is centred inside the drawing, so its corner lies half the size
  // difference in.
  const int fx = framed ? (dw - sourceWidth) / 2 : 0;
  const int fy = framed ? (dh - sourceHeight) / 2 : 0;
  const TextExtent extent = painter.Measure(settings.font, settings.text);
  // The scroll bars' ranges: up to one and a half text extents before the left or top edge
  // (in 64 bits: a very long text's extent times 150 passes int).
  const auto before = [](int extent) {
    // Example: an extent of 200 allows scrolling to -300. The 2^30 floor keeps the value within
    // int after the cast.
    return static_cast<int>(std::clamp(-(extent * 150LL / 100), -(1LL << 30), 0LL));
  };
  const int hMin = before(extent.width), vMin = before(extent.height);
  TextPlacement current;
  if (settings.position == kUserDefined) {
    // An unset user placement (-1) starts at 0.
    current.horizontal = std::max(settings.horizontal, 0);
    current.vertical = std::max(settings.vertical, 0);
  }
  const bool rightAnchor = settings.position == kTopRight || settings.position == kMiddleRight ||
                           settings.position == kBottomRight;
  const int w = rightAnchor ? AnchorTextWidth(painter, settings.font, settings.text) : extent.width;
  TextPlacement p = SetPos(settings.position, current, dw, dh, fx, fy, w, extent.height);
  // The max keeps the upper bound at or above hMin, as std::clamp requires, even for an empty
  // drawing.
  p.horizontal = std::clamp(p.horizontal, hMin, std::max(dw, hMin));
  p.vertical = std::clamp(p.vertical, vMin, std::max(dh, vMin));
  return TextStampPlace{p, p.horizontal - 1, p.vertical - 5};
}

void DrawTextStamp(Raster& drawing, const TextSettings& settings, int x, int y,
                   TextPainter& painter) {
  // Both passes draw the text with a space appended; the shadow goes first so that the text covers
  // it.
  const std::string t = settings.text + " ";
  if (settings.shadow) WriteAntiAlias(drawing, x + 1, t, y + 1, settings.font, kBlack, painter);
  WriteAntiAlias(drawing, x, t, y, settings.font, settings.colour, painter);
}

void StampText(Raster& drawing, const TextSettings& settings, bool framed, int sourceWidth,
               int sourceHeight, TextPainter& painter) {
  const TextStampPlace place =
      PlaceText(drawing, settings, framed, sourceWidth, sourceHeight, painter);
  DrawTextStamp(drawing, settings, place.x, place.y, painter);
}

}  // namespace qy
