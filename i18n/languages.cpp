#include "i18n/languages.h"

#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "i18n/embedded_tables.h"

namespace qy {

namespace {

// Menu order. Captions carry their access-key marker where the language's keyboard has the
// letter; "&English" thus answers to Alt+E.
constexpr std::array<Language, 19> kLanguages = {{
    {"Chinese", "中文", "zh"},
    {"Afrikaans", "&Afrikaans", "af"},
    {"Arab", "العربية", "ar", true},
    {"Czech", "&Český", "cs"},
    {"German", "&Deutsch", "de"},
    {"Greek", "Ελληνικά", "el"},
    {"English", "&English", "en"},
    {"Spanish", "Español", "es"},
    {"French", "&Français", "fr"},
    {"Italian", "&Italiano", "it"},
    {"Latvian", "&Latviešu valoda", "lv"},
    {"Hungarian", "&Magyar", "hu"},
    {"Dutch", "&Nederlands ", "nl"},
    {"Polish", "&Polski", "pl"},
    {"Romanian", "Română", "ro"},
    {"Russian", "&Русский", "ru"},
    {"Finnish", "&Suomen", "fi"},
    {"Swedish", "Svenska", "sv"},
    {"Turkish", "&Türkçe", "tr"},
}};

UiTextTable BuildTable(const Language& language) {
  UiTextTable table = EnglishUiTexts();
  const std::vector<std::string> lines = SplitTableLines(EmbeddedTableText(language.code));
  for (std::size_t i = 0; i < lines.size() && i < table.size(); ++i) table[i] = lines[i];
  return table;
}

}  // namespace

std::span<const Language> Languages() {
  return kLanguages;
}

const Language* FindLanguage(std::string_view name) {
  for (const Language& l : kLanguages)
    if (l.name == name) return &l;
  return nullptr;
}

const Language& EnglishLanguage() {
  return *FindLanguage("English");
}

const UiTextTable& UiTextsOf(const Language& language) {
  if (language.code == "en") return EnglishUiTexts();
  // Tables are built on first use; windows may ask from the user-interface thread only, but the
  // lock keeps a test or a helper thread safe as well.
  static std::mutex mutex;
  static std::map<std::string_view, std::unique_ptr<UiTextTable>> built;
  std::lock_guard lock(mutex);
  std::unique_ptr<UiTextTable>& slot = built[language.code];
  if (!slot) slot = std::make_unique<UiTextTable>(BuildTable(language));
  return *slot;
}

std::vector<std::string> SplitTableLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty() && lines.size() <= static_cast<std::size_t>(kUiTextLines)) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view EmbeddedTableText(std::string_view code) {
  for (const EmbeddedTable& t : EmbeddedTables())
    if (t.code == code) return t.text;
  return {};
}

const Language* LanguageOfLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]; only the language part decides.
  const std::size_t end = locale.find_first_of("_.@-");
  const std::string_view language = locale.substr(0, end);
  if (language.size() < 2 || language.size() > 3) return nullptr;  // "C", "POSIX", ""
  for (const Language& l : kLanguages)
    if (l.code == language) return &l;
  return nullptr;
}

const Language& LanguageFromEnvironment(const char* (*getenv)(const char*)) {
  const auto get = [getenv](const char* name) -> const char* {
    const char* value = getenv ? getenv(name) : std::getenv(name);
    return value && *value ? value : nullptr;  // an empty variable counts as unset
  };
  // The locale of messages as the C library picks it: the first variable that is set decides.
  const char* locale = nullptr;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if ((locale = get(variable))) break;
  // GNU gettext's list of preferred languages ("de_DE:de:en") comes first, as it does for the
  // desktop's other programs, unless the locale is the plain C one (then it is ignored).
  const std::string_view l = locale ? locale : "C";
  const bool plainC = l == "C" || l == "POSIX" || l.starts_with("C.");
  if (const char* list = get("LANGUAGE"); list && !plainC) {
    std::string_view rest = list;
    while (!rest.empty()) {
      const std::size_t colon = rest.find(':');
      if (const Language* language = LanguageOfLocale(rest.substr(0, colon))) return *language;
      if (colon == std::string_view::npos) break;
      rest.remove_prefix(colon + 1);
    }
  }
  const Language* language = locale ? LanguageOfLocale(locale) : nullptr;
  return language ? *language : EnglishLanguage();
}

}  // namespace qy
