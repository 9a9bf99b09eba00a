// The script window driven as a user would: lines from the pop-up menu, save and load, the
// command line, a run through the render controller, and a stop in the middle of a run.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTemporaryDir>

#include "automation/script_window.h"
#include "desktop/desktop_support.h"
#include "graphics/core/random.h"
#include "pipeline/styles/catalogue.h"
#include "support/fixtures.h"
#include "workspace/actions.h"
#include "workspace/file_commands.h"
#include "workspace/render_controller.h"

namespace qy::test {
namespace {

// A Desktop with a script window installed in the main window's parts, a temporary folder, and a
// queue of answers for input boxes; window is initialised after the Desktop base, so main already
// exists when it is installed.
struct ScriptDesk : Desktop {
  ScriptWindow* window = InstallScriptWindow(main->Parts());
  QTemporaryDir dir;
  std::deque<QString> answers;  // the input boxes' answers
  ScriptDesk() {
    // Each input box takes the next queued answer; when the queue is empty it returns nullopt,
    // which the window treats as a cancelled box.
    window->askValue = [this](QWidget*, const QString&, const QString&,
                              const QString&) -> std::optional<QString> {
      if (answers.empty()) return std::nullopt;
      const QString a = answers.front();
      answers.pop_front();
      return a;
    };
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  // Looks up an action by object name among the script window's children only.
  QAction* Item(const char* name) { return window->findChild<QAction*>(name); }
};

TEST(ScriptWindow, MenuItemsMakeLinesThatSaveAndLoadAgain) {
  ScriptDesk d;
  d.UseSource(PhotoFixture(64, 48));
  d.params->ChooseRow(RowOfStyle(3));
  d.window->AddCurrentEffect();
  const ScriptRow& first = d.window->Model().rows[1];
  EXPECT_EQ(first[kCodeColumn], "3");
  EXPECT_EQ(first[1], std::to_string(d.params->Model().Param(1)));
  EXPECT_FALSE(first[0].empty());
  EXPECT_EQ(d.window->CurrentLine(), 2) << "the next line becomes current";
  ASSERT_NE(d.Item("Line110"), nullptr);
  d.Item("Line110")->trigger();
  EXPECT_EQ(d.window->Model().rows[2][kCodeColumn], "110");
  EXPECT_EQ(d.window->Model().rows[2][0], "Swap left and right images");
  EXPECT_FALSE(d.Item("Line103")->isVisible()) << "the quarter turns are not offered";
  // The resize asks for the size, preset with the picture's; a cancelled box changes nothing.
  d.window->SetCurrentLine(3);
  d.answers = {"32"};
  d.window->AddResizeLine(true);
  EXPECT_EQ(d.window->Model().rows[3], ScriptRow{});
  d.answers = {"32", "24"};
  d.window->AddResizeLine(true);
  // A line holds its name, up to five values and the code in the last column; the resize uses two
  // values and code 101.
  EXPECT_EQ(d.window->Model().rows[3],
            (ScriptRow{"Resize left image", "32", "24", "", "", "", "101"}));
  d.window->SetCurrentLine(2);
  ASSERT_TRUE(d.main->Actions().Trigger("insert-script-line"));
  EXPECT_EQ(d.window->Model().rows.size(), 51u);
  EXPECT_EQ(d.window->Model().rows[3][kCodeColumn], "110");
  const auto* grid = d.window->findChild<QTableWidget*>("StringGrid1");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->rowCount(), 50);
  EXPECT_EQ(grid->item(2, 0)->text(), "Swap left and right images");
  EXPECT_TRUE(grid->isColumnHidden(kCodeColumn));

  ASSERT_TRUE(d.window->SaveScript(d.Path("mine")));  // ".qls" is added
  // A fresh desk loads the saved file and ends up with an equal model, which shows the save and
  // load round trip.
  ScriptDesk other;
  ASSERT_TRUE(other.window->LoadScript(d.Path("mine.qls")));
  EXPECT_EQ(other.window->Model(), d.window->Model());

  // A damaged file is refused with the file and line named; the grid stays as it was.
  QFile bad(d.Path("bad.qls"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("7\r\n50\r\n\x01\x02junk");
  bad.close();
  EXPECT_FALSE(other.window->LoadScript(d.Path("bad.qls")));
  EXPECT_TRUE(other.dialogs->lastError.contains(d.Path("bad.qls") + ", line 3"))
      << other.dialogs->lastError.toStdString();
  // The failed load leaves the model that the earlier load put there.
  EXPECT_EQ(other.window->Model(), d.window->Model());

  // "New script" asks first.
  d.dialogs->confirmAnswers = {false, true};
  ASSERT_TRUE(d.main->Actions().Trigger("new-script"));
  EXPECT_EQ(d.window->Model().rows[1][kCodeColumn], "3");
  ASSERT_TRUE(d.main->Actions().Trigger("new-script"));
  EXPECT_EQ(d.dialogs->lastConfirmText, "Are you sure you wish to start a new script?");
  EXPECT_EQ(d.window->Model().rows[1], ScriptRow{});
  EXPECT_EQ(d.window->Model().rows.size(), 51u);
  EXPECT_EQ(d.window->CurrentLine(), 1);
}

// The menu bar's commands and the two below the pop-up's line items are commands of the action
// table: the menus show the table's actions, scripts run them by name, and they are disabled
// once the window is gone.
TEST(ScriptWindow, ItsMenuCommandsAreCommandsOfTheTable) {
  ScriptDesk d;
  ActionTable& actions = d.main->Actions();
  const auto* bar = d.window->findChild<QMenuBar*>("MainMenu1");
  ASSERT_NE(bar, nullptr);
  // The bar holds exactly these three QAction objects from the table, in this order, not copies of
  // them.
  EXPECT_EQ(bar->actions(), (QList<QAction*>{actions.Action(Command::NewScript),
                                             actions.Action(Command::LoadScript),
                                             actions.Action(Command::SaveScript)}));
  const auto* popup = d.window->findChild<QMenu*>("PopupMenu1");
  ASSERT_NE(popup, nullptr);
  // Only the last two entries of the pop-up are compared, the ones that come after its line items.
  EXPECT_EQ(popup->actions().mid(popup->actions().size() - 2),
            (QList<QAction*>{actions.Action(Command::DeleteScriptLine),
                             actions.Action(Command::InsertScriptLine)}));

  d.params->ChooseRow(RowOfStyle(3));
  d.window->AddCurrentEffect();
  d.window->AddOperationLine(kSwap);
  const Script kept = d.window->Model();
  // The chooser returns a path without an extension, and loading "kept.qls" shows that the save
  // added it.
  d.window->chooseScriptToSave = [&](QWidget*) { return d.Path("kept"); };
  ASSERT_TRUE(actions.Trigger("save-script"));
  d.window->SetCurrentLine(1);
  ASSERT_TRUE(actions.Trigger("delete-script-line"));
  EXPECT_EQ(d.window->Model().rows[1][kCodeColumn], "110") << "the lines below move up";
  d.window->chooseScriptToLoad = [&](QWidget*) { return d.Path("kept.qls"); };
  ASSERT_TRUE(actions.Trigger("load-script"));
  EXPECT_EQ(d.window->Model(), kept);

  // Once the window is deleted and the pointer cleared, triggering any of the script commands by
  // name returns false.
  delete d.window;
  d.window = nullptr;
  for (const char* name :
       {"new-script", "load-script", "save-script", "delete-script-line", "insert-script-line"})
    EXPECT_FALSE(actions.Trigger(name)) << name;
}

TEST(ScriptWindow, EditingAValueStoresItAndMovesTheSlider) {
  ScriptDesk d;
  d.params->ChooseRow(RowOfStyle(3));
  d.window->AddCurrentEffect();
  d.params->ChooseRow(RowOfStyle(0));
  // 300 goes past slider 1's range: the line stores the text as typed, while the slider stops at
  // its maximum.
  d.answers = {"300"};
  d.window->EditValue(1, 1);
  EXPECT_EQ(d.window->Model().rows[1][1], "300");
  EXPECT_EQ(d.params->Model().styleNumber, 3) << "the line's style is chosen";
  EXPECT_EQ(d.params->Model().Param(1), d.params->Model().SliderOf(1).max);
  // Not a number: nothing stored. A line without action keeps no value.
  d.answers = {"abc"};
  d.window->EditValue(1, 1);
  EXPECT_EQ(d.window->Model().rows[1][1], "300");
  d.answers = {"7"};
  d.window->EditValue(5, 2);
  EXPECT_EQ(d.window->Model().rows[5][2], "");
}

TEST(ScriptWindow, TheScriptCommandAndAScriptOnTheCommandLineOpenTheWindow) {
  ScriptDesk d;
  ASSERT_TRUE(d.main->Actions().Action(Command::Script)->isEnabled());
  d.main->Actions().Trigger(Command::Script);
  EXPECT_TRUE(d.window->isVisible());
  EXPECT_TRUE(d.params->isVisible());
  // frameGeometry().right() is the last pixel column inside the frame, so adjoining windows differ
  // by one.
  EXPECT_EQ(d.window->frameGeometry().right() + 1, d.params->frameGeometry().left())
      << "the script window sits to the left of the parameters window";
  d.window->close();
  d.params->close();

  Script script = Script::Empty();
  script.rows[1] = {"Swap left and right images", "", "", "", "", "", "110"};
  SaveScriptFile(d.Path("open.qls").toStdString(), script);
  // A .qls path given on the command line loads the script into the window and shows it.
  d.main->Parts().files->OpenCommandLine({d.Path("open.qls")});
  EXPECT_TRUE(d.window->isVisible());
  EXPECT_EQ(d.window->Model(), script);
  d.main->Parts().files->OpenCommandLine({d.Path("missing.qls")});
  // A missing file gives an information message, not an error.
  EXPECT_EQ(d.dialogs->lastInfo, "File not found");
}

Script ChainScript() {
  Script script = Script::Empty();
  script.rows[1] = {"", "", "", "", "", "", "2"};
  script.rows[2] = {"", "", "", "", "", "", "110"};
  script.rows[4] = {"", "40", "", "", "", "", "0"};
  return script;
}

TEST(ScriptWindow, ARunDrawsWhatTheCommandLineDrawsAndKeepsTheHistoryUsable) {
  ScriptDesk d;
  const Raster photo = PhotoFixture(60, 40);
  d.UseSource(photo);
  ASSERT_TRUE(d.window->SaveScript(d.Path("chain.qls")));  // an empty script first
  const Script script = ChainScript();
  SaveScriptFile(d.Path("chain.qls").toStdString(), script);
  ASSERT_TRUE(d.window->LoadScript(d.Path("chain.qls")));
  std::vector<int> lines;
  // The slot tries to delete and insert lines while each one starts, and the model must still
  // equal the script after the run.
  QObject::connect(d.window, &ScriptWindow::lineStarted, d.window, [&](int line) {
    lines.push_back(line);
    // The lines stay as they are while they run.
    d.main->Actions().Trigger("delete-script-line");
    d.main->Actions().Trigger("insert-script-line");
  });
  // The random seed is fixed at 21, the same as job.seed below, so the run and the reference draw
  // with the same random numbers.
  RandSeed = 21;
  // Enter in the grid runs the script.
  auto* grid = d.window->findChild<QTableWidget*>("StringGrid1");
  ASSERT_NE(grid, nullptr);
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // sendEvent delivers the key at once, and the run is checked as over right after it returns.
  QApplication::sendEvent(grid, &enter);
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(d.window->Model(), script);

  RenderJob job;
  job.seed = 21;
  Raster expected;
  // The reference runs the same steps outside the window; an empty string returned means no error.
  ASSERT_EQ(RunScriptWithJob(ScriptSteps(script, "s"), job, photo, expected), "");
  EXPECT_EQ(Checksum(d.main->Pictures().drawing), Checksum(expected));
  EXPECT_EQ(Checksum(d.main->Pictures().source), Checksum(photo)) << "the source comes back";
  EXPECT_TRUE(d.params->isVisible());
  EXPECT_FALSE(d.main->Render().IsBusy());
  // Every step is in the history: undo steps back over the restored source to the source the
  // second style drew from (the first drawing), and redo brings the photo back (as the history
  // keeps it, recompressed).
  ASSERT_TRUE(d.main->UndoRedo().Entries().CanUndo());
  d.main->Actions().Trigger("undo");
  // After undo the source is the first drawing, not the photo.
  const std::uint64_t undone = Checksum(d.main->Pictures().source);
  EXPECT_NE(undone, Checksum(photo));
  d.main->Actions().Trigger("redo");
  EXPECT_NE(Checksum(d.main->Pictures().source), undone);
  // Redo brings back the source together with the width of 60 that it records.
  EXPECT_EQ(HostOf(*d.main).shared.sourceWidth, 60);
}

TEST(ScriptWindow, AStopDuringTheSecondRenderEndsTheRunWithThePanelsUsable) {
  ScriptDesk d;
  const Raster photo = PhotoFixture(60, 40);
  d.UseSource(photo);
  SaveScriptFile(d.Path("chain.qls").toStdString(), ChainScript());
  ASSERT_TRUE(d.window->LoadScript(d.Path("chain.qls")));
  auto* frame = d.params->findChild<QCheckBox*>("CheckBox1");
  ASSERT_NE(frame, nullptr);
  {
    // The blocker keeps the tick from reaching the checkbox's own handlers; only the checked state
    // is set.
    const QSignalBlocker block(frame);
    frame->setChecked(true);
  }
  int renders = 0;
  QObject::connect(&d.main->Render(), &RenderController::renderStarting, d.window, [&] {
    if (++renders == 2) {
      d.dialogs->confirmAnswers = {true};
      d.main->Render().AskToStop(false);
    }
  });
  std::vector<int> lines;
  QObject::connect(d.window, &ScriptWindow::lineStarted, d.window,
                   [&](int line) { lines.push_back(line); });
  EXPECT_EQ(d.window->SpeedButton1Click(), ScriptOutcome::Stopped);
  EXPECT_EQ(lines, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(renders, 2) << "no finishing render after the stop";
  EXPECT_TRUE(frame->isChecked()) << "the user's frame option is ticked again";
  EXPECT_FALSE(d.main->Render().IsBusy());
  EXPECT_FALSE(d.window->Running());
  const Workspace& ws = d.main->Pictures();
  EXPECT_EQ(ws.drawing.Width(), 60);
  // After the stop, the shared source width matches the source that was left in place.
  EXPECT_EQ(HostOf(*d.main).shared.sourceWidth, ws.source.Width());
  // The history still steps back and forth.
  ASSERT_TRUE(d.main->UndoRedo().Entries().CanUndo());
  d.main->Actions().Trigger("undo");
  EXPECT_TRUE(d.main->UndoRedo().Entries().CanRedo());
  d.main->Actions().Trigger("redo");
  // A new run works after the stop.
  HostOf(*d.main).flags.stopRequested = false;
  EXPECT_EQ(d.window->SpeedButton1Click(), ScriptOutcome::Finished);
}

}  // namespace
}  // namespace qy::test
