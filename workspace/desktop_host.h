#pragma once
// The desktop program's side of the algorithm interface: sliders and options come from the
// parameters window, progress goes to the main window's status line, and message pumping is
// Qt's event processing.

#include <array>
#include <functional>

#include "graphics/core/host.h"
#include "pipeline/styles/catalogue.h"

class QEventLoop;

namespace qy {

class MainWindow;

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
  explicit DesktopHost(MainWindow& window) : window_(window) {}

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
  MainWindow& window_;
  std::array<int, 5> fallback_ = StyleCatalogue()[0].Defaults();
  int pumpDepth_ = 0;
  bool busyCursor_ = false;
};

}  // namespace qy
