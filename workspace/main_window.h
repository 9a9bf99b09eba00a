#pragma once
// The main window, the program's composition root: it makes the pictures, the render
// controller, the views, the action table and the command classes (file commands, picture
// commands, history commands, the status display, the menus, the window style and language),
// hands each the parts it uses and binds the commands to the table. It applies the settings
// file to its parts.

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <memory>
#include <string>

#include "graphics/io/imagefile.h"
#include "pipeline/model/history.h"
#include "pipeline/model/workspace.h"
#include "workspace/command_window.h"
#include "workspace/desktop_host.h"
#include "workspace/settings_file.h"
#include "workspace/user_dialogs.h"
#include "workspace/window_parts.h"

namespace qy {

class ActionTable;
class Appearance;
class FileCommands;
class HistoryCommands;
class MainMenus;
class PictureCommands;
class ParametersWindow;
class RenderController;
class StatusDisplay;
class ViewController;

class MainWindow : public QMainWindow, public CommandWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The parts the window is composed of (tests and the program's start reach them here).
  // What the tool, automation and help windows are made from.
  WindowParts Parts();
  // The source, the drawing and their finishing.
  Workspace& Pictures() { return ws_; }
  // The render lifecycle: render requests, the stop question, the idle handler.
  RenderController& Render() { return *render_; }
  // Every command of the menus, toolbar and context menus.
  ActionTable& Actions() { return *actions_; }
  // The two picture views, the toolbar and the zoom.
  ViewController& Views() { return *views_; }
  // Undo, redo and the history of both pictures.
  HistoryCommands& UndoRedo() { return *historyCommands_; }
  // The status line and the render's progress display.
  StatusDisplay& Status() { return *status_; }
  // The window style and the language.
  Appearance& Looks() { return *appearance_; }

  // Replaces the file dialogs and questions (tests answer them).
  void SetDialogs(std::unique_ptr<UserDialogs> dialogs);
  // The pictures changed outside the window's own commands: refresh both views.
  void ShowPictures() override;

  // --- Start-up, settings, shutdown -----------------------------------------------------
  // Applies a settings file (missing or damaged files keep the defaults).
  void ReadSettingsFile(const QString& path);
  bool WriteSettingsFile(const QString& path);
  // Where the settings are written at close (empty: nowhere).
  void SetSettingsPath(const QString& path) { settingsPath_ = path; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  // What the command classes and the tool windows reach of the window.
  QWidget* DialogParent() override { return this; }
  UserDialogs& Dialogs() override { return *dialogs_; }
  void SetStatus(const std::string& name) override;
  void SaveToHistory(HistoryKind kind) override;
  void ClearStoppedNote() override;
  ParametersWindow* Parameters() const override { return params_; }
  void ShowParametersWindow() override;
  int RenderProgress() const override;

 private:
  void CreateParametersWindow();
  // Every caption of the menus, the actions and the toolbar from the current language.
  void RetranslateUi();
  void BindCommands();
  // The settings just read, applied to the window, its commands and its tool windows.
  void ApplySettings();
  // The settings as the window stands, for writing.
  SettingsValues CurrentSettings() const;
  void BuildCentre();

  Workspace ws_;
  DesktopHost host_;
  History history_;
  std::unique_ptr<UserDialogs> dialogs_;
  ParametersWindow* params_ = nullptr;
  RenderController* render_ = nullptr;

  PictureFile file_;
  FileCommands* files_ = nullptr;
  PictureCommands* edits_ = nullptr;
  HistoryCommands* historyCommands_ = nullptr;
  Appearance* appearance_ = nullptr;
  int savedZoom_ = 100;
  QString settingsPath_;
  SettingsValues settings_;
  bool contextMenusEnabled_ = true;
  ToolWindowSet toolWindows_;

  ViewController* views_ = nullptr;
  StatusDisplay* status_ = nullptr;  // the status line and the render's progress
  ActionTable* actions_ = nullptr;
  std::unique_ptr<MainMenus> menus_;
};

}  // namespace qy
