// Applying a language to a running Qt program: the current table, Qt's own translations, the
// layout direction, the change event every widget receives; the fonts cover every table.
#include "i18n/apply_language.h"
#include "pipeline/text/ui_lines.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPushButton>
#include <QRawFont>
#include <QWidget>
#include <cstdlib>
#include <set>
#include <vector>

#include "support/qt_app.h"

namespace qy {
namespace {

// A window that counts the change events it receives, as every window of the program does.
class Listening : public QWidget {
 public:
  int changes = 0;

 protected:
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::LanguageChange) ++changes;
    QWidget::changeEvent(e);
  }
};

TEST(ApplyLanguage, SetsTheTableTheDirectionAndTellsEveryWindow) {
  test::EnsureQtApplication();
  Listening window;
  auto* child = new Listening;
  child->setParent(&window);
  for (const Language& l : Languages()) {
    const int before = child->changes;
    ApplyLanguage(l);
    EXPECT_EQ(&CurrentLanguage(), &l);
    EXPECT_EQ(UiText(0), UiTextsOf(l)[0]) << l.name;
    EXPECT_EQ(QGuiApplication::layoutDirection(), l.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight)
        << l.name;
    EXPECT_GT(child->changes, before) << l.name << ": the change reaches children at once";
  }
  ApplyLanguage(*FindLanguage("Arab"));
  EXPECT_TRUE(window.isRightToLeft());
  ApplyLanguage(EnglishLanguage());
  EXPECT_FALSE(window.isRightToLeft());
  EXPECT_EQ(UiText(ui::kFileMenu), "File");
}

TEST(ApplyLanguage, QtDialogButtonsFollowTheLanguage) {
  test::EnsureQtApplication();
  QDialogButtonBox box(QDialogButtonBox::Cancel);
  const QString english = box.button(QDialogButtonBox::Cancel)->text();
  ApplyLanguage(*FindLanguage("German"));
  if (!QtTranslationsLoaded()) GTEST_SKIP() << "Qt's translations are not installed";
  QDialogButtonBox german(QDialogButtonBox::Cancel);
  EXPECT_EQ(german.button(QDialogButtonBox::Cancel)->text().remove('&'), "Abbrechen");
  ApplyLanguage(EnglishLanguage());
  EXPECT_FALSE(QtTranslationsLoaded());
  QDialogButtonBox again(QDialogButtonBox::Cancel);
  EXPECT_EQ(again.button(QDialogButtonBox::Cancel)->text(), english);
}

TEST(ApplyLanguage, SettingsNameTheLanguageOrTheLocaleChoosesItOnce) {
  std::string stored = "Hungarian";
  EXPECT_EQ(LanguageForSettings(stored)->code, "hu");
  stored = "Klingon";
  EXPECT_EQ(LanguageForSettings(stored), nullptr);
  EXPECT_EQ(stored, "Klingon");

  const char* saved = std::getenv("LC_ALL");
  const std::string keep = saved ? saved : "";
  const char* savedList = std::getenv("LANGUAGE");  // gettext's list would come first
  const std::string keepList = savedList ? savedList : "";
  setenv("LC_ALL", "ru_RU.UTF-8", 1);
  unsetenv("LANGUAGE");
  stored = "void";
  EXPECT_EQ(LanguageForSettings(stored)->name, "Russian");
  EXPECT_EQ(stored, "Russian");
  if (saved)
    setenv("LC_ALL", keep.c_str(), 1);
  else
    unsetenv("LC_ALL");
  if (savedList) setenv("LANGUAGE", keepList.c_str(), 1);
}

// Every character of every table is drawn by some installed font (no missing-glyph boxes):
// font fallback can reach every installed family, so each character must be in one of them.
TEST(ApplyLanguage, InstalledFontsCoverEveryTable) {
  test::EnsureQtApplication();
  std::vector<QRawFont> fonts;
  for (const QString& family : QFontDatabase::families()) {
    QRawFont raw = QRawFont::fromFont(QFont(family));
    if (raw.isValid()) fonts.push_back(raw);
  }
  ASSERT_FALSE(fonts.empty());
  for (const Language& l : Languages()) {
    QString all =
        QString::fromUtf8(l.menuCaption.data(), static_cast<qsizetype>(l.menuCaption.size()));
    for (const std::string& line : UiTextsOf(l)) all += QString::fromStdString(line);
    std::set<char32_t> missing;
    for (char32_t c : all.toUcs4()) {
      bool drawn = false;
      for (const QRawFont& f : fonts) drawn = drawn || f.supportsCharacter(c);
      if (!drawn) missing.insert(c);
    }
    EXPECT_TRUE(missing.empty()) << l.name << " has " << missing.size()
                                 << " characters no installed font draws, the first U+" << std::hex
                                 << (missing.empty() ? 0u
                                                     : static_cast<unsigned>(*missing.begin()));
  }
}

}  // namespace
}  // namespace qy
