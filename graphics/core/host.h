#pragma once
// Everything an algorithm reads from or tells the program while it runs, in one interface that
// every algorithm receives by reference. The desktop program implements it with its windows;
// tests and the headless command use PlainHost.
//
// Algorithms read the five sliders live (they may change while messages are pumped), the
// finishing options, the render flags and the shared values, and call out to report progress,
// pump messages, show partial results and centre the views.

#include <array>
#include <cstdint>

#include "graphics/core/raster.h"

namespace qy {

// "Light texture ", "Normal texture", "Strong texture".
enum class TextureStrength { Light = 0, Normal = 1, Strong = 2 };

// The check boxes and lists of the parameters window that algorithms read.
struct FinishingOptions {
  bool softenEdges = false;
  bool texture = false;
  TextureStrength textureStrength = TextureStrength::Light;
  bool addFrame = false;
  bool addText = false;
};

// The strength value 64, 128 or 256 that most texture passes use.
constexpr int TextureStrengthValue(TextureStrength s) {
  return s == TextureStrength::Light ? 64 : (s == TextureStrength::Normal ? 128 : 256);
}

// Render control state, touched only on the one thread that renders.
struct RenderFlags {
  bool busy = false;                // a full render or another long image command runs
  bool stopRequested = false;       // the running loop (render or preview) must stop
  bool batchStopRequested = false;  // the running batch stops after the current file
  int previewBusyStyle = 0;         // style number of a slow preview under way, else 0
  bool manualBrushMode = false;     // the manual brush is active: no partial results painted
  bool parametersShown = false;     // the parameters window is shown: renders are previews
  bool batchShown = false;          // the batch window is shown
  bool showParametersWhenIdle = false;
};

// Sets Busy for a command's lifetime and clears it on every way out, an exception included, so
// that no error can leave the program refusing every command.
class BusyScope {
 public:
  explicit BusyScope(RenderFlags& flags) : flags_(flags) { flags_.busy = true; }
  ~BusyScope() { flags_.busy = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  RenderFlags& flags_;
};

// Values kept by the program that algorithms read.
struct SharedValues {
  // Mean of each channel over the current source image (red, green, blue).
  std::array<std::int64_t, 3> sourceMean{116, 149, 69};
  // The current paper relief, 256 x 256; plain white until a texture is chosen.
  Raster paperTexture{256, 256};
  // Natural (100 %) sizes of the source image and of the drawing; algorithms read the drawing
  // size also while a preview runs.
  int sourceWidth = 0;
  int sourceHeight = 0;
  int drawingWidth = 0;
  int drawingHeight = 0;
  // The user's brush picture ("Load custom brush": square, the picture centred on white) and
  // whether the brushstroke styles stamp it instead of the marks of the brush sheet ("Reset
  // brush" clears the flag). An empty picture stands for the built-in default brush.
  Raster customBrush;
  bool useCustomBrush = false;
};

// What ShowProgress asks the display to do.
enum class ProgressEvent { Open, Update, Close };

class Host {
 public:
  virtual ~Host() = default;

  // Parameter n (1..5) of the current style, as its slider stands now.
  virtual int Param(int n) const = 0;
  // The program's own code moves slider n (for a style whose parameters contradict each
  // other). The value is stored and shown, without requesting a stop or a preview.
  virtual void MoveSlider(int n, int value) = 0;
  virtual FinishingOptions Options() const = 0;
  // Whether the read-out of slider n shows "MAX" (a double-click put the slider to its maximum
  // and a few styles then do more work than the slider alone says).
  virtual bool ShowsMax(int /*n*/) const { return false; }

  // Reports progress of a long operation run in `passes` passes (pass = 1..passes, step =
  // 0..steps). Does nothing unless `busy` is set and passes != 0; the first call (step 0 of
  // pass 1) opens the display, step >= steps with pass >= passes closes it, every other call
  // shows ((step * 101) / steps + (pass - 1) * 100) / passes percent (at most 100). A pass of
  // fewer than one step (a picture of one or two rows) counts as one step.
  void ShowProgress(int step, int steps, int pass, int passes);

  // Lets the program handle pending input and repaint.
  virtual void ProcessMessages() {}
  // Shows a partial result on the drawing panel during a full render.
  virtual void PaintPartial(const Raster& /*drawing*/) {}
  // Centres both pictures in their views.
  virtual void CenterImages() {}
  // Both panels to natural-size display with the zoom at 100 % (the start of every recipe).
  virtual void NaturalSizeDisplay() {}
  // The hourglass cursor on (true) or back to the default (false).
  virtual void SetBusyCursor(bool /*busy*/) {}
  // Brings the parameters window back (an open-ended style that stopped improving).
  virtual void ShowParameters() {}
  // The parameters window's 200 x 200 preview picture, on which slow previews show their
  // intermediate states while they compute; nullptr where there is none.
  virtual Raster* PreviewPicture() { return nullptr; }
  // Shows the preview picture's current content.
  virtual void RepaintPreview() {}

  // Convenience for the long-loop scaffolding.
  bool Stopped() const { return flags.stopRequested; }
  bool InPreview() const { return flags.parametersShown; }
  // Pumps messages unless a preview runs (previews pump only where their algorithm says so).
  void PumpUnlessPreview() {
    if (!flags.parametersShown) ProcessMessages();
  }

  RenderFlags flags;
  SharedValues shared;

  // The display side of ShowProgress; `percent` is meaningful for Update.
  virtual void OnProgress(ProgressEvent /*event*/, int /*percent*/) {}
};

// A host without windows: parameters and options are plain values.
class PlainHost : public Host {
 public:
  PlainHost() = default;
  explicit PlainHost(std::array<int, 5> params) : params(params) {}

  int Param(int n) const override { return params.at(static_cast<std::size_t>(n - 1)); }
  void MoveSlider(int n, int value) override { params.at(static_cast<std::size_t>(n - 1)) = value; }
  FinishingOptions Options() const override { return options; }
  bool ShowsMax(int n) const override { return maxShown.at(static_cast<std::size_t>(n - 1)); }

  std::array<int, 5> params{0, 0, 0, 0, 0};
  FinishingOptions options;
  std::array<bool, 5> maxShown{};
};

}  // namespace qy
