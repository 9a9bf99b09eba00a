/*
 * Runs the main window's central area. It lays out the toolbar, the source and drawing views, the
 * divider grip and the status panel, and it drives zoom, panning with glide, crop selection, the
 * full-screen preview and keypad zoom for both views together. A hidden slider holds the zoom
 * percentage: every change goes through SetZoom into the slider, and its valueChanged runs
 * ZoomChange, which resizes the pictures and updates the caption. Mouse input comes from
 * PictureView signals wired in ConnectView and from the toolbar's zoom-button signals, and many
 * actions return early while the render controller is busy.
 */
#include "workspace/view_controller.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "i18n/tr.h"
#include "pipeline/text/ui_lines.h"
#include "pipeline/text/ui_text.h"
#include "workspace/actions.h"
#include "workspace/full_screen_preview.h"
#include "workspace/picture_view.h"
#include "workspace/render_controller.h"
#include "workspace/toolbar.h"

namespace qy {

namespace {

// The central area: lays out its panels by the window's layout rules and draws the one-pixel
// outline around each of them.
class CentreArea : public QWidget {
 public:
  explicit CentreArea(ViewController& views) : views_(views) { setObjectName("CentreArea"); }
  // The widgets that paintEvent outlines; null entries are skipped, and the constructor fills all
  // four.
  std::array<QWidget*, 4> outlined{};

 protected:
  // Any resize of the area reruns the controller's whole layout.
  void resizeEvent(QResizeEvent*) override { views_.DoLayout(); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(palette().color(QPalette::Mid));
    for (QWidget* w : outlined) {
      if (!w) continue;
      // The rectangle grows by one pixel up and to the left, and drawRect paints one pixel past
      // the right and bottom edges, so the outline falls just outside the widget on every side: a
      // widget covering x 10..109 gets lines at x 9 and x 110.
      const QRect g = w->geometry().adjusted(-1, -1, 0, 0);
      p.drawRect(g);
    }
  }

 private:
  ViewController& views_;
};

// The 8-pixel grip between the views. While dragged, a guide line follows the pointer on the
// view it is over; the release moves the divider there.
class DividerGrip : public QWidget {
 public:
  DividerGrip(ViewController& views, QWidget* parent) : QWidget(parent), views_(views) {
    setObjectName("Divider");
    setCursor(Qt::SplitHCursor);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    const QColor base = palette().color(QPalette::Window);
    p.fillRect(rect(), base);
    p.setPen(palette().color(QPalette::Mid));
    // A column of seven dots, 4 pixels apart, from 12 above the middle to 12 below it.
    for (int y = height() / 2 - 12; y <= height() / 2 + 12; y += 4) p.drawPoint(width() / 2, y);
  }
  // Only a left press starts a drag; any other press ends one.
  void mousePressEvent(QMouseEvent* e) override { dragging_ = e->button() == Qt::LeftButton; }
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!dragging_) return;
    const QPoint global = e->globalPosition().toPoint();
    // Each view whose rectangle holds the pointer shows the guide line at the pointer's x; the
    // other view gets -1, which clears its line.
    for (PictureView* v : {views_.SourceView(), views_.DrawingView()}) {
      const QPoint local = v->mapFromGlobal(global);
      v->SetGuideLine(v->rect().contains(local) ? local.x() : -1);
    }
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() != Qt::LeftButton) return;
    dragging_ = false;
    views_.SourceView()->SetGuideLine(-1);
    views_.DrawingView()->SetGuideLine(-1);
    // The position is local to the grip, so the x passed on is measured from the grip's left edge.
    views_.DividerReleased(e->position().toPoint().x());
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    // A left double click keeps the drag going and tells the controller, so the release that
    // follows still goes through DividerReleased.
    if (e->button() == Qt::LeftButton) {
      dragging_ = true;
      views_.DividerDoubleClicked();
    }
  }

 private:
  ViewController& views_;
  bool dragging_ = false;
};

// The zoom caption: a click shows the typed-zoom field in its place.
class ZoomCaptionLabel : public QLabel {
 public:
  ZoomCaptionLabel(ViewController& views, QWidget* parent) : QLabel(parent), views_(views) {
    setObjectName("ZoomCaption");
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setCursor(Qt::IBeamCursor);
  }

 protected:
  // A press with any mouse button swaps the caption for the typed-zoom field.
  void mousePressEvent(QMouseEvent*) override { views_.ShowZoomField(); }

 private:
  ViewController& views_;
};

}  // namespace

// The window owns the controller through QObject parenting, and the status panel is reparented
// into the centre area so that the layout places it with the other panels.
ViewController::ViewController(RenderController& render, QWidget* window, QWidget* statusPanel)
    : QObject(window), render_(render), window_(window), status_(statusPanel) {
  auto* centre = new CentreArea(*this);
  centre_ = centre;
  toolbar_ = new Toolbar(centre_);
  toolbar_->setObjectName("ToolbarPanel");
  // Command presses on the toolbar are refused while the render controller is busy.
  toolbar_->SetPressesRefused([this] { return render_.IsBusy(); });
  // caption_ is only created further down, so the callback tests it before placing the zoom
  // controls.
  BindCaptions(toolbar_, [this] {
    // A language written right to left mirrors the toolbar.
    if (caption_) PlaceZoomControls();
    toolbar_->update();
  });
  connect(toolbar_, &Toolbar::zoomButtonPressed, this, &ViewController::ZoomButtonPressed);
  connect(toolbar_, &Toolbar::zoomButtonReleased, this, &ViewController::ZoomButtonReleased);
  // Gives a 10-pixel margin around the field: a field covering x 400..469 stays shown while the
  // pointer is between x 390 and 479.
  connect(toolbar_, &Toolbar::pointerMoved, this, [this](QPoint local) {
    // The typed-zoom field goes away when the pointer moves along the toolbar away from it.
    if (ZoomFieldShown() &&
        (local.x() < edit_->geometry().left() - 10 || local.x() > edit_->geometry().right() + 10))
      HideZoomField();
  });

  caption_ = new ZoomCaptionLabel(*this, toolbar_);
  caption_->setText("100 %");
  caption_->setStyleSheet("color: #e6e6e6");  // on the dark toolbar until a style is chosen
  edit_ = new QLineEdit(toolbar_);
  edit_->setObjectName("ZoomEdit");
  edit_->setAlignment(Qt::AlignRight);
  edit_->hide();
  // The filter sees Return, Enter and Escape in the field before the line edit handles them.
  edit_->installEventFilter(this);

  source_ = new PictureView(centre_);
  source_->setObjectName("SourceView");
  // Only the source view accepts dropped files.
  source_->SetAcceptsFiles(true);
  drawing_ = new PictureView(centre_);
  drawing_->setObjectName("DrawingView");
  ConnectView(source_, true);
  ConnectView(drawing_, false);
  BindCaptions(drawing_, [this] { drawing_->setToolTip(Tr(ui::kFullScreenHint)); });
  divider_ = new DividerGrip(*this, centre_);
  status_->setParent(centre_);
  centre->outlined = {toolbar_, source_, drawing_, status_};

  // The zoom slider is not shown: the view commands move it.
  slider_ = new QSlider(Qt::Horizontal, centre_);
  slider_->setObjectName("TrackBar3");
  slider_->setRange(kMinZoom, kMaxZoom);
  slider_->setValue(100);
  slider_->hide();
  // Every zoom change, whatever its source, ends in ZoomChange through this connection.
  connect(slider_, &QSlider::valueChanged, this, &ViewController::ZoomChange);

  zoomTimer_ = new QTimer(this);
  zoomTimer_->setObjectName("ZoomTimer");
  connect(zoomTimer_, &QTimer::timeout, this, &ViewController::ZoomAnimationTimer);
  // A zoom button held past this delay starts the animation; a shorter click is one step.
  holdTimer_ = new QTimer(this);
  holdTimer_->setObjectName("ZoomHoldTimer");
  holdTimer_->setSingleShot(true);
  // Once the hold delay passes, the animation runs with 10 ms ticks in the direction stored by the
  // press.
  connect(holdTimer_, &QTimer::timeout, this, [this] { StartZoomAnimation(heldDirection_, 10); });
  glideTimer_ = new QTimer(this);
  glideTimer_->setObjectName("GlideTimer");
  connect(glideTimer_, &QTimer::timeout, this, &ViewController::GlideTimer);

  // Installed on the whole application so that keypad plus and minus are seen whichever widget in
  // the window has focus.
  qApp->installEventFilter(this);
}

void ViewController::ConnectView(PictureView* view, bool isSource) {
  // A press is handled in a fixed order: crop mode takes it first, and panning comes only if
  // neither the full-screen flag (on the source) nor the manual brush (on the drawing) claims it.
  connect(view, &PictureView::pressed, this,
          [this, view, isSource](Qt::MouseButton button, QPoint local, QPoint global, bool onPic) {
            if (button != Qt::LeftButton || !onPic) return;
            if (cropMode_) {
              CropPress(view, local);
              return;
            }
            if (isSource && fullScreenShown_) return;
            if (!isSource && render_.ManualBrushOn()) return;
            PanPress(global);
          });
  connect(view, &PictureView::moved, this,
          [this, view](Qt::MouseButtons, QPoint local, QPoint global) {
            // Crop moves count only on the view where the selection began.
            if (cropDragging_ && view == cropView_) {
              CropMove(view, local);
            } else if (panActive_) {
              PanMove(global);
            }
          });
  connect(view, &PictureView::released, this,
          [this, view, isSource](Qt::MouseButton button, QPoint local, QPoint, bool) {
            if (button != Qt::LeftButton) return;
            if (cropDragging_ && view == cropView_) {
              CropRelease(view, local);
            } else if (panActive_) {
              PanRelease(isSource);
            }
          });
  connect(view, &PictureView::doubleClicked, this, [this, isSource](QPoint, bool onPicture) {
    // A double click on the picture opens its full-screen preview, except in crop mode.
    if (!onPicture || cropMode_) return;
    ShowFullScreen(isSource);
  });
  connect(view, &PictureView::wheelTurned, this, &ViewController::Wheel);
  connect(view, &PictureView::entered, this, [this] {
    if (ZoomFieldShown()) HideZoomField();
  });
}

// --- Layout -------------------------------------------------------------------------------

void ViewController::DoLayout() {
  const int w = centre_->width(), h = centre_->height();
  // The offset is clamped to the current width first, so narrowing the window cannot leave the
  // divider out of range.
  dividerOffset_ = ClampDividerOffset(dividerOffset_, w);
  const MainLayout l =
      ComputeMainLayout(w, h, toolbarHeight, status_->height(), dividerOffset_, slate_);
  auto place = [](QWidget* widget, Rect r) {
    // Sizes are at least 1 x 1, so a cramped window never gives a widget a zero or negative size.
    widget->setGeometry(r.left, r.top, std::max(r.Width(), 1), std::max(r.Height(), 1));
  };
  place(toolbar_, l.toolbar);
  place(divider_, l.divider);
  place(source_, l.sourceView);
  place(drawing_, l.drawingView);
  place(status_, l.status);
  PlaceZoomControls();
  // Both pictures are centred again after every layout, so a resize discards any panning.
  CenterImages();
  centre_->update();
}

void ViewController::PlaceZoomControls() {
  // The 70 x 22 caption and field share one rectangle, 24 pixels left of button 15 and centred in
  // height: with button 15 at x 600 and a 48-pixel toolbar, it is x 506, y 13. visualRect mirrors
  // it for right-to-left languages.
  const int left15 = ToolbarButtonLeft(15, toolbar_->width());
  const int w = 70, h = 22;
  const QRect r = QStyle::visualRect(toolbar_->layoutDirection(), toolbar_->rect(),
                                     QRect(left15 - 24 - w, (toolbar_->height() - h) / 2, w, h));
  caption_->setGeometry(r);
  edit_->setGeometry(r);
}

void ViewController::SetDividerOffset(int offset) {
  dividerOffset_ = ClampDividerOffset(offset, centre_->width());
  DoLayout();
}

void ViewController::DividerReleased(int releaseX) {
  // When the reset flag is set, the release returns the divider to offset 0 instead of going to
  // the drag position.
  if (dividerReset_) {
    dividerReset_ = false;
    SetDividerOffset(0);
    return;
  }
  SetDividerOffset(DividerOffsetAfterDrag(centre_->width(), divider_->x(), releaseX));
}

void ViewController::SetSlate(bool slate) {
  slate_ = slate;
  // The views and the toolbar take the dark look exactly when slate is off, and the caption's
  // colour changes with them.
  source_->SetDark(!slate);
  drawing_->SetDark(!slate);
  toolbar_->SetDark(!slate);
  caption_->setStyleSheet(slate ? "color: #202020" : "color: #e6e6e6");
  DoLayout();
}

// --- Pictures -----------------------------------------------------------------------------

QSize ViewController::NaturalSourceSize() const {
  const auto& s = render_.Shared();
  return {s.sourceWidth, s.sourceHeight};
}

QSize ViewController::NaturalDrawingSize() const {
  const auto& s = render_.Shared();
  return {s.drawingWidth, s.drawingHeight};
}

void ViewController::ShowPictures(const Raster& source, const Raster& drawing) {
  source_->ShowRaster(source);
  drawing_->ShowRaster(drawing);
  // In natural display each view keeps its picture's own size; otherwise the sizes come from the
  // current zoom.
  if (naturalDisplay_) {
    source_->SetDisplaySize(source_->NaturalSize());
    drawing_->SetDisplaySize(drawing_->NaturalSize());
  } else {
    ApplyDisplaySizes(false);
  }
  CenterImages();
}

void ViewController::ShowPartialDrawing(const Raster& drawing) {
  drawing_->ShowCopy(drawing);
  // Only the drawing is updated, and neither picture is moved.
  if (naturalDisplay_) drawing_->SetDisplaySize(drawing_->NaturalSize());
}

void ViewController::PicturesChanged() {
  source_->PictureChanged();
  drawing_->PictureChanged();
}

void ViewController::SetPicturesVisible(bool visible) {
  source_->SetPictureVisible(visible);
  drawing_->SetPictureVisible(visible);
}

// --- Zoom ---------------------------------------------------------------------------------

int ViewController::Zoom() const {
  return slider_->value();
}

void ViewController::SetZoom(int percent) {
  slider_->setValue(ClampZoom(percent));
}

void ViewController::ApplyDisplaySizes(bool keepCentres) {
  const int zoom = Zoom();
  // Each display size is the zoomed natural size; the old size is read before the new one is set
  // because the position that keeps the centre is computed from both.
  for (auto [view, natural] :
       {std::pair{source_, NaturalSourceSize()}, std::pair{drawing_, NaturalDrawingSize()}}) {
    const QSize old = view->DisplaySize();
    const QSize now(ZoomedLength(zoom, natural.width()), ZoomedLength(zoom, natural.height()));
    if (keepCentres) {
      view->SetPosition({CentreKeepingPosition(view->Position().x(), old.width(), now.width()),
                         CentreKeepingPosition(view->Position().y(), old.height(), now.height())});
    }
    view->SetDisplaySize(now);
  }
  // Any zoomed sizing ends natural display.
  naturalDisplay_ = false;
}

void ViewController::ZoomChange(int zoom) {
  // The field is hidden on every change, including one made by pressing Return in it.
  HideZoomField();
  // While a render is busy only the texts follow the zoom; CropRelease applies sizes afterwards
  // for the same reason.
  if (!render_.IsBusy()) {
    ApplyDisplaySizes(true);
    BoundImages();
  }
  caption_->setText(QString::number(zoom) + " %");
  edit_->setText(QString::number(zoom));
}

void ViewController::NaturalSizeDisplay() {
  // SetZoom may resize the pictures through ZoomChange, and the natural sizes then replace those
  // sizes. The flag is set last because ApplyDisplaySizes clears it.
  SetZoom(100);
  source_->SetDisplaySize(source_->NaturalSize());
  drawing_->SetDisplaySize(drawing_->NaturalSize());
  naturalDisplay_ = true;
}

void ViewController::StretchedDisplay() {
  ApplyDisplaySizes(false);
}

void ViewController::CenterImages() {
  for (PictureView* v : {source_, drawing_}) {
    const QSize s = v->DisplaySize();
    v->SetPosition(
        {CentredPosition(v->width(), s.width()), CentredPosition(v->height(), s.height())});
  }
}

void ViewController::BoundImages() {
  for (PictureView* v : {source_, drawing_}) {
    const QSize s = v->DisplaySize();
    v->SetPosition({BoundedPosition(v->Position().x(), v->width(), s.width()),
                    BoundedPosition(v->Position().y(), v->height(), s.height())});
  }
}

int ViewController::FitZoomValue() const {
  // The fit is measured on the wider view: with a source view 600 wide and a drawing view 400
  // wide, the source view and the source picture's size are used, and equal widths pick the
  // drawing view.
  const bool fromSource = drawing_->width() < source_->width();
  const PictureView* view = fromSource ? source_ : drawing_;
  const QSize natural = fromSource ? NaturalSourceSize() : NaturalDrawingSize();
  return FitZoom(view->width(), view->height(), natural.width(), natural.height());
}

void ViewController::Fit(bool capAt100) {
  const int zoom = FitZoomValue();
  // With capAt100, a picture smaller than its view is not enlarged past its natural size.
  SetZoom(capAt100 ? std::min(zoom, 100) : zoom);
  CenterImages();
}

void ViewController::StartZoomAnimation(ZoomDirection direction, int tickMs) {
  direction_ = direction;
  // Each animation starts again from step 1, and the timer ticks every tickMs.
  step_ = 1;
  source_->SetAnimating(true);
  drawing_->SetAnimating(true);
  zoomTimer_->start(tickMs);
}

void ViewController::StopZoomAnimation() {
  zoomTimer_->stop();
  direction_ = ZoomDirection::None;
  step_ = 1;
  source_->SetAnimating(false);
  drawing_->SetAnimating(false);
}

void ViewController::ZoomAnimationTimer() {
  // While busy, ticks are skipped without stopping the timer; step_ grows on each tick that does
  // zoom.
  if (render_.IsBusy() || direction_ == ZoomDirection::None) return;
  SetZoom(ZoomAnimationTick(Zoom(), direction_, step_));
  ++step_;
}

void ViewController::ZoomStep(ZoomDirection direction) {
  if (render_.IsBusy() || direction == ZoomDirection::None) return;
  SetZoom(direction == ZoomDirection::In ? ZoomInStep(Zoom()) : ZoomOutStep(Zoom()));
}

void ViewController::Wheel(int notches) {
  // The wheel does not zoom while the manual brush is on.
  if (render_.ManualBrushOn()) return;
  SetZoom(WheelZoom(Zoom(), notches));
}

void ViewController::ShowZoomField() {
  edit_->setText(QString::number(Zoom()));
  caption_->hide();
  edit_->show();
  edit_->setFocus();
  // The text is selected so that typing replaces it.
  edit_->selectAll();
}

void ViewController::ApplyZoomField() {
  // Unreadable text leaves the zoom as it is and the field shown. A readable value is clamped by
  // SetZoom, and the field hides only if the slider's value actually changes.
  const auto value = ParseTypedZoom(edit_->text().toStdString());
  if (value) SetZoom(*value);
}

void ViewController::HideZoomField() {
  // Nothing is done when the caption is already showing in place of the field.
  if (!edit_->isVisible() && caption_->isVisible()) return;
  edit_->hide();
  caption_->show();
}

bool ViewController::ZoomFieldShown() const {
  return !edit_->isHidden();
}

// --- Toolbar ------------------------------------------------------------------------------

void ViewController::ZoomButtonPressed(int button, Qt::MouseButton mouseButton) {
  // Only a left press on button 15 (zoom out) or 17 (zoom in) arms the hold timer, and only while
  // no render is busy.
  if (render_.IsBusy() || mouseButton != Qt::LeftButton) return;
  if (button != 15 && button != 17) return;
  heldDirection_ = button == 15 ? ZoomDirection::Out : ZoomDirection::In;
  holdTimer_->start(kZoomHoldDelayMs);
}

void ViewController::ZoomButtonReleased(int button, Qt::MouseButton mouseButton) {
  // A left release either makes one step or ends a hold animation. A right release on the same
  // buttons makes one step at once, with no hold.
  if (button == 15 || button == 17) {
    if (mouseButton == Qt::LeftButton) {
      if (holdTimer_->isActive()) {
        // Released before the hold delay: exactly one step.
        holdTimer_->stop();
        ZoomStep(heldDirection_);
      } else {
        StopZoomAnimation();
      }
      return;
    }
    if (mouseButton == Qt::RightButton && !render_.IsBusy())
      SetZoom(button == 15 ? ZoomOutStep(Zoom()) : ZoomInStep(Zoom()));
    return;
  }
  if (render_.IsBusy()) return;
  // Button 16 sets 100 % and centres on a left release, and fits without the cap on a right
  // release.
  if (button == 16) {
    if (mouseButton == Qt::LeftButton) {
      SetZoom(100);
      CenterImages();
    } else if (mouseButton == Qt::RightButton) {
      Fit(false);
    }
  }
}

// --- Panning ------------------------------------------------------------------------------

void ViewController::MovePictures(int dx, int dy) {
  for (PictureView* v : {source_, drawing_}) v->SetPosition(v->Position() + QPoint(dx, dy));
}

void ViewController::PanPress(QPoint global) {
  panActive_ = true;
  velocity_ = {0, 0};
  lastPointer_ = global;
}

void ViewController::PanMove(QPoint global) {
  // d is the last position minus the new one, so moving by -d makes the pictures follow the
  // pointer.
  const QPoint d = lastPointer_ - global;
  MovePictures(-d.x(), -d.y());
  // The velocity is twice the last move: a move of 5 pixels to the right gives (10, 0).
  velocity_ = 2 * (global - lastPointer_);
  BoundImages();
  lastPointer_ = global;
}

void ViewController::PanRelease(bool onSource) {
  panActive_ = false;
  // Only when PanGlides accepts the release velocity does a glide start, with a tick every 100 ms.
  if (PanGlides(onSource, velocity_.x(), velocity_.y())) {
    glideEnds_ = false;
    glideTimer_->start(100);
  }
}

bool ViewController::Gliding() const {
  return glideTimer_->isActive();
}

void ViewController::StopGlide() {
  glideTimer_->stop();
}

void ViewController::GlideTimer() {
  // A new pan pauses the glide without stopping its timer.
  if (panActive_) return;
  // Once GlideEnds holds, the timer stops, but this tick still makes one last move.
  if (GlideEnds(velocity_.x(), velocity_.y())) glideTimer_->stop();
  MovePictures(velocity_.x(), velocity_.y());
  BoundImages();
  // repaint draws at once rather than waiting for the event loop.
  source_->repaint();
  drawing_->repaint();
  velocity_ = {GlideSlowdown(velocity_.x()), GlideSlowdown(velocity_.y())};
}

// --- Crop ---------------------------------------------------------------------------------

void ViewController::StartCrop() {
  // The manual brush is asked to close before crop mode begins.
  emit manualBrushCloseRequested();
  source_->SetCropCursor(true);
  drawing_->SetCropCursor(true);
  cropMode_ = true;
  cropDragging_ = false;
  // Busy until the selection ends: no render or command changes the pictures meanwhile.
  cropCommand_.emplace(render_);
}

void ViewController::CropPress(PictureView* view, QPoint local) {
  // The press point is made relative to the picture and then divided back to natural pixels by the
  // zoom. The selection starts with no size at that point, kept within the natural size.
  const QPoint inPicture = local - view->Position();
  const int zoom = Zoom();
  cropStart_ = {NaturalPosition(inPicture.x(), zoom), NaturalPosition(inPicture.y(), zoom)};
  cropDragging_ = true;
  cropView_ = view;
  const QSize nat = view->NaturalSize();
  view->SetSelection(DragSelection(cropStart_, cropStart_, nat.width(), nat.height()));
}

void ViewController::CropMove(PictureView* view, QPoint local) {
  // Near an edge of the view, with more picture beyond it, both pictures scroll by 4 pixels.
  const QRect pic = view->PictureRect();
  int dx = 0, dy = 0;
  // With the pointer at x 5 and the picture's left edge at -30, both pictures move 4 pixels right;
  // the selection's end is computed after the move.
  if (local.x() < 10 && pic.left() < 0) dx = 4;
  if (local.x() > view->width() - 10 && pic.left() + pic.width() > view->width()) dx = -4;
  if (local.y() < 10 && pic.top() < 0) dy = 4;
  if (local.y() > view->height() - 10 && pic.top() + pic.height() > view->height()) dy = -4;
  if (dx || dy) {
    MovePictures(dx, dy);
    BoundImages();
  }
  const QPoint inPicture = local - view->Position();
  const int zoom = Zoom();
  const QSize nat = view->NaturalSize();
  view->SetSelection(DragSelection(
      cropStart_, {NaturalPosition(inPicture.x(), zoom), NaturalPosition(inPicture.y(), zoom)},
      nat.width(), nat.height()));
}

void ViewController::CropRelease(PictureView* view, QPoint local) {
  const QPoint inPicture = local - view->Position();
  const int zoom = Zoom();
  const QSize nat = view->NaturalSize();
  const Rect r = CropRectangle(
      cropStart_, {NaturalPosition(inPicture.x(), zoom), NaturalPosition(inPicture.y(), zoom)},
      nat.width(), nat.height());
  // The crop state is cleared before the question is asked. A missing confirmCrop counts as a
  // refusal.
  cropMode_ = false;
  cropDragging_ = false;
  cropView_ = nullptr;
  source_->SetCropCursor(false);
  drawing_->SetCropCursor(false);
  const bool ok = confirmCrop && confirmCrop();
  view->SetSelection(std::nullopt);
  // The hold on the pictures ends before cropRequested is sent; the bool tells whether the crop
  // was made on the source view.
  cropCommand_.reset();
  if (ok) emit cropRequested(view == source_, r);
  // The zoom may have moved while the crop held the pictures.
  ApplyDisplaySizes(false);
  BoundImages();
}

// --- Full-screen preview ------------------------------------------------------------------

FullScreenPreview* ViewController::FullScreen() {
  // Created the first time it is needed, with the window as parent, and reused after that.
  if (!fullScreen_) fullScreen_ = new FullScreenPreview(window_);
  return fullScreen_;
}

void ViewController::ShowFullScreen(bool ofSource) {
  if (render_.IsBusy()) return;
  if (!ofSource && render_.ManualBrushOn()) return;
  panActive_ = false;
  const Raster& picture = ofSource ? render_.Pictures().source : render_.Pictures().drawing;
  // Nothing is shown for an empty picture.
  if (picture.Empty()) return;
  QScreen* screen = QGuiApplication::primaryScreen();
  // Uses the primary screen's geometry, with a fixed rectangle when there is no screen.
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
  FullScreenPreview* preview = FullScreen();
  fullScreenShown_ = true;
  // A single-shot connection is removed after its first call, so each showing adds exactly one
  // close handler.
  connect(
      preview, &FullScreenPreview::closedByUser, this,
      [this] {
        // The flags are cleared 300 ms after the close, so presses in that time are still not
        // taken as pans on the source view.
        QTimer::singleShot(300, this, [this] {
          panActive_ = false;
          fullScreenShown_ = false;
        });
      },
      Qt::SingleShotConnection);
  preview->ShowPicture(picture, area);
}

// --- Keys ---------------------------------------------------------------------------------

bool ViewController::eventFilter(QObject* watched, QEvent* event) {
  // In the field, Return and Enter apply the typed zoom and Escape hides it; all other keys go on
  // to the line edit.
  if (watched == edit_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      ApplyZoomField();
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      HideZoomField();
      return true;
    }
    return false;
  }
  // Any other key event counts only if it is keypad plus or minus in this window, and never in the
  // field itself.
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
  auto* key = static_cast<QKeyEvent*>(event);
  if (!(key->modifiers() & Qt::KeypadModifier)) return false;
  if (key->key() != Qt::Key_Plus && key->key() != Qt::Key_Minus) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget || widget->window() != window_ || watched == edit_) return false;
  if (event->type() == QEvent::KeyPress) {
    // Auto-repeated presses are ignored, and keyHeld_ keeps a held key from starting the animation
    // again. The key animation ticks every 25 ms and stops any glide.
    if (!key->isAutoRepeat() && !render_.IsBusy() && !keyHeld_) {
      keyHeld_ = true;
      StartZoomAnimation(key->key() == Qt::Key_Plus ? ZoomDirection::In : ZoomDirection::Out, 25);
      StopGlide();
    }
  } else if (!key->isAutoRepeat()) {
    keyHeld_ = false;
    StopZoomAnimation();
  }
  // Keypad plus and minus in this window are used up here, even when a busy render leaves them
  // with no effect.
  return true;
}

}  // namespace qy
