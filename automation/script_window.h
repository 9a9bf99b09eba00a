#pragma once
// The script window: a grid of lines, each a drawing style with its five sliders or an
// operation on the two pictures, made from the grid's pop-up menu, kept in ".qls" files and run
// top to bottom. Every style line renders through the render controller as Draw! does, with
// the style chosen in the parameters window and its sliders set from the line; the finishing
// options are applied once, to the final drawing. The window docks to the left of the
// parameters window.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "pipeline/batch/script.h"

class QMenu;
class QMenuBar;
class QPushButton;
class QTableWidget;
class QTimer;

namespace qy {

class ActionTable;
class CommandWindow;
class ParametersWindow;
class PictureCommands;
class RenderController;
class ViewController;
struct PictureFile;
struct WindowParts;
struct Workspace;

class ScriptWindow : public QWidget {
  Q_OBJECT

 public:
  // What the window works with: the main window (the parent, and its dialogs, status line and
  // history), the pictures and their file, the render, the views and the picture commands that
  // run the operation lines, and the action table that holds the commands of its menus.
  struct Parts {
    QWidget* owner;
    CommandWindow* window;
    Workspace* pictures;
    const PictureFile* file;
    RenderController* render;
    ViewController* views;
    PictureCommands* edits;
    ParametersWindow* parameters;
    ActionTable* actions;
  };
  explicit ScriptWindow(const Parts& parts);
  ~ScriptWindow() override;

  // The questions the window asks, replaceable by tests: the file dialogs (an empty string
  // when cancelled) and the input boxes (nothing when cancelled).
  std::function<QString(QWidget*)> chooseScriptToLoad;
  std::function<QString(QWidget*)> chooseScriptToSave;
  std::function<std::optional<QString>(QWidget*, const QString& title, const QString& prompt,
                                       const QString& preset)>
      askValue;

  const Script& Model() const { return script_; }
  // The line (grid row 1..) the menu items write into.
  int CurrentLine() const { return current_; }
  void SetCurrentLine(int line);

  // The pop-up menu's items: a line of the operation `code` (101..111), the current effect,
  // the two resize lines (asking for the size), deleting and inserting a line (the commands
  // "delete-script-line" and "insert-script-line").
  void AddOperationLine(int code);
  void AddCurrentEffect();
  void AddResizeLine(bool source);
  void DeleteLine();
  void InsertLine();
  // A click on a value cell (columns 1..5): asks for the value, stores it and applies the line
  // to the parameters window.
  void EditValue(int line, int column);

  // Loads a file into the grid; a damaged file is refused with a message and the grid stays as
  // it was. Returns whether it was loaded.
  bool LoadScript(const QString& path);
  bool SaveScript(const QString& path);

  // "Run script" (SpeedButton1, Enter): runs every line; returns when the run ended.
  ScriptOutcome SpeedButton1Click();
  bool Running() const { return running_; }

 signals:
  // A line of the run is about to run (tests follow the run with it).
  void lineStarted(int line);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Panels;
  // The menu bar's commands "new-script" (asks first), "load-script" and "save-script".
  void StartNewScript();      // Newscript1
  void LoadChosenScript();    // Loadscript1
  void SaveToChosenScript();  // Savescript1
  void RetranslateUi();
  void FitWidth();
  void ShowScript();
  void ShowLine(int line);
  void CellClicked(int row, int column, Qt::MouseButton button);
  // Selects the line's style in the parameters window and moves the sliders of its values.
  void ApplyLineToParameters(int line);
  // The docking: the other window follows the active one.
  void DockParametersToMe();
  void DockMeToParameters();

  QWidget* owner_;
  CommandWindow& window_;
  Workspace& pictures_;
  const PictureFile& file_;
  RenderController& render_;
  ViewController& views_;
  PictureCommands& edits_;
  ParametersWindow* parameters_;
  // The table outlives the window but for the main window's end, when it goes first.
  QPointer<ActionTable> actions_;
  Script script_ = Script::Empty();
  int current_ = 1;
  std::optional<Raster> stored_;  // StoredBitmap
  bool running_ = false;
  bool stopRequested_ = false;  // the user stopped the run (Escape)
  bool docking_ = false;
  QMenuBar* menu_ = nullptr;
  QTableWidget* grid_ = nullptr;  // StringGrid1
  QMenu* popup_ = nullptr;        // PopupMenu1
  QPushButton* run_ = nullptr;    // SpeedButton1
  QTimer* clickBlock_ = nullptr;  // Timer1
};

// Creates the script window of the main window, binds "Script..." to it and opens the ".qls"
// files of the command line in it.
ScriptWindow* InstallScriptWindow(const WindowParts& parts);

}  // namespace qy
