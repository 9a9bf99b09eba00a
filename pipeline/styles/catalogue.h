#pragma once
// The style registry: every drawing style declared once (number, list row, recipe, preview,
// its five parameters with caption, slider range, tick and default, and its flags), and the 32
// rows of the style list. The render command, the preview, the parameters model and window,
// parameter files, the command line, batch, scripts, the benchmarks and the golden tests all
// read style facts from here. Adding a style is its algorithm in its family folder of
// graphics/styles and its entry in catalogue.cpp, whose recipe and preview are usually one of the
// shapes of recipe_shapes.h.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/core/host.h"
#include "graphics/core/raster.h"
#include "pipeline/model/workspace.h"

namespace qy {

// Style numbers 0..31 exist as table indices; 0..25 are drawing styles.
constexpr int kStyleSlots = 32;
constexpr int kUsedStyles = 26;
// Parameter slots per style in the tables; slots 0..4 hold parameters 1..5.
constexpr int kParamSlots = 32;
constexpr int kParamsPerStyle = 5;
constexpr int kListRows = 32;
// The style every header row, the "No effect" row and a missing selection stand for.
constexpr int kNoFilterStyle = 14;
// The list row of "Merge source and result images" and the row chosen in its place while the
// two pictures differ in size.
constexpr int kMergeRow = 29;
constexpr int kFrameOnlyRow = 31;

// A caption: a line of the UI text table. Line 0 is `fixedText`, which no language replaces
// (style 13's blank slots; empty: no caption).
struct CaptionText {
  int line = 0;
  std::string_view fixedText = {};
};

// A recipe: runs the style from ws.source into ws.drawing and calls Finalize, while
// RenderStyle holds Busy. Most are one of the shapes of recipe_shapes.h.
using Recipe = void (*)(Workspace& ws, Host& host);

// What a style's preview works on: the 200 x 200 crop of the source (white around a smaller
// source) and the drawing's same square (style 13 blends the two).
struct PreviewInput {
  Raster crop;
  Raster drawingCrop;
};
// A style's preview: its computation on the crop; returns a 200 x 200 result.
using PreviewRenderer = Raster (*)(const PreviewInput& input, Host& host);

// What a render of a style on a w x h source needs at its peak: the bytes of the source, the
// drawing and the style's working pictures, and the widest of those pictures in pixels.
struct RenderNeeds {
  std::uint64_t bytes = 0;
  long long widestRow = 0;
};
// The needs of a style whose working pictures are not of the source's size.
using NeedsEstimate = RenderNeeds (*)(int w, int h);

// The family of a style: the folder of graphics/styles its algorithm lives in.
enum class StyleFamily { Pencil, Pen, Painting, Brushstroke, Geometric, Cartoon, Photo };

// One slider of a style.
struct ParamSpec {
  CaptionText caption;
  int defaultValue = 0;
  int min = 0;
  int max = 255;
  int tick = 5;
  bool shown = true;
  // A double-click on the read-out puts the slider to its maximum and shows "MAX".
  bool maxOnDoubleClick = false;
};

// Two sliders that hold a minimum and a maximum (parameter numbers 1..5; 0: none).
struct MinMaxSliders {
  int minimum = 0;
  int maximum = 0;
};

struct StyleEntry {
  int style;
  int row;  // list row that chooses it (style 14: row 31)
  StyleFamily family;
  // What the style does, in one English sentence (the help page's prose).
  std::string_view summary;
  std::string_view recipeName;  // the style's name in test and benchmark names
  Recipe recipe;                // nullptr while the style has no algorithm
  PreviewRenderer preview;      // nullptr: the preview shows the crop unchanged
  std::array<ParamSpec, kParamsPerStyle> params;
  bool customBrush = false;  // the custom-brush buttons are shown
  // A minimum moved above its maximum (or the maximum below it) follows the maximum in the
  // parameters window, so that the two never contradict each other there.
  MinMaxSliders minMax = {};
  // The result depends on the random generator's state at the start (the style draws from it
  // without reseeding first), so repeatable runs set the seed.
  bool drawsRandom = false;
  // The preview runs long and pumps messages: while it runs (and while the style renders),
  // host.flags.previewBusyStyle holds the style's number, which holds back other previews and
  // renders, and closing the parameters window stops it.
  bool slowPreview = false;
  // The style blends the source with the current drawing, its second picture: it needs the two
  // of one size, its preview blends the drawing's square of the crop, and it is the preview the
  // parameters window keeps showing while the manual brush changes the drawing.
  bool blendsDrawing = false;
  // The recipe reads the drawing that was there: it blends it, or paints into it (whose size
  // sets the stroke budget). Every other recipe replaces the drawing without reading it.
  bool readsDrawing = false;
  // The memory a render holds at its peak: `workingPictures` pictures of the source's size
  // (the source, the drawing and the recipe's working pictures), or what `needs` computes for
  // a style whose pictures have other sizes. Each is at least the peak of the whole process
  // measured for a command-line render of a 24 MP photo, in pictures of that photo's size.
  int workingPictures = 4;
  NeedsEstimate needs = nullptr;

  const ParamSpec& Param(int n) const { return params.at(static_cast<std::size_t>(n - 1)); }
  bool Built() const { return recipe != nullptr; }
  // The five sliders at their defaults.
  std::array<int, kParamsPerStyle> Defaults() const {
    std::array<int, kParamsPerStyle> values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = params[i].defaultValue;
    return values;
  }
};

// Holds host.flags.previewBusyStyle at a slow style's number while it lives (a render or a
// preview of the style), and clears it at the end, also when an error ends the run.
class SlowStyleMark {
 public:
  SlowStyleMark(const StyleEntry& entry, Host& host) : host_(entry.slowPreview ? &host : nullptr) {
    if (host_) host_->flags.previewBusyStyle = entry.style;
  }
  ~SlowStyleMark() {
    if (host_) host_->flags.previewBusyStyle = 0;
  }
  SlowStyleMark(const SlowStyleMark&) = delete;
  SlowStyleMark& operator=(const SlowStyleMark&) = delete;

 private:
  Host* host_;
};

// The 26 styles, indexed by style number.
const std::array<StyleEntry, kUsedStyles>& StyleCatalogue();
// The entry of a style number, or nullptr outside 0..25.
const StyleEntry* FindStyle(int style);
// The style numbers of a family, in increasing order.
std::vector<int> StylesOfFamily(StyleFamily family);
// Whether the preview of `style` is a slow one (see StyleEntry::slowPreview).
bool HasSlowPreview(int style);
// Whether `style` blends the source with the current drawing (see StyleEntry::blendsDrawing).
bool BlendsDrawing(int style);

// A row of the style list. Composed rows take their UI text line, drop its last character when
// `dropLast` is set, and append `suffix`.
struct ListRowEntry {
  int row;
  int line;
  bool header;
  int style;  // the style the row chooses (kNoFilterStyle for headers)
  bool dropLast = false;
  std::string_view suffix = {};
};

const std::array<ListRowEntry, kListRows>& StyleListRows();

// The text of a list row given the text of its UI line in the current language.
std::string ComposeRowText(const ListRowEntry& row, std::string_view lineText);
// The English text of a list row.
std::string EnglishRowText(int row);

// The style a list row chooses; out-of-range rows and header rows give style 14.
int StyleOfRow(int row);
bool IsHeaderRow(int row);
// A row that can be chosen: not a header, and its style has its algorithm. (The merge row is
// also unavailable while the pictures differ in size; the parameters model handles that.)
bool RowAvailable(int row);
// The list row of a style number (14 and unused numbers give row 31).
int RowOfStyle(int style);

}  // namespace qy
