#pragma once
// What the main window's command classes (file commands, picture commands) and its tool windows
// reach besides the pictures, the render and the views: the picture's file, the tool windows
// they close or ask about, and the window around them (its status line, its history, its
// dialogs and the parameters window). The main window owns them and implements CommandWindow.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "pipeline/model/history.h"
#include "workspace/save_names.h"

namespace qy {

class ParametersWindow;
class UserDialogs;
struct SettingsValues;

// The picture on screen as a file: its name (on the status line, in the history and in the
// save proposal), its resolution, and the file last chosen or opened (the save dialog starts
// beside it).
struct PictureFile {
  std::string name = kDefaultPictureName;
  int dpi = 72;
  QString path;
};

// The tool windows that the main window and its commands close, ask about or hand work to (they
// belong to a layer above this one and register here when they are made).
struct ToolWindowSet {
  QPointer<QWidget> text;     // TForm9: its live text leaves the drawing before it changes
  QPointer<QWidget> brush;    // TForm13: the manual brush ends before a turn or a crop
  QPointer<QWidget> retouch;  // TForm11: it shows the source as it is, so a resize closes it
  // Opens a script file of the command line in the script window (none before it is made).
  std::function<void(const QString&)> openScript;
  // The windows that take their values from the settings file, called each time it was read.
  std::vector<std::function<void(const SettingsValues&)>> settingsReaders;

  bool TextShown() const { return text && text->isVisible(); }
  // Closes the add-text window (its live text leaves the drawing) when it is open.
  void CloseText() {
    if (TextShown()) text->close();
  }
  void CloseBrush() {
    if (brush && brush->isVisible()) brush->close();
  }
};

class CommandWindow {
 public:
  // The parent of the commands' dialogs.
  virtual QWidget* DialogParent() = 0;
  virtual UserDialogs& Dialogs() = 0;
  // The status line: the file name, the source's size and its dots per inch.
  virtual void SetStatus(const std::string& name) = 0;
  // Another picture replaced the drawing: the note of a stopped render goes.
  virtual void ClearStoppedNote() = 0;
  virtual void SaveToHistory(HistoryKind kind) = 0;
  // Both views show the pictures as they are now.
  virtual void ShowPictures() = 0;
  // The parameters window (none before it is made).
  virtual ParametersWindow* Parameters() const = 0;
  // Shows the parameters window again, unless the batch holds it.
  virtual void ShowParametersWindow() = 0;
  // The running render's progress, 0..100.
  virtual int RenderProgress() const = 0;

 protected:
  ~CommandWindow() = default;
};

}  // namespace qy
