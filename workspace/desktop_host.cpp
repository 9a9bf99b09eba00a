#include "workspace/desktop_host.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>

#include "workspace/main_window.h"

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
  if (flags.busy) window_.PaintPartialDrawing(drawing);
}

void DesktopHost::CenterImages() {
  window_.CenterImages();
}

void DesktopHost::NaturalSizeDisplay() {
  window_.NaturalSizeDisplay();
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
  window_.ShowProgressDisplay(event, percent);
}

}  // namespace qy
