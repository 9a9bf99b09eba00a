#include "pipeline/styles/catalogue.h"

#include <algorithm>

namespace qy {
namespace {

// Captions by UI text line.
constexpr CaptionText kNone{0, ""};
constexpr CaptionText kEdgeThreshold{43, "Edge threshold"};
constexpr CaptionText kEdgeIntensity{44, "Edge intensity"};
constexpr CaptionText kColorIntensity{45, "Color intensity"};
constexpr CaptionText kDarkenLighten{46, "Darken/Lighten"};
constexpr CaptionText kContrastLevel{47, "Level of contrast"};
constexpr CaptionText kStrokeLength{48, "Stroke length"};
constexpr CaptionText kColorBlending{49, "Color blending "};
constexpr CaptionText kStrength{50, "Strength of effect"};
constexpr CaptionText kBrushPrecision{51, "Precision of paintbrush"};
constexpr CaptionText kBrushSize{52, "Size of paintbrush"};
constexpr CaptionText kContrastEnhancement{53, "Contrast enhancement "};
constexpr CaptionText kSimplification{54, "Image simplification"};
constexpr CaptionText kBrushstrokesIntensity{55, "Brushstrokes intensity"};
constexpr CaptionText kAbstraction{56, "Level of abstraction"};
constexpr CaptionText kSquareCount{57, "Number of squares"};
constexpr CaptionText kMinSquare{58, "Minimum square size"};
constexpr CaptionText kMaxSquare{59, "Maximum square size"};
constexpr CaptionText kCircleCount{60, "Number of circles"};
constexpr CaptionText kMinRadius{61, "Minimum radius"};
constexpr CaptionText kMaxRadius{62, "Maximum radius"};
constexpr CaptionText kBlendingIntensity{63, "Blending intensity"};
constexpr CaptionText kMinBrush{64, "Minimum brush size"};
constexpr CaptionText kMaxBrush{65, "Maximum brush size"};
constexpr CaptionText kStrokeCount{66, "Number of brushstrokes"};
constexpr CaptionText kStrokePrecision{67, "Brushstroke precision"};
constexpr CaptionText kMinStroke{68, "Minimum stroke size"};
constexpr CaptionText kMaxStroke{69, "Maximum stroke size"};
constexpr CaptionText kIterations{70, "Number of iterations"};
constexpr CaptionText kFilterPrecision{71, "Filter precision"};
constexpr CaptionText kBlurStrength{72, "Blur strength"};
constexpr CaptionText kPaperDefects{73, "Old paper defects"};
constexpr CaptionText kSepiaColoring{74, "Sepia coloring"};
constexpr CaptionText kDetails{200, "Level of details"};
constexpr CaptionText kMultiplication{228, "Multiplication"};
constexpr CaptionText kEightSpaces{0, "        "};

constexpr std::array<bool, 5> kAll{true, true, true, true, true};
constexpr std::array<bool, 5> kFour{true, true, true, true, false};
constexpr std::array<bool, 5> kThree{true, true, true, false, false};

const std::array<StyleEntry, kUsedStyles> kCatalogue{{
    {0,
     1,
     "ProcessPencilSketch",
     {kEdgeThreshold, kEdgeIntensity, kColorIntensity, kDarkenLighten, kContrastLevel},
     {25, 100, 80, 160, 25},
     kAll,
     false},
    {1,
     2,
     "ProcessSobelFilter",
     {kEdgeThreshold, kEdgeIntensity, kStrokeLength, kDarkenLighten, kNone},
     {7, 127, 30, 127, 0},
     kFour,
     false},
    {2,
     3,
     "ProcessColourSobel",
     {kEdgeThreshold, kEdgeIntensity, kStrokeLength, kDarkenLighten, kColorIntensity},
     {10, 200, 20, 50, 50},
     kAll,
     false},
    {3,
     8,
     "ProcessPenandInkSketch",
     {kEdgeThreshold, kEdgeIntensity, kColorIntensity, kDarkenLighten, kNone},
     {50, 50, 90, 110, 0},
     {true, true, false, true, false},
     false},
    {4,
     11,
     "ProcessPainting",
     {kColorBlending, kEdgeIntensity, kStrength, kDarkenLighten, kNone},
     {40, 230, 20, 150, 0},
     kFour,
     false},
    {5,
     12,
     "ProcessPainting2",
     {kColorBlending, kBrushPrecision, kStrength, kDarkenLighten, kNone},
     {35, 255, 30, 140, 0},
     kFour,
     false},
    {6,
     13,
     "ProcessPainting3",
     {kColorBlending, kBrushSize, kStrength, kDarkenLighten, kNone},
     {35, 5, 30, 140, 0},
     kFour,
     false},
    {7,
     14,
     "ProcessPainting4",
     {kStrength, kContrastEnhancement, kColorIntensity, kDarkenLighten, kNone},
     {5, 30, 60, 140, 0},
     kFour,
     false},
    {8,
     15,
     "ProcessRegionGrowing",
     {kStrength, kSimplification, kColorIntensity, kDarkenLighten, kBrushstrokesIntensity},
     {200, 10, 60, 160, 70},
     kAll,
     false},
    {9,
     16,
     "ProcessRegionGrowing",
     {kStrength, kSimplification, kColorIntensity, kDarkenLighten, kBrushstrokesIntensity},
     {200, 10, 60, 140, 50},
     kAll,
     false},
    {10,
     20,
     "ProcessColouredSquares",
     {kAbstraction, kSquareCount, kColorIntensity, kMinSquare, kMaxSquare},
     {65, 100, 55, 15, 180},
     kAll,
     false},
    {11,
     21,
     "ProcessColouredCircles",
     {kAbstraction, kCircleCount, kColorIntensity, kMinRadius, kMaxRadius},
     {65, 100, 55, 15, 180},
     kAll,
     false},
    {12,
     27,
     "ProcessVivify",
     {kEdgeThreshold, kEdgeIntensity, kColorIntensity, kDarkenLighten, kContrastLevel},
     {40, 135, 60, 140, 30},
     kAll,
     false},
    {13,
     29,
     "ProcessAlphaBlend",
     {kBlendingIntensity, kMultiplication, kDarkenLighten, kEightSpaces, kEightSpaces},
     {127, 0, 50, 0, 0},
     kThree,
     false},
    {14,
     31,
     "ProcessNoFilter",
     {kNone, kNone, kNone, kNone, kNone},
     {200, 10, 60, 160, 70},
     {false, false, false, false, false},
     false},
    {15,
     17,
     "ProcessRandomStrokes",
     {kMinBrush, kMaxBrush, kStrokeCount, kEdgeIntensity, kStrokePrecision},
     {7, 200, 40, 30, 200},
     kAll,
     true},
    {16,
     4,
     "ProcessPencilStrokes",
     {kMinStroke, kMaxStroke, kIterations, kEdgeIntensity, kFilterPrecision},
     {0, 200, 20, 100, 200},
     kAll,
     false},
    {17,
     22,
     "ProcessCartoonify",
     {kStrength, kSimplification, kDarkenLighten, kEdgeIntensity, kColorIntensity},
     {225, 70, 55, 220, 127},
     kAll,
     false},
    {18,
     23,
     "ProcessColourInk",
     {kColorBlending, kEdgeIntensity, kStrength, kDarkenLighten, kNone},
     {30, 30, 10, 127, 0},
     kFour,
     false},
    {19,
     28,
     "ProcessSepia",
     {kStrength, kBlurStrength, kPaperDefects, kSepiaColoring, kDarkenLighten},
     {255, 127, 50, 220, 140},
     kAll,
     false},
    {20,
     18,
     "ProcessExpressivePainting",
     {kMaxBrush, kStrokeCount, kStrokePrecision, kContrastLevel, kDetails},
     {50, 25, 70, 85, 215},
     kAll,
     true},
    {21,
     9,
     "ProcessPenandInkSketch2",
     {kDetails, kDarkenLighten, kSimplification, kNone, kNone},
     {40, 160, 40, 0, 0},
     kThree,
     false},
    {22,
     24,
     "ProcessRandomPolygons",
     {kAbstraction, kIterations, kContrastLevel, kMinRadius, kMaxRadius},
     {100, 80, 30, 25, 130},
     kAll,
     false},
    {23,
     5,
     "ProcessNewPencilSketch",
     {kEdgeThreshold, kEdgeIntensity, kContrastLevel, kDarkenLighten, kColorIntensity},
     {30, 50, 20, 155, 0},
     kAll,
     false},
    {24,
     6,
     "ProcessPencilSketch5",
     {kEdgeThreshold, kEdgeIntensity, kBlendingIntensity, kDarkenLighten, kColorIntensity},
     {50, 150, 25, 128, 200},
     kAll,
     false},
    {25,
     25,
     "ProcessShadedTriangles",
     {kAbstraction, kIterations, kContrastLevel, kMinRadius, kMaxRadius},
     {150, 128, 10, 25, 170},
     kAll,
     false},
}};

const std::array<ListRowEntry, kListRows> kRows{{
    {0, 81, "Pencil sketch effects", true, kNoFilterStyle},
    {1, 82, "Pencil sketch 1", false, 0},
    {2, 83, "Pencil sketch 2 (b&w)", false, 1},
    {3, 84, "Pencil sketch 3 (color)", false, 2},
    {4, 85, "Oil pastel sketch (color)", false, 16},
    {5, 82, "Pencil sketch 1", false, 23, true, "4"},
    {6, 82, "Pencil sketch 1", false, 24, true, "5"},
    {7, 86, "Pen & Ink sketch effects", true, kNoFilterStyle},
    {8, 87, "Pen & Ink sketch 1", false, 3},
    {9, 87, "Pen & Ink sketch 1", false, 21, true, "2"},
    {10, 88, "Painting effects", true, kNoFilterStyle},
    {11, 89, "Painting 1 (recursive filter)", false, 4},
    {12, 90, "Painting 2 (bilateral filter)", false, 5},
    {13, 91, "Painting 3 (median + bilateral filter)", false, 6},
    {14, 92, "Painting 4 (recursive median filter)", false, 7},
    {15, 93, "Painting 5 (watercolor)", false, 8},
    {16, 94, "Painting 6 (oil painting)", false, 9},
    {17, 95, "Painting 7 (brushstrokes)", false, 15},
    {18, 199, "Painting 8 (expressive brushstrokes)", false, 20},
    {19, 96, "Stylized effects", true, kNoFilterStyle},
    {20, 97, "Pixelation", false, 10},
    {21, 98, "Colored dots", false, 11},
    {22, 99, "Cartoon 1", false, 17},
    {23, 100, "Cartoon 2", false, 18},
    {24, 206, "Emergence", false, 22},
    {25, 206, "Emergence", false, 25, false, " 2"},
    {26, 101, "Miscellaneous effects", true, kNoFilterStyle},
    {27, 102, "Vivify photo", false, 12},
    {28, 103, "Vintage photo", false, 19},
    {29, 104, "Merge source and result images", false, 13},
    {30, 105, "No effect", true, kNoFilterStyle},
    {31, 106, "Frame, texture and text only", false, kNoFilterStyle},
}};

}  // namespace

const std::array<StyleEntry, kUsedStyles>& StyleCatalogue() {
  return kCatalogue;
}

const std::array<ListRowEntry, kListRows>& StyleListRows() {
  return kRows;
}

std::string ComposeRowText(const ListRowEntry& row, std::string_view lineText) {
  std::string text(lineText);
  if (row.dropLast && !text.empty()) text.pop_back();
  text += row.suffix;
  return text;
}

std::string EnglishRowText(int row) {
  if (row < 0 || row >= kListRows) return {};
  const ListRowEntry& entry = kRows[static_cast<std::size_t>(row)];
  return ComposeRowText(entry, entry.english);
}

int StyleOfRow(int row) {
  if (row < 0 || row >= kListRows) return kNoFilterStyle;
  return kRows[static_cast<std::size_t>(row)].style;
}

bool IsHeaderRow(int row) {
  return row >= 0 && row < kListRows && kRows[static_cast<std::size_t>(row)].header;
}

int RowOfStyle(int style) {
  if (style < 0 || style >= kUsedStyles) return kFrameOnlyRow;
  return kCatalogue[static_cast<std::size_t>(style)].row;
}

SliderRange SliderRangeFor(int style, int n) {
  if (n == 1 && style == 7) return {0, 10, 1};
  if (n == 2 && style == 6) return {1, 10, 1};
  if (n == 3) return {0, 100, 5};
  return {0, 255, 5};
}

std::string_view EnglishUiText(int line) {
  if (line <= 0) return {};
  for (const StyleEntry& s : kCatalogue)
    for (const CaptionText& c : s.captions)
      if (c.line == line) return c.english;
  for (const ListRowEntry& r : kRows)
    if (r.line == line) return r.english;
  return {};
}

}  // namespace qy
