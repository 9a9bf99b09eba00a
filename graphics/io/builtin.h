#pragma once
// The pictures the program carries (drawn by datagen/, stored in data/, linked in by the build).
// Algorithms address them by the layouts noted here.

#include <cstdint>
#include <span>
#include <string_view>

#include "graphics/core/raster.h"

namespace qy::builtin {

// Every picture the program carries, by name: a misspelt name does not compile, and a test
// proves that each one is linked in and decodes.
enum Picture : int {
  kNoPicture = -1,

  // 512 x 166, grey: cross-hatched pencil strokes on white. The mean of column c is
  // 4 + 251 c / 511 (within half a level): near black at column 0, pure white (every row 255) at
  // column 511, so column 2 L holds about tone L. Light columns carry one hatching direction,
  // darker ones add up to five more; each row is a different variation of the same ramp.
  kPencilToneStrip,
  // 1280 x 512, grey: ten embossed relief textures, 256 x 256 cells, two rows of five; texture n
  // is the cell in column n % 5, row n / 5. Each cell tiles seamlessly, is lit from the top left
  // and has mean 128 (within one level): 0 fine grain, 1 canvas, 2 linen, 3 coarse weave (basket),
  // 4 crackle, 5 cracked varnish, 6 smooth paper, 7 wood grain, 8 rough watercolour paper,
  // 9 leather.
  kTextureSet,
  // 800 x 600, colour: the sample source picture shown at start-up, a summer landscape (sky with
  // clouds, mountains, hills, a lake with reflections, a house, a tree, a path, flowers).
  kSampleSource,

  // 1280 x 410, grey: ten swatches of diagonal pencil shading in 256 x 205 cells, five columns by
  // two rows; tile n is the cell in column n % 5, row n / 5, with mean grey 30 + 23 n (tile 0
  // darkest, cross-hatched; tile 9 almost white). Each tile repeats seamlessly.
  kPencilShadingTiles,
  // 300 x 600, grey: pen-and-ink hatching at nine densities in 100 x 200 cells, three columns by
  // three rows; tile t is the cell in column t % 3, row t / 3, with mean grey about 22 + 25.5 t
  // (tile 0 dense four-way cross-hatching, tile 8 sparse single lines). Each tile repeats
  // seamlessly.
  kPenHatchingTiles,
  // 500 x 500, grey: the pencil stamp, an irregular round patch of dark diagonal hatching on
  // white; every pixel outside the patch is 255 (red < 250 marks stamp pixels).
  kPencilStamp,
  // 1024 x 768, grey reliefs with mean 128: cold-pressed watercolour paper, and thick impasto paint
  // ridges. Both repeat over 1023 x 767 (the last column and row repeat the first).
  kWatercolourPaper,
  kImpastoPaper,
  // 1250 x 2000, grey: 38 brush marks in 250 x 250 cells, five columns by eight rows; mark n is
  // the cell in column n % 5, row n / 5 (cells 38 and 39 are blank). Dark grey to black paint on
  // white, red channel = 255 - paint amount; n % 3 gives the kind: 0 flat dry-brush bar,
  // 1 tapering curved stroke, 2 leaf-shaped dab. Each mark is centred and leaves its cell's
  // border white.
  kBrushSheet,
  // 64 x 64, grey: the default custom brush, a round bristle dab on white.
  kCustomBrush,
  // 1452 x 1032, grey: aged paper around grey 190 with browned edges, water stains, foxing spots, a
  // fold and scratches.
  kOldPaper,
  // 200 x 200, grey: the manual brush's shape, centred at (99.5, 99.5): 0 within r = 37.65, then
  // 4.09 r - 154 (rounded) up to 255 at r = 100, and 255 beyond.
  kBrushShape,

  // The frame pictures, indexed by the frame tool's picture number 1..14 (number 9 has no picture
  // of its own: it would repeat 8; index 0 is unused). Colour JPEG, each a mitred moulding around
  // a pure white window (255, 255, 255); every frame pixel is darker than 0xD2F000 as a TColor
  // (blue at most 205) and the frame ends in a dark rebate line at the window, so the window walk
  // finds the window's edges exactly. Landscape; borders between 8 and 17 per cent of the height.
  // The pictures, with their sizes:
  kFrame1,   // limed oak (pale, tints well), 1500 x 1125
  kFrame2,   // silver-grey paint (tints well), 1500 x 1125
  kFrame3,   // ornate gilded, corner rosettes, 1500 x 1125
  kFrame4,   // dark walnut with gilded slip, 1500 x 1125
  kFrame5,   // thin black, grey mount, 1500 x 1125
  kFrame6,   // carved pale gesso (tints well), 2551 x 1945
  kFrame7,   // weathered grey barn wood (tints well), 892 x 600
  kFrame8,   // smooth light grey (tints well), 799 x 598
  kFrame10,  // mahogany, fluted, 1800 x 1453
  kFrame11,  // ornate silver, 1796 x 1496
  kFrame12,  // brushed aluminium, thin, 1800 x 1475
  kFrame13,  // ebony with a gold line, 1800 x 1514
  kFrame14,  // gilded baroque, 1800 x 1466

  // 800 x 600, colour JPEG: the sample drawing shown at start-up, the sample source as a
  // coloured pencil sketch.
  kSampleDrawing,

  // User-interface pictures. PNG with an alpha channel where marked (BuiltinPicture lays them on
  // white; the windows may load the embedded file with its transparency instead).
  // Toolbar buttons 1..17 (index 0 unused), 32 x 32 with alpha: open, save, copy, paste, undo,
  // redo, crop, modify the source, drawing parameters, add text, print, about, help, donation,
  // zoom out, zoom 100 per cent, zoom in. Undo and redo also have greyed pictures.
  kToolbar1,
  kToolbar2,
  kToolbar3,
  kToolbar4,
  kToolbar5,
  kToolbar6,
  kToolbar7,
  kToolbar8,
  kToolbar9,
  kToolbar10,
  kToolbar11,
  kToolbar12,
  kToolbar13,
  kToolbar14,
  kToolbar15,
  kToolbar16,
  kToolbar17,
  kToolbarUndoGreyed,
  kToolbarRedoGreyed,
  // 48 x 48 with alpha: the highlight that follows the pointer over the toolbar.
  kToolbarHighlight,
  // 32 x 32 with alpha: the icon of the parameters window's "Draw!" button.
  kDrawIcon,
  // 16 x 16 with alpha: the drop-down arrows beside the style box, light for the dark "Charcoal"
  // window style and dark for the light "Slate" style.
  kDropDownArrowCharcoal,
  kDropDownArrowSlate,
  // 120 x 36: the donation window's payment buttons, in dollars and in euros.
  kPaymentDollar,
  kPaymentEuro,
  // 256 x 256 with alpha: the program's icon.
  kProgramIcon,
  // 280 x 110 on white: the logo (the about window's drum strip draws it at (250, 0)).
  kLogo,
  // 404 x 123: the splash picture, white with the logo and a one-pixel grey border.
  kSplash,
  // Colour JPEG panel backgrounds behind the two views: 1920 x 1080 dark for the "Charcoal"
  // window style, 1920 x 1200 light for "Slate".
  kPanelBackgroundCharcoal,
  kPanelBackgroundSlate,
  kPictureCount
};

// Frame pictures by the frame tool's picture number (number 9 repeats 8; index 0 is unused), and
// toolbar buttons by their number (index 0 unused).
inline constexpr Picture kFramePicture[15] = {kNoPicture, kFrame1,  kFrame2,  kFrame3,  kFrame4,
                                              kFrame5,    kFrame6,  kFrame7,  kFrame8,  kFrame8,
                                              kFrame10,   kFrame11, kFrame12, kFrame13, kFrame14};
inline constexpr Picture kToolbarPicture[18] = {
    kNoPicture, kToolbar1,  kToolbar2,  kToolbar3,  kToolbar4,  kToolbar5,
    kToolbar6,  kToolbar7,  kToolbar8,  kToolbar9,  kToolbar10, kToolbar11,
    kToolbar12, kToolbar13, kToolbar14, kToolbar15, kToolbar16, kToolbar17};

}  // namespace qy::builtin

namespace qy {

// The file name a built-in picture is stored under in data/.
std::string_view BuiltinFileName(builtin::Picture picture);
// The stored file's bytes (PNG pictures keep their transparency there).
std::span<const std::uint8_t> BuiltinFileBytes(builtin::Picture picture);
// The picture decoded on first use and kept. Pictures with transparency are laid on white.
const Raster& BuiltinPicture(builtin::Picture picture);

}  // namespace qy
