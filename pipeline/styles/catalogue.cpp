/*
 * Holds the constant tables behind the style registry and the lookups over them: kCatalogue, one
 * StyleEntry per drawing style, and kRows, the 32 rows of the style list. A list row maps to a
 * style through StyleOfRow, the style maps to its entry through FindStyle, and RowOfStyle maps
 * back from a style to its row. Each entry's `row` is the kRows row whose `style` is that entry's
 * number, so the two directions agree for styles 0..25. Every lookup checks its range first and
 * falls back to nullptr, false, an empty string, style 14 or row 31. Nothing here changes after
 * static initialisation, so the functions share no mutable state.
 */
#include "pipeline/styles/catalogue.h"

#include <algorithm>

#include "graphics/styles/brushstroke/brushstroke_paintings.h"
#include "graphics/styles/cartoon/cartoon.h"
#include "graphics/styles/painting/paintings.h"
#include "graphics/styles/pen/pen_and_ink.h"
#include "graphics/styles/pencil/oil_pastel.h"
#include "graphics/styles/pencil/pencil_sketch1.h"
#include "graphics/styles/pencil/pencil_sketch2.h"
#include "graphics/styles/pencil/pencil_sketch4.h"
#include "graphics/styles/photo/photo_effects.h"
#include "pipeline/styles/brushstroke.h"
#include "pipeline/styles/cartoon.h"
#include "pipeline/styles/geometric.h"
#include "pipeline/styles/painting_regions.h"
#include "pipeline/styles/pencil.h"
#include "pipeline/styles/photo.h"
#include "pipeline/styles/recipe_shapes.h"
#include "pipeline/text/ui_text.h"

namespace qy {
namespace {

// Captions by UI text line (their English text in the comment).
constexpr CaptionText kNone{0, ""};
constexpr CaptionText kEdgeThreshold{43};          // Edge threshold
constexpr CaptionText kEdgeIntensity{44};          // Edge intensity
constexpr CaptionText kColorIntensity{45};         // Color intensity
constexpr CaptionText kDarkenLighten{46};          // Darken/Lighten
constexpr CaptionText kContrastLevel{47};          // Level of contrast
constexpr CaptionText kStrokeLength{48};           // Stroke length
constexpr CaptionText kColorBlending{49};          // Color blending
constexpr CaptionText kStrength{50};               // Strength of effect
constexpr CaptionText kBrushPrecision{51};         // Precision of paintbrush
constexpr CaptionText kBrushSize{52};              // Size of paintbrush
constexpr CaptionText kContrastEnhancement{53};    // Contrast enhancement
constexpr CaptionText kSimplification{54};         // Image simplification
constexpr CaptionText kBrushstrokesIntensity{55};  // Brushstrokes intensity
constexpr CaptionText kAbstraction{56};            // Level of abstraction
constexpr CaptionText kSquareCount{57};            // Number of squares
constexpr CaptionText kMinSquare{58};              // Minimum square size
constexpr CaptionText kMaxSquare{59};              // Maximum square size
constexpr CaptionText kCircleCount{60};            // Number of circles
constexpr CaptionText kMinRadius{61};              // Minimum radius
constexpr CaptionText kMaxRadius{62};              // Maximum radius
constexpr CaptionText kBlendingIntensity{63};      // Blending intensity
constexpr CaptionText kMinBrush{64};               // Minimum brush size
constexpr CaptionText kMaxBrush{65};               // Maximum brush size
constexpr CaptionText kStrokeCount{66};            // Number of brushstrokes
constexpr CaptionText kStrokePrecision{67};        // Brushstroke precision
constexpr CaptionText kMinStroke{68};              // Minimum stroke size
constexpr CaptionText kMaxStroke{69};              // Maximum stroke size
constexpr CaptionText kIterations{70};             // Number of iterations
constexpr CaptionText kFilterPrecision{71};        // Filter precision
constexpr CaptionText kBlurStrength{72};           // Blur strength
constexpr CaptionText kPaperDefects{73};           // Old paper defects
constexpr CaptionText kSepiaColoring{74};          // Sepia coloring
// These two captions come from lines outside the 43..74 run; they are used by styles 20 and 21 and
// by style 13.
constexpr CaptionText kDetails{200};               // Level of details
constexpr CaptionText kMultiplication{228};        // Multiplication
constexpr CaptionText kEightSpaces{0, "        "};

// Sliders by their range: 0..255 in steps of 5, parameter 3's 0..100, and the few fine ranges
// of single steps.
constexpr ParamSpec P(CaptionText caption, int value) {
  // Keeps ParamSpec's default range and tick, so P(kEdgeThreshold, 25) is a 0..255 slider in steps
  // of 5 starting at 25.
  return {caption, value};
}
constexpr ParamSpec Pct(CaptionText caption, int value) {
  // Only the range narrows to 0..100; the tick stays at 5, so Pct(kColorIntensity, 80) moves 0, 5,
  // ..., 100.
  return {caption, value, 0, 100};
}
constexpr ParamSpec Fine(CaptionText caption, int value, int min, int max) {
  // The only helper that changes the tick: Fine(kBrushSize, 5, 1, 10) gives ten positions, 1..10,
  // one step apart.
  return {caption, value, min, max, 1};
}
constexpr ParamSpec Hidden(ParamSpec p) {
  // A hidden slider still carries its default, and Defaults() still returns it. Style 14 hides all
  // five sliders, yet its defaults remain 200, 10, 60, 160, 70.
  p.shown = false;
  return p;
}
constexpr ParamSpec WithMax(ParamSpec p) {
  // Wraps another spec, so it composes with P or Pct; styles 15, 22 and 25 use it on their second
  // or third slider.
  p.maxOnDoubleClick = true;
  return p;
}

// Entries appear in style order 0..25, and each `.style` equals its index, which FindStyle and
// RowOfStyle rely on when they index directly. Fields left out of an initializer take StyleEntry's
// defaults: four working pictures, no needs estimate, and every flag false. Only style 0 sets
// `needs`. Only style 13 sets `blendsDrawing`. Only styles 20, 22 and 25 set `slowPreview`. Styles
// 8 and 9 share the recipeName "ProcessRegionGrowing" but have separate recipes and previews.
// Every entry has a recipe here, so Built() is true for all 26.
const std::array<StyleEntry, kUsedStyles> kCatalogue{{
    {.style = 0,
     .row = 1,
     .family = StyleFamily::Pencil,
     .summary =
         "Grey pencil strokes along the edges of the photograph, shaded from a pencil tone strip.",
     .recipeName = "ProcessPencilSketch",
     .recipe = DrawFromSource<PencilSketch1Drawing>,
     .preview = PreviewOnCrop<PencilSketch1Preview>,
     .params = {P(kEdgeThreshold, 25), P(kEdgeIntensity, 100), Pct(kColorIntensity, 80),
                P(kDarkenLighten, 160), P(kContrastLevel, 25)},
     .needs = PencilSketchNeeds},
    {.style = 1,
     .row = 2,
     .family = StyleFamily::Pencil,
     .summary = "Black-and-white pencil strokes drawn along the direction of each edge.",
     .recipeName = "ProcessSobelFilter",
     .recipe = DrawFromSource<PencilSketch2Drawing>,
     .preview = PreviewOnCrop<PencilSketch2Drawing>,
     .params = {P(kEdgeThreshold, 7), P(kEdgeIntensity, 127), Pct(kStrokeLength, 30),
                P(kDarkenLighten, 127), Hidden(P(kNone, 0))},
     .drawsRandom = true},
    {.style = 2,
     .row = 3,
     .family = StyleFamily::Pencil,
     .summary = "The edge strokes of pencil sketch 2 over the photograph's colours.",
     .recipeName = "ProcessColourSobel",
     .recipe = DrawFromSource<PencilSketch3Drawing>,
     .preview = PreviewOnCrop<PencilSketch3Drawing>,
     .params = {P(kEdgeThreshold, 10), P(kEdgeIntensity, 200), Pct(kStrokeLength, 20),
                P(kDarkenLighten, 50), P(kColorIntensity, 50)},
     .drawsRandom = true},
    {.style = 3,
     .row = 8,
     .family = StyleFamily::Pen,
     .summary = "Pen strokes in black ink, hatched more densely where the picture is dark.",
     .recipeName = "ProcessPenandInkSketch",
     .recipe = DrawFromSource<PenAndInkSketch1Drawing>,
     .preview = PreviewOnCrop<PenAndInkSketch1Drawing>,
     .params = {P(kEdgeThreshold, 50), P(kEdgeIntensity, 50), Hidden(Pct(kColorIntensity, 90)),
                P(kDarkenLighten, 110), Hidden(P(kNone, 0))}},
    {.style = 4,
     .row = 11,
     .family = StyleFamily::Painting,
     .summary = "Soft painting: regions smoothed by a recursive filter that keeps the edges.",
     .recipeName = "ProcessPainting",
     .recipe = DrawFromSource<Painting1Drawing>,
     .preview = PreviewOnCrop<Painting1Drawing>,
     .params = {P(kColorBlending, 40), P(kEdgeIntensity, 230), Pct(kStrength, 20),
                P(kDarkenLighten, 150), Hidden(P(kNone, 0))},
     .workingPictures = 6},
    {.style = 5,
     .row = 12,
     .family = StyleFamily::Painting,
     .summary = "Painting with colours flattened by an edge-preserving bilateral filter.",
     .recipeName = "ProcessPainting2",
     .recipe = DrawFromSource<Painting2Drawing>,
     .preview = PreviewOnCrop<Painting2Drawing>,
     .params = {P(kColorBlending, 35), P(kBrushPrecision, 255), Pct(kStrength, 30),
                P(kDarkenLighten, 140), Hidden(P(kNone, 0))},
     .workingPictures = 5},
    {.style = 6,
     .row = 13,
     .family = StyleFamily::Painting,
     .summary = "Painting from a median filter followed by a bilateral filter.",
     .recipeName = "ProcessPainting3",
     .recipe = DrawFromSource<Painting3Drawing>,
     .preview = PreviewOnCrop<Painting3Preview>,
     .params = {P(kColorBlending, 35), Fine(kBrushSize, 5, 1, 10), Pct(kStrength, 30),
                P(kDarkenLighten, 140), Hidden(P(kNone, 0))},
     .workingPictures = 6},
    {.style = 7,
     .row = 14,
     .family = StyleFamily::Painting,
     .summary = "Painting from a repeated median filter: flat areas of paint with clean borders.",
     .recipeName = "ProcessPainting4",
     .recipe = DrawFromSource<Painting4Drawing>,
     .preview = PreviewOnCrop<Painting4Preview>,
     .params = {Fine(kStrength, 5, 0, 10), P(kContrastEnhancement, 30), Pct(kColorIntensity, 60),
                P(kDarkenLighten, 140), Hidden(P(kNone, 0))}},
    {.style = 8,
     .row = 15,
     .family = StyleFamily::Painting,
     .summary = "Watercolour: regions grown from similar colours and washed onto paper.",
     .recipeName = "ProcessRegionGrowing",
     .recipe = ProcessRegionGrowingWatercolor,
     .preview = PreviewRegionGrowingWatercolor,
     .params = {P(kStrength, 200), P(kSimplification, 10), Pct(kColorIntensity, 60),
                P(kDarkenLighten, 160), P(kBrushstrokesIntensity, 70)},
     .drawsRandom = true,
     .workingPictures = 6},
    {.style = 9,
     .row = 16,
     .family = StyleFamily::Painting,
     .summary = "Oil painting: regions grown from similar colours with the relief of thick paint.",
     .recipeName = "ProcessRegionGrowing",
     .recipe = ProcessRegionGrowingImpasto,
     .preview = PreviewRegionGrowingImpasto,
     .params = {P(kStrength, 200), P(kSimplification, 10), Pct(kColorIntensity, 60),
                P(kDarkenLighten, 140), P(kBrushstrokesIntensity, 50)},
     .drawsRandom = true,
     .workingPictures = 6},
    {.style = 10,
     .row = 20,
     .family = StyleFamily::Geometric,
     .summary = "The picture made of squares of its own colours.",
     .recipeName = "ProcessColouredSquares",
     .recipe = ProcessColouredSquares,
     .preview = PreviewColouredSquares,
     .params = {P(kAbstraction, 65), P(kSquareCount, 100), Pct(kColorIntensity, 55),
                P(kMinSquare, 15), P(kMaxSquare, 180)},
     .minMax = {.minimum = 4, .maximum = 5},
     .drawsRandom = true},
    {.style = 11,
     .row = 21,
     .family = StyleFamily::Geometric,
     .summary = "The picture made of coloured dots.",
     .recipeName = "ProcessColouredCircles",
     .recipe = ProcessColouredCircles,
     .preview = PreviewColouredCircles,
     .params = {P(kAbstraction, 65), P(kCircleCount, 100), Pct(kColorIntensity, 55),
                P(kMinRadius, 15), P(kMaxRadius, 180)},
     .minMax = {.minimum = 4, .maximum = 5},
     .drawsRandom = true},
    {.style = 12,
     .row = 27,
     .family = StyleFamily::Photo,
     .summary = "Livelier colours and crisper detail for a dull photograph.",
     .recipeName = "ProcessVivify",
     .recipe = EffectOverSource<VivifyPhoto>,
     .preview = PreviewVivify,
     .params = {P(kEdgeThreshold, 40), P(kEdgeIntensity, 135), Pct(kColorIntensity, 60),
                P(kDarkenLighten, 140), P(kContrastLevel, 30)},
     .workingPictures = 6},
    {.style = 13,
     .row = 29,
     .family = StyleFamily::Photo,
     .summary = "The source image and the current drawing blended together.",
     .recipeName = "ProcessAlphaBlend",
     .recipe = ProcessAlphaBlend,
     .preview = PreviewAlphaBlend,
     .params = {P(kBlendingIntensity, 127), P(kMultiplication, 0), Pct(kDarkenLighten, 50),
                Hidden(P(kEightSpaces, 0)), Hidden(P(kEightSpaces, 0))},
     .blendsDrawing = true,
     .readsDrawing = true},
    {.style = 14,
     .row = 31,
     .family = StyleFamily::Photo,
     .summary = "No effect: the picture itself, with the frame, texture and text you chose.",
     .recipeName = "ProcessNoFilter",
     .recipe = ProcessNoFilter,
     .preview = PreviewNoFilter,
     .params = {Hidden(P(kNone, 200)), Hidden(P(kNone, 10)), Hidden(Pct(kNone, 60)),
                Hidden(P(kNone, 160)), Hidden(P(kNone, 70))}},
    {.style = 15,
     .row = 17,
     .family = StyleFamily::Brushstroke,
     .summary = "Brushstrokes stamped across the picture with a built-in or custom brush.",
     .recipeName = "ProcessRandomStrokes",
     .recipe = PaintIntoDrawing<RandomStrokesPainting>,
     .preview = PreviewPaintingOnCrop<RandomStrokesPainting>,
     .params = {P(kMinBrush, 7), P(kMaxBrush, 200), WithMax(Pct(kStrokeCount, 40)),
                P(kEdgeIntensity, 30), P(kStrokePrecision, 200)},
     .customBrush = true,
     .readsDrawing = true,
     .workingPictures = 6},
    {.style = 16,
     .row = 4,
     .family = StyleFamily::Pencil,
     .summary = "Crayon-like strokes of oil pastel in the picture's colours.",
     .recipeName = "ProcessPencilStrokes",
     .recipe = PaintIntoDrawing<OilPastelSketch>,
     .preview = PreviewPaintingOnCrop<OilPastelSketch>,
     .params = {P(kMinStroke, 0), P(kMaxStroke, 200), Pct(kIterations, 20), P(kEdgeIntensity, 100),
                P(kFilterPrecision, 200)},
     .drawsRandom = true,
     .readsDrawing = true,
     .workingPictures = 6},
    {.style = 17,
     .row = 22,
     .family = StyleFamily::Cartoon,
     .summary = "Cartoon: flat colours with dark outlines.",
     .recipeName = "ProcessCartoonify",
     .recipe = DrawFromSource<CartoonifyDrawing, true>,
     .preview = PreviewOnCrop<CartoonifyPreview>,
     .params = {P(kStrength, 225), P(kSimplification, 70), Pct(kDarkenLighten, 55),
                P(kEdgeIntensity, 220), P(kColorIntensity, 127)},
     .drawsRandom = true,
     .workingPictures = 6},
    {.style = 18,
     .row = 23,
     .family = StyleFamily::Cartoon,
     .summary = "A second cartoon style: ink outlines over simplified colours.",
     .recipeName = "ProcessColourInk",
     .recipe = ProcessColourInk,
     .preview = PreviewOnCrop<ColourInkPreview>,
     .params = {P(kColorBlending, 30), P(kEdgeIntensity, 30), Pct(kStrength, 10),
                P(kDarkenLighten, 127), Hidden(P(kNone, 0))},
     .workingPictures = 6},
    {.style = 19,
     .row = 28,
     .family = StyleFamily::Photo,
     .summary = "An old photograph: sepia toning and the defects of old paper.",
     .recipeName = "ProcessSepia",
     .recipe = EffectOverSource<VintagePhoto>,
     .preview = PreviewSepia,
     .params = {P(kStrength, 255), P(kBlurStrength, 127), Pct(kPaperDefects, 50),
                P(kSepiaColoring, 220), P(kDarkenLighten, 140)},
     .workingPictures = 5},
    {.style = 20,
     .row = 18,
     .family = StyleFamily::Brushstroke,
     .summary = "Expressive brushstrokes that follow the structure of the picture.",
     .recipeName = "ProcessExpressivePainting",
     .recipe = ProcessExpressivePainting,
     .preview = PreviewPaintingOnCrop<ExpressivePainting>,
     .params = {P(kMaxBrush, 50), P(kStrokeCount, 25), Pct(kStrokePrecision, 70),
                P(kContrastLevel, 85), P(kDetails, 215)},
     .customBrush = true,
     .slowPreview = true,
     // The source, the drawing, the sharpened working copy, the detail map and the matches kept
     // for the second phase.
     .workingPictures = 5},
    {.style = 21,
     .row = 9,
     .family = StyleFamily::Pen,
     .summary = "A pen and ink sketch hatched at many densities.",
     .recipeName = "ProcessPenandInkSketch2",
     .recipe = DrawFromSource<PenAndInkSketch2Drawing>,
     .preview = PreviewOnCrop<PenAndInkSketch2Preview>,
     .params = {P(kDetails, 40), P(kDarkenLighten, 160), Pct(kSimplification, 40),
                Hidden(P(kNone, 0)), Hidden(P(kNone, 0))},
     .workingPictures = 5},
    {.style = 22,
     .row = 24,
     .family = StyleFamily::Geometric,
     .summary = "Emergence: the picture appears out of coloured polygons.",
     .recipeName = "ProcessRandomPolygons",
     .recipe = ProcessRandomPolygons,
     .preview = PreviewRandomPolygons,
     .params = {P(kAbstraction, 100), WithMax(P(kIterations, 80)), Pct(kContrastLevel, 30),
                P(kMinRadius, 25), P(kMaxRadius, 130)},
     .slowPreview = true,
     .workingPictures = 6},
    {.style = 23,
     .row = 5,
     .family = StyleFamily::Pencil,
     .summary = "Pencil shading drawn from tiles of diagonal hatching.",
     .recipeName = "ProcessNewPencilSketch",
     .recipe = DrawFromSource<PencilSketch4Drawing>,
     .preview = PreviewOnCrop<PencilSketch4Drawing>,
     .params = {P(kEdgeThreshold, 30), P(kEdgeIntensity, 50), Pct(kContrastLevel, 20),
                P(kDarkenLighten, 155), P(kColorIntensity, 0)}},
    {.style = 24,
     .row = 6,
     .family = StyleFamily::Pencil,
     .summary = "Pencil shading with stronger contrast and finer detail.",
     .recipeName = "ProcessPencilSketch5",
     .recipe = DrawFromSource<PencilSketch5Drawing, true>,
     .preview = PreviewOnCrop<PencilSketch5Drawing>,
     .params = {P(kEdgeThreshold, 50), P(kEdgeIntensity, 150), Pct(kBlendingIntensity, 25),
                P(kDarkenLighten, 128), P(kColorIntensity, 200)},
     .drawsRandom = true,
     .workingPictures = 5},
    {.style = 25,
     .row = 25,
     .family = StyleFamily::Geometric,
     .summary = "A second emergence, built from shaded triangles.",
     .recipeName = "ProcessShadedTriangles",
     .recipe = ProcessShadedTriangles,
     .preview = PreviewShadedTriangles,
     .params = {P(kAbstraction, 150), WithMax(P(kIterations, 128)), Pct(kContrastLevel, 10),
                P(kMinRadius, 25), P(kMaxRadius, 170)},
     .slowPreview = true,
     .workingPictures = 6},
}};

const std::array<ListRowEntry, kListRows> kRows{{
    {0, 81, true, kNoFilterStyle},      // Pencil sketch effects
    {1, 82, false, 0},                  // Pencil sketch 1
    {2, 83, false, 1},                  // Pencil sketch 2 (b&w)
    {3, 84, false, 2},                  // Pencil sketch 3 (color)
    {4, 85, false, 16},                 // Oil pastel sketch (color)
    {5, 82, false, 23, true, "4"},      // Pencil sketch 4
    {6, 82, false, 24, true, "5"},      // Pencil sketch 5
    {7, 86, true, kNoFilterStyle},      // Pen & Ink sketch effects
    {8, 87, false, 3},                  // Pen & Ink sketch 1
    {9, 87, false, 21, true, "2"},      // Pen & Ink sketch 2
    {10, 88, true, kNoFilterStyle},     // Painting effects
    {11, 89, false, 4},                 // Painting 1 (recursive filter)
    {12, 90, false, 5},                 // Painting 2 (bilateral filter)
    {13, 91, false, 6},                 // Painting 3 (median + bilateral filter)
    {14, 92, false, 7},                 // Painting 4 (recursive median filter)
    {15, 93, false, 8},                 // Painting 5 (watercolor)
    {16, 94, false, 9},                 // Painting 6 (oil painting)
    {17, 95, false, 15},                // Painting 7 (brushstrokes)
    {18, 199, false, 20},               // Painting 8 (expressive brushstrokes)
    {19, 96, true, kNoFilterStyle},     // Stylized effects
    {20, 97, false, 10},                // Pixelation
    {21, 98, false, 11},                // Colored dots
    {22, 99, false, 17},                // Cartoon 1
    {23, 100, false, 18},               // Cartoon 2
    {24, 206, false, 22},               // Emergence
    {25, 206, false, 25, false, " 2"},  // Emergence
    {26, 101, true, kNoFilterStyle},    // Miscellaneous effects
    {27, 102, false, 12},               // Vivify photo
    {28, 103, false, 19},               // Vintage photo
    {29, 104, false, 13},               // Merge source and result images
    {30, 105, true, kNoFilterStyle},    // No effect
    {31, 106, false, kNoFilterStyle},   // Frame, texture and text only
}};

}  // namespace

// Returns the table itself by reference, so callers see the same 26 entries in style order.
const std::array<StyleEntry, kUsedStyles>& StyleCatalogue() {
  return kCatalogue;
}

// Checks the range first, which makes any number outside 0..25 give nullptr rather than an
// out-of-bounds index. Inside the range, the index is the style number because the table is in
// style order.
const StyleEntry* FindStyle(int style) {
  if (style < 0 || style >= kUsedStyles) return nullptr;
  return &kCatalogue[static_cast<std::size_t>(style)];
}

// Walks the catalogue in table order, which is style order, so the result is increasing without a
// sort: Brushstroke gives {15, 20}, and Pencil gives {0, 1, 2, 16, 23, 24].
std::vector<int> StylesOfFamily(StyleFamily family) {
  std::vector<int> styles;
  for (const StyleEntry& s : kCatalogue)
    if (s.family == family) styles.push_back(s.style);
  return styles;
}

// An unknown style number finds no entry and counts as not slow; with the table as it stands, only
// 20, 22 and 25 give true.
bool HasSlowPreview(int style) {
  const StyleEntry* entry = FindStyle(style);
  return entry && entry->slowPreview;
}

// Also false for numbers outside 0..25; in the table, only style 13 sets the flag.
bool BlendsDrawing(int style) {
  const StyleEntry* entry = FindStyle(style);
  return entry && entry->blendsDrawing;
}

// Returns the constant row table by reference; its index is the list row.
const std::array<ListRowEntry, kListRows>& StyleListRows() {
  return kRows;
}

// With `dropLast` set, the last character is removed, and the suffix is appended in every case,
// even to empty text. In UTF-8, continuation bytes have the form 10xxxxxx, which the 0xC0 mask
// tests. The loop pops those first and then the lead byte: text ending in "é" (0xC3 0xA9) loses
// 0xA9 in the loop and 0xC3 after it. The `size() > 1` guard leaves one byte for the final
// pop_back, and empty text skips the drop.
std::string ComposeRowText(const ListRowEntry& row, std::string_view lineText) {
  std::string text(lineText);
  if (row.dropLast && !text.empty()) {
    // The last character, not the last byte: a translation may end in a multi-byte one.
    while (text.size() > 1 && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
      text.pop_back();
    text.pop_back();
  }
  text += row.suffix;
  return text;
}

// A row outside 0..31 gives an empty string. Otherwise the row's UI line is taken from the English
// table and composed exactly as ComposeRowText does for any language.
std::string EnglishRowText(int row) {
  if (row < 0 || row >= kListRows) return {};
  const ListRowEntry& entry = kRows[static_cast<std::size_t>(row)];
  return ComposeRowText(entry, EnglishUiTexts()[static_cast<std::size_t>(entry.line)]);
}

// Out-of-range rows fall back to style 14; header rows give 14 only because their stored style is
// kNoFilterStyle.
int StyleOfRow(int row) {
  if (row < 0 || row >= kListRows) return kNoFilterStyle;
  return kRows[static_cast<std::size_t>(row)].style;
}

bool IsHeaderRow(int row) {
  return row >= 0 && row < kListRows && kRows[static_cast<std::size_t>(row)].header;
}

// Headers and out-of-range rows are rejected before any lookup. A composed row is available when
// its style's entry exists and has a recipe. Row 31 passes, since style 14 has ProcessNoFilter.
// This check does not compare picture sizes for the merge row.
bool RowAvailable(int row) {
  if (row < 0 || row >= kListRows || IsHeaderRow(row)) return false;
  const StyleEntry* style = FindStyle(StyleOfRow(row));
  return style && style->Built();
}

// Reads the row stored in the style's entry. Style 14 gives its own stored row, 31. Numbers
// outside 0..25, including the unused table slots 26..31, fall back to kFrameOnlyRow, which is
// also 31.
int RowOfStyle(int style) {
  if (style < 0 || style >= kUsedStyles) return kFrameOnlyRow;
  return kCatalogue[static_cast<std::size_t>(style)].row;
}

}  // namespace qy
