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

class MainWindow;

class ResizeWindow : public QDialog {
  Q_OBJECT

 public:
  explicit ResizeWindow(MainWindow& main);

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

  MainWindow& main_;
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
ResizeWindow* InstallResizeWindow(MainWindow& main);

}  // namespace qy
