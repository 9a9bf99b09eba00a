#pragma once
// The parameters model: the current style, the five parameters of every style and the slider
// state that the style algorithms read, with the rules of choosing a style (ranges, clamping,
// the sliders of styles 6 and 7, the coupled size sliders of styles 10 and 11), resetting, and
// the preview crop origin. The parameters window shows this model; it holds no state of its own
// beyond its controls.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "graphics/core/host.h"
#include "graphics/core/raster.h"
#include "pipeline/styles/catalogue.h"

namespace qy {

class ParametersModel {
 public:
  using ParamTable = std::array<std::array<std::int32_t, kParamSlots>, kStyleSlots>;
  using CaptionTable = std::array<std::array<std::string, kParamSlots>, kStyleSlots>;

  struct Slider {
    int min = 0;
    int max = 255;
    int tick = 5;
    int position = 0;
  };

  // As the program starts: defaults filled, English captions, list row 1 selected and every
  // parameter reset (style 0 current).
  ParametersModel();

  // Parameter n (1..5) of the current style: the position of its slider.
  int Param(int n) const { return sliders_.at(static_cast<std::size_t>(n - 1)).position; }
  const Slider& SliderOf(int n) const { return sliders_.at(static_cast<std::size_t>(n - 1)); }

  // The user moves slider n (clamped to its range). When the position changes, the value is
  // stored for the current style and onSliderChanged runs (the window sets the stop request
  // and schedules the preview there unless the mouse button is held).
  void MoveSlider(int n, int value);
  // The running style moves slider n: stored the same way, but onSliderChanged does not run, so
  // neither a stop nor a preview is requested.
  void MoveSliderFromRender(int n, int value);
  std::function<void(int n)> onSliderChanged;

  // Fills ParamCaptions from a UI text table (line number -> text in the chosen language).
  void FillCaptions(const std::function<std::string(int line)>& uiText);

  // Selects a list row without applying it (-1: none).
  void SelectRow(int row) { selectedRow = row; }
  // A click on a list row: header rows do nothing; the merge row becomes row 31 while the two
  // pictures differ in size. Applies the chosen style. Returns whether a row was chosen.
  bool ChooseRow(int row, bool picturesSameSize);
  // Row 29 cannot stay selected while the pictures differ in size (showing the window, a click
  // on the style box): moves the selection to row 31 without applying it.
  void CorrectMergeRow(bool picturesSameSize);
  // Applies the selected row's style (sets the style number, the slider ranges and the five
  // slider positions from CurrentParams). Nothing happens without a selected row.
  void ApplySelectedStyle();

  // CurrentParams := DefaultParams for styles 0..25, then the selected style is applied.
  void ResetParameters();
  // Parameter n of the current style back to its default (a double-click on its caption).
  void ResetParameter(int n);
  // A double-click on the read-out of row n: styles 22 and 25 put parameter 2 to 255, style 15
  // parameter 3 to 100, and the read-out shows "MAX". Returns false when the row has no maximum.
  bool SetParameterToMax(int n);

  // The preview crop's origin after the source was replaced by one of w x h pixels; `centreY`
  // false keeps y at 0 (the commands that say so).
  void CentrePreviewOrigin(int w, int h, bool centreY = true);
  // The crop follows the pointer by (dx, dy) over a w x h source, kept inside it.
  void DragPreviewOrigin(int dx, int dy, int w, int h);

  ParamTable currentParams{};
  ParamTable defaultParams{};
  CaptionTable paramCaptions;
  int styleNumber = 0;
  int selectedRow = -1;
  Point previewOrigin;
  // The chosen texture tile 0..9 and strength 0..2; -1 until the settings are read.
  int textureNumber = -1;
  int textureStrength = -1;

 private:
  void SetPosition(int n, int value, bool notify);
  void SetRange(int n, int min, int max, int tick);
  void OnPositionChanged(int n, bool notify);

  std::array<Slider, kParamsPerStyle> sliders_{};
  // The five positions are being loaded for a newly chosen style.
  bool loadingStyle_ = false;
};

// A host whose sliders are a parameters model: the headless command, batch runs and tests
// render through it.
class ModelHost : public Host {
 public:
  explicit ModelHost(ParametersModel& model) : model(model) {}
  int Param(int n) const override { return model.Param(n); }
  void MoveSlider(int n, int value) override { model.MoveSliderFromRender(n, value); }
  FinishingOptions Options() const override { return options; }

  ParametersModel& model;
  FinishingOptions options;
};

}  // namespace qy
