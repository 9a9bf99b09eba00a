#pragma once
// The main window: the source picture (left) and the drawing (right), the menus, the status
// line with the render progress, and the commands that open, save and step through the
// history of the two pictures. It is thin: the pictures live in a Workspace, the history in a
// History, the render runs through RenderStyle; this class owns the controls and timers.

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "graphics/io/imagefile.h"
#include "pipeline/model/history.h"
#include "pipeline/model/workspace.h"
#include "workspace/desktop_host.h"
#include "workspace/settings_file.h"
#include "workspace/theme.h"
#include "workspace/user_dialogs.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QSlider;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace qy {

class ActionTable;
struct Language;
class ParametersWindow;
class PictureView;
class RenderController;
class ViewController;

class MainWindow : public QMainWindow, public RenderDisplay {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  Workspace& Pictures() { return ws_; }
  History& HistoryRef() { return history_; }
  const std::string& CurrentFileName() const { return currentFileName_; }
  int ImageDpi() const { return imageDpi_; }
  bool Busy() const;
  // The parameters window, created once as the main window's tool window.
  ParametersWindow* CreateParametersWindow();
  ParametersWindow* Parameters() const { return params_; }
  // The render lifecycle: render requests, the stop question, the idle handler.
  RenderController& Render() { return *render_; }
  // Every command of the menus, toolbar and context menus.
  ActionTable& Actions() { return *actions_; }
  // Replaces the file dialogs and questions (tests answer them).
  void SetDialogs(std::unique_ptr<UserDialogs> dialogs);
  UserDialogs& Dialogs() { return *dialogs_; }

  // The pictures changed outside the window's own commands: refresh both views.
  void ShowPictures();

  // --- View -----------------------------------------------------------------------------
  int Zoom() const;
  void SetZoom(int percent);  // the zoom slider TrackBar3, 5..1000
  void CenterImages() override;
  void NaturalSizeDisplay() override;
  // The zoom at which the wider picture fits its view, at most 100.
  void FitZoom();
  ViewController& Views() { return *views_; }

  // --- Crop and the source commands (source_commands.cpp) -------------------------------
  // "Do you wish to crop the image?"; the parameters window is hidden while it is open.
  bool AskCrop();
  // Crops the source (or the drawing) to the rectangle and records it in the history.
  void CropPicture(bool source, Rect rect);
  void CloseManualBrush();
  // The tool windows that the main window's own commands close or ask about (they belong to a
  // layer above this one and register here when they are made).
  struct ToolWindowSet {
    QPointer<QWidget> text;     // TForm9: its live text leaves the drawing before it changes
    QPointer<QWidget> brush;    // TForm13: the manual brush ends before a turn or a crop
    QPointer<QWidget> retouch;  // TForm11: it shows the source as it is, so a resize closes it
  };
  ToolWindowSet& ToolWindows() { return toolWindows_; }
  bool TextWindowShown() const;
  // Closes the add-text window (its live text leaves the drawing) when it is open.
  void CloseTextWindow();
  void RotateRight();  // Rotateright1
  void RotateLeft();   // Rotateleft1
  void RotatePictures(int degrees);
  void AutomaticContrast();         // Automaticcontrast1
  void SwapPictures();              // Swap1
  void ResizeSource(int w, int h);  // resizesource

  // --- History --------------------------------------------------------------------------
  void SaveToHistory(HistoryKind kind);
  void Undo();  // Annuler1
  void Redo();  // Rtablir1

  // --- Opening --------------------------------------------------------------------------
  void OpenPicture();  // Openpicture1
  // The Open command's work after the dialog; an empty path is a cancelled dialog.
  void OpenChosenFile(const QString& path);
  // Opens a dropped or command-line file (kinds by extension; others are ignored). Returns
  // whether the pictures changed.
  bool LoadImageFile(const QString& path);
  void DropFile(const QString& path);
  // File > Open recent: opens the picture as Open does; a file that is gone is taken off the
  // list with a message.
  void OpenRecentPicture(const QString& path);
  // Fills the Open recent menu from the settings' list (disabled when it is empty).
  void UpdateRecentMenu();
  void PastePicture();  // Colleruneimagedepuislepressepapier1
  // Downloads and opens a picture address; false (with a message) when it failed.
  bool OpenAddress(const QString& address);
  // The batch opens a file: it becomes the source and the drawing, shown at 100 % and centred,
  // without a history entry. Returns an empty string, or why the file could not be read.
  QString OpenBatchPicture(const QString& path);
  // A picture that arrived from anywhere becomes the source and the drawing.
  void TakeNewPicture(Raster picture);

  // --- Saving ---------------------------------------------------------------------------
  void SavePicture();     // Savepicture1
  void SaveInProgress();  // Saveinprogress1
  // Writes the drawing as the save commands do; false (with a message) when it failed.
  bool WriteDrawing(const QString& chosenPath, int filter, bool inProgress);
  void CopyDrawing();     // Copierledessindanslepressepapier1
  void SetAsWallpaper();  // EnregistrerenfonddcranWindows1

  // --- Start-up, settings, shutdown -----------------------------------------------------
  // Applies a settings file (missing or damaged files keep the defaults).
  void ReadSettingsFile(const QString& path);
  bool WriteSettingsFile(const QString& path);
  static QString DefaultSettingsPath();
  SettingsValues& Settings() { return settings_; }
  // A language menu item: the language applies to every open window at once and is stored in
  // the settings.
  void ChooseLanguage(const Language& language);
  // The settings' language, or on the very first start ("void") the locale's, applied.
  void ApplyStoredLanguage();
  void SetSkin(Skin skin);
  Skin CurrentSkin() const { return skin_; }
  // The command line's picture file, .qly file, .qls script or web address.
  void HandleCommandLine(const QStringList& args);
  // Opens a script file in the script window (set by the window).
  std::function<void(const QString&)> openScript;
  // Where the settings are written at close (empty: nowhere).
  void SetSettingsPath(const QString& path) { settingsPath_ = path; }
  QString StatusLine() const;
  // The status line: the file name, the source's size and its dots per inch.
  void SetStatus(const std::string& name);

 signals:
  // A settings file was read into Settings(): the tool windows take their values from it.
  void settingsRead();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The render display: progress on the status line, partial drawings on the drawing's view.
  void ShowProgressDisplay(ProgressEvent event, int percent) override;
  void PaintPartialDrawing(const Raster& drawing) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void BuildMenus();
  // Every caption of the menus, the actions and the toolbar from the current language.
  void RetranslateUi();
  void BindCommands();
  void BuildCentre();
  void UpdateUndoRedo();
  // Shows the pictures after an undo or redo step changed one of them.
  void ShowHistoryStep(HistoryKind changed);
  void RememberSaveFolder(const UserDialogs::SaveChoice& choice);
  // The folder the save dialog starts in.
  QString SaveFolder() const;
  void ResetParametersPreview();
  void ShowParametersWindow();
  void ShowError(const QString& text);

  Workspace ws_;
  DesktopHost host_;
  History history_;
  std::unique_ptr<UserDialogs> dialogs_;
  ParametersWindow* params_ = nullptr;
  RenderController* render_ = nullptr;

  std::string currentFileName_ = "Quillory image";
  int imageDpi_ = 72;
  int savedZoom_ = 100;
  QString openDirectory_, saveDirectory_, openDialogFile_;
  QString settingsPath_;
  SettingsValues settings_;
  Skin skin_ = Skin::Charcoal;
  bool contextMenusEnabled_ = true;
  ToolWindowSet toolWindows_;

  ViewController* views_ = nullptr;
  QLabel* statusLabel_ = nullptr;   // Label1
  QString statusText_;              // the status line without the note below
  bool drawingUnfinished_ = false;  // the last render was stopped: the note says so
  void ShowStatusLine();
  QLabel* percentLabel_ = nullptr;       // Label3
  QProgressBar* progressBar_ = nullptr;  // ProgressBar1
  QStackedWidget* menuStack_ = nullptr;
  QMenuBar* mainMenu1_ = nullptr;
  QMenuBar* mainMenu2_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QMenu* popupMenu1_ = nullptr;
  QMenu* popupMenu2_ = nullptr;
  ActionTable* actions_ = nullptr;
  QAction* charcoalAction_ = nullptr;
  QAction* slateAction_ = nullptr;
};

}  // namespace qy
