/*
 * Builds the panel under the pictures and switches it between the status line and a progress
 * display. SetStatus composes the text from the host's source size and the file's resolution, and
 * Refresh adds the stopped-render note while drawingUnfinished_ is set. Progress events hide the
 * status line in favour of the bar and percentage, the bar being throttled by barSet_ and the
 * single-shot barTimer_. The view calls pass to views_ and do nothing until SetViews has set it.
 */
#include "workspace/status_display.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>

#include "i18n/extra_texts.h"
#include "i18n/tr.h"
#include "workspace/command_window.h"
#include "workspace/picture_view.h"
#include "workspace/save_names.h"
#include "workspace/view_controller.h"

namespace qy {

StatusDisplay::StatusDisplay(const DesktopHost& host, const PictureFile& file, QObject* parent)
    : QObject(parent), host_(host), file_(file) {
  panel_ = new QFrame;
  // Panel2 is the object name the application style sheet gives a rounded border.
  panel_->setObjectName("Panel2");
  panel_->setFixedHeight(22);
  auto* line = new QHBoxLayout(panel_);
  line->setContentsMargins(6, 1, 4, 1);
  line->setSpacing(6);
  statusLabel_ = new QLabel;
  statusLabel_->setObjectName("Label1");
  progressBar_ = new QProgressBar;
  progressBar_->setObjectName("ProgressBar1");
  progressBar_->setRange(0, 100);
  progressBar_->setTextVisible(false);
  progressBar_->setFixedHeight(12);
  progressBar_->hide();
  percentLabel_ = new QLabel("100%");
  percentLabel_->setObjectName("Label3");
  percentLabel_->setFixedWidth(38);
  percentLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  percentLabel_->hide();
  line->addWidget(statusLabel_, 1);
  line->addWidget(progressBar_, 1);
  line->addWidget(percentLabel_);
  barTimer_ = new QTimer(this);
  barTimer_->setSingleShot(true);
  // When the timer fires, the bar takes percent_ as it is then, so the values that came while it
  // waited are never drawn.
  connect(barTimer_, &QTimer::timeout, this, [this] { SetBar(); });
}

void StatusDisplay::SetStatus(const std::string& name) {
  statusText_ = QString::fromStdString(
      StatusText(name, host_.shared.sourceWidth, host_.shared.sourceHeight, file_.dpi));
  Refresh();
}

QString StatusDisplay::StatusLine() const {
  return statusLabel_->text();
}

void StatusDisplay::Refresh() {
  // Until the next render (or another picture), a stopped render's drawing is marked as
  // unfinished, so that nobody saves it believing it complete.
  statusLabel_->setText(drawingUnfinished_ ? statusText_ + "  –  " + Tr(ExtraText::RenderStopped)
                                           : statusText_);
}

void StatusDisplay::RenderStarting() {
  drawingUnfinished_ = false;
  Refresh();
}

void StatusDisplay::RenderEnded(bool stopped) {
  drawingUnfinished_ = stopped;
  Refresh();
}

void StatusDisplay::ClearStoppedNote() {
  drawingUnfinished_ = false;
  Refresh();
}

int StatusDisplay::RenderProgress() const {
  return percent_;
}

void StatusDisplay::SetBar() {
  barTimer_->stop();
  progressBar_->setValue(percent_);
  barSet_.start();
}

void StatusDisplay::ShowProgressDisplay(ProgressEvent event, int percent) {
  switch (event) {
    case ProgressEvent::Open:
      statusLabel_->hide();
      percent_ = 0;
      // SetBar shows 0 at once and starts barSet_, so the first update is timed from the opening.
      SetBar();
      progressBar_->show();
      percentLabel_->show();
      if (showRenderMenu) showRenderMenu(true);
      break;
    case ProgressEvent::Update:
      // A style's hundred percentages came to a hundred repaints of the bar, a fifth of a fast
      // render: the bar follows them at most every kBarInterval ms (and shows the last at once).
      percent_ = std::min(percent, 100);
      percentLabel_->setText(QString::number(percent) + "%");
      if (!barSet_.isValid() || barSet_.elapsed() >= kBarInterval || percent_ == 100) {
        SetBar();
      } else if (!barTimer_->isActive()) {
        // Example: the bar last changed 15 ms ago, so the timer waits the remaining 25 ms; while
        // it runs, later values only update percent_.
        barTimer_->start(static_cast<int>(kBarInterval - barSet_.elapsed()));
      }
      break;
    case ProgressEvent::Close:
      // A pending timer would otherwise set the hidden bar after the render.
      barTimer_->stop();
      progressBar_->hide();
      statusLabel_->show();
      if (showRenderMenu) showRenderMenu(false);
      percentLabel_->hide();
      break;
  }
}

void StatusDisplay::PaintPartialDrawing(const Raster& drawing) {
  if (!views_) return;
  views_->ShowPartialDrawing(drawing);
  // repaint paints at once instead of waiting for the event loop to deliver an update.
  views_->DrawingView()->repaint();
}

void StatusDisplay::CenterImages() {
  if (views_) views_->CenterImages();
}

void StatusDisplay::NaturalSizeDisplay() {
  if (views_) views_->NaturalSizeDisplay();
}

}  // namespace qy
