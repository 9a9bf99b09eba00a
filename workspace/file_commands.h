#pragma once
// The commands that bring a picture in and take the drawing out: open (the dialog, a dropped
// file, the command line, the recent pictures, a web address, the batch's next file), paste,
// save (also while a drawing is under way), copy to the clipboard and the desktop background.
// The main window binds them to the action table; the batch window opens its files here.

#include <QObject>
#include <QString>
#include <QStringList>
#include <string>

#include "graphics/core/raster.h"
#include "workspace/user_dialogs.h"

class QMenu;

namespace qy {

class CommandWindow;
class DesktopHost;
class RenderController;
class ViewController;
struct PictureFile;
struct SettingsValues;
struct ToolWindowSet;
struct Workspace;

// A file name's extension in lower case ("jpg").
std::string LowerExtension(const QString& path);
// The picture files that open from the command line and by dropping: the usual four, and WebP
// and TIFF through the image plugins.
bool IsPictureExtension(const std::string& ext);

class FileCommands : public QObject {
  Q_OBJECT

 public:
  struct Parts {
    CommandWindow* window;
    Workspace* pictures;
    DesktopHost* host;
    RenderController* render;
    ViewController* views;
    PictureFile* file;
    SettingsValues* settings;  // the recent pictures
    ToolWindowSet* toolWindows;
  };
  FileCommands(const Parts& parts, QObject* parent);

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
  void SetRecentMenu(QMenu* menu);
  void UpdateRecentMenu();
  void PastePicture();  // Colleruneimagedepuislepressepapier1
  // Downloads and opens a picture address; false (with a message) when it failed.
  bool OpenAddress(const QString& address);
  // What the command line names: a picture file, a web address (shown whole), a parameter
  // file (.qly, into the parameters window) or a script (.qls, into the script window).
  void OpenCommandLine(const QStringList& args);
  // The batch opens a file: it becomes the source and the drawing, shown at 100 % and centred,
  // without a history entry. Returns an empty string, or why the file could not be read.
  QString OpenBatchPicture(const QString& path);
  // A picture that arrived from anywhere becomes the source and the drawing.
  void TakeNewPicture(Raster picture);
  // The folder the open dialog starts in (kept in the settings).
  const QString& OpenFolder() const { return openFolder_; }
  void SetOpenFolder(const QString& folder) { openFolder_ = folder; }

  // --- Saving ---------------------------------------------------------------------------
  void SavePicture();     // Savepicture1
  void SaveInProgress();  // Saveinprogress1
  // Writes the drawing as the save commands do; false (with a message) when it failed.
  bool WriteDrawing(const QString& chosenPath, int filter, bool inProgress);
  void CopyDrawing();     // Copierledessindanslepressepapier1
  void SetAsWallpaper();  // EnregistrerenfonddcranWindows1

 private:
  bool Busy() const;
  void ShowError(const QString& text);
  void ResetParametersPreview();
  void RememberSaveFolder(const UserDialogs::SaveChoice& choice);
  // The folder the save dialog starts in.
  QString SaveFolder() const;

  Parts p_;
  QMenu* recentMenu_ = nullptr;
  QString openFolder_, saveFolder_;
};

}  // namespace qy
