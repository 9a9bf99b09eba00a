#include "app/background_task.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <exception>
#include <thread>

#include "i18n/ui_text.h"

namespace qy {

bool RunWithProgress(QWidget* parent, const QString& caption,
                     const std::function<void(const std::atomic<bool>& cancel)>& work) {
  QProgressDialog progress(caption, QString::fromStdString(UiText(137)), 0, 0, parent);
  progress.setWindowTitle(caption);
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setMinimumDuration(300);  // a fast answer shows no window at all

  std::atomic<bool> cancel = false;
  QObject::connect(&progress, &QProgressDialog::canceled, [&cancel] { cancel = true; });
  QEventLoop loop;
  // What the work throws (bad_alloc included) is carried back and thrown here, on the window's
  // thread, where the caller or the application's error box handles it.
  std::exception_ptr error;
  std::thread worker([&] {
    try {
      work(cancel);
    } catch (...) {
      error = std::current_exception();
    }
    // Queued: delivered once the loop runs, also when the work ends before it starts.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();
  progress.reset();
  if (error) std::rethrow_exception(error);
  return !cancel;
}

}  // namespace qy
