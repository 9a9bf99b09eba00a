#pragma once
// The desktop program's side of the algorithm interface: sliders and options come from the
// parameters window, progress, partial drawings and the views' placing go to a render display
// (the main window), and message pumping is Qt's event processing.

#include <array>
#include <functional>

#include "graphics/core/host.h"
#include "pipeline/styles/catalogue.h"

class QEventLoop;

namespace qy {

// Where a running render shows itself: the progress display, the partial drawing and both
// picture views.
class RenderDisplay {
 public:
  // The display side of ShowProgress (`percent` is meaningful for Update).
  virtual void ShowProgressDisplay(ProgressEvent event, int percent) = 0;
  virtual void PaintPartialDrawing(const Raster& drawing) = 0;
  virtual void CenterImages() = 0;
  virtual void NaturalSizeDisplay() = 0;

 protected:
  ~RenderDisplay() = default;
};

// What the parameters window answers for the algorithms while they run.
struct ParameterHooks {
  std::function<int(int)> param;
  std::function<void(int, int)> moveSlider;
  std::function<FinishingOptions()> options;
  std::function<bool(int)> showsMax;
  std::function<Raster*()> previewPicture;
  std::function<void()> repaintPreview;
};

class DesktopHost : public Host {
 public:
  // The display the host reports to; until one is set, nothing is shown.
  void SetDisplay(RenderDisplay* display) { display_ = display; }

  int Param(int n) const override;
  void MoveSlider(int n, int value) override;
  FinishingOptions Options() const override;
  bool ShowsMax(int n) const override { return panel.showsMax && panel.showsMax(n); }
  Raster* PreviewPicture() override {
    return panel.previewPicture ? panel.previewPicture() : nullptr;
  }
  void RepaintPreview() override {
    if (panel.repaintPreview) panel.repaintPreview();
  }

  void ProcessMessages() override;
  void PaintPartial(const Raster& drawing) override;
  void CenterImages() override;
  void NaturalSizeDisplay() override;
  void SetBusyCursor(bool busy) override;
  void ShowParameters() override;

  // The parameters window connects its sliders and options here (through the render
  // controller); until it does, the defaults of style 0 answer.
  ParameterHooks panel;

  // How deeply the program is inside ProcessMessages; the idle handler never runs inside a
  // pump.
  int PumpDepth() const { return pumpDepth_; }
  // Runs `loop` as a message pump: like ProcessMessages, it keeps the idle handler out.
  void RunAsPump(QEventLoop& loop);

 protected:
  void OnProgress(ProgressEvent event, int percent) override;

 private:
  RenderDisplay* display_ = nullptr;
  int shownPercent_ = -1;  // the percentage on the display, -1 before the first update
  std::array<int, 5> fallback_ = StyleCatalogue()[0].Defaults();
  int pumpDepth_ = 0;
  bool busyCursor_ = false;
};

}  // namespace qy
