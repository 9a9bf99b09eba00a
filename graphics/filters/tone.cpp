#include "graphics/filters/tone.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "graphics/core/parallel.h"
#include "graphics/filters/filters.h"

namespace qy {
namespace {

std::uint8_t Clamp64(std::int64_t v) {
  return static_cast<std::uint8_t>(v > 255 ? 255 : (v < 0 ? 0 : v));
}

// The contrast change of one channel value.
std::uint8_t ContrastValue(int c, int pivot, std::int64_t amount) {
  return Clamp64(c + amount * (c - pivot) / 100);
}

// Applies one 256-entry table to every channel of every pixel.
void MapBytes(Raster& raster, const std::array<std::uint8_t, 256>& table) {
  const std::size_t n = static_cast<std::size_t>(raster.Width()) * 3;
  ForEachRow(
      raster.Height(),
      [&](int y) {
        std::uint8_t* p = raster.ScanLine(y);
        for (std::size_t i = 0; i < n; ++i) p[i] = table[p[i]];
      },
      0, raster.Width());
}

// Contrast change of a 10 x 10 block around a pivot of 0..255, in place. An amount beyond
// 25600 moves every value off the pivot by at least 256, as the limited amount does, so the
// products stay in 32 bits.
void ContrastBlock(Raster& raster, int left, int top, int pivot, std::int64_t amount) {
  const int a = static_cast<int>(std::min<std::int64_t>(amount, 25600));
  for (int y = top; y < top + 10; ++y) {
    std::uint8_t* p = raster.ScanLine(y) + left * 3;
    for (int i = 0; i < 30; ++i) {
      const int c = p[i];
      p[i] = static_cast<std::uint8_t>(ClampByte(c + a * (c - pivot) / 100));
    }
  }
}

int BlockMean(const Raster& raster, int left, int top) {
  int sum = 0;
  for (int y = top; y < top + 10; ++y) {
    const std::uint8_t* p = raster.ScanLine(y) + left * 3;
    for (int i = 0; i < 30; ++i) sum += p[i];
  }
  return sum / 300;
}

// Progress for LocalContrast; a raster of only one tile row reports its single step as 1.
void TileProgress(Host& host, int step, int steps, int pass) {
  host.ShowProgress(step, std::max(steps, 1), pass, 2);
}

// One row of ChangeSaturation for |a| <= 128: out[i] := q[i] + a * (q[i] - grey) / 100,
// clamped, grey being the mean of the byte's pixel; q[-2] and q[n + 1] must be readable.
void SaturateBytes(const std::uint8_t* __restrict q, const std::uint8_t* __restrict position,
                   std::uint8_t* __restrict out, std::size_t n, std::int16_t a) {
  for (std::size_t i = 0; i < n; ++i) {
    // Through a pointer to the byte: q[i - 1] with an unsigned i of 0 would wrap the index.
    const std::uint8_t* p = q + i;
    const std::int16_t c = p[0];
    const std::int16_t first = p[0] + p[1] + p[2];
    const std::int16_t second = p[-1] + p[0] + p[1];
    const std::int16_t third = p[-2] + p[-1] + p[0];
    const std::int16_t sum = position[i] == 0 ? first : (position[i] == 1 ? second : third);
    const std::int16_t grey = sum / 3;
    const std::int16_t v = c + static_cast<std::int16_t>(a * (c - grey)) / 100;
    out[i] = static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
  }
}

}  // namespace

void ChangeBrightness(Raster& raster, int amount) {
  // Beyond +-100 every value already reaches 255 or 0 (c = 255 and c = 0 stay), so the amount
  // can be limited; then no result leaves 0..255 and the products fit in 16 bits, which lets
  // the compiler work on many bytes at once.
  const int a = std::clamp(amount, -100, 100);
  const std::size_t n = static_cast<std::size_t>(raster.Width()) * 3;
  ForEachRow(
      raster.Height(),
      [&](int y) {
        std::uint8_t* p = raster.ScanLine(y);
        if (a <= 0) {
          for (std::size_t i = 0; i < n; ++i) {
            const std::int16_t c = p[i];
            p[i] = static_cast<std::uint8_t>(c + static_cast<std::int16_t>(a * c) / 100);
          }
        } else {
          for (std::size_t i = 0; i < n; ++i) {
            const std::int16_t c = p[i];
            p[i] = static_cast<std::uint8_t>(c + static_cast<std::int16_t>(a * (255 - c)) / 100);
          }
        }
      },
      0, raster.Width());
}

void ChangeContrast(Raster& raster, int pivot, int amount) {
  if (amount < -128 || amount > 128 || pivot < 0 || pivot > 255) {
    std::array<std::uint8_t, 256> table;
    for (int c = 0; c < 256; ++c) table[c] = ContrastValue(c, pivot, amount);
    MapBytes(raster, table);
    return;
  }
  // The usual amounts and pivots: the product fits in 16 bits (|amount * (c - pivot)| <=
  // 128 * 255), so the compiler can work on many bytes at once.
  const std::size_t n = static_cast<std::size_t>(raster.Width()) * 3;
  ForEachRow(
      raster.Height(),
      [&](int y) {
        std::uint8_t* p = raster.ScanLine(y);
        for (std::size_t i = 0; i < n; ++i) {
          const std::int16_t c = p[i];
          const std::int16_t v = c + static_cast<std::int16_t>(amount * (c - pivot)) / 100;
          p[i] = static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
        }
      },
      0, raster.Width());
}

void ChangeSaturation(Raster& raster, int amount, Host& host) {
  const int w = raster.Width();
  // For the usual amounts the product amount * (c - grey) fits in 16 bits and the rows are
  // computed directly; larger amounts go through a table of the change per distance from grey,
  // limited to +-256 (which clamps the same way, c itself being 0..255).
  const bool direct = amount >= -128 && amount <= 128;
  std::array<int, 511> change{};
  if (!direct) {
    for (int d = -255; d <= 255; ++d) {
      const std::int64_t v = static_cast<std::int64_t>(amount) * d / 100;
      change[d + 255] = static_cast<int>(std::clamp<std::int64_t>(v, -256, 256));
    }
  }
  // The direct form works on the row's bytes: each byte finds its pixel's sum from its own
  // position in the pixel (0, 1, 2 for blue, green, red), all three candidate sums being
  // computed from a copy of the row with two spare bytes on each side.
  const std::size_t n = static_cast<std::size_t>(w) * 3;
  std::vector<std::uint8_t> position(direct ? n : 0);
  for (std::size_t i = 0; i < position.size(); ++i) position[i] = static_cast<std::uint8_t>(i % 3);
  auto saturate = [&](const std::uint8_t* in, std::uint8_t* out, std::vector<std::uint8_t>& copy) {
    if (direct) {
      copy.resize(n + 4);
      std::copy(in, in + n, copy.begin() + 2);
      SaturateBytes(copy.data() + 2, position.data(), out, n, static_cast<std::int16_t>(amount));
      return;
    }
    const Bgr* p = reinterpret_cast<const Bgr*>(in);
    Bgr* q = reinterpret_cast<Bgr*>(out);
    for (int x = 0; x < w; ++x) {
      const int b = p[x].b, g = p[x].g, r = p[x].r;
      const int grey = (r + g + b) / 3;
      q[x].b = static_cast<std::uint8_t>(ClampByte(b + change[b - grey + 255]));
      q[x].g = static_cast<std::uint8_t>(ClampByte(g + change[g - grey + 255]));
      q[x].r = static_cast<std::uint8_t>(ClampByte(r + change[r - grey + 255]));
    }
  };
  // Messages are pumped after every row and a stop keeps the rows done: a band of rows is
  // computed on every core into a scratch band, then copied in row by row between the pumps.
  constexpr int kBandRows = 128;
  const int block = RowBlockRows();
  const int band = std::max(1, (kBandRows + block - 1) / block) * block;
  std::vector<std::uint8_t> scratch(static_cast<std::size_t>(std::min(band, raster.Height())) * n);
  for (int b0 = 0; b0 < raster.Height(); b0 += band) {
    const int b1 = std::min(raster.Height(), b0 + band);
    ForEachRowBlock(
        b1 - b0,
        [&](int r0, int r1) {
          std::vector<std::uint8_t> copy;
          for (int r = r0; r < r1; ++r)
            saturate(raster.ScanLine(b0 + r), scratch.data() + static_cast<std::size_t>(r) * n,
                     copy);
        },
        0, w);
    for (int y = b0; y < b1; ++y) {
      std::copy_n(scratch.data() + static_cast<std::size_t>(y - b0) * n, n, raster.ScanLine(y));
      host.PumpUnlessPreview();
      if (host.Stopped()) return;
    }
  }
}

void LocalContrast(Raster& raster, int amount, Host& host) {
  const int w = raster.Width(), h = raster.Height();
  // Callers pass amount >= 0; the halving is an unsigned shift of the 32-bit value.
  const std::int64_t half = static_cast<std::uint32_t>(amount) >> 1;
  const bool report = amount == 20;
  const bool pumps = !host.InPreview();
  for (int pass = 1; pass <= 2; ++pass) {
    const int offset = pass == 1 ? 0 : 5;
    const int lastRow = (h - 10 - offset) / 10, lastColumn = (w - 10 - offset) / 10;
    // The tiles of tile row ty, or only its first whole tile.
    auto tileRow = [&](int ty, bool firstTileOnly) {
      const int top = 10 * ty + offset;
      // A tile that would reach past the raster is skipped (only whole tiles are changed).
      if (top + 10 > h) return;
      int running = 127;
      for (int tx = 0; tx <= lastColumn; ++tx) {
        const int left = 10 * tx + offset;
        if (left + 10 > w) continue;
        const int mean = BlockMean(raster, left, top);
        running += (mean - running) / 2;
        ContrastBlock(raster, left, top, running, half);
        if (firstTileOnly) return;
      }
    };
    // Tile rows touch only their own ten rows, so they run in bands on every core. Each band's
    // host calls come first, in the order of a row-by-row loop, and set how far it goes: the
    // tile row after which a stop request was seen is the band's last. A stop request can only
    // arrive in a message pump, so the second pass's stop check after every tile can only find
    // one that was there before the pass began: it then ends after the first tile.
    constexpr int kBandTileRows = 16;
    for (int t0 = 0; t0 <= lastRow; t0 += kBandTileRows) {
      if (pass == 2 && host.Stopped()) {
        tileRow(t0, true);
        return;
      }
      const int t1 = std::min(lastRow + 1, t0 + kBandTileRows);
      int end = t1;
      if (pumps) {
        for (int ty = t0; ty < t1; ++ty) {
          if (report) TileProgress(host, ty, lastRow, pass);
          host.ProcessMessages();
          if (host.Stopped()) {
            end = ty + 1;
            break;
          }
        }
      }
      ForEachRow(
          end - t0, [&](int i) { tileRow(t0 + i, false); }, 1, 10LL * w);
      if (end < t1 || (pumps && host.Stopped())) return;
    }
  }
}

void ApplySoftenAndTexture(const Raster& src, Raster& dst, Host& host) {
  if (&dst != &src) dst = src;
  const FinishingOptions options = host.Options();
  if (options.softenEdges) SoftBlur(dst);
  ApplyTexture(dst, host);
}

void ApplyTexture(Raster& dst, Host& host) {
  const FinishingOptions options = host.Options();
  const Raster& texture = host.shared.paperTexture;
  if (!options.texture || texture.Empty()) return;
  const int a = TextureStrengthValue(options.textureStrength);
  const int factor = (a * 10) / 128;
  // The texture repeats every width - 1 columns and height - 1 rows (its last column and row
  // are never used); a texture of one column or row repeats that one.
  const int periodX = std::max(texture.Width() - 1, 1);
  const int periodY = std::max(texture.Height() - 1, 1);
  std::array<int, 256> shift;  // a - t * factor / 10 for each texture value t
  for (int t = 0; t < 256; ++t) shift[t] = a - (t * factor) / 10;
  ForEachRow(
      dst.Height(),
      [&](int y) {
        if (y == 0) return;
        Bgr* p = dst.Row(y);
        const Bgr* t = texture.Row(y % periodY);
        for (int x = 1, tx = 1 % periodX; x < dst.Width(); ++x) {
          p[x].b = static_cast<std::uint8_t>(ClampByte(p[x].b + shift[t[tx].b]));
          p[x].g = static_cast<std::uint8_t>(ClampByte(p[x].g + shift[t[tx].g]));
          p[x].r = static_cast<std::uint8_t>(ClampByte(p[x].r + shift[t[tx].r]));
          if (++tx == periodX) tx = 0;
        }
      },
      0, dst.Width());
}

}  // namespace qy
