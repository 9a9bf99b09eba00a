#pragma once
// Undo and redo of the two pictures: records a picture after each command that changed it,
// steps back and forth through the history, and keeps the Undo and Redo commands of the action
// table enabled as the history allows. The main window binds Undo and Redo to the table and
// forwards the command classes' records here.

#include <QObject>
#include <functional>

#include "pipeline/model/history.h"

namespace qy {

class ActionTable;
class CommandWindow;
class DesktopHost;
class RenderController;
class ViewController;
struct PictureFile;
struct Workspace;

class HistoryCommands : public QObject {
  Q_OBJECT

 public:
  struct Parts {
    CommandWindow* window;
    History* history;
    Workspace* pictures;
    DesktopHost* host;
    RenderController* render;
    ViewController* views;
    ActionTable* actions;
    PictureFile* file;
  };
  HistoryCommands(const Parts& parts, QObject* parent);
  // The recorded pictures of both sides.
  const History& Entries() const { return *p_.history; }

  // Records the source (with the file name) or the drawing as it is now.
  void Record(HistoryKind kind);
  void Undo();  // Annuler1
  void Redo();  // Rtablir1
  // Undo and Redo enabled as far as the history goes.
  void UpdateActions();

 private:
  // Shows the pictures after an undo or redo step changed one of them.
  // An undo or redo step, and the pictures it changed shown; a step that fails says why.
  void Step(const std::function<HistoryKind(const History::Pictures&)>& step);
  void ShowStep(HistoryKind changed);

  Parts p_;
};

}  // namespace qy
