#pragma once
// The resize window: a new size for the source picture in pixels or in percent, with the ratio
// kept or not, or the size of the desktop. OK resamples the source (the drawing becomes a copy
// of it) and records both pictures in the history. It opens modally from "Resize source
// image..." (Ctrl+R), never while a render runs, and stays on top while shown.

#include <QDialog>

#include "tools/resize/resize_fields.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace qy {

class CommandWindow;
class ParametersWindow;
class PictureCommands;
class RenderController;
class ViewController;
struct PictureFile;
struct ToolWindowSet;
struct WindowParts;

class ResizeWindow : public QDialog {
  Q_OBJECT

 public:
  // What the window works with: the main window (the parent and its screen, its dialogs,
  // status line and history), the picture's file name, the render (Busy, its source size), the
  // views, the resize command, the parameters window's preview and the retouch window it
  // closes.
  struct Parts {
    QWidget* owner;
    CommandWindow* window;
    const PictureFile* file;
    RenderController* render;
    ViewController* views;
    PictureCommands* edits;
    ParametersWindow* parameters;
    const ToolWindowSet* toolWindows;
  };
  explicit ResizeWindow(const Parts& parts);

  // Opens the window unless a render runs; returns whether it opened.
  bool Open();
  // OK (Button1, also Enter anywhere in the window).
  void Button1Click();
  const ResizeFields& Fields() const { return fields_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void RetranslateUi();
  // The controls show the fields (without feeding the changes back).
  void ShowFields();
  QSize DesktopSize() const;

  QWidget* owner_;
  CommandWindow& window_;
  const PictureFile& file_;
  RenderController& render_;
  ViewController& views_;
  PictureCommands& edits_;
  ParametersWindow* parameters_;
  const ToolWindowSet& toolWindows_;
  ResizeFields fields_;
  bool showing_ = false;
  QLabel* widthCaption_ = nullptr;      // Label1
  QLabel* heightCaption_ = nullptr;     // Label2
  QLineEdit* width_ = nullptr;          // Edit1
  QLineEdit* height_ = nullptr;         // Edit2
  QLineEdit* widthPercent_ = nullptr;   // Edit3
  QLineEdit* heightPercent_ = nullptr;  // Edit4
  QScrollBar* widthBar_ = nullptr;      // ScrollBar1
  QScrollBar* heightBar_ = nullptr;     // ScrollBar2
  QCheckBox* keepRatio_ = nullptr;      // CheckBox1
  QCheckBox* desktop_ = nullptr;        // CheckBox2
  QPushButton* ok_ = nullptr;           // Button1
  QPushButton* cancel_ = nullptr;       // Button2
};

// Creates the window and binds "Resize source image..." to it.
ResizeWindow* InstallResizeWindow(const WindowParts& parts);

}  // namespace qy
