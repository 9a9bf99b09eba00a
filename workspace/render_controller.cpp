#include "workspace/render_controller.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include "pipeline/render/preview.h"
#include "pipeline/render/render_command.h"
#include "pipeline/text/ui_lines.h"
#include "pipeline/text/ui_text.h"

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

// --- Render requests -----------------------------------------------------------------------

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
  std::string failure;
  try {
    failure = RenderStyleOrExplain(style, pictures_, host_);
  } catch (...) {
    // RenderStyleOrExplain answers every standard error itself; anything else must not reach
    // the event loop either.
    failure = "The drawing failed.";
  }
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

bool RenderController::RenderAndWait(int ms) {
  host_.flags.stopRequested = false;
  RequestRender(ms);
  // Busy from the request on: no other command starts before this render has run.
  host_.flags.busy = true;
  QEventLoop wait;
  bool rendered = false;
  const auto done = connect(this, &RenderController::renderFinished, &wait, [&] {
    rendered = true;
    wait.quit();
  });
  waitingForRender_ = &wait;
  // The render runs from inside this loop when Timer1 fires; Cancel and Escape stay
  // responsive. The idle handler stays out of it, as out of every pump of a running render.
  host_.RunAsPump(wait);
  waitingForRender_ = nullptr;
  disconnect(done);
  return rendered;
}

void RenderController::CancelWaitingRender() {
  if (!waitingForRender_ || !RenderPending()) return;
  // Cancelled before the render started: nothing runs any more.
  CancelRender();
  host_.flags.busy = false;
  waitingForRender_->quit();
}

void RenderController::RequestStop() {
  host_.flags.stopRequested = true;
}

void RenderController::StopSlowPreview() {
  if (HasSlowPreview(host_.flags.previewBusyStyle)) host_.flags.stopRequested = true;
}

bool RenderController::AskToStop(bool alsoBatch) {
  if (!IsBusy() || host_.flags.batchShown || !dialogs_) return false;
  // The render waits inside the pump that delivered the key while the question is open. The
  // title is the program's name: the menu item's caption is too long for a title bar.
  if (!dialogs_->Confirm(nullptr, QMessageBox::Question, "Quillory",
                         QString::fromStdString(UiText(ui::kStopQuestion))))
    return false;
  if (alsoBatch) host_.flags.batchStopRequested = true;
  host_.flags.stopRequested = true;
  CancelWaitingRender();
  emit parametersRequested();
  return true;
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

// --- The batch -----------------------------------------------------------------------------

void RenderController::BeginBatch() {
  host_.flags.stopRequested = false;
  host_.flags.batchStopRequested = false;
  host_.flags.batchShown = true;
}

void RenderController::EndBatch() {
  host_.flags.stopRequested = false;
  host_.flags.busy = false;
  host_.flags.batchShown = false;
}

void RenderController::StartBatchRun() {
  host_.flags.stopRequested = false;
  host_.flags.batchStopRequested = false;
}

void RenderController::RequestBatchStop() {
  host_.flags.stopRequested = true;
  host_.flags.batchStopRequested = true;
  CancelWaitingRender();
}

void RenderController::ClearBatchStop() {
  host_.flags.batchStopRequested = false;
}

// --- The parameters window and its preview -------------------------------------------------

void RenderController::ConnectParameters(ParameterHooks hooks, QWidget* window) {
  host_.panel = std::move(hooks);
  parametersWindow_ = window;
}

void RenderController::SetParametersShown(bool shown) {
  host_.flags.parametersShown = shown;
}

void RenderController::RequestPreview(int style, Point origin) {
  if (IsBusy() || !host_.flags.parametersShown) return;
  if (host_.flags.stopRequested || host_.flags.previewBusyStyle != 0) return;
  if (!host_.PreviewPicture()) return;
  PreviewInput input;
  input.crop = PreviewCrop(pictures_.source, origin);
  *host_.PreviewPicture() = input.crop;
  host_.RepaintPreview();
  host_.ProcessMessages();
  // The pump may have brought a stop, closed the window or replaced the pictures.
  if (host_.flags.stopRequested || !host_.flags.parametersShown || !host_.PreviewPicture()) return;
  // A style that blends the drawing blends the drawing's square; pictures of two sizes show the
  // crop as it is.
  if (BlendsDrawing(style)) {
    if (pictures_.drawing.Width() != pictures_.source.Width())
      style = kNoFilterStyle;
    else
      input = MergePreviewInput(pictures_.source, pictures_.drawing, origin);
  }
  // The same boundary as a full render: an error (or a lack of memory) ends the preview with a
  // message, the crop shown as it is and no flag left set.
  Raster result;
  try {
    result = RenderPreview(style, input, host_);
  } catch (const std::exception& e) {
    ShowPreviewFailure(input.crop, QString("The preview failed: %1").arg(e.what()));
    return;
  } catch (...) {
    ShowPreviewFailure(input.crop, QString("The preview failed."));
    return;
  }
  if (Raster* shown = host_.PreviewPicture()) {
    *shown = std::move(result);
    host_.RepaintPreview();
  }
}

void RenderController::ShowPreviewFailure(const Raster& crop, const QString& why) {
  host_.flags.busy = false;
  host_.flags.previewBusyStyle = 0;
  if (Raster* shown = host_.PreviewPicture()) {
    *shown = crop;
    host_.RepaintPreview();
  }
  if (dialogs_) dialogs_->Error(parametersWindow_, why);
}

// --- The manual brush ----------------------------------------------------------------------

void RenderController::BeginManualBrush() {
  host_.flags.manualBrushMode = true;
}

void RenderController::EndManualBrush() {
  host_.flags.manualBrushMode = false;
  host_.flags.stopRequested = true;
}

void RenderController::HoldRendersUntilIdle(int style) {
  host_.flags.previewBusyStyle = style;
}

void RenderController::ReleaseRenderHold() {
  host_.flags.previewBusyStyle = 0;
}

// --- Commands ------------------------------------------------------------------------------

RenderController::Command::Command(RenderController& render, Setup setup)
    : render_(render), hourglass_(setup.hourglass) {
  RenderFlags& flags = render_.host_.flags;
  if (setup.dropEarlierStop) flags.stopRequested = false;
  flags.busy = true;
  if (hourglass_) render_.host_.SetBusyCursor(true);
}

RenderController::Command::~Command() {
  if (hourglass_) render_.host_.SetBusyCursor(false);
  render_.host_.flags.busy = false;
}

}  // namespace qy
