#pragma once
// Runs blocking work (a network request) on a worker thread behind a modal progress window
// with Cancel, so the windows keep painting and the user can give up.

#include <QString>
#include <atomic>
#include <functional>

class QWidget;

namespace qy {

// Runs `work` on a worker thread and returns when it has finished. The progress window shows
// after 300 ms; Cancel sets the flag `work` receives (work must watch it). Returns false when
// the user cancelled. An exception thrown by `work` is thrown again here, on the caller's
// thread.
bool RunWithProgress(QWidget* parent, const QString& caption,
                     const std::function<void(const std::atomic<bool>& cancel)>& work);

}  // namespace qy
