#pragma once
// Runs blocking work (a network request, a download) on a worker thread behind a progress
// window with Cancel, so the windows keep painting and the user can give up. The event loop
// runs meanwhile; the work's end, its progress and what it throws come back to the window's
// thread as queued calls, without polling.

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>

class QWidget;

namespace qy {

// The progress window of a task.
struct ProgressWindowSetup {
  QString title;
  QString label;
  QString cancelText;
  QString objectName;
  Qt::WindowModality modality = Qt::ApplicationModal;
  // A task that ends sooner shows no window at all.
  int showAfterMs = 300;
};

// What the work receives: the flag Cancel sets (the work must watch it) and a way to tell how
// far it has come.
class TaskProgress {
 public:
  explicit TaskProgress(const std::atomic<bool>& cancel) : cancel(cancel) {}
  virtual ~TaskProgress() = default;
  // Safe to call from the worker at any rate; the window shows done / total when total > 0.
  virtual void Report(std::uint64_t done, std::uint64_t total) = 0;

  const std::atomic<bool>& cancel;
};

// Runs `work` on a worker thread and returns when it has finished. Returns false when the user
// cancelled. An exception thrown by `work` is thrown again here, on the caller's thread.
bool RunWithProgress(QWidget* parent, const ProgressWindowSetup& setup,
                     const std::function<void(TaskProgress& progress)>& work);

// The same with `caption` as the window's title and text and the program's "Cancel", an
// application-modal window after 300 ms and no progress figures.
bool RunWithProgress(QWidget* parent, const QString& caption,
                     const std::function<void(const std::atomic<bool>& cancel)>& work);

}  // namespace qy
