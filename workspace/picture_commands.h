#pragma once
// The commands that change the pictures in place: cropping either picture to a selection, the
// quarter turns, automatic contrast, swapping the two pictures and resizing the source. The
// main window binds them to the action table; the script and resize windows call them.

#include <QObject>

#include "pipeline/model/view_model.h"

namespace qy {

class CommandWindow;
class DesktopHost;
class RenderController;
class ViewController;
struct PictureFile;
struct ToolWindowSet;
struct Workspace;

class PictureCommands : public QObject {
  Q_OBJECT

 public:
  struct Parts {
    CommandWindow* window;
    Workspace* pictures;
    DesktopHost* host;
    RenderController* render;
    ViewController* views;
    PictureFile* file;
    ToolWindowSet* toolWindows;
  };
  PictureCommands(const Parts& parts, QObject* parent);

  // "Do you wish to crop the image?"; the parameters window is hidden while it is open.
  bool AskCrop();
  // Crops the source (or the drawing) to the rectangle and records it in the history.
  void CropPicture(bool source, Rect rect);
  void RotateRight();  // Rotateright1
  void RotateLeft();   // Rotateleft1
  void RotatePictures(int degrees);
  void AutomaticContrast();         // Automaticcontrast1
  void SwapPictures();              // Swap1
  void ResizeSource(int w, int h);  // resizesource

 private:
  Parts p_;
};

}  // namespace qy
