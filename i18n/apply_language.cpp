#include "i18n/apply_language.h"

#include <QApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace qy {

namespace {

const Language* g_current = nullptr;
std::unique_ptr<QTranslator> g_qtTranslator;

// Qt names its catalogues by locale; Chinese is ours in simplified characters.
QString QtCatalogueLocale(const Language& language) {
  if (language.code == "zh") return QStringLiteral("zh_CN");
  return QString::fromUtf8(language.code.data(), static_cast<qsizetype>(language.code.size()));
}

void LoadQtTranslations(const Language& language) {
  if (g_qtTranslator) {
    QCoreApplication::removeTranslator(g_qtTranslator.get());
    g_qtTranslator.reset();
  }
  if (language.code == "en") return;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QStringLiteral("qtbase_") + QtCatalogueLocale(language),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return;
  QCoreApplication::installTranslator(translator.get());
  g_qtTranslator = std::move(translator);
}

}  // namespace

void ApplyLanguage(const Language& language) {
  g_current = &language;
  SetCurrentUiTexts(&UiTextsOf(language));
  if (!QCoreApplication::instance()) return;
  LoadQtTranslations(language);
  QGuiApplication::setLayoutDirection(language.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  // Installing a translator already announces a change, but not every language has one: tell
  // every window once more, after the table is in place.
  QEvent change(QEvent::LanguageChange);
  QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
  // The application passes the event on to its windows through the event queue; deliver it
  // now so the captions are new when this returns.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

const Language& CurrentLanguage() {
  return g_current ? *g_current : EnglishLanguage();
}

const Language* LanguageForSettings(std::string& storedName) {
  if (storedName == "void") storedName = std::string(LanguageFromEnvironment().name);
  return FindLanguage(storedName);
}

bool QtTranslationsLoaded() {
  return g_qtTranslator != nullptr;
}

}  // namespace qy
