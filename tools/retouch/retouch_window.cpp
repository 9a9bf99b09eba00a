/*
 * Runs a floating tool window that previews five slider settings on a square crop of the source
 * picture and can then apply them to the whole source. A slider change updates its read-out and
 * restarts a single-shot 200 ms timer. When the timer fires, TimerTick copies the crop afresh and
 * runs ApplyRetouch on it, so effects never pile up on the preview. Dragging the preview moves the
 * crop within the source and shows the raw crop until the release restarts the timer. pending_
 * records whether a slider changed since the window was shown; Button2Click only retouches the
 * whole source when it is set.
 */
#include "tools/retouch/retouch_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <algorithm>

#include "graphics/core/canvas.h"
#include "i18n/tr.h"
#include "pipeline/model/workspace.h"
#include "pipeline/text/ui_lines.h"
#include "qt/qt_raster.h"
#include "workspace/actions.h"
#include "workspace/command_window.h"
#include "workspace/parameters_window.h"
#include "workspace/render_controller.h"
#include "workspace/window_parts.h"

namespace qy {

namespace {

// One row per slider: its object name, caption line and value range. The table order fixes the
// slider index used by OnSliderChanged and Settings.
struct SliderSpec {
  const char* name;
  ui::Line captionLine;
  int min, max;
};
constexpr std::array<SliderSpec, 5> kSliders{{
    {"TrackBar1", ui::kLuminosity, -100, 100},
    {"TrackBar2", ui::kContrast, -100, 100},
    {"TrackBar3", ui::kSaturation, -100, 100},
    {"TrackBar4", ui::kBlurSharpen, -5, 5},
    {"TrackBar5", ui::kSimplification, 0, 9},
}};

// The two black one-pixel squares along the preview's edge.
void EdgeSquares(Raster& r) {
  const int n = r.Width();
  // Inset 0 draws the outer ring and inset 1 the ring inside it. For n = 150, inset 1 covers i =
  // 1..148 on rows and columns 1 and 148. The height is taken from Width(), so the raster must be
  // square.
  for (int inset = 0; inset < 2; ++inset) {
    for (int i = inset; i < n - inset; ++i) {
      r.SetPixel(i, inset, kBlack);
      r.SetPixel(i, n - 1 - inset, kBlack);
      r.SetPixel(inset, i, kBlack);
      r.SetPixel(n - 1 - inset, i, kBlack);
    }
  }
}

}  // namespace

RetouchWindow::RetouchWindow(const Parts& parts)
    : QWidget(parts.owner, Qt::Tool | Qt::WindowStaysOnTopHint),
      window_(*parts.window),
      pictures_(*parts.pictures),
      render_(*parts.render),
      parameters_(parts.parameters) {
  setObjectName("TForm11");
  auto* grid = new QGridLayout(this);
  grid->setHorizontalSpacing(10);
  image_ = new QLabel;
  image_->setObjectName("Image1");
  image_->setFixedSize(kPreviewSize, kPreviewSize);
  image_->setCursor(Qt::OpenHandCursor);
  image_->installEventFilter(this);
  grid->addWidget(image_, 0, 0, 10, 1, Qt::AlignTop);
  for (int i = 0; i < 5; ++i) {
    const SliderSpec& spec = kSliders[static_cast<std::size_t>(i)];
    auto* caption = new QLabel;
    caption->setObjectName(QString("Caption%1").arg(i + 1));
    auto* readout = new QLabel("0");
    readout->setObjectName(QString("Readout%1").arg(i + 1));
    readout->setMinimumWidth(30);
    readout->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(spec.name);
    slider->setRange(spec.min, spec.max);
    slider->setMinimumWidth(220);
    // A wide range pages by 10 and a narrow one by 1: -100..100 (range 200) gets 10, -5..5 gets 1,
    // 0..9 gets 1.
    slider->setPageStep(spec.max - spec.min > 20 ? 10 : 1);
    grid->addWidget(caption, 2 * i, 1);
    grid->addWidget(readout, 2 * i, 2);
    grid->addWidget(slider, 2 * i + 1, 1, 1, 2);
    sliders_[static_cast<std::size_t>(i)] = slider;
    captions_[static_cast<std::size_t>(i)] = caption;
    readouts_[static_cast<std::size_t>(i)] = readout;
    // The slider number passed on is 1-based, matching pending_'s 1..5.
    connect(slider, &QSlider::valueChanged, this,
            [this, i](int value) { OnSliderChanged(i + 1, value); });
    // The end of a drag is the change that counts; the keyboard focus goes to "Apply changes".
    connect(slider, &QSlider::sliderReleased, this, [this, i] {
      // The lambdas read timer_ and apply_ only when they run, which is after the constructor has
      // created them below.
      pending_ = i + 1;
      // Restarting the single-shot timer debounces changes: only the last change within 200 ms
      // produces a processed preview.
      timer_->start(200);
      apply_->setFocus();
    });
  }
  auto* buttons = new QHBoxLayout;
  reset_ = new QPushButton;
  reset_->setObjectName("Button3");
  cancel_ = new QPushButton;
  cancel_->setObjectName("Button1");
  apply_ = new QPushButton;
  apply_->setObjectName("Button2");
  buttons->addWidget(reset_);
  buttons->addStretch(1);
  buttons->addWidget(cancel_);
  buttons->addWidget(apply_);
  grid->addLayout(buttons, 10, 0, 1, 3);
  connect(reset_, &QPushButton::clicked, this, &RetouchWindow::Button3Click);
  connect(cancel_, &QPushButton::clicked, this, &QWidget::close);
  connect(apply_, &QPushButton::clicked, this, &RetouchWindow::Button2Click);
  timer_ = new QTimer(this);
  timer_->setObjectName("Timer1");
  timer_->setSingleShot(true);
  connect(timer_, &QTimer::timeout, this, &RetouchWindow::TimerTick);
  RetranslateUi();
}

void RetouchWindow::RetranslateUi() {
  setWindowTitle(Tr(ui::kRetouchCaption));
  for (std::size_t i = 0; i < kSliders.size(); ++i)
    captions_[i]->setText(Tr(kSliders[i].captionLine));
  reset_->setText(Tr(ui::kResetValues));
  cancel_->setText(Tr(ui::kCancel));
  apply_->setText(Tr(ui::kApplyChanges));
}

void RetouchWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QWidget::changeEvent(event);
}

RetouchSettings RetouchWindow::Settings() const {
  return RetouchSettings{sliders_[0]->value(), sliders_[1]->value(), sliders_[2]->value(),
                         sliders_[3]->value(), sliders_[4]->value()};
}

bool RetouchWindow::Open() {
  // The same render check as Button2Click, so the window cannot be opened under a running render.
  if (render_.IsBusy()) return false;
  if (isVisible()) {
    raise();
    activateWindow();
    return true;
  }
  show();
  raise();
  activateWindow();
  return true;
}

void RetouchWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A preview of the parameters window under way stops.
  render_.RequestStop();
  const Raster& source = pictures_.source;
  // The crop starts at x = 110 when the source is wide enough. For example, a source 200 wide
  // gives a maximum of 50, so x = 50; a source 150 wide or narrower gives x = 0.
  crop_ = QPoint(std::clamp(110, 0, std::max(0, source.Width() - kPreviewSize)), 0);
  CopyCrop();
  // Zeroing the sliders emits valueChanged, which sets pending_ and starts the timer. The two
  // lines after this undo that, so a freshly shown window has nothing to apply.
  Button3Click();
  pending_ = -1;
  timer_->stop();
  ShowPreview();
  reset_->setFocus();
}

void RetouchWindow::OnSliderChanged(int n, int value) {
  readouts_[static_cast<std::size_t>(n - 1)]->setText(QString::number(value));
  // While a slider is dragged only its read-out follows; the release arms the preview.
  if (sliders_[static_cast<std::size_t>(n - 1)]->isSliderDown()) return;
  pending_ = n;
  timer_->start(200);
}

void RetouchWindow::Button3Click() {
  // Each setValue that changes a value goes through OnSliderChanged, which updates the read-out
  // and arms the timer. Sliders already at 0 emit nothing.
  for (QSlider* s : sliders_) s->setValue(0);
}

void RetouchWindow::CopyCrop() {
  // Where the source is smaller than the crop, the preview is white.
  preview_.Fill(kWhite);
  const Raster& source = pictures_.source;
  CopyRect(preview_, Rect{0, 0, kPreviewSize, kPreviewSize}, source,
           Rect{crop_.x(), crop_.y(), crop_.x() + kPreviewSize, crop_.y() + kPreviewSize});
  EdgeSquares(preview_);
}

void RetouchWindow::ShowPreview() {
  image_->setPixmap(QPixmap::fromImage(ToQImage(preview_)));
}

void RetouchWindow::TimerTick() {
  // A timer armed before the window closed does nothing.
  if (!isVisible()) return;
  // The crop is small: it is computed at once, without pumping messages or heeding stop
  // requests (which belong to the parameters window's preview).
  PlainHost quiet;
  // Only the source mean is taken over from the render's shared values into the quiet host.
  quiet.shared.sourceMean = render_.Shared().sourceMean;
  // Each tick restarts from the unprocessed crop, so the chain is applied once to the current
  // settings rather than to the previous result.
  CopyCrop();
  ApplyRetouch(preview_, Settings(), quiet);
  // Drawn again after processing, since the chain may have changed the edge pixels.
  EdgeSquares(preview_);
  ShowPreview();
}

void RetouchWindow::Button2Click() {
  // The source is not changed under a running render.
  if (render_.IsBusy()) return;
  timer_->stop();
  // With pending_ at -1, the source is left untouched but the rest of the command still runs.
  if (pending_ != -1) {
    {
      // A stop requested before the click (opening this window asks the parameters window's
      // preview to stop) is not meant for this command.
      RenderController::Command command(render_, {.dropEarlierStop = true, .hourglass = true});
      // The inner block ends the command right after this call, before the crop is copied and the
      // pictures are shown.
      ApplyRetouch(pictures_.source, Settings(), command.Algorithms());
    }
    // Refreshes the preview from the source that was just retouched.
    CopyCrop();
    pending_ = -1;
    window_.ShowPictures();
  }
  if (ParametersWindow* params = parameters_; params && params->isVisible())
    params->SchedulePreview(100);
  // Recorded even when nothing changed, as the command always did.
  window_.SaveToHistory(HistoryKind::Source);
  // Button2Click is public and may run while the window is hidden.
  if (isVisible()) close();
}

void RetouchWindow::DragCrop(QPoint pointer) {
  const Raster& source = pictures_.source;
  // The crop moves against the pointer, so the picture follows the hand. For example, crop (50, 0)
  // with the pointer moving from (20, 20) to (30, 25) gives (40, -5), which clamps to (40, 0).
  const QPoint moved = crop_ - (pointer - lastPointer_);
  // A source smaller than the preview pins that axis at 0.
  const int maxX = std::max(0, source.Width() - kPreviewSize);
  const int maxY = std::max(0, source.Height() - kPreviewSize);
  crop_ = QPoint(std::clamp(moved.x(), 0, maxX), std::clamp(moved.y(), 0, maxY));
  lastPointer_ = pointer;
  // The raw crop while dragging; the processed preview returns after the release.
  CopyCrop();
  ShowPreview();
}

bool RetouchWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == image_) {
    // Only the mouse events are QMouseEvents: the cast is read in their cases alone.
    const auto mouse = [event] { return static_cast<QMouseEvent*>(event); };
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        dragging_ = true;
        lastPointer_ = mouse()->position().toPoint();
        // Stops a pending processed preview from replacing the raw crop during the drag.
        timer_->stop();
        // Mouse events on the preview are consumed here and never reach the label.
        return true;
      case QEvent::MouseMove:
        if (dragging_) DragCrop(mouse()->position().toPoint());
        return true;
      case QEvent::MouseButtonRelease:
        if (dragging_) {
          dragging_ = false;
          // Even with every slider at 0 the tick runs, replacing the raw crop with the processed
          // one.
          timer_->start(200);
        }
        return true;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The window is parented to parts.owner, and the returned pointer is also kept in the tool-window
// table.
RetouchWindow* InstallRetouchWindow(const WindowParts& parts) {
  auto* window = new RetouchWindow(
      {parts.owner, parts.window, parts.pictures, parts.render, parts.parameters});
  parts.toolWindows->retouch = window;
  parts.actions->Bind(Command::ModifySource, [window] { window->Open(); });
  return window;
}

}  // namespace qy
