// The memory need of pencil sketch 1 (style 0).
#include "pipeline/styles/pencil.h"

#include <algorithm>
#include <cstdint>

#include "graphics/filters/rotate_angle.h"
#include "graphics/styles/pencil/pencil_sketch1.h"

namespace qy {

// Pencil sketch 1 turns the picture by 40 degrees and sketches that into a second picture of the
// turned size; a long thin picture makes both far larger than itself. The turned source goes
// before the sketch is turned back: into a picture of the source's size, or, for the tiniest
// pictures, into the whole turned-back picture, which is larger again. The source and the
// drawing are counted as in the window, where both are held.
RenderNeeds PencilSketchNeeds(int w, int h) {
  const std::uint64_t picture = std::uint64_t(w) * std::uint64_t(h) * 3;
  const RotatedExtent there = RotatedSize(w, h, 40);
  const std::uint64_t turned = std::uint64_t(there.width) * std::uint64_t(there.height) * 3;
  if (SketchTurnsBackIntoWindow(w, h))
    return RenderNeeds{.bytes = 2 * picture + turned + std::max(turned, picture),
                       .widestRow = std::max<long long>(there.width, w)};
  const RotatedExtent back =
      RotatedSize(static_cast<int>(std::min<long long>(there.width, INT32_MAX)),
                  static_cast<int>(std::min<long long>(there.height, INT32_MAX)), -40);
  const std::uint64_t turnedBack = std::uint64_t(back.width) * std::uint64_t(back.height) * 3;
  return RenderNeeds{.bytes = 2 * picture + turned + std::max(turned, turnedBack),
                     .widestRow = std::max(there.width, back.width)};
}

}  // namespace qy
