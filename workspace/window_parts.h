#pragma once
// The parts of the main window that the tool, automation and help windows are made from. The
// main window hands them out (MainWindow::Parts()); each window's install function takes the
// ones its window uses and the window keeps only those, so no window holds the main window.

class QWidget;

namespace qy {

class ActionTable;
class CommandWindow;
class FileCommands;
class ParametersWindow;
class PictureCommands;
class RenderController;
class ViewController;
struct PictureFile;
struct SettingsValues;
struct ToolWindowSet;
struct Workspace;

struct WindowParts {
  QWidget* owner;            // the main window: the windows' parent and where they are placed
  CommandWindow* window;     // dialogs, status line, history, showing the pictures
  Workspace* pictures;       // the source, the drawing and their finishing
  RenderController* render;  // renders, Busy and the stop requests
  ViewController* views;     // the two picture views and the zoom
  ActionTable* actions;      // the commands of the menus and toolbar
  FileCommands* files;
  PictureCommands* edits;
  ParametersWindow* parameters;
  const PictureFile* file;   // the picture's file name
  SettingsValues* settings;  // the settings file's values
  ToolWindowSet* toolWindows;
};

}  // namespace qy
