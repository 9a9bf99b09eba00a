// Windows and OS/2 bitmaps, read and written by our own code.
//
// Read: the 12-byte OS/2 1.x core header, the 16- and 64-byte OS/2 2.x headers, the 40-byte
// Windows header and its 52/56-byte, V4 (108) and V5 (124) extensions; 1, 2, 4 and 8 bits with a
// colour table, 16 and 32 bits with default or explicit colour masks (BI_BITFIELDS,
// BI_ALPHABITFIELDS), 24 bits; RLE8 and RLE4; bottom-up and top-down rows.
// Written: the 40-byte header, 24 bits, bottom-up, rows padded to 4 bytes.

#include <algorithm>
#include <bit>
#include <cstring>

#include "graphics/io/imagefile_internal.h"

namespace qy {
namespace {

enum Compression : std::uint32_t {
  kRgb = 0,
  kRle8 = 1,
  kRle4 = 2,
  kBitfields = 3,
  kAlphaBitfields = 6,
};

// Little-endian reads that refuse to go past the end of the data.
class Bytes {
 public:
  explicit Bytes(std::span<const std::uint8_t> b) : b_(b) {}
  std::size_t size() const { return b_.size(); }
  bool Has(std::uint64_t offset, std::uint64_t count) const {
    return offset <= b_.size() && count <= b_.size() - offset;
  }
  void Need(std::uint64_t offset, std::uint64_t count) const {
    if (!Has(offset, count)) throw ImageFileError("the bitmap data ends too early");
  }
  std::uint32_t U8(std::uint64_t o) const { return Need(o, 1), b_[o]; }
  std::uint32_t U16(std::uint64_t o) const { return Need(o, 2), b_[o] | b_[o + 1] << 8; }
  std::uint32_t U32(std::uint64_t o) const {
    Need(o, 4);
    return b_[o] | b_[o + 1] << 8 | b_[o + 2] << 16 | static_cast<std::uint32_t>(b_[o + 3]) << 24;
  }
  std::int32_t I32(std::uint64_t o) const { return static_cast<std::int32_t>(U32(o)); }
  const std::uint8_t* At(std::uint64_t o) const { return b_.data() + o; }

 private:
  std::span<const std::uint8_t> b_;
};

// One colour mask: the value's bits under the mask, scaled to 0..255 with rounding.
struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint64_t max = 0;

  static Channel Of(std::uint32_t mask) {
    Channel c;
    c.mask = mask;
    if (mask == 0) return c;
    c.shift = std::countr_zero(mask);
    const int width = std::popcount(mask);
    c.max = (std::uint64_t{1} << width) - 1;
    if ((mask >> c.shift) != c.max) throw ImageFileError("damaged bitmap: a colour mask has gaps");
    return c;
  }
  std::uint8_t Get(std::uint32_t v) const {
    if (max == 0) return 0;
    const std::uint64_t bits = (v & mask) >> shift;
    return static_cast<std::uint8_t>((bits * 255 + max / 2) / max);
  }
};

struct Header {
  long long width = 0, height = 0;  // height positive; topDown tells the row order
  bool topDown = false;
  int bits = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t colorsUsed = 0;
  std::uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
  bool explicitMasks = false;
  int paletteEntrySize = 4;
  std::uint64_t paletteOffset = 0;
};

Header ReadHeader(const Bytes& in) {
  Header h;
  const std::uint32_t size = in.U32(14);
  const std::uint64_t end = 14 + std::uint64_t{size};
  in.Need(14, size);
  long long height;
  if (size == 12) {  // OS/2 1.x
    h.width = in.U16(18);
    height = in.U16(20);
    h.bits = static_cast<int>(in.U16(24));
    h.paletteEntrySize = 3;
  } else if (size == 64 || (size >= 16 && size < 40)) {  // OS/2 2.x, possibly shortened
    h.width = in.I32(18);
    height = in.I32(22);
    h.bits = static_cast<int>(in.U16(28));
    if (size >= 20) h.compression = in.U32(30);
    if (size >= 36) h.colorsUsed = in.U32(46);
    if (h.compression > kRle4)
      throw ImageFileError("unsupported bitmap compression (OS/2 method " +
                           std::to_string(h.compression) + ")");
  } else if (size >= 40) {  // Windows 3.x and its extensions (V4, V5)
    h.width = in.I32(18);
    height = in.I32(22);
    h.bits = static_cast<int>(in.U16(28));
    h.compression = in.U32(30);
    h.colorsUsed = in.U32(46);
    if (h.compression == kBitfields || h.compression == kAlphaBitfields) {
      const int count = h.compression == kAlphaBitfields ? 4 : 3;
      // A 40-byte header is followed by the masks; longer headers hold them (and the alpha mask
      // from 56 bytes on).
      const std::uint64_t at = size >= 52 ? 54 : end;
      for (int i = 0; i < count; ++i) h.masks[i] = in.U32(at + 4 * i);
      if (size >= 56) h.masks[3] = in.U32(66);
      h.explicitMasks = true;
      if (size < 52) h.paletteOffset = end + 4 * count;
    }
  } else {
    throw ImageFileError("unsupported bitmap header (" + std::to_string(size) + " bytes)");
  }
  if (h.paletteOffset == 0) h.paletteOffset = end;
  h.topDown = height < 0;
  h.height = height < 0 ? -height : height;
  return h;
}

struct Palette {
  Bgr colors[256];
  int count = 0;
  Bgr At(int index) const { return index < count ? colors[index] : Bgr{0, 0, 0}; }
};

// Walks an RLE8 or RLE4 stream from `pos`, calling put(x, y, colourIndex) for every pixel in
// file order (y counts rows as stored). Returns the row the stream ended in: the end-of-picture
// marker's row, or h.height once every row has been ended. Throws when the data runs out first.
template <typename Put>
long long WalkRle(const Bytes& in, std::uint64_t pos, const Header& h, Put put) {
  const bool four = h.compression == kRle4;
  long long x = 0, y = 0;
  for (;;) {
    if (y >= h.height) return y;
    if (!in.Has(pos, 2)) throw ImageFileError("the bitmap data ends too early");
    const int count = in.At(pos)[0], value = in.At(pos)[1];
    pos += 2;
    if (count > 0) {
      for (int i = 0; i < count; ++i, ++x)
        put(x, y, four ? (i % 2 == 0 ? value >> 4 : value & 15) : value);
    } else if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of picture
      return y;
    } else if (value == 2) {  // move right and down
      in.Need(pos, 2);
      x += in.At(pos)[0];
      y += in.At(pos)[1];
      pos += 2;
    } else {  // 'value' literal pixels, padded to an even number of bytes
      const int n = value;
      const std::uint64_t used = four ? (n + 1) / 2 : n;
      in.Need(pos, used);
      const std::uint8_t* p = in.At(pos);
      for (int i = 0; i < n; ++i, ++x)
        put(x, y, four ? (i % 2 == 0 ? p[i / 2] >> 4 : p[i / 2] & 15) : p[i]);
      pos += used + (used & 1);
    }
  }
}

// Refuses, before the picture is allocated, an RLE stream that ends before its last row, or
// one that jumps over nearly all of a large picture (moves right and down paint nothing): a
// few bytes must not make a picture of gigabytes that is nearly all fill.
void CheckRleReachesLastRow(const Bytes& in, std::uint64_t pos, const Header& h) {
  long long painted = 0;
  const long long reached = WalkRle(in, pos, h, [&](long long x, long long y, int) {
    if (x < h.width && y < h.height) ++painted;
  });
  if (reached < h.height - 1)
    throw ImageFileError("the bitmap data ends too early (at row " + std::to_string(reached + 1) +
                         " of " + std::to_string(h.height) + ")");
  const long long pixels = 1LL * h.width * h.height;
  if (pixels > 4'000'000 && painted < pixels / 64)
    throw ImageFileError("damaged bitmap: its data paints " + std::to_string(painted) + " of its " +
                         std::to_string(h.width) + " x " + std::to_string(h.height) + " pixels");
}

void DecodeRle(const Bytes& in, std::uint64_t pos, const Header& h, const Palette& pal,
               Raster& raster) {
  const int w = static_cast<int>(h.width), ht = static_cast<int>(h.height);
  // Pixels the data never reaches keep colour 0.
  raster.Fill(RGB(pal.At(0).r, pal.At(0).g, pal.At(0).b));
  WalkRle(in, pos, h, [&](long long x, long long y, int index) {
    if (x < w && y < ht)
      raster.Row(static_cast<int>(h.topDown ? y : ht - 1 - y))[x] = pal.At(index);
  });
}

void DecodeRows(const Bytes& in, std::uint64_t pos, const Header& h, const Palette& pal,
                Raster& raster) {
  const int w = static_cast<int>(h.width), ht = static_cast<int>(h.height), bits = h.bits;
  const std::uint64_t stride = (static_cast<std::uint64_t>(w) * bits + 31) / 32 * 4;
  // Colour masks for 16 and 32 bits; 32-bit data without masks is B, G, R, unused.
  std::uint32_t masks[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
  if (!h.explicitMasks) {
    if (bits == 16) masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    if (bits == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  }
  const Channel red = Channel::Of(masks[0]), green = Channel::Of(masks[1]),
                blue = Channel::Of(masks[2]), alpha = Channel::Of(masks[3]);
  const auto value = [&](const std::uint8_t* row, int x) -> std::uint32_t {
    if (bits == 16) return row[2 * x] | row[2 * x + 1] << 8;
    const std::uint8_t* p = row + 4 * x;
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  };
  // Writers often declare an alpha mask and leave every alpha value 0: then alpha is ignored.
  bool useAlpha = false;
  if (alpha.mask != 0 && (bits == 16 || bits == 32)) {
    for (int r = 0; r < ht && !useAlpha; ++r)
      for (int x = 0; x < w && !useAlpha; ++x)
        useAlpha = alpha.Get(value(in.At(pos + r * stride), x)) != 0;
  }
  for (int r = 0; r < ht; ++r) {
    const std::uint8_t* row = in.At(pos + r * stride);
    Bgr* out = raster.Row(h.topDown ? r : ht - 1 - r);
    switch (bits) {
      case 1:
      case 2:
      case 4:
      case 8: {
        const int perByte = 8 / bits, maskBits = (1 << bits) - 1;
        for (int x = 0; x < w; ++x) {
          const int shift = 8 - bits * (x % perByte + 1);
          out[x] = pal.At(row[x / perByte] >> shift & maskBits);
        }
        break;
      }
      case 24:
        std::memcpy(out, row, static_cast<std::size_t>(w) * 3);
        break;
      default:  // 16, 32
        for (int x = 0; x < w; ++x) {
          const std::uint32_t v = value(row, x);
          Bgr c{blue.Get(v), green.Get(v), red.Get(v)};
          if (useAlpha) {
            const int a = alpha.Get(v);
            c = {detail::OnWhite(c.b, a), detail::OnWhite(c.g, a), detail::OnWhite(c.r, a)};
          }
          out[x] = c;
        }
        break;
    }
  }
}

void Put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = v & 0xFF;
  p[1] = (v >> 8) & 0xFF;
}
void Put32(std::uint8_t* p, std::uint32_t v) {
  Put16(p, v & 0xFFFF);
  Put16(p + 2, v >> 16);
}

}  // namespace

namespace detail {

Raster DecodeBmp(std::span<const std::uint8_t> bytes) {
  const Bytes in(bytes);
  if (bytes.size() < 18) throw ImageFileError("the bitmap data ends too early");
  const Header h = ReadHeader(in);
  CheckImageSize(h.width, h.height);
  switch (h.bits) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 24:
      if (h.compression == kBitfields || h.compression == kAlphaBitfields)
        throw ImageFileError("damaged bitmap: colour masks with " + std::to_string(h.bits) +
                             " bits per pixel");
      break;
    case 16:
    case 32:
      break;
    default:
      throw ImageFileError("unsupported bitmap depth (" + std::to_string(h.bits) +
                           " bits per pixel)");
  }
  const bool rle = h.compression == kRle8 || h.compression == kRle4;
  if (h.compression == kRle8 && h.bits != 8)
    throw ImageFileError("damaged bitmap: RLE8 needs 8 bits");
  if (h.compression == kRle4 && h.bits != 4)
    throw ImageFileError("damaged bitmap: RLE4 needs 4 bits");
  if (h.compression != kRgb && !rle && h.compression != kBitfields &&
      h.compression != kAlphaBitfields)
    throw ImageFileError("unsupported bitmap compression (method " + std::to_string(h.compression) +
                         ")");

  Palette pal;
  if (h.bits <= 8) {
    const std::uint32_t full = 1u << h.bits;
    std::uint32_t count = h.colorsUsed == 0 ? full : std::min(h.colorsUsed, full);
    const std::uint32_t offBits = in.U32(10);
    // Some writers declare more colours than they store before the pixels.
    if (offBits > h.paletteOffset)
      count = static_cast<std::uint32_t>(
          std::min<std::uint64_t>(count, (offBits - h.paletteOffset) / h.paletteEntrySize));
    in.Need(h.paletteOffset, std::uint64_t{count} * h.paletteEntrySize);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint8_t* p = in.At(h.paletteOffset + std::uint64_t{i} * h.paletteEntrySize);
      pal.colors[i] = {p[0], p[1], p[2]};
    }
    pal.count = static_cast<int>(count);
  }
  const std::uint64_t pixels = in.U32(10);
  if (pixels < h.paletteOffset || pixels >= bytes.size())
    throw ImageFileError(pixels >= bytes.size()
                             ? "the bitmap data ends too early"
                             : "damaged bitmap: the pixel data overlaps the header");
  if (rle) {
    CheckRleReachesLastRow(in, pixels, h);
  } else {
    const std::uint64_t stride = (static_cast<std::uint64_t>(h.width) * h.bits + 31) / 32 * 4;
    in.Need(pixels, stride * static_cast<std::uint64_t>(h.height));
  }

  Raster raster(static_cast<int>(h.width), static_cast<int>(h.height));
  if (rle)
    DecodeRle(in, pixels, h, pal, raster);
  else
    DecodeRows(in, pixels, h, pal, raster);
  return raster;
}

}  // namespace detail

std::vector<std::uint8_t> EncodeBmp(const Raster& raster) {
  std::vector<std::uint8_t> out;
  EncodeBmp(raster, detail::AppendingTo(out));
  return out;
}

void EncodeBmp(const Raster& raster, const ByteSink& sink) {
  if (raster.Empty()) throw ImageFileError("the picture is empty");
  const int w = raster.Width(), h = raster.Height();
  const std::size_t rowBytes = static_cast<std::size_t>(w) * 3;
  const std::size_t stride = (rowBytes + 3) / 4 * 4;
  const std::size_t imageBytes = stride * h;
  std::uint8_t p[54] = {};
  p[0] = 'B';
  p[1] = 'M';
  Put32(p + 2, static_cast<std::uint32_t>(54 + imageBytes));
  Put32(p + 10, 54);
  Put32(p + 14, 40);
  Put32(p + 18, static_cast<std::uint32_t>(w));
  Put32(p + 22, static_cast<std::uint32_t>(h));
  Put16(p + 26, 1);
  Put16(p + 28, 24);
  Put32(p + 30, kRgb);
  Put32(p + 34, static_cast<std::uint32_t>(imageBytes));
  const auto fail = [] { throw ImageFileError("the bitmap cannot be written"); };
  if (!sink({p, sizeof p})) fail();
  // Bottom-up rows, each padded with zeros to a multiple of four bytes.
  std::vector<std::uint8_t> row(stride, 0);
  for (int y = h - 1; y >= 0; --y) {
    std::memcpy(row.data(), raster.ScanLine(y), rowBytes);
    if (!sink(row)) fail();
  }
}

}  // namespace qy
