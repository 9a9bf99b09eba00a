// What a new user meets first: the sample pictures at start, the save folder, a picture from
// the command line, the status line after a swap, the keyboard in the menus and the style box,
// where the parameters window appears, and the stop question's title.

#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <fstream>

#include "desktop/desktop_support.h"
#include "graphics/io/builtin.h"
#include "graphics/io/imagefile.h"
#include "i18n/apply_language.h"
#include "pipeline/model/view_model.h"
#include "pipeline/styles/catalogue.h"
#include "support/fixtures.h"
#include "workspace/actions.h"
#include "workspace/file_commands.h"
#include "workspace/toolbar.h"
#include "workspace/view_controller.h"

namespace qy::test {
namespace {

TEST(NewUser, TheSampleDrawingShowsBesideTheSampleAtStart) {
  Desktop d;
  EXPECT_EQ(d.main->Pictures().source, BuiltinPicture(builtin::kSampleSource));
  EXPECT_EQ(d.main->Pictures().drawing, BuiltinPicture(builtin::kSampleDrawing));
}

TEST(NewUser, TheSaveDialogStartsInTheFolderOfTheFileChosenLast) {
  Desktop d;
  QTemporaryDir dir;
  const QString chosen = dir.filePath("elsewhere/drawing.png");
  QDir().mkpath(dir.filePath("elsewhere"));
  // The dialog showed another folder than the one of the typed file name.
  d.dialogs->saveAnswers = {{true, chosen, 2, dir.path()}, {}};
  d.main->findChild<QAction*>("Savepicture1")->trigger();
  ASSERT_TRUE(QFileInfo::exists(chosen));
  d.main->findChild<QAction*>("Savepicture1")->trigger();
  EXPECT_EQ(d.dialogs->lastSaveDirectory, dir.filePath("elsewhere"));
}

TEST(NewUser, APictureFromTheCommandLineIsFittedAsWithOpen) {
  QTemporaryDir dir;
  const QString path = dir.filePath("large.png");
  WritePngFile(path.toStdString(), PhotoFixture(2400, 1600));
  Desktop viaOpen;
  viaOpen.dialogs->openAnswers = {path};
  viaOpen.main->findChild<QAction*>("Openpicture1")->trigger();
  Desktop viaCommandLine;
  viaCommandLine.main->Parts().files->OpenCommandLine({path});
  EXPECT_LT(viaOpen.main->Views().Zoom(), 100);
  EXPECT_EQ(viaCommandLine.main->Views().Zoom(), viaOpen.main->Views().Zoom());
}

// A dropped picture is shown as Ctrl+O shows it: fitted, and named by its file name alone.
TEST(NewUser, ADroppedPictureIsFittedAndNamedAsAfterOpen) {
  QTemporaryDir dir;
  const QString path = dir.filePath("large.png");
  WritePngFile(path.toStdString(), PhotoFixture(2400, 1600));
  Desktop viaOpen;
  viaOpen.dialogs->openAnswers = {path};
  viaOpen.main->findChild<QAction*>("Openpicture1")->trigger();
  Desktop viaDrop;
  viaDrop.main->Parts().files->DropFile(path);
  EXPECT_LT(viaDrop.main->Views().Zoom(), 100);
  EXPECT_EQ(viaDrop.main->Views().Zoom(), viaOpen.main->Views().Zoom());
  EXPECT_EQ(viaDrop.main->Status().StatusLine(), viaOpen.main->Status().StatusLine());
  EXPECT_TRUE(viaDrop.main->Status().StatusLine().startsWith("large.png - 2400x1600"));
  EXPECT_EQ(viaDrop.main->Parts().file->name, "large.png");
}

// The first save of a session starts in the folder of the picture on screen (then the folder
// of the last save); a typed extension chooses the format; saving keeps the view's zoom.
TEST(NewUser, TheSaveDialogStartsBesideThePictureAndATypedExtensionChoosesTheFormat) {
  QTemporaryDir dir;
  const QString photo = dir.filePath("photo.png");
  WritePngFile(photo.toStdString(), PhotoFixture(60, 40));
  Desktop d;
  d.dialogs->openAnswers = {photo};
  d.main->findChild<QAction*>("Openpicture1")->trigger();
  d.main->Views().SetZoom(50);
  d.dialogs->saveAnswers = {{true, dir.filePath("typed.bmp"), 1, dir.path()},
                            {true, dir.filePath("plain"), 1, dir.path()}};
  d.main->findChild<QAction*>("Savepicture1")->trigger();
  EXPECT_EQ(d.dialogs->lastSaveDirectory, dir.path());
  EXPECT_EQ(d.main->Views().Zoom(), 50);
  ASSERT_TRUE(QFileInfo::exists(dir.filePath("typed.bmp")));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("typed.bmp.jpg")));
  const std::string bmp = dir.filePath("typed.bmp").toStdString();
  std::ifstream in(bmp, std::ios::binary);
  char head[2] = {};
  in.read(head, 2);
  EXPECT_EQ(std::string(head, 2), "BM");
  // No extension typed: the filter's (JPEG) is added.
  d.main->findChild<QAction*>("Savepicture1")->trigger();
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("plain.jpg")));
  // Without a picture from a file, the first save starts in the user's pictures folder.
  Desktop fresh;
  fresh.main->findChild<QAction*>("Savepicture1")->trigger();
  EXPECT_EQ(fresh.dialogs->lastSaveDirectory,
            QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
}

TEST(NewUser, AfterAFailedOpenTheParametersWindowComesBack) {
  QTemporaryDir dir;
  const QString broken = dir.filePath("broken.jpg");
  QFile f(broken);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("\xFF\xD8 not really a photo");
  f.close();
  Desktop d;
  d.params->ShowWindow();
  ASSERT_TRUE(d.params->isVisible());
  d.dialogs->openAnswers = {broken};
  d.main->findChild<QAction*>("Openpicture1")->trigger();
  EXPECT_FALSE(d.dialogs->lastError.isEmpty());
  EXPECT_TRUE(d.params->isVisible());
}

// The keys other Linux programs use: Ctrl+Shift+Z and Ctrl+Y redo as Ctrl+Alt+Z does; the view
// menu holds the zoom commands, Zoom to fit among them, and shows their keys.
TEST(NewUser, RedoAndZoomAnswerTheUsualKeysAndTheViewMenuShowsThem) {
  Desktop d;
  const QList<QKeySequence> redo = d.main->findChild<QAction*>("Rtablir1")->shortcuts();
  for (const char* key : {"Ctrl+Alt+Z", "Ctrl+Shift+Z", "Ctrl+Y"})
    EXPECT_TRUE(redo.contains(QKeySequence(key))) << key;
  QMenu* view = d.main->findChild<QMenu*>("View1");
  ASSERT_NE(view, nullptr);
  QStringList names;
  for (QAction* a : view->actions()) names << a->objectName();
  EXPECT_EQ(names, QStringList({"Zoomin1", "Zoomout1", "Zoom1001", "Zoomtofit1"}));
  QAction* fit = d.main->findChild<QAction*>("Zoomtofit1");
  EXPECT_EQ(fit->shortcut(), QKeySequence("F"));
  d.UseSource(PhotoFixture(3000, 2000));
  d.main->Views().SetZoom(100);
  fit->trigger();
  EXPECT_LT(d.main->Views().Zoom(), 100);
  // Small pictures are fitted upwards too, as a right click on the 1:1 button does.
  d.UseSource(PhotoFixture(40, 30));
  d.main->Views().SetZoom(100);
  fit->trigger();
  EXPECT_GT(d.main->Views().Zoom(), 100);
}

// Every toolbar hint with a command names its key, also after a change of language.
TEST(NewUser, ToolbarHintsNameTheirKeys) {
  Desktop d;
  const Toolbar* toolbar = d.main->findChild<Toolbar*>("ToolbarPanel");
  ASSERT_NE(toolbar, nullptr);
  struct Case {
    int button;
    QString key;
  };
  for (const Case& c : {Case{1, "Ctrl+O"}, Case{2, "Ctrl+S"}, Case{5, "Ctrl+Z"}, Case{9, "F10"},
                        Case{15, "Ctrl+-"}, Case{16, "Ctrl+0"}, Case{17, "Ctrl++"}})
    EXPECT_TRUE(toolbar->Hint(c.button).endsWith("(" + c.key + ")"))
        << c.button << ": " << toolbar->Hint(c.button).toStdString();
  EXPECT_FALSE(toolbar->Hint(7).contains("("));  // crop has no key
  ApplyLanguage(*FindLanguage("German"));
  EXPECT_TRUE(toolbar->Hint(1).endsWith("(Ctrl+O)") || toolbar->Hint(1).endsWith("(Strg+O)"))
      << toolbar->Hint(1).toStdString();
  ApplyLanguage(EnglishLanguage());
}

// The toolbar's buttons are the commands' actions: a button is enabled and greyed with its menu
// item and runs the same command. Each takes the clicks over its picture and the gap to its
// right, mirrored when the language is written right to left.
TEST(NewUser, ToolbarButtonsAreTheCommandsOfTheTable) {
  Desktop d;
  Toolbar* toolbar = d.main->Views().ToolbarPanel();
  for (const CommandSpec& spec : CommandTable()) {
    if (spec.toolbarButton) {
      EXPECT_EQ(toolbar->Button(spec.toolbarButton)->defaultAction(),
                d.main->Actions().Action(spec.id))
          << spec.scriptName;
    }
  }

  QAction* undo = d.main->Actions().Action(Command::Undo);
  ASSERT_FALSE(undo->isEnabled());
  EXPECT_FALSE(toolbar->ButtonEnabled(5));
  const QImage greyed = toolbar->Button(5)->grab().toImage();
  ASSERT_TRUE(d.main->Actions().Trigger("automatic-contrast"));
  EXPECT_TRUE(undo->isEnabled());
  EXPECT_TRUE(toolbar->ButtonEnabled(5));
  EXPECT_NE(toolbar->Button(5)->grab().toImage(), greyed);  // the active picture
  toolbar->Button(5)->click();
  EXPECT_FALSE(toolbar->ButtonEnabled(5));
  EXPECT_TRUE(toolbar->ButtonEnabled(6));
  EXPECT_TRUE(d.main->Actions().Action(Command::Redo)->isEnabled());

  // The highlight follows the pointer over the buttons and goes when it leaves the toolbar.
  const QImage plain = toolbar->grab().toImage();
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5),
                    QPointF(toolbar->Button(3)->mapToGlobal(QPoint(5, 5))));
  QCoreApplication::sendEvent(toolbar->Button(3), &enter);
  EXPECT_EQ(toolbar->Highlighted(), 3);
  const QImage highlighted = toolbar->grab().toImage();
  EXPECT_NE(highlighted, plain);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(toolbar, &leave);
  EXPECT_EQ(toolbar->Highlighted(), 0);
  EXPECT_EQ(toolbar->grab().toImage(), plain);

  for (const char* language : {"English", "Arab"}) {
    ApplyLanguage(*FindLanguage(language));
    const bool mirrored = toolbar->isRightToLeft();
    const int w = toolbar->width();
    for (int x = 0; x < w; ++x) {
      const int button = ToolbarButtonAt(mirrored ? w - 1 - x : x, w);
      QWidget* under = toolbar->childAt(x, toolbar->height() / 2);
      if (button) {
        EXPECT_EQ(under, toolbar->Button(button)) << x << " in " << language;
      } else {
        EXPECT_EQ(qobject_cast<QToolButton*>(under), nullptr) << x << " in " << language;
      }
    }
  }
  ApplyLanguage(EnglishLanguage());
}

// File > Open recent: the last pictures, newest first, kept in the settings file; a picture
// that is gone is taken off the list with a message.
TEST(NewUser, RecentPicturesAreKeptAndAMissingOneIsTakenOffTheList) {
  QTemporaryDir dir;
  const QString first = dir.filePath("first.png"), second = dir.filePath("second.png");
  WritePngFile(first.toStdString(), PhotoFixture(30, 20));
  WritePngFile(second.toStdString(), PhotoFixture(40, 20));
  const QString settings = dir.filePath("Quillory.ini");
  {
    Desktop d;
    QMenu* recent = d.main->findChild<QMenu*>("Openrecent1");
    ASSERT_NE(recent, nullptr);
    d.main->Parts().settings->recentPictures.clear();
    d.main->Parts().files->UpdateRecentMenu();
    EXPECT_FALSE(recent->menuAction()->isEnabled());
    d.dialogs->openAnswers = {first};
    d.main->findChild<QAction*>("Openpicture1")->trigger();
    d.main->Parts().files->DropFile(second);
    EXPECT_TRUE(recent->menuAction()->isEnabled());
    EXPECT_TRUE(d.main->findChild<QAction*>("Recentpicture1")->text().contains("second.png"));
    EXPECT_TRUE(d.main->findChild<QAction*>("Recentpicture2")->text().contains("first.png"));
    ASSERT_TRUE(d.main->WriteSettingsFile(settings));
  }
  Desktop d;
  d.main->ReadSettingsFile(settings);
  ASSERT_EQ(d.main->Parts().settings->recentPictures.size(), 2u);
  d.main->findChild<QAction*>("Recentpicture2")->trigger();
  EXPECT_EQ(d.main->Pictures().source.Width(), 30);
  EXPECT_TRUE(d.main->findChild<QAction*>("Recentpicture1")->text().contains("first.png"));
  QFile::remove(second);
  d.main->findChild<QAction*>("Recentpicture2")->trigger();
  EXPECT_TRUE(d.dialogs->lastError.contains("second.png"));
  EXPECT_EQ(d.main->Parts().settings->recentPictures.size(), 1u);
  EXPECT_EQ(d.main->Pictures().source.Width(), 30);
  d.main->findChild<QAction*>("Clearrecent1")->trigger();
  EXPECT_TRUE(d.main->Parts().settings->recentPictures.empty());
}

TEST(NewUser, AfterASwapTheStatusLineGivesTheNewSourceSize) {
  Desktop d;
  d.main->Pictures().drawing = PhotoFixture(30, 20);
  UpdateNaturalSizes(d.main->Pictures(), HostOf(*d.main));
  d.main->findChild<QAction*>("Swap1")->trigger();
  EXPECT_TRUE(d.main->Status().StatusLine().contains("30x20"))
      << d.main->Status().StatusLine().toStdString();
}

TEST(NewUser, EveryMenuAndMenuItemHasAnAccessKey) {
  Desktop d;
  auto* bar = d.main->findChild<QMenuBar*>("MainMenu1");
  ASSERT_NE(bar, nullptr);
  int shared = 0;
  const QMenu* languages = d.main->findChild<QMenu*>("Changelanguage1");
  ASSERT_NE(languages, nullptr);
  std::function<void(const QList<QAction*>&)> check = [&](const QList<QAction*>& actions) {
    QString keys;
    for (QAction* a : actions) {
      if (a->isSeparator()) continue;
      const QString text = a->text();
      const int amp = text.indexOf('&');
      // The languages are named as written in each language; "中文" or "Ελληνικά" have no
      // letter of the user's keyboard to mark.
      if (amp < 0 && languages->actions().contains(a)) continue;
      ASSERT_GE(amp, 0) << text.toStdString();
      const QChar key = text[amp + 1].toLower();
      if (keys.contains(key)) ++shared;
      keys += key;
      if (a->menu()) check(a->menu()->actions());
    }
  };
  check(bar->actions());
  // Only a long menu runs out of letters (English: "Script" in the Edit menu).
  EXPECT_LE(shared, 1);
  // The render-time menu and the parameters window's own menu too.
  shared = 0;
  check(d.main->findChild<QMenuBar*>("MainMenu2")->actions());
  check(d.params->findChild<QMenuBar*>("MainMenu1")->actions());
  EXPECT_EQ(shared, 0);
}

TEST(NewUser, AccessKeysSkipLettersTakenAndKeepMarkersGiven) {
  QString used;
  EXPECT_EQ(WithAccessKey("Open", used), "&Open");
  EXPECT_EQ(WithAccessKey("Options", used), "O&ptions");
  EXPECT_EQ(WithAccessKey("Sa&ve", used), "Sa&ve");
  EXPECT_EQ(WithAccessKey("Save", used), "&Save");
  EXPECT_EQ(WithAccessKey("…", used), "…");
  // Arabic words keep their letters joined; Chinese characters come from an input method.
  EXPECT_EQ(WithAccessKey("تحرير", used), "تحرير");
  EXPECT_EQ(WithAccessKey("编辑", used), "编辑");
  EXPECT_EQ(WithAccessKey("Правка", used), "&Правка");
}

TEST(NewUser, ZoomKeysStepInOutAndBackTo100) {
  Desktop d;
  d.main->Views().SetZoom(100);
  d.main->Actions().Trigger(Command::ZoomIn);
  EXPECT_EQ(d.main->Views().Zoom(), ZoomInStep(100));
  d.main->Actions().Trigger(Command::ZoomOut);
  d.main->Actions().Trigger(Command::ZoomOut);
  EXPECT_EQ(d.main->Views().Zoom(), ZoomOutStep(ZoomOutStep(ZoomInStep(100))));
  d.main->Actions().Trigger(Command::ZoomActualSize);
  EXPECT_EQ(d.main->Views().Zoom(), 100);
  // No two commands share a key.
  QStringList keys;
  for (const CommandSpec& spec : CommandTable()) {
    if (spec.shortcut.empty()) continue;
    const QString key = QKeySequence(QString::fromUtf8(spec.shortcut.data())).toString();
    EXPECT_FALSE(keys.contains(key)) << key.toStdString();
    keys << key;
  }
}

// Scripts and automation name commands by their script names: one per command, in one form,
// on the command's action too; a name runs its command, an unknown name runs nothing.
TEST(NewUser, EveryCommandHasAStableScriptName) {
  Desktop d;
  const QRegularExpression form("^[a-z0-9]+(-[a-z0-9]+)*$");
  QStringList names;
  for (const CommandSpec& spec : CommandTable()) {
    const QString name =
        QString::fromUtf8(spec.scriptName.data(), static_cast<qsizetype>(spec.scriptName.size()));
    EXPECT_TRUE(form.match(name).hasMatch()) << name.toStdString();
    EXPECT_FALSE(names.contains(name)) << name.toStdString();
    names << name;
    EXPECT_EQ(CommandByScriptName(spec.scriptName), spec.id);
    EXPECT_EQ(d.main->Actions().Action(spec.id)->property(kScriptNameProperty).toString(), name);
  }
  // The language items too, by the settings file's name of their language.
  for (const Language& l : Languages()) {
    const QString name =
        d.main->Actions().LanguageAction(l)->property(kScriptNameProperty).toString();
    EXPECT_EQ(name, "language-" + QString::fromUtf8(l.name.data(), l.name.size()).toLower());
    EXPECT_TRUE(form.match(name).hasMatch()) << name.toStdString();
    EXPECT_FALSE(names.contains(name)) << name.toStdString();
    names << name;
  }
  EXPECT_FALSE(d.main->Actions().Trigger("language-klingon"));
  d.main->Views().SetZoom(100);
  EXPECT_TRUE(d.main->Actions().Trigger("zoom-in"));
  EXPECT_EQ(d.main->Views().Zoom(), ZoomInStep(100));
  EXPECT_FALSE(d.main->Actions().Trigger("zoom-sideways"));
  EXPECT_EQ(d.main->Views().Zoom(), ZoomInStep(100));
}

void PressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods);
  QCoreApplication::sendEvent(w, &press);
}

TEST(NewUser, TheStyleBoxWorksFromTheKeyboard) {
  Desktop d;
  auto* edit = d.params->findChild<QLineEdit*>("Edit1");
  auto* list = d.params->findChild<QListWidget*>("ListBox1");
  d.params->ShowWindow();
  ASSERT_EQ(d.params->Model().selectedRow, 1);
  // Down chooses the next row whose style can be drawn, skipping headers.
  PressKey(edit, Qt::Key_Down);
  int expected = 2;
  while (!RowAvailable(expected)) ++expected;
  EXPECT_EQ(d.params->Model().selectedRow, expected);
  PressKey(edit, Qt::Key_Up);
  EXPECT_EQ(d.params->Model().selectedRow, 1);
  // Alt+Down and F4 open the list; Escape closes it, Enter chooses its current row.
  PressKey(edit, Qt::Key_Down, Qt::AltModifier);
  EXPECT_TRUE(list->isVisible());
  PressKey(list, Qt::Key_Escape);
  EXPECT_FALSE(list->isVisible());
  PressKey(edit, Qt::Key_F4);
  ASSERT_TRUE(list->isVisible());
  list->setCurrentRow(expected);
  PressKey(list, Qt::Key_Return);
  EXPECT_FALSE(list->isVisible());
  EXPECT_EQ(d.params->Model().selectedRow, expected);
}

TEST(NewUser, TheParametersWindowAppearsBesideTheMainWindowOrBelowItsToolbar) {
  const QSize size(330, 600);
  // Room on the right: beside it, top aligned.
  EXPECT_EQ(ParametersWindowPlace(QRect(0, 0, 1000, 700), size, QRect(0, 0, 1920, 1080), 110),
            QPoint(1000, 0));
  // Room on the left only.
  EXPECT_EQ(ParametersWindowPlace(QRect(600, 50, 1000, 700), size, QRect(0, 0, 1920, 1080), 160),
            QPoint(270, 50));
  // A full-width main window: over its right side, never over the toolbar.
  const QPoint p =
      ParametersWindowPlace(QRect(0, 0, 1920, 1040), size, QRect(0, 0, 1920, 1040), 110);
  EXPECT_GT(p.y(), 110);
  EXPECT_LE(p.x() + size.width(), 1920);
}

// The window manager places the main window after it is shown: the parameters window, placed
// first, follows it, until the user moves the parameters window somewhere else.
TEST(NewUser, TheParametersWindowFollowsTheMainWindowsPlacementUntilTheUserMovesIt) {
  Desktop d;
  d.main->move(0, 0);
  d.params->ShowWindow();
  QCoreApplication::processEvents();
  const QPoint first = d.params->pos();
  d.main->move(40, 30);  // the window manager's placement
  QCoreApplication::processEvents();
  const QPoint followed = d.params->pos();
  EXPECT_NE(followed, first);
  d.params->move(followed + QPoint(7, 9));  // the user's own choice
  QCoreApplication::processEvents();
  d.main->move(10, 10);
  QCoreApplication::processEvents();
  EXPECT_EQ(d.params->pos(), followed + QPoint(7, 9));
}

TEST(NewUser, TheStopQuestionHasATitleThatFits) {
  Desktop d;
  HostOf(*d.main).flags.busy = true;
  d.dialogs->confirmAnswers = {false};
  d.main->Render().AskToStop(false);
  HostOf(*d.main).flags.busy = false;
  ASSERT_EQ(d.dialogs->confirmations, 1);
  // A title bar of a small message box shows about 20 characters.
  EXPECT_LE(d.dialogs->lastConfirmCaption.size(), 20);
  EXPECT_FALSE(d.dialogs->lastConfirmCaption.isEmpty());
}

}  // namespace
}  // namespace qy::test
