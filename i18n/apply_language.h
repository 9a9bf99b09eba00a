#pragma once
// Applying a language to the running program: its text table answers UiText, Qt's own dialogs
// (file, colour, font, print, message box buttons) use Qt's translations for it where the
// system has them, and Arabic lays the windows out right to left. Every widget then receives
// QEvent::LanguageChange and re-reads its captions from the table.

#include <string>

#include "i18n/languages.h"

namespace qy {

void ApplyLanguage(const Language& language);

// The language applied last (English before any).
const Language& CurrentLanguage();

// The language a settings file names: the stored name when it is one of the nineteen; when it
// is still "void" (the very first start) the language of the user's locale, which is then
// written back into `storedName`; nullptr for any other name (nothing is applied then, and the
// windows keep their English captions).
const Language* LanguageForSettings(std::string& storedName);

// Whether Qt's translations for `language` were found (they are missing on the system for a
// few languages; those dialogs then stay in English).
bool QtTranslationsLoaded();

}  // namespace qy
