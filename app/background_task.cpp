#include "app/background_task.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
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
  std::atomic<bool> done = false;
  std::thread worker([&] {
    work(cancel);
    done = true;
  });
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (progress.wasCanceled()) cancel = true;
    if (done) loop.quit();
  });
  poll.start(30);
  loop.exec();
  worker.join();
  progress.reset();
  return !cancel;
}

}  // namespace qy
