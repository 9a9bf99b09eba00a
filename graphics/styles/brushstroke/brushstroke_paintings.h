#pragma once
// Paintings built from stamped brush marks (styles 15 and 20), and the pieces the oil pastel
// sketch (style 16) shares with them: the dark edge strokes, the quarter turn of a brush and
// the trial loop that keeps a stamp only when it brings the painting closer to the source.
//
// Brush pictures: the red channel is the paint amount, 255 no paint, lower values more paint.
// The brush sheet (builtin::kBrushSheet) holds 38 marks in 250 x 250 cells; the user's custom
// brush (Host::shared.customBrush, the built-in default while it is empty) replaces the sheet
// while Host::shared.useCustomBrush is set.
//
// Style 15, "Painting 7 (brushstrokes)" (RandomStrokesPainting). Parameters: 1 minimum brush
// size (0..255, default 7): the levels end below P1 + 5 pixels, and a P1 at or above P2 moves
// slider 1 down to P2; 2 maximum brush size (0..255, 200): the first brush is P2 + 6 pixels;
// 3 number of brushstrokes (0..100, 40): the attempt budget, tripled while its read-out shows
// "MAX"; 4 edge intensity (0..255, 30): the final darkening along edges; 5 brushstroke precision
// (0..255, 200): how much better a stamp must make the painting, and how far the painting must
// be from the source where a stamp is centred. Seeds the generator with P1 + .. + P5.
//
// Style 20, "Painting 8 (expressive brushstrokes)" (ExpressivePainting). Parameters: 1 maximum
// brush size (0..255, 50): brushes of P1 / 4 + 15 pixels; 2 number of brushstrokes (0..255,
// 25): how often a pixel becomes a candidate in the first pass; 3 brushstroke precision
// (0..100, 70): the error allowance and the strokes per cell; 4 level of contrast (0..255, 85):
// sharpening before and after; 5 level of details (0..255, 215): 0 skips the second, finer
// pass. Each pass seeds the generator with P1 + .. + P5.
//
// Every trial loop here reads and writes pixels through row tables and small tiles; a brush
// orientation is computed once per interval the style names, never per stamp.

#include "graphics/core/host.h"
#include "graphics/core/raster.h"

namespace qy {

// dest (resized to source, filled white) receives dark strokes along the edges of source: for
// every interior pixel whose Sobel-like gradient (luminance 30/59/11, quarter weights, each
// axis clamped to -255..255) has a magnitude (|gx| + |gy|) / 2 of at least `threshold` and
// whose |gx| and |gy| differ by more than 1, a line along the edge, darkest at the centre
// (((mag / 2) * length) / 50 - (150 - darkness) / 4 levels) and one level lighter per pixel on
// either side, added into dest; the last row and column are never darkened. Then soften and
// texture as ticked. Outside a preview it reports progress as pass 1 of 2, and every 20 rows
// pumps messages, shows `panel` (the picture the drawing panel holds, when given) and returns
// at a stop request.
void DrawEdgeStrokes(const Raster& source, Raster& dest, int threshold, int darkness, int length,
                     Host& host, const Raster* panel = nullptr);

// dst := src turned by a quarter turn, clockwise when degrees >= 1, counter-clockwise
// otherwise; dst takes src's height as its width and src's width as its height.
void QuarterTurn(int degrees, const Raster& src, Raster& dst);

// The custom brush the styles stamp: the user's picture, or the built-in default.
const Raster& CustomBrushPicture(const Host& host);

// A loaded brush picture made into a custom brush: a white square of side
// max(width, height) * 142 / 100 with the picture centred ((side - width) / 2, (side - height)
// / 2), so that its turned copies keep their corners.
Raster CustomBrushFromPicture(const Raster& picture);

// The stamp trial loop of styles 15 and 16. Sharpens source (UnsharpMask 10), then paints dest
// (resized to source) from a sheet colour of (255, 255, 240) with stamps of shrinking size,
// keeping a stamp when the error under it after inking is below (error before / 1024) * A;
// then darkens edges (DrawEdgeStrokes (4, 180, 20) and the difference to the source, by P4)
// and sharpens. A stop request ends it before the next stamp with what was laid. The budget
// is taken from dest's size on entry.
//
// A stamp centre is drawn until the painting's red differs from the source's by at least
// (255 - P5) / 10; after 10000 failed draws the current level ends (the size shrinks, a new
// orientation is drawn and the rest of that attempt is skipped), so a source the painting
// already matches everywhere still ends.
enum class StampStyle {
  Brushstrokes,  // style 15: brush sheet marks (or the custom brush), seeded, edges then sharpened
  OilPastel,     // style 16: the pencil stamp, unseeded, edges then saturated
};
constexpr int kCentreSearchLimit = 10000;
void StampPainting(const Raster& source, Raster& dest, StampStyle style, Host& host);

// Style 15: StampPainting with the brush sheet, from a sharpened copy of source; dest receives
// the painting. Clears Busy when it ends normally.
void RandomStrokesPainting(const Raster& source, Raster& dest, Host& host);

// Style 20: two passes of ExpressiveStrokes over dest's current content, with sharpening
// before (a copy of source), between and after. Sets PreviewBusyStyle to 20 for its whole run
// (the caller resets it) and sets Busy outside a preview.
void ExpressivePainting(const Raster& source, Raster& dest, Host& host);

// Limits the expressive strokes to the vector instructions of every x86-64 processor (wider
// ones are otherwise chosen at run time where the processor has them), so that tests check
// both forms.
void UseBaselineVectorsOnly(bool baseline);

// One pass of style 20 over dest (source of dest's size): candidate pixels get the best of ten
// brush orientations (18 degrees apart) and, when it fits well, a quick stroke; then the best
// strokes of each size x size cell are laid, the three best of a detailed cell with a lighter
// blend. `size` is made even; `count` + 1 strokes at most per cell; a pixel is a candidate when
// Random (chance) < 97 - its detail. Reports progress as passes 2 pass - 1 and 2 pass of 4.
void ExpressiveStrokes(const Raster& source, Raster& dest, int size, int count, int chance,
                       int pass, Host& host);

}  // namespace qy
