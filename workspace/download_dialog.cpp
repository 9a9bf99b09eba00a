#include "workspace/download_dialog.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <atomic>
#include <exception>
#include <thread>

namespace qy {

std::vector<std::uint8_t> DownloadWithProgress(QWidget* parent, const std::string& address,
                                               const DownloadLimits& limits) {
  struct Shared {
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    std::atomic<std::uint64_t> received{0}, total{0};
    std::vector<std::uint8_t> bytes;
    std::exception_ptr error;
  } shared;
  std::thread worker([&shared, address, limits] {
    try {
      shared.bytes = Download(address, limits, shared.cancel,
                              [&shared](std::uint64_t received, std::uint64_t total) {
                                shared.received = received;
                                shared.total = total;
                              });
    } catch (...) {
      shared.error = std::current_exception();
    }
    shared.done = true;
  });

  QProgressDialog dialog(QString("Downloading %1").arg(QString::fromStdString(address)), "Cancel",
                         0, 0, parent);
  dialog.setObjectName("DownloadProgress");
  dialog.setWindowTitle("Quillory");
  dialog.setWindowModality(Qt::WindowModal);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.hide();
  QElapsedTimer clock;
  clock.start();
  QEventLoop loop;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    // Quick downloads show no dialog at all.
    if (!dialog.isVisible() && !shared.done && clock.elapsed() >= 400) dialog.show();
    const std::uint64_t total = shared.total, received = shared.received;
    if (total > 0) {
      // The dialog counts in kilobytes, which fit its int range for any allowed size.
      dialog.setMaximum(static_cast<int>(total / 1024 + 1));
      dialog.setValue(static_cast<int>(received / 1024));
    }
    if (dialog.wasCanceled()) shared.cancel = true;
    if (shared.done) loop.quit();
  });
  poll.start(30);
  loop.exec();
  worker.join();
  dialog.hide();
  if (shared.error) std::rethrow_exception(shared.error);
  return std::move(shared.bytes);
}

}  // namespace qy
