// The style registry against the list rows and the English text table: every row chooses a
// registered style, every caption is a line of the English table, every default sits in its
// slider's range, and every style with an algorithm has a preview.
#include <gtest/gtest.h>

#include "pipeline/styles/catalogue.h"
#include "pipeline/text/ui_text.h"

namespace qy {
namespace {

TEST(StyleRegistry, EntriesAreNumberedInOrderAndRowsChooseRegisteredStyles) {
  for (int s = 0; s < kUsedStyles; ++s) {
    ASSERT_NE(FindStyle(s), nullptr);
    EXPECT_EQ(FindStyle(s)->style, s);
  }
  EXPECT_EQ(FindStyle(-1), nullptr);
  EXPECT_EQ(FindStyle(kUsedStyles), nullptr);
  for (const ListRowEntry& r : StyleListRows()) {
    EXPECT_NE(FindStyle(r.style), nullptr) << "row " << r.row;
    ASSERT_LT(r.line, kUiTextLines);
    EXPECT_FALSE(EnglishUiTexts()[static_cast<std::size_t>(r.line)].empty()) << "row " << r.row;
  }
}

TEST(StyleRegistry, CaptionsAreLinesOfTheEnglishTable) {
  for (const StyleEntry& s : StyleCatalogue())
    for (int n = 1; n <= kParamsPerStyle; ++n) {
      const CaptionText& c = s.Param(n).caption;
      if (c.line == 0) continue;  // a fixed text no language replaces
      ASSERT_LT(c.line, kUiTextLines);
      EXPECT_FALSE(EnglishUiTexts()[static_cast<std::size_t>(c.line)].empty())
          << "style " << s.style << " parameter " << n;
      EXPECT_TRUE(c.fixedText.empty()) << "style " << s.style << " parameter " << n;
    }
}

TEST(StyleRegistry, DefaultsLieInTheirRangesAndBuiltStylesHaveAPreview) {
  for (const StyleEntry& s : StyleCatalogue()) {
    for (int n = 1; n <= kParamsPerStyle; ++n) {
      const ParamSpec& p = s.Param(n);
      EXPECT_LE(p.min, p.defaultValue) << "style " << s.style << " parameter " << n;
      EXPECT_LE(p.defaultValue, p.max) << "style " << s.style << " parameter " << n;
      EXPECT_GT(p.tick, 0);
    }
    if (s.Built()) {
      EXPECT_NE(s.preview, nullptr) << "style " << s.style;
      EXPECT_FALSE(s.recipeName.empty());
    }
    EXPECT_EQ(RowAvailable(s.row), s.Built()) << "style " << s.style;
  }
}

}  // namespace
}  // namespace qy
