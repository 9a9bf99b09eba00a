#include "workspace/background_task.h"

#include <QEvent>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <climits>
#include <exception>
#include <thread>

#include "pipeline/text/ui_lines.h"
#include "pipeline/text/ui_text.h"

namespace qy {

namespace {

// Progress reports of the worker: the latest figures, and one queued update of the window at a
// time however often the work reports.
class QueuedProgress : public TaskProgress {
 public:
  QueuedProgress(const std::atomic<bool>& cancel, QProgressDialog& dialog)
      : TaskProgress(cancel), dialog_(dialog) {}

  void Report(std::uint64_t done, std::uint64_t total) override {
    done_ = done;
    total_ = total;
    if (updatePending_.exchange(true)) return;
    QMetaObject::invokeMethod(
        &dialog_, [this] { Show(); }, Qt::QueuedConnection);
  }

 private:
  void Show() {
    updatePending_ = false;
    const std::uint64_t total = total_, done = done_;
    if (total == 0) return;
    // The window counts in kilobytes, which fit its int range for any size a task handles.
    dialog_.setMaximum(static_cast<int>(total / 1024 + 1));
    dialog_.setValue(static_cast<int>(done / 1024));
  }

  QProgressDialog& dialog_;
  std::atomic<std::uint64_t> done_{0}, total_{0};
  std::atomic<bool> updatePending_{false};
};

// Cancel reaches the work however the window was cancelled: its button, Escape and closing it
// emit canceled, while a call of cancel() only hides it and sets its flag just after that.
class CancelWatch : public QObject {
 public:
  CancelWatch(QProgressDialog& dialog, std::atomic<bool>& cancel)
      : dialog_(dialog), cancel_(cancel) {
    connect(&dialog, &QProgressDialog::canceled, this, [this] { cancel_ = true; });
    dialog.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &dialog_ && event->type() == QEvent::Hide)
      QMetaObject::invokeMethod(
          this, [this] { cancel_ = cancel_ || dialog_.wasCanceled(); }, Qt::QueuedConnection);
    return false;
  }

 private:
  QProgressDialog& dialog_;
  std::atomic<bool>& cancel_;
};

}  // namespace

bool RunWithProgress(QWidget* parent, const ProgressWindowSetup& setup,
                     const std::function<void(TaskProgress& progress)>& work) {
  QProgressDialog dialog(setup.label, setup.cancelText, 0, 0, parent);
  dialog.setObjectName(setup.objectName);
  dialog.setWindowTitle(setup.title);
  dialog.setWindowModality(setup.modality);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  // The window shows when the timer below says so, never on its own estimate.
  dialog.setMinimumDuration(INT_MAX);
  dialog.hide();

  std::atomic<bool> cancel = false;
  std::atomic<bool> finished = false;
  CancelWatch watch(dialog, cancel);
  QTimer::singleShot(setup.showAfterMs, &dialog, [&] {
    if (!finished) dialog.show();
  });
  QueuedProgress progress(cancel, dialog);
  QEventLoop loop;
  // What the work throws (bad_alloc included) is carried back and thrown here, on the window's
  // thread, where the caller or the application's error box handles it.
  std::exception_ptr error;
  std::thread worker([&] {
    try {
      work(progress);
    } catch (...) {
      error = std::current_exception();
    }
    finished = true;
    // Queued: delivered once the loop runs, also when the work ends before it starts.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  dialog.hide();
  if (error) std::rethrow_exception(error);
  return !cancel;
}

bool RunWithProgress(QWidget* parent, const QString& caption,
                     const std::function<void(const std::atomic<bool>& cancel)>& work) {
  ProgressWindowSetup setup;
  setup.title = caption;
  setup.label = caption;
  setup.cancelText = QString::fromStdString(UiText(ui::kCancel));
  return RunWithProgress(parent, setup, [&work](TaskProgress& progress) { work(progress.cancel); });
}

}  // namespace qy
