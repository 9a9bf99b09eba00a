/*
 * Carries out the main window's file commands: opening a picture from the Open dialog, the recent
 * list, a drop, the clipboard, a web address or the command line, and writing the drawing to a
 * file, the clipboard or the wallpaper. Every new picture passes through TakeNewPicture, which
 * replaces the source and resets the drawing to it. The caller then updates the file record, the
 * status line, the history and the views. All of them reach the program through the Parts in p_
 * (pictures, file, settings, views, window, host, render). openFolder_, saveFolder_ and
 * recentMenu_ carry state from one command to the next. Several commands do nothing while a render
 * runs; loading from a path or an address asks the render to stop instead.
 */
#include "workspace/file_commands.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QStandardPaths>
#include <algorithm>

#include "graphics/io/imagefile.h"
#include "i18n/extra_texts.h"
#include "i18n/tr.h"
#include "pipeline/model/workspace.h"
#include "pipeline/render/render_command.h"
#include "pipeline/text/ui_lines.h"
#include "qt/qt_raster.h"
#include "workspace/actions.h"
#include "workspace/command_window.h"
#include "workspace/desktop_host.h"
#include "workspace/download.h"
#include "workspace/download_dialog.h"
#include "workspace/parameters_window.h"
#include "workspace/render_controller.h"
#include "workspace/save_names.h"
#include "workspace/settings_file.h"
#include "workspace/view_controller.h"
#include "workspace/wallpaper.h"

namespace qy {

// The text after the last dot, in lower case: "Photo.JPG" gives "jpg", and a name without a dot
// gives an empty string.
std::string LowerExtension(const QString& path) {
  return QFileInfo(path).suffix().toLower().toStdString();
}

// Compares only lower-case text, so callers pass the result of LowerExtension.
bool IsPictureExtension(const std::string& ext) {
  return ext == "jpg" || ext == "jpeg" || ext == "bmp" || ext == "png" || ext == "webp" ||
         ext == "tif" || ext == "tiff";
}

FileCommands::FileCommands(const Parts& parts, QObject* parent) : QObject(parent), p_(parts) {}

bool FileCommands::Busy() const {
  return p_.render->IsBusy();
}

void FileCommands::ShowError(const QString& text) {
  p_.window->Dialogs().Error(p_.window->DialogParent(), text);
}

void FileCommands::ResetParametersPreview() {
  if (ParametersWindow* params = p_.window->Parameters()) params->ResetPreviewCrop();
}

void FileCommands::SetRecentMenu(QMenu* menu) {
  recentMenu_ = menu;
  UpdateRecentMenu();
}

// --- Opening ------------------------------------------------------------------------------

void FileCommands::TakeNewPicture(Raster picture) {
  // The add-text window closes first, so its live text leaves the old drawing before that drawing
  // is replaced.
  p_.toolWindows->CloseText();
  p_.window->ClearStoppedNote();
  p_.pictures->source = std::move(picture);
  p_.pictures->drawing = p_.pictures->source;
  // The natural sizes are worked out from the new pictures before the views are resized to them.
  UpdateNaturalSizes(*p_.pictures, *p_.host);
  p_.views->NaturalSizeDisplay();
  p_.views->ShowPictures(p_.pictures->source, p_.pictures->drawing);
}

// Reports failure as the error text it returns, with no dialog; an empty string means the picture
// was opened. The dots per inch, the recent list and the history are left alone.
QString FileCommands::OpenBatchPicture(const QString& path) {
  try {
    DecodedImage image = ReadImageFile(QFile::encodeName(path).toStdString());
    p_.views->SetZoom(100);
    TakeNewPicture(std::move(image.raster));
  } catch (const std::exception& e) {
    return QString::fromStdString(e.what());
  }
  // The mean colour that the styles read follows the source, as after opening a file.
  p_.host->shared.sourceMean = SourceMeanColour(p_.pictures->source);
  p_.file->name = QFileInfo(path).fileName().toStdString();
  p_.file->path = path;
  p_.window->SetStatus(p_.file->name);
  p_.views->SetZoom(100);
  p_.views->CenterImages();
  return {};
}

void FileCommands::OpenPicture() {
  // The render is stopped and the parameters window hidden while the Open dialog is up;
  // OpenChosenFile shows the window again on every path.
  if (Busy()) return;
  if (ParametersWindow* params = p_.window->Parameters(); params && params->isVisible()) {
    p_.render->RequestStop();
    params->hide();
  }
  p_.toolWindows->CloseText();
  p_.views->NaturalSizeDisplay();
  OpenChosenFile(p_.window->Dialogs().OpenPicture(p_.window->DialogParent(), openFolder_));
}

void FileCommands::OpenChosenFile(const QString& path) {
  if (Busy()) return;
  bool opened = false;
  // An empty path is a cancelled dialog: the pictures stay, but the steps below still run.
  if (!path.isEmpty()) {
    try {
      DecodedImage image = ReadImageFile(QFile::encodeName(path).toStdString());
      // A file that states no resolution is taken as 72 dots per inch.
      p_.file->dpi = image.dpi > 0 ? image.dpi : 72;
      TakeNewPicture(std::move(image.raster));
      // The next Open dialog starts in this folder.
      openFolder_ = QFileInfo(path).absolutePath();
      p_.file->path = path;
      opened = true;
      RememberRecentPicture(p_.settings->recentPictures,
                            QFileInfo(path).absoluteFilePath().toStdString());
      UpdateRecentMenu();
    } catch (const std::exception& e) {
      // Nothing changes: the pictures, the history and the settings stay as they were.
      ShowError((Tr(ExtraText::OpenFailed) + "\n\n%1").arg(QString::fromStdString(e.what())));
      // The parameters window, hidden for the dialog, comes back as it was.
      p_.window->ShowParametersWindow();
      return;
    }
  }
  // After a cancelled dialog this is still the earlier file, so the status line shows its name
  // again.
  if (!p_.file->path.isEmpty()) {
    p_.file->name = QFileInfo(p_.file->path).fileName().toStdString();
    p_.window->SetStatus(p_.file->name);
  }
  // Also a cancelled dialog records the pictures as they stand.
  p_.window->SaveToHistory(HistoryKind::Source);
  p_.window->SaveToHistory(HistoryKind::Drawing);
  p_.views->Fit(true);
  p_.views->CenterImages();
  if (opened) ResetParametersPreview();
  p_.window->ShowParametersWindow();
}

// Returns false without a message for an extension that is not a picture. On a read error it shows
// the error, returns false and leaves the pictures unchanged. It does not check Busy; it asks the
// running render to stop.
bool FileCommands::LoadImageFile(const QString& path) {
  p_.render->RequestStop();
  const std::string ext = LowerExtension(path);
  if (!IsPictureExtension(ext)) return false;
  try {
    DecodedImage image = ReadImageFile(QFile::encodeName(path).toStdString());
    p_.file->dpi = image.dpi > 0 ? image.dpi : 72;
    TakeNewPicture(std::move(image.raster));
  } catch (const std::exception& e) {
    ShowError((Tr(ExtraText::OpenFailed) + "\n\n%1").arg(QString::fromStdString(e.what())));
    return false;
  }
  p_.file->path = path;
  RememberRecentPicture(p_.settings->recentPictures,
                        QFileInfo(path).absoluteFilePath().toStdString());
  UpdateRecentMenu();
  // The status line and the save proposal name the file as after Open: its name, no folder.
  p_.file->name = QFileInfo(path).fileName().toStdString();
  p_.window->SetStatus(p_.file->name);
  // Shown whole, as the Open command shows a picture.
  p_.views->Fit(true);
  p_.views->CenterImages();
  p_.window->SaveToHistory(HistoryKind::Source);
  p_.window->SaveToHistory(HistoryKind::Drawing);
  return true;
}

void FileCommands::DropFile(const QString& path) {
  if (Busy()) return;
  const std::string ext = LowerExtension(path);
  if (!IsPictureExtension(ext)) return;
  // The source as it was before the drop is recorded first.
  p_.window->SaveToHistory(HistoryKind::Source);
  if (LoadImageFile(path)) ResetParametersPreview();
}

void FileCommands::OpenRecentPicture(const QString& path) {
  if (Busy()) return;
  // A file that no longer exists is removed from the list (every entry with that path) and the
  // menu is rebuilt before the error is shown.
  if (!QFileInfo(path).isFile()) {
    std::erase(p_.settings->recentPictures, path.toStdString());
    UpdateRecentMenu();
    ShowError(Tr(ExtraText::RecentMissing) + "\n\n" + path);
    return;
  }
  if (ParametersWindow* params = p_.window->Parameters(); params && params->isVisible()) {
    p_.render->RequestStop();
    params->hide();
  }
  p_.views->NaturalSizeDisplay();
  OpenChosenFile(path);
}

// Rebuilds the whole menu each time the list changes. Each action captures its path by value, so
// it still holds the path after the list changes.
void FileCommands::UpdateRecentMenu() {
  if (!recentMenu_) return;
  recentMenu_->clear();
  const auto& recent = p_.settings->recentPictures;
  for (std::size_t i = 0; i < recent.size(); ++i) {
    const QString path = QString::fromStdString(recent[i]);
    const QFileInfo file(path);
    // "&1 photo.jpg  (/home/user/Pictures)": digits as access keys, 1 to 9 and then 0.
    QAction* a = recentMenu_->addAction(
        QString("&%1 %2  (%3)").arg((i + 1) % 10).arg(file.fileName(), file.absolutePath()));
    a->setObjectName(QString("Recentpicture%1").arg(i + 1));
    connect(a, &QAction::triggered, this, [this, path] { OpenRecentPicture(path); });
  }
  recentMenu_->addSeparator();
  QAction* clear = recentMenu_->addAction(Tr(ExtraText::ClearRecent));
  clear->setObjectName("Clearrecent1");
  connect(clear, &QAction::triggered, this, [this] {
    p_.settings->recentPictures.clear();
    UpdateRecentMenu();
  });
  // The submenu stays visible but cannot be opened while the list is empty.
  recentMenu_->menuAction()->setEnabled(!recent.empty());
  AddAccessKeys(recentMenu_);
}

void FileCommands::PastePicture() {
  // The live text of the add-text window must leave the drawing before a paste can happen, so
  // pasting is refused while it is shown.
  if (Busy() || p_.toolWindows->TextShown()) return;
  const QImage image = QGuiApplication::clipboard()->image();
  // With no picture on the clipboard, the current source is taken again, so the drawing returns to
  // the source and the file name stays.
  if (!image.isNull()) {
    p_.pictures->source = FromQImage(image);
    p_.file->name = kDefaultPictureName;
  }
  TakeNewPicture(p_.pictures->source);
  p_.window->SetStatus(p_.file->name);
  p_.views->CenterImages();
  p_.window->SaveToHistory(HistoryKind::Source);
  p_.window->SaveToHistory(HistoryKind::Drawing);
  p_.window->ShowParametersWindow();
  ResetParametersPreview();
}

bool FileCommands::OpenAddress(const QString& address) {
  p_.render->RequestStop();
  try {
    // Runs the transfer behind a progress window. Cancel throws DownloadError, so it ends here
    // with the error dialog like any other failure, and the pictures stay unchanged.
    const auto bytes = DownloadWithProgress(p_.window->DialogParent(), address.toStdString());
    DecodedImage image = DecodeImage(bytes);
    TakeNewPicture(std::move(image.raster));
  } catch (const std::exception& e) {
    ShowError((Tr(ExtraText::DownloadFailed) + "\n\n%1").arg(QString::fromStdString(e.what())));
    return false;
  }
  p_.window->SetStatus(kDefaultPictureName);
  p_.views->CenterImages();
  p_.window->SaveToHistory(HistoryKind::Source);
  p_.window->SaveToHistory(HistoryKind::Drawing);
  ResetParametersPreview();
  return true;
}

// Only the first argument counts. A web address is downloaded and shown whole, a picture file is
// loaded, a .qly goes to the parameters window and a .qls to the script window. Any other
// extension is ignored.
void FileCommands::OpenCommandLine(const QStringList& args) {
  if (args.isEmpty()) return;
  const QString first = args.first();
  if (IsWebAddress(first.toStdString())) {
    if (OpenAddress(first)) {
      p_.views->Fit(true);
      p_.views->CenterImages();
    }
    return;
  }
  const std::string ext = LowerExtension(first);
  if (IsPictureExtension(ext)) {
    LoadImageFile(first);
  } else if (ext == "qly") {
    if (!QFileInfo::exists(first)) {
      p_.window->Dialogs().Inform(p_.window->DialogParent(), Tr(ExtraText::FileNotFound));
    } else if (ParametersWindow* params = p_.window->Parameters()) {
      params->LoadParameterFile(first);
    }
  } else if (ext == "qls") {
    if (!QFileInfo::exists(first))
      p_.window->Dialogs().Inform(p_.window->DialogParent(), Tr(ExtraText::FileNotFound));
    else if (p_.toolWindows->openScript)
      p_.toolWindows->openScript(first);
  }
}

// --- Saving -------------------------------------------------------------------------------

bool FileCommands::WriteDrawing(const QString& chosenPath, int filter, bool inProgress) {
  // A typed extension chooses the format; otherwise the filter's extension is added.
  const auto format =
      FormatForName(chosenPath.toStdString(), static_cast<SaveFormat>(std::clamp(filter, 1, 3)));
  // The chosen name gets the extension of the format. The filter is clamped to 1..3 first, so 0
  // counts as 1 and 7 counts as 3.
  const QString path = QString::fromStdString(NameForFormat(chosenPath.toStdString(), format));
  if (QFileInfo::exists(path)) {
    ParametersWindow* params = p_.window->Parameters();
    if (format == SaveFormat::Jpeg && params && params->isVisible()) params->hide();
    // A refused overwrite returns false and writes nothing.
    if (!p_.window->Dialogs().Confirm(p_.window->DialogParent(), QMessageBox::Warning, "?",
                                      Tr(ui::kOverwriteQuestion)))
      return false;
  }
  const std::string file = QFile::encodeName(path).toStdString();
  try {
    switch (format) {
      case SaveFormat::Jpeg:
        // JPEG is written at quality 92 and carries the file's dots per inch.
        WriteJpegFile(file, p_.pictures->drawing, 92, p_.file->dpi);
        break;
      case SaveFormat::Png:
        WritePngFile(file, p_.pictures->drawing,
                     inProgress ? PngAlpha::Opaque : PngAlpha::DarkTransparent);
        break;
      case SaveFormat::Bmp:
        WriteBmpFile(file, p_.pictures->drawing);
        break;
    }
  } catch (const std::exception& e) {
    ShowError((Tr(ExtraText::SaveFailed) + "\n\n%1").arg(QString::fromStdString(e.what())));
    return false;
  }
  return true;
}

void FileCommands::RememberSaveFolder(const UserDialogs::SaveChoice& choice) {
  // The folder of the file chosen, which is not always the folder the dialog showed (a typed
  // path names another one); after a cancelled dialog, the folder it showed.
  if (choice.accepted && !choice.path.isEmpty())
    saveFolder_ = QFileInfo(choice.path).absolutePath();
  else if (!choice.folder.isEmpty())
    saveFolder_ = choice.folder;
}

QString FileCommands::SaveFolder() const {
  // Before the first save of the session: the folder of the picture on screen, else the
  // user's pictures folder.
  if (!saveFolder_.isEmpty()) return saveFolder_;
  if (!p_.file->path.isEmpty()) return QFileInfo(p_.file->path).absolutePath();
  return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

void FileCommands::SavePicture() {
  // Pending events are handled first, so the busy check sees the render state after them.
  QCoreApplication::processEvents();
  if (Busy()) return;
  // The view keeps its zoom: saving writes the drawing at its natural size whatever is shown.
  const auto choice =
      p_.window->Dialogs().SavePicture(p_.window->DialogParent(), SaveFolder(),
                                       QString::fromStdString(ProposedSaveName(p_.file->name)));
  // A cancelled dialog writes nothing, but the folder it showed is still remembered below.
  if (choice.accepted) WriteDrawing(choice.path, choice.filter, false);
  RememberSaveFolder(choice);
}

void FileCommands::SaveInProgress() {
  // This command has no busy check, so it works while a render runs. The proposed name includes
  // the render's progress from 0 to 100.
  const auto choice = p_.window->Dialogs().SavePicture(
      p_.window->DialogParent(), SaveFolder(),
      QString::fromStdString(ProposedProgressSaveName(p_.file->name, p_.window->RenderProgress())));
  if (choice.accepted) WriteDrawing(choice.path, choice.filter, true);
  RememberSaveFolder(choice);
}

void FileCommands::CopyDrawing() {
  // The live text of the add-text window is not part of the drawing yet.
  if (Busy() || p_.toolWindows->TextShown()) return;
  // The views return to natural size and the centre; the clipboard gets the drawing at its own
  // size, whatever zoom was shown.
  p_.views->NaturalSizeDisplay();
  p_.views->CenterImages();
  QGuiApplication::clipboard()->setImage(ToQImage(p_.pictures->drawing));
}

void FileCommands::SetAsWallpaper() {
  // Falls back to the home folder when no documents folder is known, and creates the folder when
  // it is missing.
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty()) folder = QDir::homePath();
  QDir().mkpath(folder);
  // The same file name is written, and so overwritten, each time.
  const QString path = QDir(folder).filePath("Quillory.bmp");
  try {
    WriteBmpFile(QFile::encodeName(path).toStdString(), p_.pictures->drawing);
  } catch (const std::exception& e) {
    ShowError((Tr(ExtraText::WallpaperFailed) + "\n\n%1").arg(QString::fromStdString(e.what())));
    return;
  }
  // An empty result means the wallpaper was set. Any other text is shown to the user as
  // information.
  const std::string problem = SetDesktopWallpaper(path.toStdString());
  if (!problem.empty())
    p_.window->Dialogs().Inform(p_.window->DialogParent(), QString::fromStdString(problem));
}

}  // namespace qy
