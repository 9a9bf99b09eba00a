#include "workspace/render_controller.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "i18n/ui_text.h"
#include "pipeline/render/render_command.h"

namespace qy {

RenderController::RenderController(Workspace& pictures, DesktopHost& host, History& history,
                                   QObject* parent)
    : QObject(parent), pictures_(pictures), host_(host), history_(history) {
  setObjectName("RenderController");
  timer1_ = new QTimer(this);
  timer1_->setObjectName("Timer1");
  connect(timer1_, &QTimer::timeout, this, &RenderController::Timer1Timer);
  // The idle handler: whenever the event loop is about to wait for more events.
  if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &RenderController::OnIdle,
            Qt::DirectConnection);
  }
}

void RenderController::RequestRender(int ms) {
  timer1_->start(ms);
}

void RenderController::CancelRender() {
  timer1_->stop();
}

bool RenderController::RenderPending() const {
  return timer1_->isActive();
}

void RenderController::Timer1Timer() {
  // Held back while a stop is pending or a slow preview runs: the timer stays armed and
  // retries at its next tick.
  if (host_.flags.stopRequested || host_.flags.previewBusyStyle != 0) return;
  timer1_->stop();
  emit renderStarting();
  const int style = styleNumber ? styleNumber() : 0;
  UpdateNaturalSizes(pictures_, host_);
  const std::string failure = RenderStyleOrExplain(style, pictures_, host_);
  host_.SetBusyCursor(false);
  host_.flags.busy = false;
  emit renderEnded();
  if (!failure.empty()) {
    // The drawing and the history stay as they were.
    if (dialogs_) dialogs_->Error(nullptr, QString::fromStdString(failure));
    emit renderFinished();
    emit parametersRequested();
    return;
  }
  history_.Record(HistoryKind::Drawing, pictures_.drawing);
  emit historyChanged();
  emit renderFinished();
}

void RenderController::OnIdle() {
  // Never inside a pump or a modal loop, never re-entered.
  if (idleRunning_ || host_.PumpDepth() > 0 || QApplication::activeModalWidget()) return;
  if (idleAllowed && !idleAllowed()) return;
  idleRunning_ = true;
  host_.flags.stopRequested = false;
  host_.flags.previewBusyStyle = 0;
  host_.flags.busy = holdsBusy && holdsBusy();
  if (host_.flags.showParametersWhenIdle && !host_.flags.batchShown &&
      (!mayShowParameters || mayShowParameters())) {
    host_.flags.showParametersWhenIdle = false;
    emit parametersRequested();
  }
  idleRunning_ = false;
}

void RenderController::RequestStop(bool alsoBatch) {
  if (!Busy() || host_.flags.batchShown || !dialogs_) return;
  // The render waits inside the pump that delivered the key while the question is open. The
  // title is the program's name: the menu item's caption is too long for a title bar.
  if (!dialogs_->Confirm(nullptr, QMessageBox::Question, "Quillory",
                         QString::fromStdString(UiText(168))))
    return;
  if (alsoBatch) host_.flags.batchStopRequested = true;
  host_.flags.stopRequested = true;
  emit parametersRequested();
}

}  // namespace qy
