#include "pipeline/render/render_command.h"

#include <array>

#include "pipeline/styles/recipes.h"

namespace qy {

Recipe RecipeFor(int style) {
  static const std::array<Recipe, kStyleCount> table = [] {
    std::array<Recipe, kStyleCount> t{};
    t[0] = ProcessPencilSketch;
    t[1] = ProcessSobelFilter;
    t[2] = ProcessColourSobel;
    t[3] = ProcessPenandInkSketch;
    t[21] = ProcessPenandInkSketch2;
    t[23] = ProcessNewPencilSketch;
    t[24] = ProcessPencilSketch5;
    return t;
  }();
  if (style < 0 || style >= kStyleCount) return nullptr;
  return table[static_cast<std::size_t>(style)];
}

void RenderStyle(int style, Workspace& ws, Host& host) {
  if (Recipe recipe = RecipeFor(style)) {
    recipe(ws, host);
  } else {
    host.ProcessMessages();
    host.flags.busy = false;
  }
  host.flags.busy = false;
}

void UpdateNaturalSizes(const Workspace& ws, Host& host) {
  host.shared.sourceWidth = ws.source.Width();
  host.shared.sourceHeight = ws.source.Height();
  host.shared.drawingWidth = ws.drawing.Width();
  host.shared.drawingHeight = ws.drawing.Height();
}

}  // namespace qy
