#pragma once
// The brush window and brush mode: while the mode is on, the user paints on the drawing with a
// soft round brush, and at each release the current style is rendered under the stroke and
// blended into the drawing through the brush's mask (one history entry per stroke). The window
// sets the brush's size and strength and shows the brush; the drawing view shows a ring cursor
// of the brush's size at the current zoom. "Manual brush" in the parameters window switches
// the mode on and off; closing the window ends it.

#include <QCursor>
#include <QWidget>
#include <optional>

#include "graphics/core/raster.h"
#include "tools/brush/brush_stroke.h"

class QLabel;
class QPushButton;
class QSlider;

namespace qy {

class CommandWindow;
class ParametersWindow;
class RenderController;
class ViewController;
struct WindowParts;
struct Workspace;

class BrushWindow : public QWidget {
  Q_OBJECT

 public:
  // What the window works with: the main window (the parent and its place, showing the pictures,
  // the history, its dialogs), the drawing it paints on, the render (the brush mode, the stroke's
  // render), the views (the drawing view's mouse and cursor, the zoom) and the parameters window
  // (the style, shown again when the mode ends).
  struct Parts {
    QWidget* owner;
    CommandWindow* window;
    Workspace* pictures;
    RenderController* render;
    ViewController* views;
    ParametersWindow* parameters;
  };
  explicit BrushWindow(const Parts& parts);

  // "Manual brush" (Button4 of the parameters window): switches brush mode on or off.
  void Button4Click();
  bool ModeOn() const;
  int BrushSize() const;
  int Strength() const;
  const BrushMask& Mask() const { return mask_; }
  // The brush cursor of the current zoom and size (none outside brush mode).
  const std::optional<QCursor>& Cursor() const { return cursor_; }

  // The drawing view's mouse, in view coordinates (public so that tests can drive a stroke).
  void Press(QPoint local);
  void Move(Qt::MouseButtons buttons, QPoint local);
  void Release(QPoint local);

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // TrackBar1Change (both sliders): the preview and the cursor follow.
  void SlidersChanged();
  void CreateCursor();
  void ReleaseCursor();
  // The drawing pixel under a point of the drawing view.
  QPoint ToDrawing(QPoint local) const;
  bool Blocked() const;
  void Stamp(QPoint local);
  void ScrollAtEdges(QPoint local);
  void EndStroke(QPoint local);

  QWidget* owner_;
  CommandWindow& window_;
  Workspace& pictures_;
  RenderController& render_;
  ViewController& views_;
  ParametersWindow* parameters_;
  BrushMask mask_;
  Raster clean_;  // the drawing as it was when the stroke began, without the tint
  bool stroking_ = false;
  bool rendering_ = false;
  bool placed_ = false;
  std::optional<QCursor> cursor_;
  QSlider* size_ = nullptr;      // TrackBar1
  QSlider* strength_ = nullptr;  // TrackBar2
  QLabel* preview_ = nullptr;    // Image1
  QLabel* shape_ = nullptr;      // Image4
  QPushButton* focus_ = nullptr;
};

// Creates the window and binds the parameters window's "Manual brush" to it.
BrushWindow* InstallBrushWindow(const WindowParts& parts);

}  // namespace qy
