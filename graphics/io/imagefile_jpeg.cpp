// JPEG through libjpeg-turbo. The library reports fatal errors through a callback that must not
// return; ours jumps back (longjmp) to the one function that called into the library. Those
// functions hold only trivially destructible locals between setjmp and the library calls, and
// everything that owns memory lives in the caller, so no destructor is skipped.

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

#include "graphics/io/imagefile_internal.h"

namespace qy {
namespace {

// More scans than any real progressive file has; hostile files with thousands of tiny scans
// would otherwise keep the decoder busy for minutes.
constexpr int kMaxScans = 1000;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

[[noreturn]] void Truncated(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  std::snprintf(err->message, sizeof err->message, "the JPEG data ends too early");
  std::longjmp(err->jump, 1);
}

// Warnings are silent, except those that mean the scan data is cut. The library fills what is
// missing with grey; we call such a file truncated. One rule: the entropy decoder needing bits
// past the end of its data (JWRN_HIT_MARKER at the end of the image: the end of the file, where
// the library supplies an EOI marker, or an EOI marker right after the cut) is a cut. Running
// into a restart or other marker with data after it is damage in the middle, which the decoder
// gets over at that marker: such files open, as other decoders open them. The end of the file
// where the EOI marker belongs (JWRN_JPEG_EOF) is not a cut either: cameras and downloads leave
// it off after complete scan data. The arithmetic decoder pads silently at a marker, so for it
// the end of the file stays a cut.
void OnMessage(j_common_ptr cinfo, int level) {
  constexpr int kEndOfImage = 0xD9;
  if (level < 0 && cinfo->err->msg_code == JWRN_HIT_MARKER && cinfo->is_decompressor &&
      reinterpret_cast<j_decompress_ptr>(cinfo)->unread_marker == kEndOfImage)
    Truncated(cinfo);
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF && cinfo->is_decompressor &&
      reinterpret_cast<j_decompress_ptr>(cinfo)->arith_code)
    Truncated(cinfo);
  if (level < 0) ++cinfo->err->num_warnings;
}

void OnProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > kMaxScans) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::snprintf(err->message, sizeof err->message, "the JPEG data has more than %d scans",
                  kMaxScans);
    std::longjmp(err->jump, 1);
  }
}

void InitErrors(ErrorManager& err) {
  jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.emit_message = OnMessage;
  err.message[0] = 0;
}

struct DecodeState {
  jpeg_decompress_struct cinfo;
  ErrorManager err;
  jpeg_progress_mgr progress;
  Raster* raster;
  std::uint8_t* cmykRow;  // one row of 4-byte samples, owned by the caller
  std::uint8_t* scratch;  // when set, every row goes here and the raster is not touched
  const char* sizeError;  // set when the declared size was refused
};

// Declares the size in *width, *height after reading the header; returns false on a library error.
bool ReadHeader(DecodeState& s, const std::uint8_t* data, std::size_t size) {
  if (setjmp(s.err.jump)) return false;
  jpeg_create_decompress(&s.cinfo);
  s.progress.progress_monitor = OnProgress;
  s.cinfo.progress = &s.progress;
  jpeg_mem_src(&s.cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&s.cinfo, TRUE);
  switch (s.cinfo.jpeg_color_space) {
    case JCS_CMYK:
    case JCS_YCCK:
      s.cinfo.out_color_space = JCS_CMYK;
      break;
    default:  // grey, YCbCr, RGB
      s.cinfo.out_color_space = JCS_EXT_BGR;
      break;
  }
  return true;
}

// Decodes into *s.raster, already sized; rows of CMYK go through s.cmykRow.
bool ReadPixels(DecodeState& s) {
  if (setjmp(s.err.jump)) return false;
  jpeg_start_decompress(&s.cinfo);
  const bool cmyk = s.cinfo.out_color_space == JCS_CMYK;
  // Files with an Adobe marker store CMYK inverted (0 = full ink); others store it plainly.
  const bool inverted = s.cinfo.saw_Adobe_marker;
  const int w = static_cast<int>(s.cinfo.output_width);
  while (s.cinfo.output_scanline < s.cinfo.output_height) {
    const int y = static_cast<int>(s.cinfo.output_scanline);
    JSAMPROW row = s.scratch ? s.scratch : (cmyk ? s.cmykRow : s.raster->ScanLine(y));
    jpeg_read_scanlines(&s.cinfo, &row, 1);
    if (cmyk && !s.scratch) {
      Bgr* out = s.raster->Row(y);
      for (int x = 0; x < w; ++x) {
        const std::uint8_t* q = s.cmykRow + 4 * x;
        int c = q[0], m = q[1], ye = q[2], k = q[3];
        if (!inverted) c = 255 - c, m = 255 - m, ye = 255 - ye, k = 255 - k;
        out[x].r = static_cast<std::uint8_t>((c * k + 127) / 255);
        out[x].g = static_cast<std::uint8_t>((m * k + 127) / 255);
        out[x].b = static_cast<std::uint8_t>((ye * k + 127) / 255);
      }
    }
  }
  jpeg_finish_decompress(&s.cinfo);
  return true;
}

struct EncodeState {
  jpeg_compress_struct cinfo;
  ErrorManager err;
  unsigned char* buffer;  // malloc'ed by the library's memory destination
  unsigned long size;
};

bool Compress(EncodeState& s, const Raster& raster, int quality) {
  if (setjmp(s.err.jump)) return false;
  jpeg_create_compress(&s.cinfo);
  jpeg_mem_dest(&s.cinfo, &s.buffer, &s.size);
  s.cinfo.image_width = static_cast<JDIMENSION>(raster.Width());
  s.cinfo.image_height = static_cast<JDIMENSION>(raster.Height());
  s.cinfo.input_components = 3;
  s.cinfo.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&s.cinfo);
  jpeg_set_quality(&s.cinfo, quality, TRUE);
  jpeg_start_compress(&s.cinfo, TRUE);
  while (s.cinfo.next_scanline < s.cinfo.image_height) {
    // The library does not write through the row pointer.
    JSAMPROW row =
        const_cast<std::uint8_t*>(raster.ScanLine(static_cast<int>(s.cinfo.next_scanline)));
    jpeg_write_scanlines(&s.cinfo, &row, 1);
  }
  jpeg_finish_compress(&s.cinfo);
  return true;
}

// Huffman-coded scan data spends at least one bit on every 8 x 8 block of every component (the
// first DC scan of a progressive file; a sequential scan spends two). A file too short for that
// ends before its last row: refuse it before the picture is allocated. Arithmetic coding can
// describe an empty block in a fraction of a bit; for it (rare outside test files) we require a
// bit for every 8 blocks, which no photograph comes near, so that a few bytes cannot make the
// decoder work through gigabytes.
void CheckScanDataCanFill(const jpeg_decompress_struct& cinfo, std::size_t fileBytes) {
  std::uint64_t blocks = 0;
  for (int c = 0; c < cinfo.num_components; ++c)
    blocks +=
        std::uint64_t{cinfo.comp_info[c].width_in_blocks} * cinfo.comp_info[c].height_in_blocks;
  const std::uint64_t blocksPerBit = cinfo.arith_code ? 8 : 1;
  if (std::uint64_t{fileBytes} * 8 * blocksPerBit < blocks)
    throw ImageFileError("the JPEG data ends too early (" + std::to_string(fileBytes) +
                         " bytes cannot hold " + std::to_string(cinfo.image_width) + " x " +
                         std::to_string(cinfo.image_height) + " pixels)");
}

// Arithmetic-coded data has no exact lower bound: a whole first decode into one scratch row proves
// the data complete before the picture is allocated.
void CheckArithmeticDataComplete(std::span<const std::uint8_t> bytes) {
  DecodeState s{};
  InitErrors(s.err);
  s.cinfo.err = &s.err.pub;
  struct Destroyer {
    jpeg_decompress_struct* cinfo;
    ~Destroyer() { jpeg_destroy_decompress(cinfo); }
  } destroyer{&s.cinfo};
  if (!ReadHeader(s, bytes.data(), bytes.size()))
    throw ImageFileError(std::string("damaged JPEG data: ") + s.err.message);
  std::vector<std::uint8_t> scratch(static_cast<std::size_t>(s.cinfo.image_width) * 4 + 64);
  s.scratch = scratch.data();
  if (!ReadPixels(s)) throw ImageFileError(std::string("damaged JPEG data: ") + s.err.message);
}

}  // namespace

namespace detail {

Raster DecodeJpeg(std::span<const std::uint8_t> bytes) {
  DecodeState s{};
  Raster raster;
  std::vector<std::uint8_t> cmykRow;
  InitErrors(s.err);
  s.cinfo.err = &s.err.pub;
  s.raster = &raster;
  struct Destroyer {
    jpeg_decompress_struct* cinfo;
    ~Destroyer() { jpeg_destroy_decompress(cinfo); }
  } destroyer{&s.cinfo};
  if (!ReadHeader(s, bytes.data(), bytes.size()))
    throw ImageFileError(std::string("damaged JPEG data: ") + s.err.message);
  CheckImageSize(s.cinfo.image_width, s.cinfo.image_height);
  CheckScanDataCanFill(s.cinfo, bytes.size());
  if (s.cinfo.arith_code) CheckArithmeticDataComplete(bytes);
  raster.SetSize(static_cast<int>(s.cinfo.image_width), static_cast<int>(s.cinfo.image_height));
  if (s.cinfo.out_color_space == JCS_CMYK) {
    cmykRow.resize(static_cast<std::size_t>(s.cinfo.image_width) * 4);
    s.cmykRow = cmykRow.data();
  }
  if (!ReadPixels(s)) throw ImageFileError(std::string("damaged JPEG data: ") + s.err.message);
  return raster;
}

}  // namespace detail

std::vector<std::uint8_t> EncodeJpeg(const Raster& raster, int quality, int dpi) {
  if (raster.Empty()) throw ImageFileError("the picture is empty");
  EncodeState s{};
  InitErrors(s.err);
  s.cinfo.err = &s.err.pub;
  struct Destroyer {
    EncodeState* s;
    ~Destroyer() {
      jpeg_destroy_compress(&s->cinfo);
      std::free(s->buffer);
    }
  } destroyer{&s};
  if (!Compress(s, raster, std::clamp(quality, 1, 100)))
    throw ImageFileError(std::string("JPEG encoding failed: ") + s.err.message);
  std::vector<std::uint8_t> out(s.buffer, s.buffer + s.size);
  if (dpi > 0) PatchJfifDensity(out, dpi);
  return out;
}

}  // namespace qy
