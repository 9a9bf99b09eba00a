/*
 * Lays a repeating grey relief over a raster: a 256-entry shift table built once per call from the
 * strength is added to each channel outside row 0 and column 0.
 */
#include "graphics/finish/paper_texture.h"

#include <array>

namespace qy {

void AddPaperTexture(Raster& raster, const Raster& texture, int strength) {
  if (texture.Empty()) return;
  // Truncated in two steps: strength 100 gives factor 7 and shift[128] = 100 - 89 = 11, not 0.
  const int factor = (strength * 10) / 128;
  std::array<int, 256> shift;  // strength - t * factor / 10 for each texture value t
  for (int t = 0; t < 256; ++t) shift[static_cast<std::size_t>(t)] = strength - (t * factor) / 10;
  const int tw = texture.Width(), th = texture.Height();
  for (int y = 1; y < raster.Height(); ++y) {
    Bgr* p = raster.Row(y);
    const Bgr* t = texture.Row(y % th);
    for (int x = 1, tx = 1 % tw; x < raster.Width(); ++x) {
      p[x].b = static_cast<std::uint8_t>(ClampByte(p[x].b + shift[t[tx].b]));
      p[x].g = static_cast<std::uint8_t>(ClampByte(p[x].g + shift[t[tx].g]));
      p[x].r = static_cast<std::uint8_t>(ClampByte(p[x].r + shift[t[tx].r]));
      if (++tx == tw) tx = 0;
    }
  }
}

}  // namespace qy
