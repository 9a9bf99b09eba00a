// PNG read through libpng's full interface (not the simplified one, which applies gamma
// conversions and would change the stored values), and written here (see "Writing" below). Fatal
// library errors jump back (png_longjmp) to the one function that called into the library; those
// functions keep no locals that own memory, so no destructor is skipped.

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "graphics/core/parallel.h"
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

// ---- Writing ------------------------------------------------------------------------------
// The file is written here rather than by libpng so that its pixel data is compressed on every
// core. The rows are cut into the fixed blocks of the row-parallel helper; each block is
// filtered ("up" on every row: each byte less the one above it) and deflated on its own at
// level 3 with run-length matching, which looks back one byte only, so a block loses nothing by
// starting without the history of the one before. A block's stream ends on a byte boundary (a
// sync flush; the picture's last block ends the stream), so the blocks' streams follow each
// other as one, under a checksum combined from theirs. The cut depends only on the picture's
// height: the file is the same whatever the number of threads. Files come out a few tenths of
// a per cent smaller than libpng's with the same settings (it filters the first row "none").

// Rows compressed, and sent to the file, per round of blocks.
constexpr int kBandRows = 256;

void PutBigEndian32(std::uint8_t* out, std::uint32_t v) {
  out[0] = static_cast<std::uint8_t>(v >> 24);
  out[1] = static_cast<std::uint8_t>(v >> 16);
  out[2] = static_cast<std::uint8_t>(v >> 8);
  out[3] = static_cast<std::uint8_t>(v);
}

// A chunk: its length, its type, the data and the checksum of type and data.
template <class Emit>
void WriteChunk(const Emit& emit, const char (&type)[5], std::span<const std::uint8_t> data) {
  std::uint8_t head[8];
  PutBigEndian32(head, static_cast<std::uint32_t>(data.size()));
  std::memcpy(head + 4, type, 4);
  uLong crc = crc32(0, head + 4, 4);
  if (!data.empty()) crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
  std::uint8_t tail[4];
  PutBigEndian32(tail, static_cast<std::uint32_t>(crc));
  emit(head);
  if (!data.empty()) emit(data);
  emit(tail);
}

// A row as the file stores it: red, green, blue (and alpha, 0 for the darkest pixels).
void FileRow(const Raster& raster, int y, bool withAlpha, std::uint8_t* out) {
  const Bgr* in = raster.Row(y);
  const int w = raster.Width();
  if (withAlpha) {
    for (int x = 0; x < w; ++x, out += 4) {
      out[0] = in[x].r;
      out[1] = in[x].g;
      out[2] = in[x].b;
      out[3] = in[x].r + in[x].g + in[x].b > 5 ? 255 : 0;
    }
  } else {
    for (int x = 0; x < w; ++x, out += 3) {
      out[0] = in[x].r;
      out[1] = in[x].g;
      out[2] = in[x].b;
    }
  }
}

struct CompressedRows {
  std::vector<std::uint8_t> bytes;
  uLong adler = 1;             // of the filtered rows
  std::size_t inputBytes = 0;  // their length
};

// Rows y0..y1-1 filtered and deflated into out; the picture's last rows end the stream.
void CompressRows(const Raster& raster, bool withAlpha, int y0, int y1, CompressedRows& out) {
  const std::size_t rowBytes = static_cast<std::size_t>(raster.Width()) * (withAlpha ? 4 : 3);
  std::vector<std::uint8_t> above(rowBytes, 0), row(rowBytes), filtered(rowBytes + 1);
  if (y0 > 0) FileRow(raster, y0 - 1, withAlpha, above.data());
  z_stream z{};
  if (deflateInit2(&z, 3, Z_DEFLATED, -15, 8, Z_RLE) != Z_OK) throw std::bad_alloc();
  struct End {
    z_stream* z;
    ~End() { deflateEnd(z); }
  } end{&z};
  out.inputBytes = (rowBytes + 1) * static_cast<std::size_t>(y1 - y0);
  // Room for the whole block as deflate bounds it, and the sync flush's marker.
  out.bytes.resize(deflateBound(&z, static_cast<uLong>(out.inputBytes)) + 16);
  z.next_out = out.bytes.data();
  z.avail_out = static_cast<uInt>(out.bytes.size());
  out.adler = adler32(0, nullptr, 0);
  const bool endsStream = y1 == raster.Height();
  for (int y = y0; y < y1; ++y) {
    FileRow(raster, y, withAlpha, row.data());
    filtered[0] = 2;  // up
    for (std::size_t i = 0; i < rowBytes; ++i)
      filtered[i + 1] = static_cast<std::uint8_t>(row[i] - above[i]);
    out.adler = adler32(out.adler, filtered.data(), static_cast<uInt>(filtered.size()));
    z.next_in = filtered.data();
    z.avail_in = static_cast<uInt>(filtered.size());
    const int flush = y + 1 < y1 ? Z_NO_FLUSH : endsStream ? Z_FINISH : Z_SYNC_FLUSH;
    for (;;) {
      const int result = deflate(&z, flush);
      if (result == Z_STREAM_ERROR) throw std::bad_alloc();
      const bool done =
          flush == Z_FINISH ? result == Z_STREAM_END : z.avail_in == 0 && z.avail_out > 0;
      if (done) break;
      // Out of room (deflate's bound is for one call): grow and go on.
      const std::size_t used = out.bytes.size() - z.avail_out;
      out.bytes.resize(out.bytes.size() * 2);
      z.next_out = out.bytes.data() + used;
      z.avail_out = static_cast<uInt>(out.bytes.size() - used);
    }
    std::swap(above, row);
  }
  out.bytes.resize(out.bytes.size() - z.avail_out);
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
  const bool withAlpha = alpha == PngAlpha::DarkTransparent;
  const auto emit = [&sink](std::span<const std::uint8_t> bytes) {
    bool taken = false;
    try {
      taken = sink(bytes);
    } catch (const std::bad_alloc&) {
      throw ImageFileError("PNG encoding failed: not enough memory");
    }
    if (!taken) throw ImageFileError("PNG encoding failed: the encoded data cannot be written");
  };
  static constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  emit(kSignature);
  std::uint8_t header[13];
  PutBigEndian32(header, static_cast<std::uint32_t>(raster.Width()));
  PutBigEndian32(header + 4, static_cast<std::uint32_t>(raster.Height()));
  header[8] = 8;                             // bits per channel
  header[9] = withAlpha ? 6 : 2;             // RGBA or RGB
  header[10] = header[11] = header[12] = 0;  // deflate, adaptive filters, not interlaced
  WriteChunk(emit, "IHDR", header);
  // The zlib header: deflate with a 32 KB window, the level field of the fastest class.
  static constexpr std::uint8_t kZlibHeader[] = {0x78, 0x01};
  WriteChunk(emit, "IDAT", kZlibHeader);

  const int h = raster.Height();
  const int blockRows = RowBlockRows(0);
  // The blocks of one round, by their place in it (a round is a whole number of blocks).
  std::vector<CompressedRows> blocks(
      static_cast<std::size_t>(std::max(1, (kBandRows + blockRows - 1) / blockRows)));
  uLong adler = adler32(0, nullptr, 0);
  try {
    ForEachRowBlockInBands(
        h, kBandRows,
        [&](int y0, int y1) {
          CompressRows(raster, withAlpha, y0, y1,
                       blocks[static_cast<std::size_t>(y0 / blockRows) % blocks.size()]);
        },
        [&](int b0, int b1) {
          for (int y0 = b0; y0 < b1; y0 += blockRows) {
            CompressedRows& block =
                blocks[static_cast<std::size_t>(y0 / blockRows) % blocks.size()];
            adler = adler32_combine(adler, block.adler, static_cast<z_off_t>(block.inputBytes));
            WriteChunk(emit, "IDAT", block.bytes);
            block = {};
          }
          return true;
        },
        blockRows);
  } catch (const std::bad_alloc&) {
    throw ImageFileError("PNG encoding failed: not enough memory");
  }
  std::uint8_t trailer[4];
  PutBigEndian32(trailer, static_cast<std::uint32_t>(adler));
  WriteChunk(emit, "IDAT", trailer);
  WriteChunk(emit, "IEND", {});
}

}  // namespace qy
