#include "workspace/download_dialog.h"

#include "workspace/background_task.h"

namespace qy {

std::vector<std::uint8_t> DownloadWithProgress(QWidget* parent, const std::string& address,
                                               const DownloadLimits& limits) {
  ProgressWindowSetup setup;
  setup.title = "Quillory";
  setup.label = QString("Downloading %1").arg(QString::fromStdString(address));
  setup.cancelText = "Cancel";
  setup.objectName = "DownloadProgress";
  setup.modality = Qt::WindowModal;
  // Quick downloads show no window at all.
  setup.showAfterMs = 400;
  std::vector<std::uint8_t> bytes;
  // Cancel ends the transfer with DownloadError "the download was cancelled", thrown here.
  RunWithProgress(parent, setup, [&](TaskProgress& progress) {
    bytes = Download(address, limits, progress.cancel,
                     [&progress](std::uint64_t received, std::uint64_t total) {
                       progress.Report(received, total);
                     });
  });
  return bytes;
}

}  // namespace qy
