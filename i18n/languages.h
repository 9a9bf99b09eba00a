#pragma once
// The nineteen languages of the user interface: their names in the settings file, the captions
// of their menu items, and their text tables (English built in, the others read from the
// UTF-8 tables linked into the program).

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pipeline/text/ui_text.h"

namespace qy {

struct Language {
  std::string_view name;         // as stored in the settings file, e.g. "German", "Arab"
  std::string_view menuCaption;  // the language menu's item, in the language itself
  std::string_view code;         // ISO 639-1 code: the table file and the locale's language
  bool rightToLeft = false;
};

// The languages in the order of the language menu.
std::span<const Language> Languages();

// The language stored under `name` (an exact match); nullptr for any other name, "void"
// included.
const Language* FindLanguage(std::string_view name);
const Language& EnglishLanguage();

// The table of `language`; built once and kept for the life of the program. A line missing from
// a damaged table reads as the English line.
const UiTextTable& UiTextsOf(const Language& language);

// Splits a table file into its lines: lines end with LF (a CR before it is dropped); a last line
// without LF still counts. Returns the lines found, at most `kUiTextLines + 1` so a caller can
// tell a long table.
std::vector<std::string> SplitTableLines(std::string_view text);

// The raw text of the table with this code; empty when there is none.
std::string_view EmbeddedTableText(std::string_view code);

// The language a locale string names ("de_DE.UTF-8", "zh_CN", "fr", "C"): its language part
// chooses one of the nineteen; nullptr when none matches.
const Language* LanguageOfLocale(std::string_view locale);

// The language of the user's locale as the C library would pick it for messages: the first
// non-empty of LC_ALL, LC_MESSAGES and LANG, after the first of the nineteen in gettext's
// LANGUAGE list (unless the locale is C). English when they name none of the nineteen.
// `getenv` is injectable for tests.
const Language& LanguageFromEnvironment(const char* (*getenv)(const char*) = nullptr);

}  // namespace qy
