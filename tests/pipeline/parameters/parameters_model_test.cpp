/*
 * Checks the catalogue's mapping between list rows and style numbers, the composed row texts, and
 * ParametersModel's slider rules. The model keeps one stored five-value row per style in
 * currentParams and shows the selected style through one-based Param and MoveSlider. ChooseRow
 * selects a list row, applies its style, and may clamp, reorder or rewrite stored values as
 * sliders take new ranges. The tests also cover captions, change notices, resets, the merge row
 * and the preview origin.
 */
#include <gtest/gtest.h>

#include <set>

#include "pipeline/parameters/parameters_model.h"
#include "pipeline/styles/catalogue.h"

namespace qy {
namespace {

// Reads the five shown sliders; Param numbers them from 1.
std::array<int, 5> Sliders(const ParametersModel& m) {
  return {m.Param(1), m.Param(2), m.Param(3), m.Param(4), m.Param(5)};
}

// Reads one style's stored values; currentParams is indexed from 0 by both style and slot.
std::array<int, 5> Stored(const ParametersModel& m, int style) {
  const auto& p = m.currentParams[static_cast<std::size_t>(style)];
  return {p[0], p[1], p[2], p[3], p[4]};
}

TEST(Catalogue, RowsAndStylesMapBothWays) {
  std::set<int> headers;
  for (const ListRowEntry& r : StyleListRows()) {
    if (r.header) headers.insert(r.row);
    // Rows of kNoFilterStyle are left out of the row-to-style round trip.
    if (!r.header && r.style != kNoFilterStyle) {
      EXPECT_EQ(RowOfStyle(r.style), r.row);
    }
  }
  EXPECT_EQ(headers, (std::set<int>{0, 7, 10, 19, 26, 30}));
  for (const StyleEntry& s : StyleCatalogue()) EXPECT_EQ(StyleOfRow(s.row), s.style);
  // Header row 30 and rows outside the list map to style 14, and style 14's own row is 31.
  EXPECT_EQ(StyleOfRow(30), 14);
  EXPECT_EQ(StyleOfRow(31), 14);
  EXPECT_EQ(StyleOfRow(-1), 14);
  EXPECT_EQ(RowOfStyle(14), 31);
}

TEST(Catalogue, ComposedRowTexts) {
  EXPECT_EQ(EnglishRowText(1), "Pencil sketch 1");
  // Row 5 reads "4" and row 6 reads "5": the number in the text comes from the row entry, not from
  // the row index.
  EXPECT_EQ(EnglishRowText(5), "Pencil sketch 4");
  EXPECT_EQ(EnglishRowText(6), "Pencil sketch 5");
  EXPECT_EQ(EnglishRowText(9), "Pen & Ink sketch 2");
  EXPECT_EQ(EnglishRowText(25), "Emergence 2");
  // Another language's line 82 is composed the same way.
  EXPECT_EQ(ComposeRowText(StyleListRows()[5], "Bleistiftskizze 1"), "Bleistiftskizze 4");
}

TEST(ParametersModel, FreshStartShowsPencilSketchDefaults) {
  ParametersModel m;
  EXPECT_EQ(m.styleNumber, 0);
  EXPECT_EQ(m.selectedRow, 1);
  EXPECT_EQ(Sliders(m), (std::array<int, 5>{25, 100, 80, 160, 25}));
  EXPECT_EQ(Stored(m, 25), (std::array<int, 5>{150, 128, 10, 25, 170}));
  EXPECT_EQ(m.paramCaptions[0][0], "Edge threshold");
  // Captions are compared exactly as stored, blanks included; some slots hold eight spaces and
  // some are empty.
  EXPECT_EQ(m.paramCaptions[4][0], "Color blending ");
  EXPECT_EQ(m.paramCaptions[13][3], "        ");
  EXPECT_EQ(m.paramCaptions[13][1], "Multiplication");
  EXPECT_EQ(m.paramCaptions[21][3], "");
  EXPECT_EQ(m.paramCaptions[14][0], "");
  EXPECT_EQ(m.defaultParams[31][0], 0);
}

TEST(ParametersModel, CaptionsFollowTheLanguage) {
  ParametersModel m;
  m.FillCaptions([](int line) { return std::to_string(line) + "!"; });
  EXPECT_EQ(m.paramCaptions[0][0], "43!");
  EXPECT_EQ(m.paramCaptions[13][1], "228!");
  EXPECT_EQ(m.paramCaptions[13][4], "        ");
}

TEST(ParametersModel, NarrowSlidersOfStyles6And7StoreFive) {
  ParametersModel m;
  m.currentParams[6][1] = 8;
  m.currentParams[7][0] = 8;
  // Slider 2 stood at 100, the fresh style 0 value. Narrowing it to 1..10 moves it to 5, and that
  // move is stored over the 8.
  ASSERT_TRUE(m.ChooseRow(13, true));  // Painting 3
  EXPECT_EQ(m.styleNumber, 6);
  EXPECT_EQ(m.Param(2), 5);
  EXPECT_EQ(m.currentParams[6][1], 5);
  EXPECT_EQ(m.SliderOf(2).min, 1);
  EXPECT_EQ(m.SliderOf(2).max, 10);
  // Style 7 narrows slider 1 instead, and slider 2 gets a maximum of 255 again.
  ASSERT_TRUE(m.ChooseRow(14, true));  // Painting 4
  EXPECT_EQ(m.Param(1), 5);
  EXPECT_EQ(m.currentParams[7][0], 5);
  EXPECT_EQ(m.SliderOf(1).max, 10);
  EXPECT_EQ(m.SliderOf(2).max, 255);

  // A slider that already stood at 5 does not move, so the stored 8 survives.
  ParametersModel n;
  n.MoveSlider(2, 5);
  n.currentParams[6][1] = 8;
  n.ChooseRow(13, true);
  EXPECT_EQ(n.Param(2), 8);
}

TEST(ParametersModel, OutOfRangeValuesAreStoredClamped) {
  ParametersModel m;
  m.currentParams[0] = {-4, 999, 300, 256, 7};
  // Applying style 0 clamps sliders 1, 2 and 4 into 0..255 and slider 3 into 0..100, then writes
  // the clamped values back to the store.
  m.ApplySelectedStyle();
  EXPECT_EQ(Sliders(m), (std::array<int, 5>{0, 255, 100, 255, 7}));
  EXPECT_EQ(Stored(m, 0), Sliders(m));
}

TEST(ParametersModel, SizeSlidersOfStyles10And11StayOrdered) {
  ParametersModel m;
  m.ChooseRow(20, true);  // Pixelation, 65 100 55 15 180
  // Slider 4 may not pass slider 5: moving it to 200 stops at 180.
  m.MoveSlider(4, 200);
  EXPECT_EQ(m.Param(4), 180);
  EXPECT_EQ(m.currentParams[10][3], 180);
  // Lowering slider 5 to 40 pulls slider 4 down to 40, and both values are stored.
  m.MoveSlider(5, 40);
  EXPECT_EQ(m.Param(4), 40);
  EXPECT_EQ(m.currentParams[10][3], 40);
  EXPECT_EQ(m.currentParams[10][4], 40);

  // Choosing style 11 after a style whose parameter 5 is 0 keeps its stored minimum.
  ParametersModel n;
  n.ChooseRow(29, true);  // merge, parameter 5 = 0
  n.ChooseRow(21, true);  // coloured dots
  EXPECT_EQ(Sliders(n), (std::array<int, 5>{65, 100, 55, 15, 180}));
}

TEST(ParametersModel, UserMovesNotifyRenderMovesDoNot) {
  ParametersModel m;
  std::vector<int> notified;
  m.onSliderChanged = [&](int n) { notified.push_back(n); };
  m.MoveSlider(3, 50);
  m.MoveSlider(3, 50);  // no change, no notice
  // A render-side move stores 9 for style 0 without calling onSliderChanged.
  m.MoveSliderFromRender(1, 9);
  EXPECT_EQ(notified, std::vector<int>{3});
  EXPECT_EQ(m.currentParams[0][0], 9);
  // ModelHost reads and writes through the model it was given.
  ModelHost host(m);
  host.MoveSlider(2, 77);
  EXPECT_EQ(host.Param(2), 77);
  EXPECT_EQ(m.currentParams[0][1], 77);
}

TEST(ParametersModel, ListRules) {
  ParametersModel m;
  // ChooseRow returns false for header rows and keeps the current selection.
  EXPECT_FALSE(m.ChooseRow(30, true));  // "No effect" is a header
  EXPECT_FALSE(m.ChooseRow(0, true));
  EXPECT_EQ(m.selectedRow, 1);
  // Passed false, row 29 is replaced by row 31 and style 14; passed true, the same row selects
  // style 13.
  EXPECT_TRUE(m.ChooseRow(29, false));  // merge while the sizes differ
  EXPECT_EQ(m.selectedRow, 31);
  EXPECT_EQ(m.styleNumber, 14);
  m.ChooseRow(29, true);
  EXPECT_EQ(m.styleNumber, 13);
  // CorrectMergeRow(false) moves the existing merge selection to row 31.
  m.CorrectMergeRow(false);
  EXPECT_EQ(m.selectedRow, 31);
  m.SelectRow(-1);
  m.ApplySelectedStyle();  // nothing selected: nothing happens
  EXPECT_EQ(m.styleNumber, 13);
}

TEST(ParametersModel, ResetsAndMaximum) {
  ParametersModel m;
  m.MoveSlider(1, 99);
  m.MoveSlider(2, 98);
  // ResetParameter restores one slider from the defaults and leaves the other sliders as they
  // were.
  m.ResetParameter(1);
  EXPECT_EQ(m.Param(1), 25);
  EXPECT_EQ(m.Param(2), 98);
  m.ChooseRow(24, true);  // style 22
  EXPECT_TRUE(m.SetParameterToMax(2));
  EXPECT_EQ(m.currentParams[22][1], 255);
  // For style 22, slider 3 is not set to its maximum, and the call reports this by returning
  // false.
  EXPECT_FALSE(m.SetParameterToMax(3));
  m.ChooseRow(17, true);  // style 15
  EXPECT_TRUE(m.SetParameterToMax(3));
  EXPECT_EQ(m.Param(3), 100);
  // ResetParameters restores every style's stored values and reloads the sliders of the style
  // shown, here style 15.
  m.ResetParameters();
  EXPECT_EQ(Stored(m, 22), (std::array<int, 5>{100, 80, 30, 25, 130}));
  EXPECT_EQ(Stored(m, 0), (std::array<int, 5>{25, 100, 80, 160, 25}));
  EXPECT_EQ(Sliders(m), (std::array<int, 5>{7, 200, 40, 30, 200}));
}

TEST(ParametersModel, PreviewOrigin) {
  ParametersModel m;
  // A 1000 x 800 picture gives the origin (400, 300); passing false as the third argument leaves y
  // at 0.
  m.CentrePreviewOrigin(1000, 800);
  EXPECT_EQ(m.previewOrigin.x, 400);
  EXPECT_EQ(m.previewOrigin.y, 300);
  m.CentrePreviewOrigin(1000, 800, false);
  EXPECT_EQ(m.previewOrigin.y, 0);
  m.DragPreviewOrigin(-5000, 20, 1000, 800);  // pointer left: the crop moves right
  // x stops at 800 for a 1000-wide picture, and y, already at 0, is held there.
  EXPECT_EQ(m.previewOrigin.x, 800);
  EXPECT_EQ(m.previewOrigin.y, 0);
  m.CentrePreviewOrigin(150, 120);
  // For a 150 x 120 picture the origin stays at (0, 0) whatever the drag.
  for (int d : {-300, 40, 300}) {
    m.DragPreviewOrigin(d, -d, 150, 120);
    EXPECT_EQ(m.previewOrigin.x, 0);
    EXPECT_EQ(m.previewOrigin.y, 0);
  }
}

}  // namespace
}  // namespace qy
