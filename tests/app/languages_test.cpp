// The nineteen languages in the running program: the language menu, every open window following
// a change at once, the language at start (stored or guessed from the locale), and back to
// English exactly as it started.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>
#include <vector>

#include "app/about_window.h"
#include "app/credits_window.h"
#include "app/donation_window.h"
#include "app/help_menu.h"
#include "automation/batch_window.h"
#include "desktop/desktop_support.h"
#include "i18n/apply_language.h"
#include "i18n/extra_texts.h"
#include "i18n/tr.h"
#include "pipeline/styles/catalogue.h"
#include "pipeline/text/ui_lines.h"
#include "tools/frames/frame_window.h"
#include "tools/print/print_window.h"
#include "tools/resize/resize_window.h"
#include "tools/retouch/retouch_window.h"
#include "tools/text/text_window.h"
#include "workspace/actions.h"
#include "workspace/picture_view.h"
#include "workspace/toolbar.h"
#include "workspace/view_controller.h"

namespace qy::test {
namespace {

// The program's windows as they are at start: main, parameters, batch, the tool windows and
// the information windows, all shown.
struct AllWindows : Desktop {
  BatchWindow* batch = nullptr;
  HelpWindows help;
  ResizeWindow* resize = nullptr;
  RetouchWindow* retouch = nullptr;
  TextWindow* text = nullptr;
  FrameWindow* frame = nullptr;
  PrintWindow* print = nullptr;

  AllWindows() {
    batch = InstallBatchWindow(main->Parts());
    help = InstallHelpCommands(main->Parts());
    resize = InstallResizeWindow(main->Parts());
    retouch = InstallRetouchWindow(main->Parts());
    text = InstallTextWindow(main->Parts());
    frame = InstallFrameWindow(main->Parts());
    print = InstallPrintWindow(main->Parts());
    for (QWidget* w :
         std::initializer_list<QWidget*>{params, batch, help.about, help.credits, help.donation,
                                         resize, retouch, text, frame, print})
      w->show();
  }
};

QString Plain(QString text) {
  return text.remove('&');
}

QString Line(const Language& l, int line) {
  return QString::fromStdString(UiTextsOf(l)[static_cast<std::size_t>(line)]);
}

// Every text a user can read in the windows below `main`: titles, captions, items, hints.
std::map<QString, QString> Texts(QWidget* main) {
  std::map<QString, QString> texts;
  const auto key = [](const QObject* o) {
    QString k = o->metaObject()->className() + QString(":") + o->objectName();
    for (const QObject* p = o->parent(); p; p = p->parent()) k = p->objectName() + "/" + k;
    return k;
  };
  QList<QWidget*> widgets = main->findChildren<QWidget*>();
  widgets.prepend(main);
  for (QWidget* w : widgets) {
    // Qt's own parts: the menu bar's overflow button and the menu it makes when a language's
    // titles need it.
    if (w->objectName().startsWith("qt_") || (qobject_cast<QMenu*>(w) && w->objectName().isEmpty()))
      continue;
    const QString k = key(w);
    texts[k + ".title"] = w->windowTitle();
    texts[k + ".hint"] = w->toolTip();
    if (auto* l = qobject_cast<QLabel*>(w)) texts[k + ".text"] = l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) texts[k + ".text"] = b->text();
    if (auto* m = qobject_cast<QMenu*>(w)) texts[k + ".text"] = m->title();
    if (auto* c = qobject_cast<QComboBox*>(w)) {
      texts[k + ".text"] = c->placeholderText();
      for (int i = 0; i < c->count(); ++i) texts[k + "." + QString::number(i)] = c->itemText(i);
    }
    if (auto* list = qobject_cast<QListWidget*>(w))
      for (int i = 0; i < list->count(); ++i)
        texts[k + "." + QString::number(i)] = list->item(i)->text();
    if (auto* t = qobject_cast<Toolbar*>(w))
      for (int b = 1; b <= 17; ++b) texts[k + ".hint" + QString::number(b)] = t->Hint(b);
    for (QAction* a : w->actions())
      texts[key(a) + "@" + k] =
          a->text() + "|" + a->toolTip() + "|" + QString::number(a->isChecked());
  }
  return texts;
}

// The English texts of `start` that every line they can come from translates differently in
// `language`: each of them must have changed once `language` is applied. This finds a caption
// set once and forgotten in any window, without naming the window.
std::vector<QString> StayedEnglish(const std::map<QString, QString>& start,
                                   const std::map<QString, QString>& now,
                                   const Language& language) {
  const auto key = [](QString text) { return text.remove('&').trimmed(); };
  std::multimap<QString, int> lines;  // English text -> its table lines
  for (int i = 0; i < kUiTextLines; ++i)
    lines.emplace(key(QString::fromStdString(EnglishUiTexts()[static_cast<std::size_t>(i)])), i);
  std::vector<QString> stayed;
  for (const auto& [k, english] : start) {
    const QString text = key(english.section('|', 0, 0));
    if (text.isEmpty()) continue;
    const auto [first, last] = lines.equal_range(text);
    if (first == last) continue;  // not a table text
    bool translated = true;
    for (auto it = first; it != last; ++it)
      translated = translated && key(Line(language, it->second)) !=
                                     key(QString::fromStdString(EnglishUiTexts()[it->second]));
    const auto found = now.find(k);
    if (translated && found != now.end() && found->second == english) stayed.push_back(k);
  }
  return stayed;
}

TEST(Languages, EveryOpenWindowFollowsEachOfTheNineteenAndEnglishComesBackAsItStarted) {
  ApplyLanguage(EnglishLanguage());
  AllWindows d;
  const std::map<QString, QString> start = Texts(d.main.get());
  ActionTable& actions = d.main->Actions();
  QMenu* languageMenu = d.main->findChild<QMenu*>("Changelanguage1");
  ASSERT_NE(languageMenu, nullptr);
  ASSERT_EQ(languageMenu->actions().size(), 19);
  const ListRowEntry& pencil1 = StyleListRows()[1];
  const int sliderLine = StyleCatalogue()[0].params[0].caption.line;
  ASSERT_GT(sliderLine, 0);
  // The lines the action table gives the first and the coffee button's hints, and the
  // language submenu's caption.
  const int openHint = SpecOf(*CommandOfToolbarButton(1)).caption.line;
  const int coffeeHint = SpecOf(*CommandOfToolbarButton(14)).caption.line;
  int languageMenuLine = -1;
  for (const MenuSpec& menu : MainMenuLayout())
    for (const MenuItem& menuItem : menu.items)
      if (menuItem.objectName == "Changelanguage1") languageMenuLine = menuItem.caption.line;
  ASSERT_GE(languageMenuLine, 0);

  for (const Language& l : Languages()) {
    QAction* item = actions.LanguageAction(l);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().toStdString(), l.menuCaption) << "named in its own language";
    EXPECT_TRUE(item->isEnabled());
    const std::string name(l.name);
    // Chosen as a script would, by its script name.
    ASSERT_TRUE(actions.Trigger("language-" + QString::fromStdString(name).toLower().toStdString()))
        << name;
    EXPECT_EQ(d.main->Parts().settings->language, name);
    EXPECT_TRUE(item->isChecked()) << name;
    // The main window: menus, commands, toolbar hints, the drawing's hint, the direction.
    EXPECT_EQ(Plain(d.main->findChild<QMenu*>("Help1")->title()), Line(l, ui::kHelpMenu)) << name;
    EXPECT_EQ(Plain(d.main->findChild<QMenu*>("Changelanguage1")->title()),
              Line(l, languageMenuLine))
        << name;
    EXPECT_EQ(Plain(actions.Action(Command::About)->text()), Line(l, ui::kAboutCaption)) << name;
    // The hint, followed by its key.
    EXPECT_TRUE(d.main->Views().ToolbarPanel()->Hint(1).startsWith(Line(l, openHint) + " ("))
        << name;
    EXPECT_EQ(d.main->Views().ToolbarPanel()->Hint(14), Line(l, coffeeHint)) << name;
    EXPECT_EQ(d.main->Views().DrawingView()->toolTip(), Line(l, ui::kFullScreenHint)) << name;
    EXPECT_EQ(d.main->isRightToLeft(), l.rightToLeft) << name;
    EXPECT_EQ(d.params->isRightToLeft(), l.rightToLeft) << name;
    Toolbar* toolbar = d.main->Views().ToolbarPanel();
    EXPECT_EQ(toolbar->ButtonLeft(1) > toolbar->width() / 2, l.rightToLeft) << name;
    // The parameters window: caption, the style list and the box, a slider's caption, Draw!.
    EXPECT_EQ(d.params->windowTitle(), Line(l, ui::kParametersCaption)) << name;
    const QString row1 = QString::fromStdString(
        ComposeRowText(pencil1, UiTextsOf(l)[static_cast<std::size_t>(pencil1.line)]));
    EXPECT_EQ(d.params->findChild<QListWidget*>("ListBox1")->item(1)->text(), row1) << name;
    EXPECT_EQ(d.params->findChild<QLineEdit*>("Edit1")->text(), row1) << name;
    EXPECT_EQ(d.params->findChild<QLabel*>("Label1")->text(), Line(l, sliderLine)) << name;
    EXPECT_EQ(d.params->findChild<QAbstractButton*>("SpeedButton1")->text(), Line(l, ui::kDraw))
        << name;
    // The other windows.
    EXPECT_EQ(d.batch->windowTitle(), Line(l, ui::kBatchCaption)) << name;
    EXPECT_EQ(d.help.about->windowTitle(), Line(l, ui::kAboutCaption)) << name;
    EXPECT_EQ(d.help.credits->windowTitle(), Line(l, ui::kCreditsCaption)) << name;
    EXPECT_EQ(d.help.donation->windowTitle(), Line(l, ui::kDonationCaption)) << name;
    EXPECT_EQ(d.resize->windowTitle(), Line(l, ui::kResizeCaption)) << name;
    EXPECT_EQ(d.retouch->windowTitle(), Line(l, ui::kRetouchCaption)) << name;
    EXPECT_EQ(d.text->windowTitle(), Line(l, ui::kTextCaption)) << name;
    EXPECT_EQ(d.frame->windowTitle(), Line(l, ui::kFrameCaption)) << name;
    EXPECT_EQ(d.print->windowTitle(), Line(l, ui::kPrintCaption).trimmed()) << name;
    EXPECT_EQ(d.print->findChild<QPushButton*>("PdfButton")->text(), Tr(ExtraText::PrintToPdf))
        << name;
    if (l.code != "en") {
      EXPECT_NE(Tr(ExtraText::PrintToPdf), "Print to PDF file…") << name;
    }
    // The messages read the language when they are shown.
    EXPECT_EQ(Tr(ui::kStopQuestion), Line(l, ui::kStopQuestion)) << name;
    // And no table text anywhere stayed English.
    for (const QString& k : StayedEnglish(start, Texts(d.main.get()), l))
      ADD_FAILURE() << name << ": " << k.toStdString() << " stayed " << start.at(k).toStdString();
  }

  actions.LanguageAction(EnglishLanguage())->trigger();
  EXPECT_EQ(d.main->Parts().settings->language, "English");
  const std::map<QString, QString> end = Texts(d.main.get());
  for (const auto& [k, v] : start) {
    const auto now = end.find(k);
    ASSERT_NE(now, end.end()) << k.toStdString() << " went away";
    EXPECT_EQ(now->second, v) << k.toStdString();
  }
  for (const auto& [k, v] : end)
    EXPECT_TRUE(start.count(k)) << k.toStdString() << " = " << v.toStdString() << " is new";
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

QString SettingsWithLanguage(const QTemporaryDir& dir, const std::string& language) {
  SettingsValues v;
  v.language = language;
  const QString path = dir.filePath("Quillory.ini");
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray::fromStdString(FormatSettings(v)));
  return path;
}

TEST(Languages, TheStoredLanguageOrTheLocaleOnTheFirstStartAppliesAndIsWrittenBack) {
  QTemporaryDir dir;
  ScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", nullptr),
      list("LANGUAGE", nullptr);
  struct Case {
    const char* locale;   // LANG
    std::string stored;   // the settings' language line; "" = no settings file
    std::string applied;  // the language the windows show
    std::string written;  // the line written back
  } cases[] = {
      {"de_DE.UTF-8", "", "German", "German"},      // a new user with a German desktop
      {"fr_FR.UTF-8", "void", "French", "French"},  // the line of a new settings file
      {"ar_EG.UTF-8", "void", "Arab", "Arab"},
      {"zh_CN.UTF-8", "void", "Chinese", "Chinese"},
      {"ru_RU.UTF-8", "void", "Russian", "Russian"},
      {"ja_JP.UTF-8", "void", "English", "English"},  // none of the nineteen
      {"C", "void", "English", "English"},
      {"de_DE.UTF-8", "Italian", "Italian", "Italian"},  // a stored choice wins over the locale
      {"de_DE.UTF-8", "Klingon", "English", "Klingon"},  // unknown: nothing applied, kept
  };
  for (const Case& c : cases) {
    ApplyLanguage(EnglishLanguage());
    setenv("LANG", c.locale, 1);
    const QString path =
        c.stored.empty() ? dir.filePath("missing.ini") : SettingsWithLanguage(dir, c.stored);
    Desktop d;
    d.main->ReadSettingsFile(path);
    const std::string label = std::string(c.locale) + " / " + c.stored;
    EXPECT_EQ(CurrentLanguage().name, c.applied) << label;
    EXPECT_EQ(d.main->findChild<QMenu*>("File1")->title().remove('&'),
              QString::fromStdString(UiTextsOf(CurrentLanguage())[0]))
        << label;
    EXPECT_TRUE(d.main->Actions().LanguageAction(CurrentLanguage())->isChecked()) << label;
    const QString out = dir.filePath("written.ini");
    ASSERT_TRUE(d.main->WriteSettingsFile(out));
    SettingsValues back;
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ParseSettings(f.readAll().toStdString(), back);
    EXPECT_EQ(back.language, c.written) << label;
  }
  ApplyLanguage(EnglishLanguage());
}

}  // namespace
}  // namespace qy::test
