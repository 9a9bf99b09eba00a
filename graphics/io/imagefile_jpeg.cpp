// JPEG through libjpeg-turbo. The library reports fatal errors through a callback that must not
// return; ours jumps back (longjmp) to the one function that called into the library. Those
// functions hold only trivially destructible locals between setjmp and the library calls, and
// everything that owns memory lives in the caller, so no destructor is skipped.

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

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
// the end of the file stays a cut. Either decoder finding the EOI marker where a restart marker
// belongs has lost the rest of the picture: a cut too.
constexpr int kEndOfImage = 0xD9;

void OnMessage(j_common_ptr cinfo, int level) {
  const bool atEndOfImage = cinfo->is_decompressor &&
                            reinterpret_cast<j_decompress_ptr>(cinfo)->unread_marker == kEndOfImage;
  if (level < 0 && atEndOfImage &&
      (cinfo->err->msg_code == JWRN_HIT_MARKER || cinfo->err->msg_code == JWRN_MUST_RESYNC))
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
  // The first sign of a cut settles it: the rest of the decode would not change the verdict.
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

// The encoder's output goes through a buffer of 64 KB to the sink.
struct SinkDestination {
  jpeg_destination_mgr pub;
  const ByteSink* sink;
  bool memoryFailed;
  JOCTET buffer[1 << 16];
};

// Hands `n` bytes of the buffer to the sink; stops the encoder when the sink cannot take them.
void Hand(j_compress_ptr cinfo, std::size_t n) {
  auto* d = reinterpret_cast<SinkDestination*>(cinfo->dest);
  // The library's error jumps out of this function: not from inside a handler.
  bool taken = false;
  try {
    taken = (*d->sink)({d->buffer, n});
  } catch (...) {
    d->memoryFailed = true;
  }
  if (!taken) ERREXIT(cinfo, JERR_FILE_WRITE);
}

void StartOutput(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<SinkDestination*>(cinfo->dest);
  d->pub.next_output_byte = d->buffer;
  d->pub.free_in_buffer = sizeof d->buffer;
}

boolean OutputBufferFull(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<SinkDestination*>(cinfo->dest);
  Hand(cinfo, sizeof d->buffer);
  StartOutput(cinfo);
  return TRUE;
}

void EndOutput(j_compress_ptr cinfo) {
  auto* d = reinterpret_cast<SinkDestination*>(cinfo->dest);
  const std::size_t n = sizeof d->buffer - d->pub.free_in_buffer;
  if (n > 0) Hand(cinfo, n);
}

struct EncodeState {
  jpeg_compress_struct cinfo;
  ErrorManager err;
  SinkDestination destination;
};

// dpi > 0: units of dots per inch and dpi (its low 16 bits) as both densities of the JFIF field.
bool Compress(EncodeState& s, const Raster& raster, int quality, int dpi) {
  if (setjmp(s.err.jump)) return false;
  jpeg_create_compress(&s.cinfo);
  s.destination.pub.init_destination = StartOutput;
  s.destination.pub.empty_output_buffer = OutputBufferFull;
  s.destination.pub.term_destination = EndOutput;
  s.cinfo.dest = &s.destination.pub;
  s.cinfo.image_width = static_cast<JDIMENSION>(raster.Width());
  s.cinfo.image_height = static_cast<JDIMENSION>(raster.Height());
  s.cinfo.input_components = 3;
  s.cinfo.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&s.cinfo);
  jpeg_set_quality(&s.cinfo, quality, TRUE);
  if (dpi > 0) {
    s.cinfo.density_unit = 1;
    s.cinfo.X_density = s.cinfo.Y_density = static_cast<UINT16>(dpi & 0xFFFF);
  }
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

// The zero bytes that end the entropy-coded segments (the data between a scan header or restart
// marker and the next marker). The arithmetic decoder reads zeros past the end of a segment
// anyway, so its encoder leaves them off; bytes there are padding, not data.
std::uint64_t ArithmeticPaddingBytes(std::span<const std::uint8_t> bytes) {
  constexpr std::uint8_t kStartOfScan = 0xDA;
  std::uint64_t padding = 0;
  std::size_t i = 2;  // after the start-of-image marker
  bool inScan = false;
  std::uint64_t zeros = 0;  // trailing zeros of the current segment so far
  while (i + 1 < bytes.size()) {
    if (bytes[i] != 0xFF) {
      zeros = inScan && bytes[i] == 0 ? zeros + 1 : 0;
      ++i;
      continue;
    }
    const std::uint8_t code = bytes[i + 1];
    if (code == 0x00 || code == 0xFF) {  // a stuffed 0xFF data byte, or fill before a marker
      zeros = 0;
      i += code == 0x00 ? 2 : 1;
      continue;
    }
    if (inScan) padding += zeros;
    zeros = 0;
    if (code >= 0xD0 && code <= 0xD7) {  // restart: a new segment of the same scan
      i += 2;
      continue;
    }
    inScan = false;
    if (code == kEndOfImage || i + 3 >= bytes.size()) break;
    const std::size_t length = std::size_t{bytes[i + 2]} << 8 | bytes[i + 3];
    i += 2 + length;
    inScan = code == kStartOfScan;
  }
  if (inScan) padding += zeros;
  return padding;
}

// Huffman-coded scan data spends at least one bit on every 8 x 8 block of every component (the
// first DC scan of a progressive file; a sequential scan spends two). A file too short for that
// ends before its last row: refuse it before the picture is allocated. Arithmetic coding can
// describe an empty block in a fraction of a bit; for it (rare outside test files) we require a
// bit for every 8 blocks, which no photograph comes near, and do not count the zero bytes that
// end its segments (see ArithmeticPaddingBytes), so that a few bytes cannot make the decoder work
// through gigabytes.
void CheckScanDataCanFill(const jpeg_decompress_struct& cinfo,
                          std::span<const std::uint8_t> bytes) {
  std::uint64_t blocks = 0;
  for (int c = 0; c < cinfo.num_components; ++c)
    blocks +=
        std::uint64_t{cinfo.comp_info[c].width_in_blocks} * cinfo.comp_info[c].height_in_blocks;
  const std::uint64_t blocksPerBit = cinfo.arith_code ? 8 : 1;
  const std::uint64_t dataBytes =
      bytes.size() - (cinfo.arith_code ? ArithmeticPaddingBytes(bytes) : 0);
  if (dataBytes * 8 * blocksPerBit < blocks)
    throw ImageFileError("the JPEG data ends too early (" + std::to_string(dataBytes) +
                         " bytes cannot hold " + std::to_string(cinfo.image_width) + " x " +
                         std::to_string(cinfo.image_height) + " pixels)");
}

// What a first decode of arithmetic-coded data saw of its end.
struct ArithmeticEnding {
  bool cut = false;
  const char* why = "";
};

// Decodes every row into one scratch row and watches where the data ends. The arithmetic
// decoder reaching the EOI marker early is normal: the encoder leaves off the zero bytes that
// end its data, and the decoder supplies them. What those zeros decode to is the tell: in a file
// written that way they stand for blocks that repeat the last one (no change, no detail), so
// every row from the next full block row after the marker on is one colour. A file cut and
// given an EOI decodes its missing part from zeros as well, but the zeros then mean whatever the
// statistics of its detailed part make of them. In a progressive file every coefficient must
// have received its last bit by the end; a cut file's later scans are missing.
bool FindArithmeticEnding(DecodeState& s, ArithmeticEnding& ending) {
  if (setjmp(s.err.jump)) return false;
  jpeg_start_decompress(&s.cinfo);
  if (s.cinfo.progressive_mode) {
    for (int c = 0; c < s.cinfo.num_components; ++c)
      for (int k = 0; k < DCTSIZE2; ++k)
        if (s.cinfo.coef_bits[c][k] != 0) {
          ending = {true, "its scans stop before every coefficient is complete"};
          return true;
        }
  }
  const std::size_t rowBytes =
      std::size_t{s.cinfo.output_width} * static_cast<std::size_t>(s.cinfo.output_components);
  const int blockRowHeight = s.cinfo.max_v_samp_factor * DCTSIZE;
  int firstPaddedRow = -1;  // rows from here on were decoded from supplied zeros only
  std::vector<std::uint8_t> padColour;
  // The first sign of a cut settles it: the rest of the decode would not change the verdict.
  while (s.cinfo.output_scanline < s.cinfo.output_height) {
    const int y = static_cast<int>(s.cinfo.output_scanline);
    JSAMPROW row = s.scratch;
    jpeg_read_scanlines(&s.cinfo, &row, 1);
    // Files of several scans were read whole before the first row: the row lies past the end.
    if (firstPaddedRow < 0 && s.cinfo.unread_marker == kEndOfImage)
      firstPaddedRow = (static_cast<int>(s.cinfo.input_iMCU_row) + 2) * blockRowHeight;
    if (firstPaddedRow < 0 || y < firstPaddedRow) continue;
    if (padColour.empty()) padColour.assign(s.scratch, s.scratch + s.cinfo.output_components);
    for (std::size_t i = 0; i < rowBytes; ++i)
      if (s.scratch[i] != padColour[i % padColour.size()]) {
        ending = {true, "its last rows are decoded from padding"};
        return true;
      }
  }
  jpeg_finish_decompress(&s.cinfo);
  return true;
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
  ArithmeticEnding ending;
  if (!FindArithmeticEnding(s, ending))
    throw ImageFileError(std::string("damaged JPEG data: ") + s.err.message);
  if (ending.cut)
    throw ImageFileError(std::string("the JPEG data ends too early (") + ending.why + ")");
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
  CheckScanDataCanFill(s.cinfo, bytes);
  if (s.cinfo.arith_code) CheckArithmeticDataComplete(bytes);
  // Every row is written by the decoder (which fills what a damaged file lacks).
  raster = Raster::Uninitialized(static_cast<int>(s.cinfo.image_width),
                                 static_cast<int>(s.cinfo.image_height));
  if (s.cinfo.out_color_space == JCS_CMYK) {
    cmykRow.resize(static_cast<std::size_t>(s.cinfo.image_width) * 4);
    s.cmykRow = cmykRow.data();
  }
  if (!ReadPixels(s)) throw ImageFileError(std::string("damaged JPEG data: ") + s.err.message);
  return raster;
}

}  // namespace detail

std::vector<std::uint8_t> EncodeJpeg(const Raster& raster, int quality, int dpi) {
  std::vector<std::uint8_t> out;
  EncodeJpeg(raster, quality, dpi, detail::AppendingTo(out));
  return out;
}

void EncodeJpeg(const Raster& raster, int quality, int dpi, const ByteSink& sink) {
  if (raster.Empty()) throw ImageFileError("the picture is empty");
  // The state holds the 64 KB output buffer: on the heap, not on the stack.
  auto s = std::make_unique<EncodeState>();
  InitErrors(s->err);
  s->cinfo.err = &s->err.pub;
  s->destination.sink = &sink;
  struct Destroyer {
    EncodeState* s;
    ~Destroyer() { jpeg_destroy_compress(&s->cinfo); }
  } destroyer{s.get()};
  if (!Compress(*s, raster, std::clamp(quality, 1, 100), dpi)) {
    if (s->destination.memoryFailed) throw std::bad_alloc();
    throw ImageFileError(std::string("JPEG encoding failed: ") + s->err.message);
  }
}

}  // namespace qy
