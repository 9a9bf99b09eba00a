// The texts beside the tables: every language has each of them, in its own words.
#include "i18n/extra_texts.h"

#include <gtest/gtest.h>

#include <set>

#include "i18n/languages.h"

namespace qy {
namespace {

TEST(ExtraTexts, EveryLanguageHasEveryTextInItsOwnWords) {
  for (int i = 0; i < static_cast<int>(ExtraText::kCount); ++i) {
    const auto text = static_cast<ExtraText>(i);
    std::set<std::string_view> distinct;
    for (const Language& language : Languages()) {
      const std::string_view s = ExtraTextIn(text, language.code);
      EXPECT_FALSE(s.empty()) << language.name << " " << i;
      distinct.insert(s);
    }
    // Nearly every language words it differently from English (a shared word such as "Beeld"
    // in Afrikaans and Dutch is fine; an English text left in a language is not).
    EXPECT_GE(distinct.size(), Languages().size() - 2) << i;
    for (const Language& language : Languages()) {
      if (language.code == "en") continue;
      EXPECT_NE(ExtraTextIn(text, language.code), ExtraTextIn(text, "en"))
          << language.name << " " << i;
    }
  }
  EXPECT_EQ(ExtraTextIn(ExtraText::ZoomToFit, "xx"), "Zoom to fit");
  // Every translation keeps the English text's placeholders.
  for (int i = 0; i < static_cast<int>(ExtraText::kCount); ++i)
    for (const Language& language : Languages())
      for (const char* mark : {"%1", "%2"}) {
        const auto text = static_cast<ExtraText>(i);
        EXPECT_EQ(ExtraTextIn(text, language.code).find(mark) == std::string_view::npos,
                  ExtraTextIn(text, "en").find(mark) == std::string_view::npos)
            << language.name << " " << i << " " << mark;
      }
}

}  // namespace
}  // namespace qy
