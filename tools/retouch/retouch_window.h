#pragma once
// The source retouch window: five sliders (brightness, contrast, saturation, blur or sharpen,
// simplification) whose combined effect shows on a 150 x 150 crop of the source that the user
// can drag; "Apply changes" runs the same chain on the whole source and records it in the
// history. It opens from "Modify source image" (F9, toolbar button 8), never while a render
// runs, and stays on top while shown.

#include <QWidget>
#include <array>

#include "graphics/core/raster.h"
#include "pipeline/model/source_tools.h"

class QLabel;
class QPushButton;
class QSlider;
class QTimer;

namespace qy {

class CommandWindow;
class ParametersWindow;
class RenderController;
struct WindowParts;
struct Workspace;

class RetouchWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kPreviewSize = 150;

  // What the window works with: the main window (the parent, showing the pictures and the
  // history), the source it changes, the render (Busy, the algorithm interface) and the
  // parameters window whose preview follows a change.
  struct Parts {
    QWidget* owner;
    CommandWindow* window;
    Workspace* pictures;
    RenderController* render;
    ParametersWindow* parameters;
  };
  explicit RetouchWindow(const Parts& parts);

  // Opens the window unless a render runs; returns whether it opened.
  bool Open();
  // The sliders as they stand.
  RetouchSettings Settings() const;
  // "Apply changes" (Button2): refused while a render runs.
  void Button2Click();
  // "Reset values" (Button3).
  void Button3Click();
  // The preview timer's tick: the chain on the crop.
  void TimerTick();
  const Raster& PreviewPicture() const { return preview_; }
  QPoint CropOrigin() const { return crop_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RetranslateUi();
  void OnSliderChanged(int n, int value);
  // The source's square at the crop origin, unprocessed, with the two black edge squares.
  void CopyCrop();
  void ShowPreview();
  void DragCrop(QPoint pointer);

  CommandWindow& window_;
  Workspace& pictures_;
  RenderController& render_;
  ParametersWindow* parameters_;
  Raster preview_{kPreviewSize, kPreviewSize};
  QPoint crop_{110, 0};
  QPoint lastPointer_;
  bool dragging_ = false;
  int pending_ = -1;  // the slider (1..5) moved last; -1: nothing to apply
  std::array<QSlider*, 5> sliders_{};
  std::array<QLabel*, 5> captions_{};
  std::array<QLabel*, 5> readouts_{};
  QLabel* image_ = nullptr;        // Image1
  QPushButton* cancel_ = nullptr;  // Button1
  QPushButton* apply_ = nullptr;   // Button2
  QPushButton* reset_ = nullptr;   // Button3
  QTimer* timer_ = nullptr;
};

// Creates the window and binds "Modify source image" to it.
RetouchWindow* InstallRetouchWindow(const WindowParts& parts);

}  // namespace qy
