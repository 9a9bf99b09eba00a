#pragma once
// The main window's dual view: the layout of toolbar, views, divider and status panel; the
// common zoom (the hidden slider TrackBar3, its caption and typed-zoom field, wheel, keypad
// plus and minus, the zoom buttons); where each picture sits; panning both pictures together
// and the inertial glide; the crop selection; the full-screen preview. The main window owns the
// pictures and runs the commands (it follows this class's signals); this class owns the controls
// and timers of the view.

#include <QObject>
#include <QPoint>
#include <functional>
#include <optional>

#include "graphics/core/raster.h"
#include "pipeline/model/view_model.h"
#include "workspace/render_controller.h"

class QLabel;
class QLineEdit;
class QSlider;
class QTimer;
class QWidget;

namespace qy {

class FullScreenPreview;
class PictureView;
class Toolbar;

class ViewController : public QObject {
  Q_OBJECT

 public:
  // Builds the central area of `window` around `statusPanel` (the window's status line).
  ViewController(RenderController& render, QWidget* window, QWidget* statusPanel);

  QWidget* Centre() const { return centre_; }
  PictureView* SourceView() const { return source_; }
  PictureView* DrawingView() const { return drawing_; }
  Toolbar* ToolbarPanel() const { return toolbar_; }
  QSlider* ZoomSlider() const { return slider_; }

  // --- The pictures ---------------------------------------------------------------------
  // Both views show the window's pictures (their natural sizes from the host) at the zoom.
  void ShowPictures(const Raster& source, const Raster& drawing);
  // The drawing view shows a partial result of a render.
  void ShowPartialDrawing(const Raster& drawing);
  // The pixels of a shown picture changed (same raster object).
  void PicturesChanged();
  void SetPicturesVisible(bool visible);

  // --- Zoom -----------------------------------------------------------------------------
  int Zoom() const;
  void SetZoom(int percent);  // through the slider (5..1000); its change handler follows
  // The slider's change handler (runs on every change of the zoom).
  void ZoomChange(int zoom);
  // Both pictures at their natural sizes (auto-size), the slider at 100.
  void NaturalSizeDisplay();
  // Both pictures stretched to the zoom, keeping their positions.
  void StretchedDisplay();
  void CenterImages();
  void BoundImages();
  // The zoom at which the wider view's picture fits; capped at 100 when asked (opening).
  int FitZoomValue() const;
  void Fit(bool capAt100);

  // One step in or out (Ctrl+plus, Ctrl+minus, a short click on toolbar buttons 15 and 17).
  void ZoomStep(ZoomDirection direction);
  // How long toolbar buttons 15 and 17 must be held before the zoom animation starts.
  static constexpr int kZoomHoldDelayMs = 300;
  // Keypad plus and minus, toolbar buttons 15 and 17 held.
  void StartZoomAnimation(ZoomDirection direction, int tickMs);
  void StopZoomAnimation();
  void ZoomAnimationTimer();
  ZoomDirection AnimationDirection() const { return direction_; }
  void Wheel(int notches);
  // Typed zoom: the caption clicked shows the field; Enter applies it, Escape hides it.
  void ShowZoomField();
  void ApplyZoomField();
  void HideZoomField();
  bool ZoomFieldShown() const;
  QLineEdit* ZoomField() const { return edit_; }
  QLabel* ZoomCaption() const { return caption_; }

  // A zoom button of the toolbar (15..17), as the mouse reports it: a short left click is one
  // step, a held one animates, a right click steps by 100 (or fits, on 16).
  void ZoomButtonPressed(int button, Qt::MouseButton mouseButton);
  void ZoomButtonReleased(int button, Qt::MouseButton mouseButton);

  // --- Panning --------------------------------------------------------------------------
  void PanPress(QPoint global);
  void PanMove(QPoint global);
  void PanRelease(bool onSource);
  void GlideTimer();
  bool PanActive() const { return panActive_; }
  bool Gliding() const;
  QPoint Velocity() const { return velocity_; }
  void StopGlide();
  // Both pictures move by (dx, dy).
  void MovePictures(int dx, int dy);

  // --- Divider --------------------------------------------------------------------------
  int DividerOffset() const { return dividerOffset_; }
  void SetDividerOffset(int offset);
  void DividerReleased(int releaseX);
  void DividerDoubleClicked() { dividerReset_ = true; }
  void DoLayout();
  void SetSlate(bool slate);

  // --- Crop -----------------------------------------------------------------------------
  void StartCrop();  // the crop command (toolbar button 7)
  bool CropMode() const { return cropMode_; }
  bool CropDragging() const { return cropDragging_; }
  // Press, drag and release on a picture in crop mode; `local` within the view.
  void CropPress(PictureView* view, QPoint local);
  void CropMove(PictureView* view, QPoint local);
  void CropRelease(PictureView* view, QPoint local);

  // --- Full-screen preview --------------------------------------------------------------
  void ShowFullScreen(bool ofSource);
  bool FullScreenShown() const { return fullScreenShown_; }
  FullScreenPreview* FullScreen();

  int toolbarHeight = 52;
  // Asks whether to crop to the selection just made.
  std::function<bool()> confirmCrop;

 signals:
  // The selection is confirmed: crop the source (or the drawing) to `rect`.
  void cropRequested(bool source, Rect rect);
  // Cropping starts: the manual brush must end first.
  void manualBrushCloseRequested();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ConnectView(PictureView* view, bool isSource);
  void ApplyDisplaySizes(bool keepCentres);
  QSize NaturalSourceSize() const;
  QSize NaturalDrawingSize() const;
  void PlaceZoomControls();

  RenderController& render_;
  QWidget* window_;
  QWidget* centre_ = nullptr;
  QWidget* status_ = nullptr;
  QWidget* divider_ = nullptr;
  Toolbar* toolbar_ = nullptr;
  PictureView* source_ = nullptr;
  PictureView* drawing_ = nullptr;
  QSlider* slider_ = nullptr;  // TrackBar3
  QLabel* caption_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QTimer* zoomTimer_ = nullptr;
  QTimer* holdTimer_ = nullptr;
  ZoomDirection heldDirection_ = ZoomDirection::None;
  QTimer* glideTimer_ = nullptr;
  FullScreenPreview* fullScreen_ = nullptr;

  bool slate_ = false;
  int dividerOffset_ = 0;
  bool dividerReset_ = false;
  bool naturalDisplay_ = false;

  ZoomDirection direction_ = ZoomDirection::None;
  int step_ = 1;
  bool keyHeld_ = false;

  bool panActive_ = false;
  QPoint velocity_;
  QPoint lastPointer_;
  bool glideEnds_ = false;

  bool cropMode_ = false;
  std::optional<RenderController::Command> cropCommand_;  // Busy while a crop is chosen
  bool cropDragging_ = false;
  PictureView* cropView_ = nullptr;
  Point cropStart_;
  bool fullScreenShown_ = false;
};

}  // namespace qy
