// The translated text tables against the English one: every table is linked in, has exactly
// one line per English line, no empty line where English has text, and keeps what the program
// relies on inside a line (file filter patterns, numbers, the product name, spacing at the ends,
// the digit that the style list replaces).
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "i18n/embedded_tables.h"
#include "i18n/languages.h"

namespace qy {
namespace {

// Collects every non-overlapping match in order, so two lines compare equal only when they hold
// the same pieces in the same sequence; under the filter pattern, "Pictures (*.png *.jpg)|*.png"
// gives "*.png", "*.jpg", "|", "*.png".
std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it)
    out.push_back(it->str());
  return out;
}

// The empty check comes first so front() is never read on an empty string; an empty line counts as
// not starting with a space.
bool StartsWithSpace(const std::string& s) {
  return !s.empty() && s.front() == ' ';
}
bool EndsWithSpace(const std::string& s) {
  return !s.empty() && s.back() == ' ';
}

// Both sides are sets of codes, so only which languages have tables is compared; English is left
// out of the expected side because it has no embedded table.
TEST(TextTables, EveryTranslatedLanguageHasItsTableAndNoOtherTableExists) {
  std::set<std::string> codes;
  for (const EmbeddedTable& t : EmbeddedTables()) codes.emplace(t.code);
  std::set<std::string> expected;
  for (const Language& l : Languages())
    if (l.code != "en") expected.emplace(l.code);
  EXPECT_EQ(codes, expected);
  // The nineteen include English, so eighteen tables are expected above.
  EXPECT_EQ(Languages().size(), 19u);
}

// A CR anywhere fails here even though SplitTableLines accepts CR LF, so the embedded texts
// themselves stay LF-only.
TEST(TextTables, EveryTableHasExactlyTheEnglishLinesEndingInOneNewline) {
  for (const Language& l : Languages()) {
    if (l.code == "en") continue;
    const std::string_view text = EmbeddedTableText(l.code);
    ASSERT_FALSE(text.empty()) << l.name;
    EXPECT_EQ(text.back(), '\n') << l.name;
    EXPECT_EQ(text.find('\r'), std::string_view::npos) << l.name;
    // SplitTableLines drops the piece after the final newline ("a\n\nb\n" gives three lines), so a
    // table of newline-ended lines counts exactly its lines.
    EXPECT_EQ(SplitTableLines(text).size(), static_cast<std::size_t>(kUiTextLines)) << l.name;
  }
}

TEST(TextTables, LinesKeepPlaceholdersNumbersAndSpacing) {
  const UiTextTable& english = EnglishUiTexts();
  // Matches file-dialog globs such as "*.png" and every bar between filter entries, so a
  // translation keeps all of them in the English order.
  const std::regex filter(R"(\*\.[A-Za-z0-9]+|\|)");
  const std::regex number(R"(\d+)");
  for (const Language& l : Languages()) {
    if (l.code == "en") continue;
    const std::vector<std::string> lines = SplitTableLines(EmbeddedTableText(l.code));
    // Asserted so that english[i] below stays in range.
    ASSERT_EQ(lines.size(), english.size()) << l.name;
    int translated = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& t = lines[i];
      const std::string& e = english[i];
      SCOPED_TRACE(std::string(l.name) + " line " + std::to_string(i) + ": " + t);
      // Fails only when the translation is blank or all spaces while English has text; an empty
      // English line may stay empty.
      EXPECT_FALSE(t.find_first_not_of(' ') == std::string::npos && !e.empty());
      EXPECT_EQ(StartsWithSpace(t), StartsWithSpace(e));
      EXPECT_EQ(EndsWithSpace(t), EndsWithSpace(e));
      EXPECT_EQ(Matches(t, filter), Matches(e, filter));
      // Only whether a percent sign occurs is compared, not how many there are or what follows
      // them.
      EXPECT_EQ(t.find('%') != std::string::npos, e.find('%') != std::string::npos);
      EXPECT_EQ(t.find("Quillory") != std::string::npos, e.find("Quillory") != std::string::npos);
      // The donation rows name the amount the payment button sends: dollars everywhere, euros
      // in French (the French window shows the euro button).
      const bool euroRow = l.code == "fr" && i >= 183 && i <= 189;
      if (!euroRow) {
        // Digit runs must match in value and order: "10" is one match and "1 0" is two, so a split
        // number fails.
        EXPECT_EQ(Matches(t, number), Matches(e, number));
      }
      if (t != e) ++translated;
    }
    // This line must equal English byte for byte, while the others only keep their patterns.
    EXPECT_EQ(lines[40], english[40]) << l.name << ": the site address is not translated";
    // The style list derives rows from these lines by replacing their last character.
    EXPECT_EQ(lines[82].back(), '1') << l.name;
    EXPECT_EQ(lines[87].back(), '1') << l.name;
    // Integer division rounds down: with a 400-line table, more than 300 lines must differ from
    // English.
    EXPECT_GT(translated, kUiTextLines * 3 / 4) << l.name << " looks untranslated";
  }
}

TEST(TextTables, FrenchDonationRowsNameTheEuroAmountsTheirButtonSends) {
  const std::vector<std::string> lines = SplitTableLines(EmbeddedTableText("fr"));
  const char* amounts[] = {"1,00", "1,50", "2,00", "3,00", "5,00", "10", "15"};
  // rfind with position 0 can only match at the very start, so each row must begin with its
  // amount: row 183 with "1,00", row 188 with "10".
  for (int row = 0; row < 7; ++row)
    EXPECT_EQ(lines[static_cast<std::size_t>(183 + row)].rfind(amounts[row], 0), 0u) << row;
}

TEST(TextTables, TablesAreReadOnceAndFallBackToEnglishForMissingLines) {
  const Language& german = *FindLanguage("German");
  // Equal addresses show that each call returns the same stored table rather than building a new
  // one.
  EXPECT_EQ(&UiTextsOf(german), &UiTextsOf(german));
  EXPECT_EQ(UiTextsOf(german)[0], "Datei");
  EXPECT_EQ(&UiTextsOf(EnglishLanguage()), &EnglishUiTexts());

  // CR LF and LF alone both end a line, a last piece without a newline is kept, an empty middle
  // line is kept, and empty text gives no lines.
  EXPECT_EQ(SplitTableLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(SplitTableLines("a\n\nb\n"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(SplitTableLines("").empty());
}

TEST(Languages, NamesAndMenuCaptionsAreThoseOfTheSettingsFileAndTheMenu) {
  EXPECT_EQ(FindLanguage("Arab")->code, "ar");
  EXPECT_TRUE(FindLanguage("Arab")->rightToLeft);
  EXPECT_EQ(FindLanguage("Swedish")->menuCaption, "Svenska");
  EXPECT_EQ(FindLanguage("Dutch")->menuCaption, "&Nederlands ");
  EXPECT_EQ(FindLanguage("void"), nullptr);
  // Like "Arabic" below, a name must match the settings name exactly, case included; "Arab" is the
  // name that is found.
  EXPECT_EQ(FindLanguage("german"), nullptr);  // names match exactly
  EXPECT_EQ(FindLanguage("Arabic"), nullptr);
  int rightToLeft = 0;
  // Each bool adds 0 or 1, so exactly one language reads right to left.
  for (const Language& l : Languages()) rightToLeft += l.rightToLeft;
  EXPECT_EQ(rightToLeft, 1);
  EXPECT_EQ(Languages().front().name, "Chinese");
  EXPECT_EQ(Languages().back().name, "Turkish");
}

// The part before "_", "." or "@" decides: "nl_BE@euro" gives Dutch, while "pt" and "ja" are none
// of the nineteen, so Brazilian and Portuguese locales give no language.
TEST(Languages, LocaleStringsChooseByTheirLanguagePart) {
  struct Case {
    const char* locale;
    const char* language;  // nullptr: none of the nineteen
  } cases[] = {
      {"de_DE.UTF-8", "German"},
      {"de_AT", "German"},
      {"zh_CN", "Chinese"},
      {"zh_TW.UTF-8", "Chinese"},
      {"fr_CA.UTF-8", "French"},
      {"es_MX", "Spanish"},
      {"ar_EG.UTF-8", "Arab"},
      {"sv_FI", "Swedish"},
      {"el_GR", "Greek"},
      {"nl_BE@euro", "Dutch"},
      {"fi", "Finnish"},
      {"af_ZA", "Afrikaans"},
      {"en_US.UTF-8", "English"},
      {"pt_BR", nullptr},
      {"pt_PT", nullptr},
      {"ja_JP.UTF-8", nullptr},
      {"C", nullptr},
      {"POSIX", nullptr},
      {"C.UTF-8", nullptr},
      {"", nullptr},
      {"d", nullptr},
  };
  for (const Case& c : cases) {
    const Language* l = LanguageOfLocale(c.locale);
    if (c.language == nullptr) {
      EXPECT_EQ(l, nullptr) << c.locale;
    } else {
      // A null result prints as "none" rather than being dereferenced.
      EXPECT_EQ(l ? l->name : "none", c.language) << c.locale;
    }
  }
}

// The first non-empty of LC_ALL, LC_MESSAGES and LANG decides; with LC_ALL "pt_BR.UTF-8" and LANG
// "de_DE", LC_ALL decides, pt is not among the nineteen, and the result is English, not German.
TEST(Languages, EnvironmentIsReadInTheOrderOfTheCLibrary) {
  struct Env {
    const char *all, *messages, *lang;
    const char* expected;
    const char* language = nullptr;  // gettext's LANGUAGE
  } cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", "German"},
      {nullptr, "ru_RU.UTF-8", "de_DE.UTF-8", "Russian"},
      {"it_IT", "ru_RU.UTF-8", "de_DE.UTF-8", "Italian"},
      {"", "", "pl_PL", "Polish"},                   // empty variables count as unset
      {"pt_BR.UTF-8", nullptr, "de_DE", "English"},  // the first set variable decides
      {nullptr, nullptr, nullptr, "English"},
      // LANGUAGE: its first language of the nineteen wins, unless the locale is C.
      {nullptr, nullptr, "en_US.UTF-8", "German", "de_DE:en"},
      {nullptr, nullptr, "de_DE.UTF-8", "French", "pt_BR:fr:de"},
      {nullptr, nullptr, "it_IT.UTF-8", "Italian", "pt_BR:ja"},
      {"ru_RU.UTF-8", nullptr, "en_US.UTF-8", "Polish", "pl"},
      {nullptr, nullptr, "C", "English", "de"},
      {nullptr, nullptr, "C.UTF-8", "English", "de"},
      {nullptr, nullptr, nullptr, "English", "de"},
      {nullptr, nullptr, "fr_FR", "French", ""},
  };
  for (const Env& e : cases) {
    // The lambda reaches the current case through this static pointer, so it captures nothing and
    // can convert to a plain function pointer.
    static const Env* current;
    current = &e;
    const auto get = [](const char* name) -> const char* {
      const std::string n = name;
      if (n == "LC_ALL") return current->all;
      if (n == "LC_MESSAGES") return current->messages;
      if (n == "LANG") return current->lang;
      if (n == "LANGUAGE") return current->language;
      // Any other variable name reads as unset.
      return nullptr;
    };
    // A Language is always returned, with English when nothing matches, so .name is read without a
    // null check.
    EXPECT_EQ(LanguageFromEnvironment(get).name, e.expected)
        << (e.lang ? e.lang : "-") << " / " << (e.language ? e.language : "-");
  }
}

}  // namespace
}  // namespace qy
