/*
 * Keeps the five slider states and each style's stored, default and caption values, and moves
 * values between them. Choosing a row sets the style number, then each slider's range, then loads
 * that style's stored values. Every position change goes through SetPosition, which clamps it;
 * only a real change stores the value for the current style in OnPositionChanged and, for user
 * moves, runs onSliderChanged. The loadingStyle_ flag turns the minimum/maximum coupling off while
 * a style's values are loaded.
 */
#include "pipeline/parameters/parameters_model.h"

#include <algorithm>

#include "pipeline/text/ui_text.h"

namespace qy {

ParametersModel::ParametersModel() {
  // Until a style is applied, the sliders take catalogue entry 0's ranges and sit at each range's
  // minimum.
  for (int n = 1; n <= kParamsPerStyle; ++n) {
    const ParamSpec& p = StyleCatalogue()[0].Param(n);
    sliders_[static_cast<std::size_t>(n - 1)] = Slider{p.min, p.max, p.tick, p.min};
  }
  // Defaults are indexed by each entry's own style number, not by its place in the catalogue.
  for (const StyleEntry& s : StyleCatalogue())
    for (int n = 1; n <= kParamsPerStyle; ++n)
      defaultParams[static_cast<std::size_t>(s.style)][static_cast<std::size_t>(n - 1)] =
          s.Param(n).defaultValue;
  FillCaptions([](int line) { return EnglishUiTexts()[static_cast<std::size_t>(line)]; });
  // The row is selected first because ResetParameters ends in ApplySelectedStyle, which does
  // nothing without a selected row.
  SelectRow(1);
  ResetParameters();
}

void ParametersModel::FillCaptions(const std::function<std::string(int line)>& uiText) {
  for (const StyleEntry& s : StyleCatalogue()) {
    auto& row = paramCaptions[static_cast<std::size_t>(s.style)];
    for (int k = 0; k < kParamsPerStyle; ++k) {
      const CaptionText& c = s.params[static_cast<std::size_t>(k)].caption;
      // A positive line number takes its text from the table; zero or less uses the entry's fixed
      // text.
      row[static_cast<std::size_t>(k)] = c.line > 0 ? uiText(c.line) : std::string(c.fixedText);
    }
  }
}

void ParametersModel::OnPositionChanged(int n, bool notify) {
  // A style's minimum slider never stays above its maximum: it follows the maximum down. Not
  // while a style's own values are being loaded: comparing them with the previous style's
  // maximum would overwrite the stored minimum.
  if (const StyleEntry* style = FindStyle(styleNumber); style && !loadingStyle_) {
    const MinMaxSliders pair = style->minMax;
    const auto position = [this](int param) {
      return sliders_[static_cast<std::size_t>(param - 1)].position;
    };
    // Example: the maximum moved to 40 while the minimum stands at 60 sets the minimum to 40; that
    // nested SetPosition comes back here, finds the pair equal and stops.
    if (pair.minimum != 0 && (n == pair.minimum || n == pair.maximum) &&
        position(pair.maximum) < position(pair.minimum))
      SetPosition(pair.minimum, position(pair.maximum), notify);
  }
  // Stored after the coupling, so a coupled minimum has already stored its own new value.
  currentParams[static_cast<std::size_t>(styleNumber)][static_cast<std::size_t>(n - 1)] =
      sliders_[static_cast<std::size_t>(n - 1)].position;
  if (notify && onSliderChanged) onSliderChanged(n);
}

void ParametersModel::SetPosition(int n, int value, bool notify) {
  Slider& s = sliders_.at(static_cast<std::size_t>(n - 1));
  const int clamped = std::clamp(value, s.min, s.max);
  // An unchanged position stores nothing and notifies nobody, so a stored value outside the range
  // is not corrected here.
  if (clamped == s.position) return;
  s.position = clamped;
  OnPositionChanged(n, notify);
}

void ParametersModel::SetRange(int n, int min, int max, int tick) {
  Slider& s = sliders_.at(static_cast<std::size_t>(n - 1));
  s.tick = tick;
  // The minimum first, then the maximum; each clamps the position.
  s.min = min;
  // The maximum is never below the minimum at any step, as std::clamp requires. Example: 0..255 at
  // 200 becoming 10..100: the first clamp keeps 200, the second moves it to 100.
  s.max = std::max(s.max, min);
  SetPosition(n, s.position, true);
  s.max = std::max(max, s.min);
  SetPosition(n, s.position, true);
}

void ParametersModel::MoveSlider(int n, int value) {
  SetPosition(n, value, true);
}

void ParametersModel::MoveSliderFromRender(int n, int value) {
  SetPosition(n, value, false);
}

bool ParametersModel::ChooseRow(int row, bool picturesSameSize) {
  if (row < 0 || row >= kListRows || IsHeaderRow(row)) return false;
  // Substituted before selecting, so the merge row never becomes selected while the sizes differ.
  if (row == kMergeRow && !picturesSameSize) row = kFrameOnlyRow;
  selectedRow = row;
  ApplySelectedStyle();
  return true;
}

void ParametersModel::CorrectMergeRow(bool picturesSameSize) {
  if (selectedRow == kMergeRow && !picturesSameSize) selectedRow = kFrameOnlyRow;
}

void ParametersModel::ApplySelectedStyle() {
  if (selectedRow < 0 || selectedRow >= kListRows) return;
  styleNumber = StyleOfRow(selectedRow);
  // Slider ranges from the registry. A slider of single steps (style 6's parameter 2, style 7's
  // parameter 1) first moves to the middle of its narrow range and then narrows, which stores
  // that middle value unless the slider already stood there.
  const StyleEntry* entry = FindStyle(styleNumber);
  for (int n = 1; n <= kParamsPerStyle; ++n) {
    // An unknown style number falls back to catalogue entry 0's ranges.
    const ParamSpec& p = entry ? entry->Param(n) : StyleCatalogue()[0].Param(n);
    if (p.tick == 1) {
      sliders_[static_cast<std::size_t>(n - 1)].tick = 1;
      SetPosition(n, (p.min + p.max) / 2, true);
    }
    SetRange(n, p.min, p.max, p.tick);
  }
  // The five positions in row order; the stored value becomes the clamped one.
  loadingStyle_ = true;
  auto& params = currentParams[static_cast<std::size_t>(styleNumber)];
  for (int n = 1; n <= kParamsPerStyle; ++n) {
    SetPosition(n, params[static_cast<std::size_t>(n - 1)], true);
    // Needed because SetPosition skips an unchanged position. Example: stored 300 with the slider
    // already at its maximum 255; SetPosition returns early, and this write stores 255.
    params[static_cast<std::size_t>(n - 1)] = Param(n);
  }
  loadingStyle_ = false;
}

void ParametersModel::ResetParameters() {
  // Only styles below kUsedStyles are reset.
  for (int s = 0; s < kUsedStyles; ++s)
    for (int k = 0; k < kParamsPerStyle; ++k)
      currentParams[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)] =
          defaultParams[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)];
  ApplySelectedStyle();
}

void ParametersModel::ResetParameter(int n) {
  if (n < 1 || n > kParamsPerStyle) return;
  const auto s = static_cast<std::size_t>(styleNumber), k = static_cast<std::size_t>(n - 1);
  currentParams[s][k] = defaultParams[s][k];
  SetPosition(n, defaultParams[s][k], true);
  // Reapplying reloads all five sliders from the stored values.
  ApplySelectedStyle();
}

bool ParametersModel::SetParameterToMax(int n) {
  const StyleEntry* entry = FindStyle(styleNumber);
  // False for an unknown style, n outside 1..5, or a parameter not marked for a maximum on
  // double-click.
  if (!entry || n < 1 || n > kParamsPerStyle || !entry->Param(n).maxOnDoubleClick) return false;
  SetPosition(n, entry->Param(n).max, true);
  return true;
}

void ParametersModel::CentrePreviewOrigin(int w, int h, bool centreY) {
  // Example: w = 640 gives x = 220, which centres the 200-pixel crop; a source 200 wide or less
  // gives 0.
  previewOrigin.x = w > 200 ? w / 2 - 100 : 0;
  previewOrigin.y = centreY && h > 200 ? h / 2 - 100 : 0;
}

void ParametersModel::DragPreviewOrigin(int dx, int dy, int w, int h) {
  auto clampAxis = [](int v, int extent) {
    if (v < 0) v = 0;
    if (v > extent - 200) v = extent - 200;
    // Checked last so that it wins when extent - 200 is negative.
    if (extent < 200) v = 0;
    return v;
  };
  // The origin moves against the pointer. Example: w = 640, x = 400 and dx = -50 give 450, which
  // is clamped to 440.
  previewOrigin.x = clampAxis(previewOrigin.x - dx, w);
  previewOrigin.y = clampAxis(previewOrigin.y - dy, h);
}

}  // namespace qy
