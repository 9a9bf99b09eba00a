#pragma once
// The status panel under the pictures and the render's display: between renders it shows the
// status line (file name, size, dots per inch, and a note while the drawing is a stopped
// render's); while a style runs it shows the progress bar and percentage, the drawing as it
// grows and the render-time menu. The render host reports to it.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "workspace/desktop_host.h"

class QFrame;
class QLabel;
class QProgressBar;
class QTimer;

namespace qy {

class ViewController;
struct PictureFile;

class StatusDisplay : public QObject, public RenderDisplay {
  Q_OBJECT

 public:
  // The status line reads the source's size from `host` and the resolution from `file`.
  StatusDisplay(const DesktopHost& host, const PictureFile& file, QObject* parent);

  // The panel (Panel2) with the status line, the progress bar and the percentage; the views
  // lay it out with them.
  QFrame* Panel() const { return panel_; }
  // The views that show the drawing as it grows (set once they are made).
  void SetViews(ViewController* views) { views_ = views; }
  // Switches between the idle menu bar and the render-time one (true while a style runs).
  std::function<void(bool rendering)> showRenderMenu;

  // The status line for the picture `name` as it is now.
  void SetStatus(const std::string& name);
  QString StatusLine() const;
  // Shows the status line again (after a language change).
  void Refresh();
  // A render starts: the previous stop's note goes.
  void RenderStarting();
  // A render ended; a stopped one leaves its note until the next render or picture.
  void RenderEnded(bool stopped);
  void ClearStoppedNote();
  int RenderProgress() const;
  // The least time between two changes of the progress bar, in milliseconds.
  static constexpr int kBarInterval = 40;

  void ShowProgressDisplay(ProgressEvent event, int percent) override;
  void PaintPartialDrawing(const Raster& drawing) override;
  void CenterImages() override;
  void NaturalSizeDisplay() override;

 private:
  void SetBar();  // the bar shows percent_ now

  const DesktopHost& host_;
  const PictureFile& file_;
  ViewController* views_ = nullptr;
  QFrame* panel_ = nullptr;
  QLabel* statusLabel_ = nullptr;        // Label1
  QProgressBar* progressBar_ = nullptr;  // ProgressBar1
  QLabel* percentLabel_ = nullptr;       // Label3
  int percent_ = 0;                      // the render's progress, as the percentage shows it
  // The bar redraws itself at once for every value it is given: it follows the percentage at
  // most every kBarInterval milliseconds, the timer bringing it up to date.
  QTimer* barTimer_ = nullptr;
  QElapsedTimer barSet_;            // since the bar's value last changed
  QString statusText_;              // the status line without the note below
  bool drawingUnfinished_ = false;  // the last render was stopped: the note says so
};

}  // namespace qy
