#include "tools/brush/brush_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QWheelEvent>
#include <new>
#include <optional>

#include "graphics/filters/resample.h"
#include "pipeline/model/workspace.h"
#include "pipeline/styles/catalogue.h"
#include "qt/qt_raster.h"
#include "workspace/command_window.h"
#include "workspace/parameters_window.h"
#include "workspace/picture_view.h"
#include "workspace/render_controller.h"
#include "workspace/user_dialogs.h"
#include "workspace/view_controller.h"
#include "workspace/window_parts.h"

namespace qy {

namespace {

constexpr int kPreviewSide = 200;

QSlider* BrushSlider(const char* name, int min, int max, int value) {
  auto* slider = new QSlider(Qt::Horizontal);
  slider->setObjectName(name);
  slider->setRange(min, max);
  slider->setValue(value);
  slider->setTickInterval(10);
  slider->setTickPosition(QSlider::TicksBelow);
  slider->setMinimumWidth(170);
  return slider;
}

// The icons beside the sliders, in the window's text colour: a small and a large dot for the
// size, a faint and a full dot for the strength.
QLabel* Icon(bool strength, QColor ink) {
  QPixmap icon(24, 24);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  if (strength) {
    QColor faint = ink;
    faint.setAlpha(90);
    p.setBrush(faint);
    p.drawEllipse(QRectF(2, 7, 10, 10));
    p.setBrush(ink);
    p.drawEllipse(QRectF(12, 7, 10, 10));
  } else {
    p.setBrush(ink);
    p.drawEllipse(QRectF(1, 9, 6, 6));
    p.drawEllipse(QRectF(9, 3, 14, 14));
  }
  p.end();
  auto* label = new QLabel;
  label->setFixedSize(24, 24);
  label->setPixmap(icon);
  return label;
}

}  // namespace

BrushWindow::BrushWindow(const Parts& parts)
    : QWidget(parts.owner, Qt::Tool | Qt::WindowStaysOnTopHint),
      owner_(parts.owner),
      window_(*parts.window),
      pictures_(*parts.pictures),
      render_(*parts.render),
      views_(*parts.views),
      parameters_(parts.parameters) {
  setObjectName("TForm13");
  setWindowTitle("Retouch brush");
  auto* grid = new QGridLayout(this);
  size_ = BrushSlider("TrackBar1", kMinBrushSize, kMaxBrushSize, kDefaultBrushSize);
  strength_ = BrushSlider("TrackBar2", kMinBrushStrength, kMaxBrushStrength, kMaxBrushStrength);
  preview_ = new QLabel;
  preview_->setObjectName("Image1");
  preview_->setFixedSize(kPreviewSide + 2, kPreviewSide + 2);
  preview_->setFrameStyle(QFrame::Box | QFrame::Plain);
  preview_->setLineWidth(1);
  shape_ = new QLabel(this);
  shape_->setObjectName("Image4");
  shape_->setPixmap(QPixmap::fromImage(ToQImage(BrushShape())));
  shape_->hide();
  // Takes the keyboard focus after a slider is let go, so the arrow keys do not keep moving it;
  // it lies outside the visible client area.
  focus_ = new QPushButton(this);
  focus_->setObjectName("FocusButton");
  focus_->setGeometry(-100, -100, 10, 10);
  grid->addWidget(preview_, 0, 0, 1, 2, Qt::AlignCenter);
  const QColor ink = palette().color(QPalette::WindowText);
  grid->addWidget(Icon(false, ink), 1, 0);
  grid->addWidget(size_, 1, 1);
  grid->addWidget(Icon(true, ink), 2, 0);
  grid->addWidget(strength_, 2, 1);
  for (QSlider* slider : {size_, strength_}) {
    connect(slider, &QSlider::valueChanged, this, &BrushWindow::SlidersChanged);
    connect(slider, &QSlider::sliderReleased, focus_, [this] { focus_->setFocus(); });
  }

  PictureView* view = views_.DrawingView();
  connect(view, &PictureView::pressed, this,
          [this](Qt::MouseButton, QPoint local, QPoint, bool) { Press(local); });
  connect(view, &PictureView::moved, this,
          [this](Qt::MouseButtons buttons, QPoint local, QPoint) { Move(buttons, local); });
  connect(view, &PictureView::released, this,
          [this](Qt::MouseButton, QPoint local, QPoint, bool) { Release(local); });
  // The cursor follows the zoom.
  connect(views_.ZoomSlider(), &QSlider::valueChanged, this, [this] {
    if (ModeOn()) CreateCursor();
  });
  SlidersChanged();
}

bool BrushWindow::ModeOn() const {
  return render_.ManualBrushOn();
}

int BrushWindow::BrushSize() const {
  return size_->value();
}

int BrushWindow::Strength() const {
  return strength_->value();
}

void BrushWindow::Button4Click() {
  if (ModeOn()) {
    close();  // the close handler ends the mode
    return;
  }
  show();
  raise();
  render_.BeginManualBrush();
  CreateCursor();
  const Raster& drawing = pictures_.drawing;
  mask_ = BrushMask(drawing.Width(), drawing.Height());
  // The picture the first stroke's undo brings back.
  window_.SaveToHistory(HistoryKind::Drawing);
}

void BrushWindow::showEvent(QShowEvent* event) {
  if (!placed_) {
    placed_ = true;
    move(owner_->geometry().topLeft() + QPoint(25, 140));
    focus_->setFocus();
  }
  QWidget::showEvent(event);
}

void BrushWindow::closeEvent(QCloseEvent* event) {
  render_.EndManualBrush();
  stroking_ = false;
  // A stroke still rendering (its style pumps messages) reads the mask to the end.
  if (!rendering_) mask_ = BrushMask();
  clean_ = Raster();
  ReleaseCursor();
  if (parameters_) parameters_->ShowWindow();
  QWidget::closeEvent(event);
}

void BrushWindow::wheelEvent(QWheelEvent* event) {
  // Turned away from the user the brush shrinks, towards the user it grows.
  const int delta = event->angleDelta().y();
  if (delta > 0)
    size_->setValue(std::max(kMinBrushSize, size_->value() - 5));
  else if (delta < 0)
    size_->setValue(std::min(kMaxBrushSize, size_->value() + 5));
  event->accept();
}

void BrushWindow::SlidersChanged() {
  const int s = BrushSize(), t = Strength();
  Raster brush(s, s);
  SmoothResize(BrushShape(), brush);
  for (int y = 0; y < s; ++y) {
    Bgr* row = brush.Row(y);
    for (int x = 0; x < s; ++x) {
      row[x].r = static_cast<std::uint8_t>(FadeByStrength(row[x].r, t));
      row[x].g = static_cast<std::uint8_t>(FadeByStrength(row[x].g, t));
      row[x].b = static_cast<std::uint8_t>(FadeByStrength(row[x].b, t));
    }
  }
  QImage sheet(kPreviewSide, kPreviewSide, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  p.drawImage(100 - s / 2, 100 - s / 2, ToQImage(brush));
  p.end();
  preview_->setPixmap(QPixmap::fromImage(sheet));
  if (ModeOn()) CreateCursor();
}

void BrushWindow::CreateCursor() {
  // A clear circle with a white outer and a black inner ring and a small black cross.
  const int side = BrushCursorSide(views_.Zoom(), BrushSize());
  const int c = side / 2;
  QPixmap picture(side, side);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.setBrush(Qt::NoBrush);
  p.setPen(Qt::white);
  p.drawEllipse(QRect(0, 0, side - 1, side - 1));
  p.setPen(Qt::black);
  p.drawEllipse(QRect(1, 1, side - 3, side - 3));
  p.drawLine(c, c - 3 + 1, c, c + 4 - 1);
  p.drawLine(c - 3 + 1, c, c + 4 - 1, c);
  p.end();
  cursor_ = QCursor(picture, c, c);
  views_.DrawingView()->SetPictureCursor(&*cursor_);
}

void BrushWindow::ReleaseCursor() {
  cursor_.reset();
  views_.DrawingView()->SetPictureCursor(nullptr);
}

QPoint BrushWindow::ToDrawing(QPoint local) const {
  const QPoint onPicture = local - views_.DrawingView()->Position();
  const int zoom = std::max(1, views_.Zoom());
  // Truncated towards minus infinity, so that points left of or above the picture stay outside.
  auto scale = [zoom](int v) {
    const int scaled = v * 100;
    return scaled >= 0 ? scaled / zoom : -((-scaled + zoom - 1) / zoom);
  };
  return {scale(onPicture.x()), scale(onPicture.y())};
}

bool BrushWindow::Blocked() const {
  const RenderController& render = render_;
  return !ModeOn() || render.IsBusy() || render.SlowStyleRunning();
}

void BrushWindow::Press(QPoint) {
  if (Blocked()) return;
  const Raster& drawing = pictures_.drawing;
  if (mask_.Width() != drawing.Width() || mask_.Height() != drawing.Height())
    mask_ = BrushMask(drawing.Width(), drawing.Height());
  else
    mask_.Reset();
  clean_ = drawing;
  stroking_ = true;
}

void BrushWindow::Stamp(QPoint local) {
  const QPoint p = ToDrawing(local);
  StampAt(pictures_.drawing, p.x(), p.y(), BrushSize(), Strength(), mask_);
}

void BrushWindow::Move(Qt::MouseButtons buttons, QPoint local) {
  if (Blocked()) return;
  if (stroking_ && (buttons & Qt::LeftButton)) {
    {
      const RenderController::Command command(render_);
      Stamp(local);
    }
    views_.DrawingView()->PictureChanged();
  }
  ScrollAtEdges(local);
}

void BrushWindow::ScrollAtEdges(QPoint local) {
  // Within 50 pixels of an edge of the view, a drawing that reaches past that edge scrolls
  // towards the pointer, faster the nearer the pointer is to the edge, never past the
  // drawing's own edge.
  PictureView* view = views_.DrawingView();
  const QRect picture = view->PictureRect();
  const int width = view->width(), height = view->height();
  auto step = [](int distance) { return std::abs(distance) / 3 + 1; };
  int dx = 0, dy = 0;
  if (local.y() < 50 && picture.top() < 0)
    dy = std::min(step(50 - local.y()), -picture.top());
  else if (local.y() > height - 50 && picture.bottom() + 1 > height)
    dy = -std::min(step(height - 50 - local.y()), picture.bottom() + 1 - height);
  if (local.x() < 50 && picture.left() < 0)
    dx = std::min(step(50 - local.x()), -picture.left());
  else if (local.x() > width - 50 && picture.right() + 1 > width)
    dx = -std::min(step(width - 50 - local.x()), picture.right() + 1 - width);
  if (dx != 0 || dy != 0) views_.MovePictures(dx, dy);
}

void BrushWindow::Release(QPoint local) {
  if (Blocked() || !stroking_) return;
  stroking_ = false;
  EndStroke(local);
  if (isVisible()) activateWindow();
}

void BrushWindow::EndStroke(QPoint local) {
  RenderController& render = render_;
  Workspace& pictures = pictures_;
  const int style = parameters_ ? parameters_->StyleNumber() : kNoFilterStyle;
  // No further stroke, render or preview starts before the application is idle again.
  render.HoldRendersUntilIdle(style);
  std::optional<RenderController::Command> command(std::in_place, render);
  Stamp(local);
  // The tint goes: the stroke renders on the drawing as it was.
  pictures.drawing = std::move(clean_);
  clean_ = Raster();
  // A frame margin makes the drawing larger than the source, which lies centred in it.
  const int sw = pictures.source.Width(), sh = pictures.source.Height();
  const int dw = pictures.drawing.Width(), dh = pictures.drawing.Height();
  const int ox = dw > sw && dh > sh ? (dw - sw) / 2 : 0;
  const int oy = dw > sw && dh > sh ? (dh - sh) / 2 : 0;
  ParametersWindow* params = parameters_;
  if (params) params->hide();
  std::optional<Rect> changed;
  rendering_ = true;
  try {
    changed = RenderStroke(style, pictures.source, pictures.drawing, mask_, ox, oy,
                           command->Algorithms());
  } catch (const std::bad_alloc&) {
    window_.Dialogs().Error(this, "There is not enough memory to paint this stroke.");
  }
  rendering_ = false;
  command.reset();
  if (ModeOn())
    mask_.Reset();
  else
    mask_ = BrushMask();  // the window closed during the stroke
  window_.ShowPictures();
  // A stroke that painted nothing leaves nothing to wait for; blending with the drawing is quick.
  if (!changed || BlendsDrawing(style)) render.ReleaseRenderHold();
  if (changed) window_.SaveToHistory(HistoryKind::Drawing);
}

BrushWindow* InstallBrushWindow(const WindowParts& parts) {
  auto* window = new BrushWindow(
      {parts.owner, parts.window, parts.pictures, parts.render, parts.views, parts.parameters});
  parts.toolWindows->brush = window;
  if (ParametersWindow* params = parts.parameters)
    QObject::connect(params, &ParametersWindow::manualBrushRequested, window,
                     &BrushWindow::Button4Click);
  return window;
}

}  // namespace qy
