#pragma once
// A download that keeps the program alive: the transfer runs on its own thread while a progress
// dialog with Cancel is shown and the event loop goes on, so the windows repaint and a server
// that never answers costs the user one click, not a frozen window.

#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "workspace/download.h"

class QWidget;

namespace qy {

// The body of a successful GET of `address`. Throws DownloadError as Download does, and
// DownloadError "the download was cancelled" when the user pressed Cancel.
std::vector<std::uint8_t> DownloadWithProgress(QWidget* parent, const std::string& address,
                                               const DownloadLimits& limits = {});

}  // namespace qy
