#pragma once
// The style catalogue: one declarative table of the 26 drawing styles and the 32 rows of the
// style list. Everything else (the parameters model, the parameters window, the language code,
// parameter files, batch and scripts) reads style facts from here.

#include <array>
#include <string>
#include <string_view>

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

// A caption: a line of the UI text table with its English text. Line 0 is a fixed text that no
// language replaces (style 13's blank slots); an empty English text with line 0 is an empty
// caption.
struct CaptionText {
  int line = 0;
  std::string_view english;
};

struct StyleEntry {
  int style;
  int row;                  // list row that chooses it (style 14: row 31)
  std::string_view recipe;  // name of its render recipe
  std::array<CaptionText, kParamsPerStyle> captions;
  std::array<int, kParamsPerStyle> defaults;
  std::array<bool, kParamsPerStyle> rowsShown;
  bool customBrush;  // the custom-brush buttons are shown
};

// The 26 styles, indexed by style number.
const std::array<StyleEntry, kUsedStyles>& StyleCatalogue();

// A row of the style list. Composed rows take their UI text line, drop its last character when
// `dropLast` is set, and append `suffix`.
struct ListRowEntry {
  int row;
  int line;
  std::string_view english;  // the English text of `line`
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
// The list row of a style number (14 and unused numbers give row 31).
int RowOfStyle(int style);

// The range of the slider of parameter n (1..5) while `style` is current, with its tick step.
struct SliderRange {
  int min, max, tick;
};
SliderRange SliderRangeFor(int style, int n);

// The English text of a UI text line that the catalogue uses, or an empty string.
std::string_view EnglishUiText(int line);

}  // namespace qy
