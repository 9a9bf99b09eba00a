#pragma once
// Region-growing paintings: watercolour (style 8) and oil painting (style 9). The picture is
// covered with flat patches: random seeds are dropped on unpainted pixels, a square region grows
// ring by ring around each seed while the source colour stays close to the seed's, the
// 4-connected part of the region takes its mean source colour modulated by a paper relief, and
// finally the gaps are filled, the tone is set, the source's edges are darkened and the
// saturation is changed.
//
// Parameters (defaults watercolour / oil): 1 strength of effect (0..255, 200 / 200): seeding
// stops once the painted pixels exceed (P1 / 2) / 140 of the area; 2 image simplification
// (0..255, 10): colour tolerance of the growth; 3 colour intensity (0..100, 60): saturation
// change 2 (P3 - 50) per cent; 4 darken/lighten (0..255, 160 / 140): tone offset P4 - 127; 5
// brushstrokes intensity (0..255, 70 / 50): the paper relief is weighted by 2 P5 / 255.
//
// The two kinds differ in the paper (cold-pressed watercolour paper or impasto ridges, 1024 x
// 768 grey reliefs read through their red channel, repeating over 1023 x 767) and in the tone
// step, where the watercolour adds a brightening that grows with lightness plus a small random
// amount. The seeds and that amount come from the generator's current state (no reseeding).
//
// While a full render runs the drawing panel shows the painting growing (white at the start,
// refreshed every 150 regions, the final picture at the end); the tolerance grows with the
// region count by shr 9 in a render and by shr 5 otherwise (a preview seeds far fewer regions).
// A stop request ends it after the current region: the regions painted so far stay on white.

#include <cstdint>
#include <vector>

#include "graphics/core/host.h"
#include "graphics/core/raster.h"

namespace qy {

enum class PaintingPaper { Watercolor, Impasto };

// A paper relief: the red channel of a 1024 x 768 paper picture and its mean (sum / 786432).
struct PaperTable {
  static constexpr int kWidth = 1024, kHeight = 768;
  std::vector<std::uint8_t> red;  // row by row
  int mean = 0;
  int At(int x, int y) const {
    return red[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)];
  }
};
// The built-in papers, loaded once.
const PaperTable& WatercolorPaper();
const PaperTable& ImpastoPaper();

// Styles 8 and 9. dst is resized to src and receives the painting; src is only read.
void RegionGrowingPainting(const Raster& src, Raster& dst, PaintingPaper paper, Host& host);

// The bounding box of a grown region as the painting computes it: over the square's columns X
// (outer) and rows Y (inner), each pixel of the region moves minX down, or else maxX up, and the
// same for Y, from minX = W, maxX = 1, minY = H, maxY = 1. Because of the "or else" the box may
// be smaller than the region. Exposed for its test.
struct RegionBox {
  int minX, maxX, minY, maxY;
};
// `firstY[i]` and `lastY[i]` are the topmost and lowest region rows of the square's column
// left + i, firstY[i] < 0 for a column without region pixels; columns are in increasing X.
RegionBox RegionBounds(int left, const std::vector<int>& firstY, const std::vector<int>& lastY,
                       int w, int h);

}  // namespace qy
