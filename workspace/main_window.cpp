/*
 * Builds the main window and wires its parts. The render controller comes first, then the action
 * table and menus. BuildCentre makes the views and status display, and the command classes are
 * then given pointers to the window's own members. Next the sample pictures become the first
 * history entries, and the parameters window and Appearance follow. Commands are bound to the
 * action table by lambdas. Settings are read into settings_ and passed to each part;
 * CurrentSettings gathers them back for writing at close.
 */
#include "workspace/main_window.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "graphics/filters/filters.h"
#include "graphics/io/builtin.h"
#include "i18n/extra_texts.h"
#include "i18n/tr.h"
#include "pipeline/render/render_command.h"
#include "pipeline/text/ui_text.h"
#include "workspace/actions.h"
#include "workspace/appearance.h"
#include "workspace/file_commands.h"
#include "workspace/history_commands.h"
#include "workspace/menus.h"
#include "workspace/parameters_window.h"
#include "workspace/picture_commands.h"
#include "workspace/picture_view.h"
#include "workspace/render_controller.h"
#include "workspace/status_display.h"
#include "workspace/toolbar.h"
#include "workspace/view_controller.h"

namespace qy {

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), dialogs_(std::make_unique<UserDialogs>()) {
  setObjectName("TForm1");
  setWindowTitle("Quillory");
  setMinimumSize(770, 110);
  resize(1100, 680);

  render_ = new RenderController(ws_, host_, history_, this);
  render_->SetDialogs(dialogs_.get());
  // The hooks run only later: params_ is still null here and is checked each call, while views_ is
  // used unchecked, so these hooks must not run before BuildCentre sets it.
  render_->styleNumber = [this] { return params_ ? params_->StyleNumber() : 0; };
  render_->holdsBusy = [this] { return views_->CropMode(); };
  render_->idleAllowed = [this] { return isVisible(); };
  render_->mayShowParameters = [this] { return isActiveWindow(); };
  // The zoom in use is kept and context menus are turned off until renderFinished.
  connect(render_, &RenderController::renderStarting, this, [this] {
    savedZoom_ = views_->Zoom();
    contextMenusEnabled_ = false;
    status_->RenderStarting();
  });
  connect(render_, &RenderController::renderEnded, this, [this] {
    // A stop the user asked for (a style that ended itself has cleared the request).
    status_->RenderEnded(render_->StopRequested());
    // The views show the finished pictures at the zoom the user had.
    ShowPictures();
    // Back to the zoom stored at renderStarting.
    views_->SetZoom(savedZoom_);
    views_->StretchedDisplay();
    views_->CenterImages();
  });
  // Context menus come back only on renderFinished, not already on renderEnded.
  connect(render_, &RenderController::renderFinished, this,
          [this] { contextMenusEnabled_ = true; });
  connect(render_, &RenderController::parametersRequested, this, &MainWindow::ShowParametersWindow);

  actions_ = new ActionTable(this);
  menus_ = std::make_unique<MainMenus>(*actions_, this);
  setMenuWidget(menus_->Bars());
  // Must come before the command classes: views_ and status_ are copied into their Parts and would
  // otherwise be passed as null.
  BuildCentre();
  historyCommands_ =
      new HistoryCommands({this, &history_, &ws_, &host_, render_, views_, actions_, &file_}, this);
  connect(render_, &RenderController::historyChanged, historyCommands_,
          &HistoryCommands::UpdateActions);
  files_ = new FileCommands(
      {this, &ws_, &host_, render_, views_, &file_, &settings_, &toolWindows_}, this);
  files_->SetRecentMenu(menus_->RecentMenu());
  edits_ = new PictureCommands({this, &ws_, &host_, render_, views_, &file_, &toolWindows_}, this);
  // Set only now, because the crop question needs edits_, which exists only from the line above.
  views_->confirmCrop = [this] { return edits_->AskCrop(); };
  connect(views_, &ViewController::cropRequested, edits_, &PictureCommands::CropPicture);
  connect(views_->SourceView(), &PictureView::fileDropped, files_, &FileCommands::DropFile);
  BindCommands();
  BindCaptions(this, [this] { RetranslateUi(); });
  // Filters the key presses of the whole application for Escape (see eventFilter); the destructor
  // removes it.
  qApp->installEventFilter(this);

  // The sample pictures and their history entries (never undone).
  ws_.source = BuiltinPicture(builtin::kSampleSource);
  ws_.drawing = BuiltinPicture(builtin::kSampleDrawing);
  UpdateNaturalSizes(ws_, host_);
  // The history starts with exactly the two sample entries; SaveToHistory needs historyCommands_,
  // made above.
  history_.Clear();
  SaveToHistory(HistoryKind::Source);
  SaveToHistory(HistoryKind::Drawing);
  ShowPictures();
  SetStatus(file_.name);
  CreateParametersWindow();
  // Made last, because it takes params_, which exists only after CreateParametersWindow.
  appearance_ = new Appearance({this, actions_, views_, params_, render_, &settings_}, this);
}

MainWindow::~MainWindow() {
  // Taken off first, so that no key press reaches eventFilter while the window's parts are being
  // destroyed.
  qApp->removeEventFilter(this);
  // The tool windows go first: they still talk to the host while they close.
  delete params_;
  // Nulled so that the null checks in moveEvent, resizeEvent, closeEvent and the render hooks do
  // not reach the deleted window.
  params_ = nullptr;
}

void MainWindow::CreateParametersWindow() {
  params_ = new ParametersWindow(*render_, *actions_, settings_, this);
}

WindowParts MainWindow::Parts() {
  return {this,   this,   &ws_,    render_, views_,     actions_,
          files_, edits_, params_, &file_,  &settings_, &toolWindows_};
}

void MainWindow::SetDialogs(std::unique_ptr<UserDialogs> dialogs) {
  // Moving in the new dialogs destroys the old ones, and the render controller, which holds a
  // plain pointer, is given the new one at once.
  dialogs_ = std::move(dialogs);
  render_->SetDialogs(dialogs_.get());
}

// ---------------------------------------------------------------------------------------------
// Building the window

void MainWindow::RetranslateUi() {
  actions_->Retranslate();
  // The null checks let this run before those parts exist.
  if (files_) files_->UpdateRecentMenu();
  if (status_) status_->Refresh();
  menus_->Retranslate();
}

void MainWindow::BindCommands() {
  ActionTable& a = *actions_;
  a.Bind(Command::Open, [this] { files_->OpenPicture(); });
  a.Bind(Command::Save, [this] { files_->SavePicture(); });
  a.Bind(Command::Quit, [this] { close(); });
  a.Bind(Command::Undo, [this] { historyCommands_->Undo(); });
  a.Bind(Command::Redo, [this] { historyCommands_->Redo(); });
  a.Bind(Command::CopyDrawing, [this] { files_->CopyDrawing(); });
  a.Bind(Command::Paste, [this] { files_->PastePicture(); });
  a.Bind(Command::Swap, [this] { edits_->SwapPictures(); });
  a.Bind(Command::Wallpaper, [this] { files_->SetAsWallpaper(); });
  a.Bind(Command::RotateRight, [this] { edits_->RotateRight(); });
  a.Bind(Command::RotateLeft, [this] { edits_->RotateLeft(); });
  a.Bind(Command::AutomaticContrast, [this] { edits_->AutomaticContrast(); });
  // Crop mode starts only while no render is busy.
  a.Bind(Command::Crop, [this] {
    if (!render_->IsBusy()) views_->StartCrop();
  });
  a.Bind(Command::DrawingParameters, [this] {
    // A visible parameters window is only brought forward. Otherwise, and only when no render is
    // busy, the text tool window is closed before the parameters window is shown.
    if (params_ && params_->isVisible()) {
      params_->raise();
      return;
    }
    if (render_->IsBusy()) return;
    toolWindows_.CloseText();
    ShowParametersWindow();
  });
  // The menu's interrupt passes true; Escape in eventFilter passes false.
  a.Bind(Command::InterruptRender, [this] { render_->AskToStop(true); });
  a.Bind(Command::SaveInProgress, [this] { files_->SaveInProgress(); });
  a.Bind(Command::ZoomIn, [this] { views_->ZoomStep(ZoomDirection::In); });
  a.Bind(Command::ZoomOut, [this] { views_->ZoomStep(ZoomDirection::Out); });
  a.Bind(Command::ZoomActualSize, [this] {
    if (render_->IsBusy()) return;
    views_->SetZoom(100);
    views_->CenterImages();
  });
  // As a right click on the 1:1 button: the whole pictures, also above 100 %.
  a.Bind(Command::ZoomToFit, [this] {
    if (!render_->IsBusy()) views_->Fit(false);
  });
}

void MainWindow::BuildCentre() {
  status_ = new StatusDisplay(host_, file_, this);
  status_->showRenderMenu = [this](bool rendering) { menus_->ShowRenderMenu(rendering); };
  // The views, toolbar, divider and zoom controls; the status panel is laid out with them.
  views_ = new ViewController(*render_, this, status_->Panel());
  status_->SetViews(views_);
  host_.SetDisplay(status_);
  views_->ToolbarPanel()->ShowCommands(*actions_);
  connect(views_, &ViewController::manualBrushCloseRequested, this,
          [this] { toolWindows_.CloseBrush(); });
  setCentralWidget(views_->Centre());
  connect(views_->SourceView(), &PictureView::contextMenuRequested, this, [this](const QPoint& p) {
    // Off from renderStarting until renderFinished, so a right click during a render shows
    // nothing.
    if (contextMenusEnabled_) menus_->SourceMenu()->popup(p);
  });
  connect(views_->DrawingView(), &PictureView::contextMenuRequested, this, [this](const QPoint& p) {
    if (contextMenusEnabled_) menus_->DrawingMenu()->popup(p);
  });
}

// ---------------------------------------------------------------------------------------------
// Views

void MainWindow::ShowPictures() {
  views_->ShowPictures(ws_.source, ws_.drawing);
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // The parameters window is told of each move and resize of this window.
  if (params_) params_->OwnerMoved();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (params_) params_->OwnerMoved();
  views_->CenterImages();
}

// ---------------------------------------------------------------------------------------------
// Status line and progress

void MainWindow::SetStatus(const std::string& name) {
  status_->SetStatus(name);
}

void MainWindow::ClearStoppedNote() {
  status_->ClearStoppedNote();
}

int MainWindow::RenderProgress() const {
  return status_->RenderProgress();
}

// ---------------------------------------------------------------------------------------------
// Render command

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Only keys aimed at widgets of this window count; Escape in another top-level window, or
    // while nothing renders, passes on. Returning true keeps the key from going further.
    if (widget && widget->window() == this) {
      if (key->key() == Qt::Key_Escape && render_->IsBusy()) {
        render_->AskToStop(false);
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------
// History

void MainWindow::SaveToHistory(HistoryKind kind) {
  historyCommands_->Record(kind);
}

// ---------------------------------------------------------------------------------------------
// Opening

void MainWindow::ShowParametersWindow() {
  if (!params_ || render_->BatchShown()) return;
  params_->ShowWindow();
}

// ---------------------------------------------------------------------------------------------
// Start-up, settings and shutdown

void MainWindow::ReadSettingsFile(const QString& path) {
  const SettingsFile::ReadOutcome read = SettingsFile(path.toStdString()).Read(settings_);
  // settings_ is filled by Read and applied only when a file was found.
  if (read.found) ApplySettings();
  // The status line is reset to the file name except when a file was found whose marker did not
  // match.
  if (!read.found || read.result != SettingsRead::MarkerMismatch) SetStatus(file_.name);
  appearance_->ApplyStoredLanguage();
}

void MainWindow::ApplySettings() {
  DecodeOptions::SetDefaultAutoRotate(settings_.autoRotate);
  files_->SetOpenFolder(QString::fromStdString(settings_.openDirectory));
  // -1 is how CurrentSettings stores a maximised window. A width of 0, or below -1, keeps the size
  // set in the constructor.
  if (settings_.width == -1) {
    showMaximized();
  } else if (settings_.width > 0) {
    // The desktop of all screens together: a window on a second screen stays there.
    const QRect desk = screen() ? screen()->availableVirtualGeometry() : QRect(0, 0, 1920, 1080);
    // A copy, so clamping does not change the stored settings.
    SettingsValues g = settings_;
    if (g.height != -1) {
      ClampWindowToDesktop(g, desk.width(), desk.height(), desk.left(), desk.top());
      // The floors match setMinimumSize: a stored width of 600 opens 770 wide.
      setGeometry(g.left, g.top, std::max(770, g.width), std::max(110, g.height));
    } else {
      // Height -1 with a positive width: only the width is applied and the current height is kept.
      resize(std::max(770, g.width), height());
    }
  }
  appearance_->ApplySettings(settings_);
  files_->UpdateRecentMenu();
  if (params_) params_->ApplySettings(settings_);
  // Each tool window's reader gets the settings too.
  for (const auto& read : toolWindows_.settingsReaders) read(settings_);
}

bool MainWindow::WriteSettingsFile(const QString& path) {
  return SettingsFile(path.toStdString()).Write(CurrentSettings());
}

SettingsValues MainWindow::CurrentSettings() const {
  SettingsValues v = settings_;
  appearance_->StoreSettings(v);
  // A maximised window is stored as 0, 0, -1, -1, which ApplySettings turns back into
  // showMaximized.
  if (isMaximized()) {
    v.left = 0;
    v.top = 0;
    v.width = -1;
    v.height = -1;
  } else {
    v.left = geometry().left();
    v.top = geometry().top();
    v.width = geometry().width();
    v.height = geometry().height();
  }
  v.openDirectory = files_->OpenFolder().toStdString();
  v.autoRotate = DecodeOptions::DefaultAutoRotate();
  if (params_) params_->StoreSettings(v);
  return v;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // The render is asked to stop first. Settings are written only when a path was set, and the
  // parameters window is closed with the main one.
  render_->RequestStop();
  if (!settingsPath_.isEmpty()) WriteSettingsFile(settingsPath_);  // failures are silent
  if (params_) params_->close();
  event->accept();
  QMainWindow::closeEvent(event);
}

}  // namespace qy
