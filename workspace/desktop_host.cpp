#include "workspace/desktop_host.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>

namespace qy {

int DesktopHost::Param(int n) const {
  if (panel.param) return panel.param(n);
  return fallback_.at(static_cast<std::size_t>(n - 1));
}

void DesktopHost::MoveSlider(int n, int value) {
  if (panel.moveSlider) {
    panel.moveSlider(n, value);
  } else {
    fallback_.at(static_cast<std::size_t>(n - 1)) = value;
  }
}

FinishingOptions DesktopHost::Options() const {
  return panel.options ? panel.options() : FinishingOptions{};
}

void DesktopHost::ProcessMessages() {
  ++pumpDepth_;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  --pumpDepth_;
}

void DesktopHost::RunAsPump(QEventLoop& loop) {
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } inside(pumpDepth_);
  loop.exec();
}

void DesktopHost::PaintPartial(const Raster& drawing) {
  // The manual brush paints on the drawing itself: its strokes show no partial results.
  if (flags.busy && !flags.manualBrushMode && display_) display_->PaintPartialDrawing(drawing);
}

void DesktopHost::CenterImages() {
  if (display_) display_->CenterImages();
}

void DesktopHost::NaturalSizeDisplay() {
  if (display_) display_->NaturalSizeDisplay();
}

void DesktopHost::SetBusyCursor(bool busy) {
  if (busy == busyCursor_) return;
  busyCursor_ = busy;
  if (busy) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void DesktopHost::ShowParameters() {
  flags.showParametersWhenIdle = true;
}

void DesktopHost::OnProgress(ProgressEvent event, int percent) {
  // Styles report progress once a row or more; the display changes only with the percentage,
  // and redrawing it thousands of times cost a fast style a third of its time.
  if (event == ProgressEvent::Update) {
    if (percent == shownPercent_) return;
    shownPercent_ = percent;
  } else {
    shownPercent_ = -1;  // the next update is shown whatever its percentage
  }
  if (display_) display_->ShowProgressDisplay(event, percent);
}

}  // namespace qy
