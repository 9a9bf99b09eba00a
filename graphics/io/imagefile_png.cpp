// PNG through libpng's full interface (not the simplified one, which applies gamma conversions
// and would change the stored values). Fatal library errors jump back (png_longjmp) to the one
// function that called into the library; those functions keep no locals that own memory, so no
// destructor is skipped.

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "graphics/io/imagefile_internal.h"

namespace qy {
namespace {

struct Messages {
  char text[200];
};

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* m = static_cast<Messages*>(png_get_error_ptr(png));
  std::snprintf(m->text, sizeof m->text, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

struct Source {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
  auto* src = static_cast<Source*>(png_get_io_ptr(png));
  if (length > src->size - src->pos) png_error(png, "the PNG data ends too early");
  std::memcpy(out, src->data + src->pos, length);
  src->pos += length;
}

struct DecodeState {
  png_structp png;
  png_infop info;
  Messages messages;
  Source source;
  png_uint_32 width, height;
  int channels;  // 3 or 4 after the transformations
  int passes;    // 1, or 7 for Adam7 interlacing
};

bool ReadInfo(DecodeState& s) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_read_fn(s.png, &s.source, ReadFromMemory);
  // Our own size check below gives the refusal; libpng's default limit (a million per axis)
  // would only change the message.
  png_set_user_limits(s.png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_read_info(s.png, s.info);
  int depth, colorType;
  png_get_IHDR(s.png, s.info, &s.width, &s.height, &depth, &colorType, nullptr, nullptr, nullptr);
  // Everything becomes 8-bit B, G, R with an alpha channel when the file has transparency.
  png_set_expand(s.png);  // palette to RGB, grey below 8 bits to 8 bits, tRNS to alpha
  png_set_scale_16(s.png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(s.png);
  png_set_bgr(s.png);
  s.passes = png_set_interlace_handling(s.png);
  png_read_update_info(s.png, s.info);
  s.channels = png_get_channels(s.png, s.info);
  if (s.channels != 3 && s.channels != 4) png_error(s.png, "unexpected PNG pixel layout");
  return true;
}

bool ReadRows(DecodeState& s, png_bytepp rows, std::uint8_t* oneRow, Raster& raster) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  if (rows) {
    png_read_image(s.png, rows);
    png_read_end(s.png, nullptr);  // a file cut after its pixel data still counts as truncated
    return true;
  }
  // Non-interlaced data with alpha: one row at a time through oneRow, composed onto white.
  const int w = raster.Width();
  for (int y = 0; y < raster.Height(); ++y) {
    png_read_row(s.png, oneRow, nullptr);
    Bgr* out = raster.Row(y);
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = oneRow + 4 * x;
      out[x] = {detail::OnWhite(p[0], p[3]), detail::OnWhite(p[1], p[3]),
                detail::OnWhite(p[2], p[3])};
    }
  }
  png_read_end(s.png, nullptr);
  return true;
}

void WriteToSink(png_structp png, png_bytep data, png_size_t length) {
  const auto* sink = static_cast<const ByteSink*>(png_get_io_ptr(png));
  // The library's error jumps out of this function: not from inside a handler, whose exception
  // would never be destroyed.
  bool taken = false, failed = false;
  try {
    taken = (*sink)({data, length});
  } catch (...) {
    failed = true;
  }
  if (failed) png_error(png, "not enough memory");
  if (!taken) png_error(png, "the encoded data cannot be written");
}

void FlushNothing(png_structp) {}

struct EncodeState {
  png_structp png;
  png_infop info;
  Messages messages;
  const ByteSink* sink;
};

bool Compress(EncodeState& s, const Raster& raster, PngAlpha alpha, std::uint8_t* rgbaRow) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_write_fn(s.png, const_cast<ByteSink*>(s.sink), WriteToSink, FlushNothing);
  // Level 3 with the "up" filter on every row and run-length matching: about three times as fast
  // as libpng's adaptive filter choice with full matching, for files 2 % smaller on photographs
  // and 7 % larger on pencil drawings.
  png_set_compression_level(s.png, 3);
  png_set_filter(s.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_strategy(s.png, Z_RLE);
  const bool withAlpha = alpha == PngAlpha::DarkTransparent;
  png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(raster.Width()),
               static_cast<png_uint_32>(raster.Height()), 8,
               withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(s.png, s.info);
  png_set_bgr(s.png);
  const int w = raster.Width();
  for (int y = 0; y < raster.Height(); ++y) {
    if (!withAlpha) {
      png_write_row(s.png, raster.ScanLine(y));
      continue;
    }
    const Bgr* in = raster.Row(y);
    for (int x = 0; x < w; ++x) {
      std::uint8_t* q = rgbaRow + 4 * x;
      q[0] = in[x].b;
      q[1] = in[x].g;
      q[2] = in[x].r;
      q[3] = in[x].r + in[x].g + in[x].b > 5 ? 255 : 0;
    }
    png_write_row(s.png, rgbaRow);
  }
  png_write_end(s.png, nullptr);
  return true;
}

std::uint32_t BigEndian32(std::span<const std::uint8_t> b, std::size_t o) {
  return std::uint32_t{b[o]} << 24 | b[o + 1] << 16 | b[o + 2] << 8 | b[o + 3];
}

// Deflate turns at most 1032 bytes out of every byte it stores (a 258-byte match in two bits), so
// compressed pixel data (the IDAT chunks present in the file) shorter than the raw rows need
// / 1032 ends before the last row. Such a file is refused before the picture is allocated.
void CheckPixelDataCanFill(std::span<const std::uint8_t> bytes, std::uint64_t width,
                           std::uint64_t height) {
  if (bytes.size() < 26) return;  // libpng reports the short header itself
  static constexpr int kChannels[7] = {1, 0, 3, 1, 2, 0, 4};
  const int depth = bytes[24], colorType = bytes[25];
  if (colorType > 6 || kChannels[colorType] == 0) return;  // libpng refuses it
  const std::uint64_t rawBytes = width * height * kChannels[colorType] * depth / 8;
  std::uint64_t stored = 0;
  for (std::uint64_t pos = 8; pos + 8 <= bytes.size();) {
    const std::uint64_t length = BigEndian32(bytes, pos);
    if (std::memcmp(bytes.data() + pos + 4, "IDAT", 4) == 0)
      stored += std::min<std::uint64_t>(length, bytes.size() - (pos + 8));
    if (std::memcmp(bytes.data() + pos + 4, "IEND", 4) == 0) break;
    pos += 12 + length;
  }
  if (stored * 1032 + 1032 < rawBytes)
    throw ImageFileError("the PNG data ends too early (" + std::to_string(stored) +
                         " bytes of pixel data cannot hold " + std::to_string(width) + " x " +
                         std::to_string(height) + " pixels)");
}

}  // namespace

namespace detail {

Raster DecodePng(std::span<const std::uint8_t> bytes) {
  // The size is refused from the IHDR chunk (always first, at byte 8) before libpng reads on, so
  // a lone oversized header says so rather than that the data ends early.
  if (bytes.size() >= 24 && std::memcmp(bytes.data() + 12, "IHDR", 4) == 0) {
    CheckImageSize(BigEndian32(bytes, 16), BigEndian32(bytes, 20));
  }
  DecodeState s{};
  s.source = {bytes.data(), bytes.size(), 0};
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s.messages, OnPngError, OnPngWarning);
  if (!s.png) throw ImageFileError("the PNG decoder cannot start");
  s.info = png_create_info_struct(s.png);
  struct Destroyer {
    DecodeState* s;
    ~Destroyer() { png_destroy_read_struct(&s->png, s->info ? &s->info : nullptr, nullptr); }
  } destroyer{&s};
  if (!s.info) throw ImageFileError("the PNG decoder cannot start");
  if (!ReadInfo(s)) throw ImageFileError(std::string("damaged PNG data: ") + s.messages.text);
  CheckImageSize(s.width, s.height);
  CheckPixelDataCanFill(bytes, s.width, s.height);

  // Every row is written below, or the decode fails and the raster is dropped.
  Raster raster = Raster::Uninitialized(static_cast<int>(s.width), static_cast<int>(s.height));
  const int w = raster.Width(), h = raster.Height();
  std::vector<std::uint8_t> pixels;  // the whole picture with alpha, for interlaced data only
  std::vector<png_bytep> rows;
  if (s.channels == 3) {
    rows.resize(h);
    for (int y = 0; y < h; ++y) rows[y] = raster.ScanLine(y);
  } else if (s.passes > 1) {
    pixels.resize(static_cast<std::size_t>(w) * h * 4);
    rows.resize(h);
    for (int y = 0; y < h; ++y) rows[y] = pixels.data() + static_cast<std::size_t>(y) * w * 4;
  } else {
    pixels.resize(static_cast<std::size_t>(w) * 4);
  }
  if (!ReadRows(s, rows.empty() ? nullptr : rows.data(), pixels.data(), raster))
    throw ImageFileError(std::string("damaged PNG data: ") + s.messages.text);
  if (s.channels == 4 && s.passes > 1) {
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* p = rows[y];
      Bgr* out = raster.Row(y);
      for (int x = 0; x < w; ++x, p += 4)
        out[x] = {OnWhite(p[0], p[3]), OnWhite(p[1], p[3]), OnWhite(p[2], p[3])};
    }
  }
  return raster;
}

}  // namespace detail

std::vector<std::uint8_t> EncodePng(const Raster& raster, PngAlpha alpha) {
  std::vector<std::uint8_t> out;
  if (!raster.Empty()) out.reserve(static_cast<std::size_t>(raster.Width()) * raster.Height());
  EncodePng(raster, alpha, detail::AppendingTo(out));
  return out;
}

void EncodePng(const Raster& raster, PngAlpha alpha, const ByteSink& sink) {
  if (raster.Empty()) throw ImageFileError("the picture is empty");
  std::vector<std::uint8_t> rgbaRow(static_cast<std::size_t>(raster.Width()) * 4);
  EncodeState s{};
  s.sink = &sink;
  s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s.messages, OnPngError, OnPngWarning);
  if (!s.png) throw ImageFileError("the PNG encoder cannot start");
  s.info = png_create_info_struct(s.png);
  struct Destroyer {
    EncodeState* s;
    ~Destroyer() { png_destroy_write_struct(&s->png, s->info ? &s->info : nullptr); }
  } destroyer{&s};
  if (!s.info) throw ImageFileError("the PNG encoder cannot start");
  if (!Compress(s, raster, alpha, rgbaRow.data()))
    throw ImageFileError(std::string("PNG encoding failed: ") + s.messages.text);
}

}  // namespace qy
