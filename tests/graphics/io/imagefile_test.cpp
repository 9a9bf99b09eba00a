// Picture files: round trips, every bitmap variant from hand-made bytes, the JFIF density, kind
// detection, and refusal of damaged, truncated and oversized files.

#include "graphics/io/imagefile.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "graphics/core/parallel.h"
#include "support/fixtures.h"

namespace qy {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

std::uint64_t Fnv1a(const std::uint8_t* p, std::size_t n,
                    std::uint64_t h = 14695981039346656037ull) {
  for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

std::uint64_t Checksum(const Raster& r) {
  std::uint64_t h = 14695981039346656037ull;
  for (int y = 0; y < r.Height(); ++y) h = Fnv1a(r.ScanLine(y), r.Stride(), h);
  return h;
}

// Smooth gradients in every channel (JPEG keeps them well), with the three near-black pixels
// that decide the PNG transparency rule and a white one in the top row.
Raster Fixture(int w = 37, int h = 23) {
  Raster r(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int red = w > 1 ? x * 255 / (w - 1) : 0, green = h > 1 ? y * 255 / (h - 1) : 0;
      r.SetPixel(x, y, RGB(red, green, 255 - (red + green) / 2));
    }
  r.SetPixel(0, 0, RGB(0, 0, 0));
  r.SetPixel(1, 0, RGB(1, 2, 2));
  r.SetPixel(2, 0, RGB(2, 2, 2));
  r.SetPixel(3, 0, RGB(255, 255, 255));
  return r;
}

double MeanAbsDifference(const Raster& a, const Raster& b) {
  long long sum = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width() * 3; ++x) sum += std::abs(a.ScanLine(y)[x] - b.ScanLine(y)[x]);
  return static_cast<double>(sum) / (3.0 * a.Width() * a.Height());
}

Bytes Text(std::string_view s) {
  return Bytes(s.begin(), s.end());
}

// A scratch folder removed after each test.
class ImageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("quillory-imagefile-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  static void Save(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
  }
  static Bytes Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), {}};
  }
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

// ---- GIF and JPEG variants made with the libraries themselves --------------------------------

int AppendGif(GifFileType* gif, const GifByteType* data, int n) {
  auto* out = static_cast<Bytes*>(gif->UserData);
  out->insert(out->end(), data, data + n);
  return n;
}

// A GIF whose logical screen is screenW x screenH with one frame of indices (rows top-down),
// palette {red, green, blue, black}, and optionally a transparent index.
Bytes MakeGif(int screenW, int screenH, int left, int top, int w, int h,
              const std::vector<int>& indices, int transparent, bool interlace) {
  Bytes out;
  int err = 0;
  GifFileType* gif = EGifOpen(&out, AppendGif, &err);
  GifColorType colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
  ColorMapObject* map = GifMakeMapObject(4, colors);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, screenW, screenH, 2, 0, map);
  if (transparent >= 0) {
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = transparent;
    GifByteType ext[4];
    const size_t n = EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext);
  }
  EGifPutImageDesc(gif, left, top, w, h, interlace, nullptr);
  std::vector<int> order;
  if (interlace) {
    for (int y = 0; y < h; y += 8) order.push_back(y);
    for (int y = 4; y < h; y += 8) order.push_back(y);
    for (int y = 2; y < h; y += 4) order.push_back(y);
    for (int y = 1; y < h; y += 2) order.push_back(y);
  } else {
    for (int y = 0; y < h; ++y) order.push_back(y);
  }
  for (int y : order) {
    std::vector<GifPixelType> line(indices.begin() + y * w, indices.begin() + (y + 1) * w);
    EGifPutLine(gif, line.data(), w);
  }
  EGifCloseFile(gif, &err);
  GifFreeMapObject(map);
  return out;
}

// A JPEG written with the library itself: `configure` adjusts its settings after the defaults,
// `row(y)` gives each row's samples.
Bytes CompressJpeg(int w, int h, int components, J_COLOR_SPACE space, int quality,
                   const std::function<void(jpeg_compress_struct&)>& configure,
                   const std::function<const std::uint8_t*(int y)>& row) {
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buf, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = components;
  c.in_color_space = space;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  configure(c);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    // The library does not write through the row pointer.
    JSAMPROW p = const_cast<std::uint8_t*>(row(static_cast<int>(c.next_scanline)));
    jpeg_write_scanlines(&c, &p, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes out(buf, buf + size);
  std::free(buf);
  return out;
}

// A JPEG of w x h pixels of one stored sample tuple, grey (1 component) or CMYK (4), written
// with or without the Adobe marker.
Bytes MakeJpeg(int w, int h, std::vector<std::uint8_t> sample, bool adobe) {
  std::vector<std::uint8_t> row;
  for (int x = 0; x < w; ++x) row.insert(row.end(), sample.begin(), sample.end());
  return CompressJpeg(
      w, h, static_cast<int>(sample.size()), sample.size() == 1 ? JCS_GRAYSCALE : JCS_CMYK, 95,
      [adobe](jpeg_compress_struct& c) { c.write_Adobe_marker = adobe; },
      [&row](int) { return row.data(); });
}

// Sets a PNG chunk's CRC after its data was edited; chunk starts at its length field.
void FixPngCrc(Bytes& png, std::size_t chunk) {
  const std::uint32_t len =
      png[chunk] << 24 | png[chunk + 1] << 16 | png[chunk + 2] << 8 | png[chunk + 3];
  const std::uint32_t crc = png_uint_32(::crc32(0, png.data() + chunk + 4, len + 4));
  for (int i = 0; i < 4; ++i)
    png[chunk + 8 + len + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
}

// ---- Hand-made bitmaps --------------------------------------------------------------------

void Put(Bytes& b, std::uint32_t v, int n) {
  for (int i = 0; i < n; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

struct BmpSpec {
  int headerSize = 40;  // 12 (OS/2 1.x), 40, 108 (V4), 124 (V5)
  int width = 0, height = 0;
  int bits = 24;
  std::uint32_t compression = 0;
  std::vector<TColor> palette = {};
  std::uint32_t colorsUsed = 0;
  std::vector<std::uint32_t> masks = {};  // after a 40-byte header, inside a longer one
  Bytes pixels = {};                      // exactly as stored
};

Bytes MakeBmp(const BmpSpec& s) {
  Bytes dib;
  if (s.headerSize == 12) {
    Put(dib, 12, 4), Put(dib, s.width, 2), Put(dib, s.height, 2), Put(dib, 1, 2),
        Put(dib, s.bits, 2);
  } else {
    Put(dib, s.headerSize, 4), Put(dib, s.width, 4), Put(dib, s.height, 4), Put(dib, 1, 2);
    Put(dib, s.bits, 2), Put(dib, s.compression, 4), Put(dib, s.pixels.size(), 4);
    Put(dib, 2835, 4), Put(dib, 2835, 4), Put(dib, s.colorsUsed, 4), Put(dib, 0, 4);
    if (s.headerSize == 40) {
      for (auto m : s.masks) Put(dib, m, 4);
    } else {
      for (int i = 0; i < 4; ++i)
        Put(dib, i < static_cast<int>(s.masks.size()) ? s.masks[i] : 0, 4);
      dib.resize(dib.size() + (s.headerSize - 56), 0);
    }
  }
  for (TColor c : s.palette) {
    dib.push_back(static_cast<std::uint8_t>(BlueOf(c)));
    dib.push_back(static_cast<std::uint8_t>(GreenOf(c)));
    dib.push_back(static_cast<std::uint8_t>(RedOf(c)));
    if (s.headerSize != 12) dib.push_back(0);
  }
  Bytes f = {'B', 'M'};
  Put(f, 14 + dib.size() + s.pixels.size(), 4);
  Put(f, 0, 4);
  Put(f, 14 + dib.size(), 4);
  f.insert(f.end(), dib.begin(), dib.end());
  f.insert(f.end(), s.pixels.begin(), s.pixels.end());
  return f;
}

// Rows as stored, each padded to a multiple of 4 bytes.
Bytes Rows(std::initializer_list<Bytes> rows) {
  Bytes out;
  for (const Bytes& r : rows) {
    out.insert(out.end(), r.begin(), r.end());
    out.resize((out.size() + 3) / 4 * 4, 0);
  }
  return out;
}

Bytes Le16(std::initializer_list<std::uint32_t> v) {
  Bytes b;
  for (auto x : v) Put(b, x, 2);
  return b;
}
Bytes Le32(std::initializer_list<std::uint32_t> v) {
  Bytes b;
  for (auto x : v) Put(b, x, 4);
  return b;
}

constexpr TColor R = RGB(255, 0, 0), G = RGB(0, 255, 0), B = RGB(0, 0, 255), K = 0, W = kWhite;
constexpr TColor Y = RGB(255, 255, 0), C = RGB(0, 255, 255), M = RGB(255, 0, 255);

struct BmpCase {
  const char* name;
  BmpSpec spec;
  std::vector<std::vector<TColor>> expected;  // rows top-down
};

std::vector<BmpCase> BmpCases() {
  const std::vector<TColor> pal4 = {R, G, B, W};
  std::vector<TColor> pal16(16, K);
  pal16[1] = R, pal16[2] = G, pal16[15] = W;
  return {
      // 9 pixels need two bytes per row: bits run from the most significant one.
      {"1bit",
       {.width = 9,
        .height = 2,
        .bits = 1,
        .palette = {K, W},
        .pixels = Rows({{0b10000000, 0b10000000}, {0b01010101, 0b00000000}})},
       {{K, W, K, W, K, W, K, W, K}, {W, K, K, K, K, K, K, K, W}}},
      {"2bit",
       {.width = 5,
        .height = 1,
        .bits = 2,
        .palette = pal4,
        .pixels = Rows({{0b00011011, 0b01000000}})},
       {{R, G, B, W, G}}},
      {"4bit",
       {.width = 3,
        .height = 2,
        .bits = 4,
        .palette = pal16,
        .pixels = Rows({{0x12, 0xF0}, {0xF2, 0x10}})},
       {{W, G, R}, {R, G, W}}},
      // Negative height: rows stored top-down.
      {"8bit_top_down",
       {.width = 2, .height = -2, .bits = 8, .palette = pal4, .pixels = Rows({{0, 1}, {2, 3}})},
       {{R, G}, {B, W}}},
      // Three colours declared; an index past them is black.
      {"8bit_short_palette",
       {.width = 4,
        .height = 1,
        .bits = 8,
        .palette = {R, G, B},
        .colorsUsed = 3,
        .pixels = Rows({{0, 1, 2, 3}})},
       {{R, G, B, K}}},
      {"16bit_555",
       {.width = 3,
        .height = 1,
        .bits = 16,
        .pixels = Rows({Le16({0x7C00, 0x03E0, 0x001F | 0x8000})})},
       {{R, G, B}}},
      {"16bit_565_bitfields",
       {.width = 3,
        .height = 1,
        .bits = 16,
        .compression = 3,
        .masks = {0xF800, 0x07E0, 0x001F},
        .pixels = Rows({Le16({0xF800, 0x07E0, 0x8410})})},
       {{R, G, RGB(132, 130, 132)}}},
      {"24bit_padded",
       {.width = 3,
        .height = 2,
        .bits = 24,
        .pixels = Rows({{0, 0, 255, 0, 255, 0, 255, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8, 9}})},
       {{RGB(3, 2, 1), RGB(6, 5, 4), RGB(9, 8, 7)}, {R, G, B}}},
      {"32bit_bgrx",
       {.width = 2, .height = 1, .bits = 32, .pixels = Le32({0x00FF0000, 0xAA00FFFF})},
       {{R, C}}},
      {"32bit_bitfields_rgbx",
       {.width = 2,
        .height = 1,
        .bits = 32,
        .compression = 3,
        .masks = {0x000000FF, 0x0000FF00, 0x00FF0000},
        .pixels = Le32({0x000000FF, 0x00FFFF00})},
       {{R, C}}},
      // V5 with an alpha mask: transparent pixels become white, half-covered ones are blended.
      {"32bit_v5_alpha",
       {.headerSize = 124,
        .width = 3,
        .height = 1,
        .bits = 32,
        .compression = 3,
        .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
        .pixels = Le32({0xFFFF0000, 0x00FF0000, 0x80000000})},
       {{R, W, RGB(127, 127, 127)}}},
      // V4 declaring an alpha mask with every alpha value 0: the alpha is not used.
      {"32bit_v4_zero_alpha",
       {.headerSize = 108,
        .width = 2,
        .height = 1,
        .bits = 32,
        .compression = 3,
        .masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
        .pixels = Le32({0x00FF00FF, 0x0000FF00})},
       {{M, G}}},
      {"32bit_alphabitfields",
       {.width = 2,
        .height = 1,
        .bits = 32,
        .compression = 6,
        .masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000},
        .pixels = Le32({0xFF0000FF, 0x00000000})},
       {{R, W}}},
      {"os2_8bit",
       {.headerSize = 12,
        .width = 3,
        .height = 2,
        .bits = 8,
        .palette = pal4,
        .pixels = Rows({{3, 2, 1}, {0, 1, 2}})},
       {{R, G, B}, {W, B, G}}},
      {"os2_24bit",
       {.headerSize = 12, .width = 1, .height = 1, .bits = 24, .pixels = Rows({{0, 255, 255}})},
       {{Y}}},
      // RLE8: a run, a literal of three (padded to four bytes), end of line, a move of (1, 1),
      // a run, end of picture. Pixels never written keep colour 0.
      {"rle8",
       {.width = 4,
        .height = 3,
        .bits = 8,
        .compression = 1,
        .palette = pal4,
        .pixels = {2, 1, 0, 3, 2, 3, 2, 0, 0, 0, 0, 2, 1, 1, 2, 3, 0, 1}},
       {{R, W, W, R}, {R, R, R, R}, {G, G, B, W}}},
      // RLE4: a run alternating two nibbles, end of line, a literal of three nibbles (two bytes).
      {"rle4",
       {.width = 4,
        .height = 2,
        .bits = 4,
        .compression = 2,
        .palette = pal16,
        .pixels = {4, 0x12, 0, 0, 0, 3, 0xF2, 0x10, 0, 1}},
       {{W, G, R, K}, {R, G, R, G}}},
  };
}

class BmpVariantTest : public ::testing::TestWithParam<BmpCase> {};

TEST_P(BmpVariantTest, DecodesToExpectedPixels) {
  const BmpCase& c = GetParam();
  const Raster r = DecodeImage(MakeBmp(c.spec)).raster;
  ASSERT_EQ(r.Height(), static_cast<int>(c.expected.size()));
  ASSERT_EQ(r.Width(), static_cast<int>(c.expected[0].size()));
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x)
      EXPECT_EQ(r.Pixel(x, y), c.expected[y][x]) << "pixel " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(All, BmpVariantTest, ::testing::ValuesIn(BmpCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- PNG variants, written with libpng's own writer ---------------------------------------

void AppendPng(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

struct PngSpec {
  int colorType = PNG_COLOR_TYPE_RGB;
  int depth = 8;
  bool interlace = false;
  int width = 0, height = 0;
  std::vector<Bytes> rows = {};  // packed samples as stored, top-down
  std::vector<TColor> palette = {};
  Bytes trns = {};  // palette alphas, or a 16-bit grey / RGB colour key
};

Bytes MakePng(const PngSpec& s) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendPng, nullptr);
  png_set_IHDR(png, info, s.width, s.height, s.depth, s.colorType,
               s.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> pal;
  for (TColor c : s.palette)
    pal.push_back({static_cast<png_byte>(RedOf(c)), static_cast<png_byte>(GreenOf(c)),
                   static_cast<png_byte>(BlueOf(c))});
  if (!pal.empty()) png_set_PLTE(png, info, pal.data(), static_cast<int>(pal.size()));
  png_color_16 key{};
  if (!s.trns.empty()) {
    if (s.colorType == PNG_COLOR_TYPE_PALETTE) {
      png_set_tRNS(png, info, s.trns.data(), static_cast<int>(s.trns.size()), nullptr);
    } else {
      key.gray = static_cast<png_uint_16>(s.trns[0] << 8 | s.trns[1]);
      if (s.trns.size() == 6) {
        key.red = key.gray;
        key.green = static_cast<png_uint_16>(s.trns[2] << 8 | s.trns[3]);
        key.blue = static_cast<png_uint_16>(s.trns[4] << 8 | s.trns[5]);
      }
      png_set_tRNS(png, info, nullptr, 0, &key);
    }
  }
  png_write_info(png, info);
  std::vector<png_bytep> rows;
  std::vector<Bytes> copy = s.rows;
  for (Bytes& r : copy) rows.push_back(r.data());
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

struct PngCase {
  const char* name;
  PngSpec spec;
  std::vector<TColor> expected;  // the first row
};

constexpr TColor Grey(int v) {
  return RGB(v, v, v);
}

std::vector<PngCase> PngCases() {
  const int half = (100 * 128 + 255 * 127 + 127) / 255;  // 100 at alpha 128 on white
  return {
      {"grey8", {PNG_COLOR_TYPE_GRAY, 8, false, 3, 1, {{0, 128, 255}}}, {K, Grey(128), W}},
      {"grey1", {PNG_COLOR_TYPE_GRAY, 1, false, 3, 1, {{0b10100000}}}, {W, K, W}},
      {"grey4", {PNG_COLOR_TYPE_GRAY, 4, false, 2, 1, {{0xF1}}}, {W, Grey(17)}},
      // 16-bit samples are scaled with rounding: 0x8080 -> 128, 0x00FF -> 1.
      {"grey16",
       {PNG_COLOR_TYPE_GRAY, 16, false, 3, 1, {{0x80, 0x80, 0x00, 0xFF, 0xFF, 0xFF}}},
       {Grey(128), Grey(1), W}},
      {"rgb16",
       {PNG_COLOR_TYPE_RGB, 16, false, 1, 1, {{0xFF, 0xFF, 0, 0, 0x80, 0x80}}},
       {RGB(255, 0, 128)}},
      {"palette4", {PNG_COLOR_TYPE_PALETTE, 4, false, 3, 1, {{0x01, 0x20}}, {R, G, B}}, {R, G, B}},
      // tRNS on a palette: index 1 transparent, index 2 half covered.
      {"palette_trns",
       {PNG_COLOR_TYPE_PALETTE, 8, false, 3, 1, {{0, 1, 2}}, {R, G, Grey(100)}, {255, 0, 128}},
       {R, W, Grey(half)}},
      {"grey_alpha",
       {PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, 3, 1, {{0, 0, 0, 255, 100, 128}}},
       {W, K, Grey(half)}},
      {"grey_key", {PNG_COLOR_TYPE_GRAY, 8, false, 2, 1, {{7, 8}}, {}, {0, 7}}, {W, Grey(8)}},
      {"rgb_key",
       {PNG_COLOR_TYPE_RGB, 8, false, 2, 1, {{1, 2, 3, 1, 2, 4}}, {}, {0, 1, 0, 2, 0, 3}},
       {W, RGB(1, 2, 4)}},
      {"rgba",
       {PNG_COLOR_TYPE_RGB_ALPHA, 8, false, 2, 1, {{255, 0, 0, 255, 0, 0, 255, 0}}},
       {R, W}},
  };
}

class PngVariantTest : public ::testing::TestWithParam<PngCase> {};

TEST_P(PngVariantTest, DecodesToExpectedPixels) {
  const PngCase& c = GetParam();
  const Raster r = DecodeImage(MakePng(c.spec)).raster;
  ASSERT_EQ(r.Width(), static_cast<int>(c.expected.size()));
  for (int x = 0; x < r.Width(); ++x) EXPECT_EQ(r.Pixel(x, 0), c.expected[x]) << "pixel " << x;
}

INSTANTIATE_TEST_SUITE_P(All, PngVariantTest, ::testing::ValuesIn(PngCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImageFilePng, InterlacedEqualsProgressiveForOpaqueAndAlphaData) {
  for (int colorType : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA}) {
    const int channels = colorType == PNG_COLOR_TYPE_RGB ? 3 : 4;
    PngSpec spec{colorType, 8, false, 11, 9};
    for (int y = 0; y < spec.height; ++y) {
      Bytes row;
      for (int x = 0; x < spec.width * channels; ++x)
        row.push_back(static_cast<std::uint8_t>(x * 37 + y * 91));
      spec.rows.push_back(row);
    }
    const Raster plain = DecodeImage(MakePng(spec)).raster;
    spec.interlace = true;
    EXPECT_EQ(DecodeImage(MakePng(spec)).raster, plain) << colorType;
    // The first pixel stores (0, 37, 74), with alpha 111 in the second file.
    const auto onWhite = [](int v) { return (v * 111 + 255 * 144 + 127) / 255; };
    EXPECT_EQ(plain.Pixel(0, 0),
              channels == 3 ? RGB(0, 37, 74) : RGB(onWhite(0), onWhite(37), onWhite(74)));
  }
}

// ---- Round trips --------------------------------------------------------------------------

TEST(ImageFileRoundTrip, BmpAndPngAreExactForEveryRowPadding) {
  for (int w : {1, 2, 3, 4, 5, 37}) {
    const Raster src = Fixture(w, 5);
    EXPECT_EQ(DecodeImage(EncodeBmp(src)).raster, src) << w;
    EXPECT_EQ(DecodeImage(EncodePng(src)).raster, src) << w;
  }
}

// The pixel data is compressed in blocks of rows on several threads: the file is the same
// whatever the number of threads, and libpng reads back every row, in pictures of one block,
// of several rounds of blocks with a short last one, and one pixel wide.
TEST(ImageFileRoundTrip, PngIsTheSameOnAnyNumberOfThreads) {
  for (auto [w, h] : {std::pair{7, 3}, {97, 600}, {1, 300}, {300, 1}}) {
    const Raster src = test::PhotoFixture(w, h);
    for (PngAlpha alpha : {PngAlpha::Opaque, PngAlpha::DarkTransparent}) {
      Bytes one, three;
      {
        const ScopedParallelism threads(1);
        one = EncodePng(src, alpha);
      }
      {
        const ScopedParallelism threads(3);
        three = EncodePng(src, alpha);
      }
      EXPECT_EQ(one, three) << w << "x" << h;
      const Raster back = DecodeImage(one).raster;
      ASSERT_EQ(back.Width(), w);
      ASSERT_EQ(back.Height(), h);
      if (alpha == PngAlpha::Opaque) {
        EXPECT_EQ(back, src) << w << "x" << h;
      }
    }
  }
}

TEST(ImageFileRoundTrip, BmpLayoutIsBottomUp24Bit) {
  const Raster src = Fixture(5, 3);
  const Bytes bmp = EncodeBmp(src);
  ASSERT_EQ(bmp.size(), 54u + 3 * 16);
  EXPECT_EQ(bmp[28], 24);
  EXPECT_EQ(std::memcmp(bmp.data() + 54, src.ScanLine(2), 15), 0);  // last row first
  EXPECT_EQ(Fnv1a(bmp.data(), bmp.size()), 18353673093509837542ull);
}

// The IHDR colour type and the zlib header's level bits: 0, the fastest class, which zlib
// writes for run-length matching (the encoder's choice for speed, see EncodePng).
void ExpectPngLayout(const Bytes& png, int colorType) {
  ASSERT_GT(png.size(), 45u);
  EXPECT_EQ(png[25], colorType);
  static constexpr std::uint8_t kTag[] = {'I', 'D', 'A', 'T'};
  const auto idat = std::search(png.begin(), png.end(), std::begin(kTag), std::end(kTag));
  ASSERT_NE(idat, png.end());
  EXPECT_EQ(idat[5] >> 6, 0) << "compression level bits";
}

TEST(ImageFileRoundTrip, PngVariantsAndTheDarkPixelRule) {
  const Raster src = Fixture();
  const Bytes opaque = EncodePng(src, PngAlpha::Opaque);
  const Bytes alpha = EncodePng(src, PngAlpha::DarkTransparent);
  ExpectPngLayout(opaque, PNG_COLOR_TYPE_RGB);
  ExpectPngLayout(alpha, PNG_COLOR_TYPE_RGB_ALPHA);

  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&img, alpha.data(), alpha.size()));
  img.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(img));
  ASSERT_TRUE(png_image_finish_read(&img, nullptr, rgba.data(), 0, nullptr));
  // (0,0,0) and (1,2,2) transparent, (2,2,2) opaque; colours kept as stored.
  EXPECT_EQ(rgba[3], 0);
  EXPECT_EQ(rgba[7], 0);
  EXPECT_EQ(rgba[11], 255);
  EXPECT_EQ(rgba[4], 1);
  for (int y = 0; y < src.Height(); ++y)
    for (int x = 0; x < src.Width(); ++x) {
      const TColor c = src.Pixel(x, y);
      const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * src.Width() + x) * 4];
      ASSERT_EQ(p[3], RedOf(c) + GreenOf(c) + BlueOf(c) > 5 ? 255 : 0) << x << "," << y;
      ASSERT_EQ(RGB(p[0], p[1], p[2]), c);
    }
  // Reading composes the transparent pixels onto white.
  Raster expected = src;
  expected.SetPixel(0, 0, kWhite);
  expected.SetPixel(1, 0, kWhite);
  EXPECT_EQ(DecodeImage(alpha).raster, expected);
}

TEST(ImageFileRoundTrip, JpegIsCloseAndDeterministic) {
  const Raster src = Fixture();
  struct Case {
    int quality;
    double meanError;  // per channel, in levels
  };
  for (const Case c : {Case{75, 4.0}, Case{92, 2.5}}) {
    const DecodedImage back = DecodeImage(EncodeJpeg(src, c.quality));
    EXPECT_EQ(back.raster.Width(), src.Width());
    EXPECT_EQ(back.raster.Height(), src.Height());
    EXPECT_LT(MeanAbsDifference(back.raster, src), c.meanError) << c.quality;
  }
  EXPECT_EQ(Checksum(DecodeImage(EncodeJpeg(src, 92)).raster), 17209586232604882680ull);
  EXPECT_GT(EncodeJpeg(src, 100).size(), EncodeJpeg(src, 10).size());
}

TEST(ImageFileRoundTrip, GreyAndCmykJpegsBecomeColour) {
  struct Case {
    std::vector<std::uint8_t> sample;
    bool adobe;
    TColor expected;
  };
  const Case cases[] = {
      {{200}, false, RGB(200, 200, 200)},
      // With the Adobe marker the samples are inverted ink: (255, 0, 255, 255) is magenta.
      {{255, 0, 255, 255}, true, M},
      {{0, 255, 0, 0}, false, M},
      // Plain ink with half black: (0, 0, 255, 128) is yellow at half brightness.
      {{0, 0, 255, 128}, false, RGB(127, 127, 0)},
  };
  for (const Case& c : cases) {
    const Raster r = DecodeImage(MakeJpeg(16, 8, c.sample, c.adobe)).raster;
    ASSERT_EQ(r.Width(), 16);
    const TColor got = r.Pixel(5, 3);
    EXPECT_NEAR(RedOf(got), RedOf(c.expected), 3);
    EXPECT_NEAR(GreenOf(got), GreenOf(c.expected), 3);
    EXPECT_NEAR(BlueOf(got), BlueOf(c.expected), 3);
  }
}

TEST(ImageFileRoundTrip, GifFirstFrameTransparencyAndInterlace) {
  // 2 x 2 frame at (1, 1) on a 4 x 3 screen; index 3 transparent.
  const Bytes gif = MakeGif(4, 3, 1, 1, 2, 2, {0, 1, 2, 3}, 3, false);
  const Raster r = DecodeImage(gif).raster;
  ASSERT_EQ(r.Width(), 4);
  ASSERT_EQ(r.Height(), 3);
  const std::vector<std::vector<TColor>> expected = {{W, W, W, W}, {W, R, G, W}, {W, B, W, W}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(r.Pixel(x, y), expected[y][x]) << x << "," << y;

  // A picture moved partly off its screen is cut there; a picture larger than its screen (or
  // with no screen size) makes the screen grow to its size, never to its offset.
  const Raster cut = DecodeImage(MakeGif(4, 3, 3, 2, 2, 2, {0, 1, 2, 3}, -1, false)).raster;
  ASSERT_EQ(cut.Width(), 4);
  ASSERT_EQ(cut.Height(), 3);
  EXPECT_EQ(cut.Pixel(3, 2), R);
  EXPECT_EQ(cut.Pixel(2, 2), W);
  const Raster grown =
      DecodeImage(MakeGif(0, 0, 30000, 20000, 2, 2, {0, 1, 2, 3}, -1, false)).raster;
  EXPECT_EQ(grown.Width(), 2);
  EXPECT_EQ(grown.Height(), 2);
  EXPECT_EQ(grown.Pixel(0, 0), R);
  // A picture taller than its wide, low screen gives the size; so does a screen with one side
  // zero.
  const Raster tall = DecodeImage(MakeGif(30000, 1, 5, 0, 2, 2, {0, 1, 2, 3}, -1, false)).raster;
  EXPECT_EQ(tall.Width(), 2);
  EXPECT_EQ(tall.Height(), 2);
  EXPECT_EQ(tall.Pixel(0, 0), R);
  const Raster halfScreen =
      DecodeImage(MakeGif(30000, 0, 1, 2, 2, 2, {0, 1, 2, 3}, -1, false)).raster;
  EXPECT_EQ(halfScreen.Width(), 2);
  EXPECT_EQ(halfScreen.Height(), 2);
  // A screen of many megapixels around a small picture (a few bytes that would make gigabytes
  // of background) gives way to the picture's size; a moderate screen stays.
  for (auto [sw, sh, w, h, expected] : {std::tuple{22000, 22000, 2, 2, 2},
                                        {4095, 16384, 48, 32, 48},
                                        {1000, 1000, 2, 2, 1000},
                                        {2100, 2100, 600, 600, 2100}}) {
    const Raster r =
        DecodeImage(MakeGif(sw, sh, 1, 1, w, h, std::vector<int>(w * h, 1), -1, false)).raster;
    EXPECT_EQ(r.Width(), expected) << sw << " x " << sh;
  }

  std::vector<int> indices(5 * 11);
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i * 7 / 5 % 4);
  EXPECT_EQ(DecodeImage(MakeGif(5, 11, 0, 0, 5, 11, indices, -1, true)).raster,
            DecodeImage(MakeGif(5, 11, 0, 0, 5, 11, indices, -1, false)).raster);
}

// ---- Density ------------------------------------------------------------------------------

TEST(ImageFileDensity, OpeningClampsTheHorizontalDensity) {
  const Bytes base = EncodeJpeg(Fixture(8, 8), 90);
  const int p = FindJfifDensity(base);
  ASSERT_EQ(p, 6);  // right after SOI and the APP0 marker and length
  struct Case {
    int units, horizontal, dpi;
  };
  for (const Case c : {Case{1, 300, 300}, Case{1, 50, 72}, Case{1, 4000, 2400}, Case{2, 118, 118},
                       Case{0, 0, 72}, Case{1, 72, 72}}) {
    Bytes b = base;
    b[p + 7] = c.units;
    b[p + 8] = c.horizontal >> 8;
    b[p + 9] = c.horizontal & 0xFF;
    b[p + 10] = 0;  // the vertical density is not looked at
    b[p + 11] = 7;
    EXPECT_EQ(JfifDpi(b), c.dpi) << c.horizontal;
    EXPECT_EQ(DecodeImage(b).dpi, c.dpi);
  }
  // The marker must start within the first 50 bytes.
  Bytes late(60, 0);
  std::memcpy(late.data() + 45, "JFIF", 5);
  late[45 + 8] = 1;  // 300 dpi
  late[45 + 9] = 44;
  EXPECT_EQ(JfifDpi(late), 300);
  std::memmove(late.data() + 46, late.data() + 45, 12);
  late[45] = 0;
  EXPECT_EQ(FindJfifDensity(late), -1);
  EXPECT_EQ(JfifDpi(late), 72);
  EXPECT_EQ(DecodeImage(EncodePng(Fixture(4, 4))).dpi, 0);
}

TEST_F(ImageFileTest, SavingPatchesTheDensity) {
  const std::string path = Path("d.jpg");
  WriteJpegFile(path, Fixture(8, 8), 92, 300);
  const Bytes b = Load(path);
  const int p = FindJfifDensity(b);
  ASSERT_GE(p, 0);
  EXPECT_EQ((Bytes{b.begin() + p + 7, b.begin() + p + 12}), (Bytes{1, 1, 44, 1, 44}));
  EXPECT_EQ(ReadJpegDpi(path), 300);
  // Without a density the encoder's field stays: no unit, aspect 1:1.
  const Bytes plain = EncodeJpeg(Fixture(8, 8), 92);
  EXPECT_EQ((Bytes{plain.begin() + p + 7, plain.begin() + p + 12}), (Bytes{0, 0, 1, 0, 1}));
  Bytes png = EncodePng(Fixture(4, 4));
  EXPECT_FALSE(PatchJfifDensity(png, 300));
  EXPECT_EQ(png, EncodePng(Fixture(4, 4)));
}

// ---- Kind detection -----------------------------------------------------------------------

TEST(ImageFileKind, DetectedFromTheFirstBytes) {
  struct Case {
    std::string head;
    ImageKind kind;
  };
  const Case cases[] = {
      {"BM", ImageKind::Bmp},           {"BMxxxx", ImageKind::Bmp},
      {"GIF89a", ImageKind::Gif},       {"GIF", ImageKind::Gif},
      {"\x89PNG\r\n", ImageKind::Png},  {"xPNG", ImageKind::Png},
      {"\xFF\xD8", ImageKind::Jpeg},    {"\xFF\xD8\xFF\xE0", ImageKind::Jpeg},
      {"", ImageKind::Unknown},         {"B", ImageKind::Unknown},
      {"GI", ImageKind::Unknown},       {"PNG", ImageKind::Unknown},
      {"\xFF\xD9", ImageKind::Unknown}, {"RIFF....WEBP", ImageKind::WebP},
      {"bm", ImageKind::Unknown},       {"RIFF....WAVE", ImageKind::Unknown},
      {"RIFF", ImageKind::Unknown},     {std::string("II*\0", 4), ImageKind::Tiff},
      {"II*", ImageKind::Unknown},      {std::string("MM\0*", 4), ImageKind::Tiff},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectImageKind(Text(c.head)), c.kind) << c.head;
  try {
    DecodeImage(Text("II*\0 not a picture"));
    FAIL();
  } catch (const ImageFileError& e) {
    EXPECT_STREQ(e.what(), "Unrecognized file format!");
  }
}

// ---- Bad input ----------------------------------------------------------------------------

std::string DecodeError(const Bytes& b) {
  try {
    DecodeImage(b);
  } catch (const ImageFileError& e) {
    return e.what();
  }
  return "";
}

struct Encoded {
  const char* kind;
  Bytes bytes;
};

std::vector<Encoded> OneOfEach() {
  const Raster src = Fixture(40, 30);
  std::vector<int> indices(40 * 30);
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<int>(i % 3);
  return {{"bmp", EncodeBmp(src)},
          {"png", EncodePng(src)},
          {"jpeg", EncodeJpeg(src, 90)},
          {"gif", MakeGif(40, 30, 0, 0, 40, 30, indices, -1, false)},
          {"bmp_rle8", MakeBmp({.width = 4,
                                .height = 4,
                                .bits = 8,
                                .compression = 1,
                                .palette = {R, G},
                                .pixels = {4, 1, 0, 0, 4, 1, 0, 0, 4, 1, 0, 0, 4, 1, 0, 1}})}};
}

TEST(ImageFileBadInput, TruncatedFilesOfEveryKindAreRefused) {
  for (const Encoded& e : OneOfEach()) {
    ASSERT_EQ(DecodeError(e.bytes), "") << e.kind;
    for (std::size_t keep : {std::size_t{2}, std::size_t{10}, std::size_t{30}, e.bytes.size() / 2,
                             e.bytes.size() - 3}) {
      const Bytes cut(e.bytes.begin(), e.bytes.begin() + keep);
      EXPECT_NE(DecodeError(cut), "") << e.kind << " cut to " << keep;
    }
  }
}

// Damage inside the compressed data (past the headers, so sizes stay small): every decoder
// either gives a picture or an ImageFileError, never a crash (the sanitizer build checks memory).
TEST(ImageFileBadInput, DamagedDataNeverCrashes) {
  std::uint32_t seed = 2024;
  const auto next = [&seed] { return (seed = seed * 1103515245 + 12345) >> 8; };
  for (const Encoded& e : OneOfEach()) {
    const std::size_t from = e.bytes.size() / 2;
    for (int trial = 0; trial < 150; ++trial) {
      Bytes b = e.bytes;
      for (int k = 1 + trial % 4; k > 0; --k)
        b[from + next() % (b.size() - from)] = static_cast<std::uint8_t>(next());
      try {
        const Raster r = DecodeImage(b).raster;
        EXPECT_FALSE(r.Empty());
      } catch (const ImageFileError&) {
      }
    }
  }
}

TEST(ImageFileBadInput, GarbageAfterAValidSignatureIsRefused) {
  std::uint32_t seed = 12345;
  Bytes noise(600);
  for (auto& b : noise) b = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
  for (const char* sig : {"BM", "GIF89a", "\x89PNG\r\n\x1a\n", "\xFF\xD8\xFF\xE0"}) {
    Bytes b = Text(sig);
    b.insert(b.end(), noise.begin(), noise.end());
    EXPECT_NE(DecodeError(b), "") << sig;
  }
}

// Headers declaring a size outside the model, for every kind; the refusal must name the size
// (no allocation happens before it: the files are a few hundred bytes).
TEST(ImageFileBadInput, OversizedAndEmptyDeclaredSizesAreRefused) {
  struct Size {
    std::uint32_t w, h;
    const char* reason;
  };
  const Size sizes[] = {{40000, 10, "40000 pixels wide"},
                        {30000, 30000, "too large"},
                        {0, 10, "no pixels"},
                        {10, 0, "no pixels"}};
  const Bytes jpeg = EncodeJpeg(Fixture(8, 8), 90);
  static constexpr std::uint8_t kSof0[] = {0xFF, 0xC0};
  const auto sof =
      std::search(jpeg.begin(), jpeg.end(), std::begin(kSof0), std::end(kSof0)) - jpeg.begin();
  for (const Size& s : sizes) {
    Bytes png = EncodePng(Fixture(8, 8));
    for (int i = 0; i < 4; ++i) {
      png[16 + i] = static_cast<std::uint8_t>(s.w >> (24 - 8 * i));
      png[20 + i] = static_cast<std::uint8_t>(s.h >> (24 - 8 * i));
    }
    FixPngCrc(png, 8);
    Bytes bmp = EncodeBmp(Fixture(8, 8));
    for (int i = 0; i < 4; ++i) {
      bmp[18 + i] = static_cast<std::uint8_t>(s.w >> (8 * i));
      bmp[22 + i] = static_cast<std::uint8_t>(s.h >> (8 * i));
    }
    Bytes gif = MakeGif(8, 8, 0, 0, 8, 8, std::vector<int>(64, 1), -1, false);
    gif[6] = s.w & 0xFF, gif[7] = (s.w >> 8) & 0xFF, gif[8] = s.h & 0xFF,
    gif[9] = (s.h >> 8) & 0xFF;
    Bytes jpg = jpeg;
    jpg[sof + 5] = s.h >> 8, jpg[sof + 6] = s.h & 0xFF, jpg[sof + 7] = s.w >> 8,
              jpg[sof + 8] = s.w & 0xFF;

    for (const Encoded& e :
         {Encoded{"png", png}, Encoded{"bmp", bmp}, Encoded{"gif", gif}, Encoded{"jpeg", jpg}}) {
      const std::string err = DecodeError(e.bytes);
      const std::string kind = e.kind;
      if (std::string(s.reason) == "no pixels") {
        // libpng and libjpeg refuse zero sizes themselves; a GIF's picture sets the size when
        // its screen size is zero.
        if (kind == "png" || kind == "jpeg") {
          EXPECT_NE(err, "") << kind;
        }
        if (kind != "bmp") continue;
      }
      EXPECT_NE(err.find(s.reason), std::string::npos) << e.kind << ": " << err;
    }
  }
  // A PNG that stops right after its header still names the size.
  Bytes png = EncodePng(Fixture(8, 8));
  png.resize(33);
  png[18] = 0x75, png[19] = 0x30, png[22] = 0x75, png[23] = 0x30;  // 30000 x 30000
  FixPngCrc(png, 8);
  EXPECT_NE(DecodeError(png).find("too large"), std::string::npos);
  // Negative bitmap width; the most negative height.
  Bytes bmp = EncodeBmp(Fixture(8, 8));
  bmp[21] = 0xFF;
  EXPECT_NE(DecodeError(bmp).find("no pixels"), std::string::npos);
  bmp = EncodeBmp(Fixture(8, 8));
  bmp[22] = bmp[23] = bmp[24] = 0, bmp[25] = 0x80;
  EXPECT_NE(DecodeError(bmp).find("too large"), std::string::npos);
}

// A few hundred bytes that declare a picture of gigabytes but hold data for a corner of it are
// refused before the picture is allocated: the refusal says how little data there is.
TEST(ImageFileBadInput, TinyFilesDeclaringHugePicturesAreRefusedBeforeAllocating) {
  // RLE8: one run, then the end-of-picture marker in the first of 15258 rows.
  const Bytes rle = MakeBmp({.width = 32768,
                             .height = 15258,
                             .bits = 8,
                             .compression = 1,
                             .palette = {R, G},
                             .pixels = {255, 1, 0, 0, 255, 1, 0, 1}});
  EXPECT_NE(DecodeError(rle).find("ends too early (at row 2 of 15258)"), std::string::npos)
      << DecodeError(rle);
  // RLE8 that reaches the last row by moves right and down (four bytes skip up to 255 rows)
  // and paints one run: refused before the 1.5 GB picture; with enough painted it opens.
  Bytes jumps = {255, 1};
  for (int i = 0; i < 60; ++i) jumps.insert(jumps.end(), {0, 2, 0, 255});
  jumps.insert(jumps.end(), {0, 1});
  const Bytes skipped = MakeBmp({.width = 32768,
                                 .height = 15258,
                                 .bits = 8,
                                 .compression = 1,
                                 .palette = {R, G},
                                 .pixels = jumps});
  EXPECT_LT(skipped.size(), 1400u);
  EXPECT_NE(DecodeError(skipped).find("paints 255 of its 32768 x 15258 pixels"), std::string::npos)
      << DecodeError(skipped);
  Bytes painted;
  for (int row = 0; row < 8; ++row) painted.insert(painted.end(), {255, 1, 0, 0});
  painted.insert(painted.end(), {0, 2, 0, 255, 255, 1, 0, 1});
  const Raster opened = DecodeImage(MakeBmp({.width = 255,
                                             .height = 264,
                                             .bits = 8,
                                             .compression = 1,
                                             .palette = {R, G},
                                             .pixels = painted}))
                            .raster;
  EXPECT_EQ(opened.Width(), 255);

  // 16 x 16 pixels of data under a 22000 x 22000 JPEG header.
  Bytes jpg = EncodeJpeg(Fixture(16, 16), 90);
  static constexpr std::uint8_t kSof0[] = {0xFF, 0xC0};
  const auto sof = std::search(jpg.begin(), jpg.end(), std::begin(kSof0), std::end(kSof0));
  ASSERT_NE(sof, jpg.end());
  sof[5] = 22000 >> 8, sof[6] = 22000 & 0xFF, sof[7] = 22000 >> 8, sof[8] = 22000 & 0xFF;

  // 8 x 8 pixels of data under a 20000 x 20000 PNG header.
  Bytes png = EncodePng(Fixture(8, 8));
  png[17] = png[21] = 20000 >> 16, png[18] = png[22] = (20000 >> 8) & 0xFF,
  png[19] = png[23] = 20000 & 0xFF;
  FixPngCrc(png, 8);

  // 8 x 8 pixels of data under a 20000 x 20000 GIF screen and picture.
  Bytes gif = MakeGif(8, 8, 0, 0, 8, 8, std::vector<int>(64, 1), -1, false);
  const std::size_t desc = 13 + 3 * 4;  // after the header and the 4-colour table
  ASSERT_EQ(gif[desc], 0x2C);
  for (std::size_t at : {std::size_t{6}, std::size_t{8}, desc + 5, desc + 7})
    gif[at] = 20000 & 0xFF, gif[at + 1] = 20000 >> 8;

  for (const Encoded& e : {Encoded{"jpeg", jpg}, Encoded{"png", png}, Encoded{"gif", gif}}) {
    EXPECT_LT(e.bytes.size(), 1200u) << e.kind;
    EXPECT_NE(DecodeError(e.bytes).find("cannot hold"), std::string::npos)
        << e.kind << ": " << DecodeError(e.bytes);
  }
}

// The JPEG rule: complete scan data opens with or without the final EOI marker; scan data that
// is cut is refused, whether the file simply ends or an EOI marker follows the cut.
TEST(ImageFileJpeg, MissingEndMarkerOpensButCutScanDataIsRefused) {
  const Bytes whole = EncodeJpeg(Fixture(160, 120), 90);
  ASSERT_EQ(whole[whole.size() - 2], 0xFF);
  ASSERT_EQ(whole[whole.size() - 1], 0xD9);
  const Raster expected = DecodeImage(whole).raster;

  const Bytes noEoi(whole.begin(), whole.end() - 2);
  ASSERT_EQ(DecodeError(noEoi), "");
  EXPECT_EQ(DecodeImage(noEoi).raster, expected);

  static constexpr std::uint8_t kSos[] = {0xFF, 0xDA};
  const std::size_t sos =
      std::search(whole.begin(), whole.end(), std::begin(kSos), std::end(kSos)) - whole.begin();
  ASSERT_LT(sos + 40, whole.size());
  for (std::size_t cut : {sos + 20, (sos + whole.size()) / 2, whole.size() - 6}) {
    Bytes cutThenEoi(whole.begin(), whole.begin() + cut);
    EXPECT_NE(DecodeError(cutThenEoi).find("ends too early"), std::string::npos)
        << cut << ": " << DecodeError(cutThenEoi);
    cutThenEoi.push_back(0xFF);
    cutThenEoi.push_back(0xD9);
    EXPECT_NE(DecodeError(cutThenEoi).find("ends too early"), std::string::npos)
        << cut << ": " << DecodeError(cutThenEoi);
  }
}

// Arithmetic-coded JPEG: the decoder supplies zeros at the end of the data, and the encoder
// leaves off the zero bytes that end its data, so a complete file often reaches its EOI marker
// early. A cut is told by what the supplied zeros decode to (and, progressive, by the scans that
// never came); zero bytes in the file do not count as data.
Bytes ArithmeticJpeg(const Raster& r, bool progressive, int restartRows = 0) {
  return CompressJpeg(
      r.Width(), r.Height(), 3, JCS_EXT_BGR, 90,
      [&](jpeg_compress_struct& c) {
        c.arith_code = TRUE;
        c.restart_in_rows = restartRows;
        if (progressive) jpeg_simple_progression(&c);
      },
      [&r](int y) { return r.ScanLine(y); });
}

TEST(ImageFileJpeg, ArithmeticCodedCutsAreRefusedAndFlatEndsOpen) {
  Raster flatEnd = test::PhotoFixture(160, 120);  // its lower two thirds one colour
  for (int y = 40; y < 120; ++y)
    for (int x = 0; x < 160; ++x) flatEnd.SetPixel(x, y, RGB(20, 30, 40));
  for (const Raster& picture : {test::PhotoFixture(160, 120), flatEnd}) {
    const Bytes sequential = ArithmeticJpeg(picture, false);
    ASSERT_EQ(DecodeError(sequential), "");
    ASSERT_EQ(DecodeError(ArithmeticJpeg(picture, true)), "");
    ASSERT_EQ(DecodeError(ArithmeticJpeg(picture, false, 1)), "");
  }
  const Bytes kinds[] = {ArithmeticJpeg(test::PhotoFixture(160, 120), false),
                         ArithmeticJpeg(test::PhotoFixture(160, 120), true),
                         ArithmeticJpeg(test::PhotoFixture(160, 120), false, 1)};
  for (const Bytes& whole : kinds) {
    static constexpr std::uint8_t kSos[] = {0xFF, 0xDA};
    const std::size_t sos =
        std::search(whole.begin(), whole.end(), std::begin(kSos), std::end(kSos)) - whole.begin();
    for (std::size_t cut : {sos + 20, (sos + whole.size()) / 2}) {
      Bytes cutThenEoi(whole.begin(), whole.begin() + cut);
      cutThenEoi.insert(cutThenEoi.end(), {0xFF, 0xD9});
      EXPECT_NE(DecodeError(cutThenEoi).find("ends too early"), std::string::npos)
          << &whole - kinds << " cut at " << cut << ": " << DecodeError(cutThenEoi);
    }
  }

  // 48 x 32 pixels of data under a 22000 x 22000 frame header, padded with 180 KB of zeros.
  for (const bool progressive : {false, true}) {
    Bytes padded = ArithmeticJpeg(test::PhotoFixture(48, 32), progressive);
    const auto sof = std::find_if(padded.begin(), padded.end() - 1, [&](const std::uint8_t& b) {
      return b == 0xFF && ((&b)[1] == 0xC9 || (&b)[1] == 0xCA);
    });
    ASSERT_NE(sof, padded.end() - 1);
    sof[5] = 22000 >> 8, sof[6] = 22000 & 0xFF, sof[7] = 22000 >> 8, sof[8] = 22000 & 0xFF;
    padded.insert(padded.end() - 2, 180 * 1024, 0);
    EXPECT_NE(DecodeError(padded).find("cannot hold"), std::string::npos)
        << progressive << ": " << DecodeError(padded);
  }
}

// A JPEG with a restart marker after every row of blocks, as many cameras write.
Bytes JpegWithRestarts(const Raster& r) {
  return CompressJpeg(
      r.Width(), r.Height(), 3, JCS_EXT_BGR, 90,
      [](jpeg_compress_struct& c) { c.restart_in_rows = 1; },
      [&r](int y) { return r.ScanLine(y); });
}

// Damage in the middle of the scan data (bytes lost or extra bytes before a restart marker)
// is not a cut: the decoder starts again at the marker, and the file opens with the rows after
// it intact, as other decoders open it.
TEST(ImageFileJpeg, DamageBeforeARestartMarkerOpens) {
  const Bytes whole = JpegWithRestarts(Fixture(160, 120));
  const Raster clean = DecodeImage(whole).raster;
  std::vector<std::size_t> restarts;
  for (std::size_t i = 0; i + 1 < whole.size(); ++i)
    if (whole[i] == 0xFF && whole[i + 1] >= 0xD0 && whole[i + 1] <= 0xD7) restarts.push_back(i);
  ASSERT_GE(restarts.size(), 4u);
  Bytes lost = whole;  // the second half of the bytes before the second restart marker
  lost.erase(lost.begin() + (restarts[0] + restarts[1]) / 2, lost.begin() + restarts[1]);
  Bytes extra = whole;  // junk before the third
  extra.insert(extra.begin() + restarts[2], 300, 0x55);
  for (const Bytes* damaged : {&lost, &extra}) {
    ASSERT_EQ(DecodeError(*damaged), "");
    const Raster r = DecodeImage(*damaged).raster;
    ASSERT_EQ(r.Width(), 160);
    ASSERT_EQ(r.Height(), 120);
    for (int y = 64; y < 120; ++y)
      EXPECT_EQ(std::memcmp(r.ScanLine(y), clean.ScanLine(y), 160 * 3), 0) << y;
  }
}

TEST(ImageFileBadInput, UnsupportedBitmapVariantsAreRefused) {
  struct Case {
    BmpSpec spec;
    const char* reason;
  };
  const Case cases[] = {
      {{.width = 2, .height = 1, .bits = 7, .pixels = Rows({{0, 0}})}, "depth"},
      {{.width = 2, .height = 1, .bits = 24, .compression = 4, .pixels = Rows({{0, 0}})},
       "compression"},
      {{.width = 2, .height = 1, .bits = 24, .compression = 1, .pixels = Rows({{0, 0}})}, "RLE8"},
      {{.width = 2,
        .height = 1,
        .bits = 16,
        .compression = 3,
        .masks = {0xF00F, 0x0F0, 0},
        .pixels = Rows({{0, 0}})},
       "mask"},
  };
  for (const Case& c : cases) {
    const std::string err = DecodeError(MakeBmp(c.spec));
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
  }
}

TEST_F(ImageFileTest, ReadErrorsNameTheFile) {
  Save(Path("empty.png"), {});
  Save(Path("junk.jpg"), Text("hello, world"));
  const Bytes png = EncodePng(Fixture());
  Save(Path("cut.png"), Bytes(png.begin(), png.begin() + 60));
  for (const char* name : {"empty.png", "junk.jpg", "cut.png", "missing.bmp", ""}) {
    const std::string path = Path(name);
    try {
      ReadImageFile(path);
      ADD_FAILURE() << name;
    } catch (const ImageFileError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(path + ": ", 0), 0u) << e.what();
    }
  }
  try {
    ReadImageFile(Path("junk.jpg"));
  } catch (const ImageFileError& e) {
    EXPECT_EQ(std::string(e.what()), Path("junk.jpg") + ": Unrecognized file format!");
  }
}

TEST_F(ImageFileTest, KindComesFromTheBytesNotTheName) {
  const Raster src = Fixture();
  Save(Path("really-a-png.jpg"), EncodePng(src));
  Save(Path("really-a-bmp.png"), EncodeBmp(src));
  EXPECT_EQ(ReadImageFile(Path("really-a-png.jpg")).raster, src);
  EXPECT_EQ(ReadImageFile(Path("really-a-bmp.png")).raster, src);
}

// ---- Writers ------------------------------------------------------------------------------

TEST_F(ImageFileTest, WritersReplaceTheTargetAndLeaveNoTemporaryFile) {
  const Raster src = Fixture();
  WriteBmpFile(Path("a.bmp"), src);
  WritePngFile(Path("a.png"), src, PngAlpha::DarkTransparent);
  WriteJpegFile(Path("a.jpg"), src, 92, 300);
  EXPECT_EQ(ReadImageFile(Path("a.bmp")).raster, src);
  EXPECT_EQ(Load(Path("a.png")), EncodePng(src, PngAlpha::DarkTransparent));
  EXPECT_EQ(Load(Path("a.jpg")), EncodeJpeg(src, 92, 300));
  // Overwriting keeps the permission bits of the file replaced.
  ::chmod(Path("a.bmp").c_str(), 0640);
  const Raster other = Fixture(9, 9);
  WriteBmpFile(Path("a.bmp"), other);
  EXPECT_EQ(ReadImageFile(Path("a.bmp")).raster, other);
  struct stat st {};
  ::stat(Path("a.bmp").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"a.bmp", "a.jpg", "a.png"}));
}

// The writers stream the encoder's bytes into the file through buffers of 64 KB (JPEG) and 1 MB
// (the file): pictures whose files are larger than both are written whole, as encoded.
TEST_F(ImageFileTest, FilesLargerThanTheWriteBuffersAreTheEncodedBytes) {
  const Raster big = test::PhotoFixture(800, 600);
  WriteBmpFile(Path("big.bmp"), big);
  WritePngFile(Path("big.png"), big);
  WriteJpegFile(Path("big.jpg"), big, 100, 300);
  EXPECT_GT(Load(Path("big.bmp")).size(), std::size_t{1} << 20);
  EXPECT_GT(Load(Path("big.jpg")).size(), std::size_t{1} << 16);
  EXPECT_EQ(Load(Path("big.bmp")), EncodeBmp(big));
  EXPECT_EQ(Load(Path("big.png")), EncodePng(big));
  EXPECT_EQ(Load(Path("big.jpg")), EncodeJpeg(big, 100, 300));
}

// The encoder writes the density itself; it is the density patch of a plain encoding.
TEST(ImageFileDensity, TheEncodedDensityIsThePatchedOne) {
  const Raster src = Fixture(20, 10);
  for (const int dpi : {1, 72, 300, 2400, 65535, 70000}) {
    Bytes patched = EncodeJpeg(src, 92);
    ASSERT_TRUE(PatchJfifDensity(patched, dpi));
    EXPECT_EQ(EncodeJpeg(src, 92, dpi), patched) << dpi;
  }
}

// An encoder stops when its sink refuses the bytes, and a file whose contents fail part-way
// keeps its previous contents and leaves no temporary file.
TEST_F(ImageFileTest, AWriteThatFailsPartWayKeepsThePreviousFile) {
  const Raster src = Fixture();
  const auto refuse = [](std::span<const std::uint8_t>) { return false; };
  EXPECT_THROW(EncodePng(src, PngAlpha::Opaque, refuse), ImageFileError);
  EXPECT_THROW(EncodeJpeg(src, 90, 0, refuse), ImageFileError);
  EXPECT_THROW(EncodeBmp(src, refuse), ImageFileError);
  WritePngFile(Path("keep.png"), src);
  const Bytes before = Load(Path("keep.png"));
  try {
    ReplaceFileWith(Path("keep.png"), [](const ByteSink& sink) {
      const std::uint8_t half[3] = {1, 2, 3};
      sink(half);
      throw ImageFileError("the encoder gave up");
    });
    ADD_FAILURE();
  } catch (const ImageFileError& e) {
    EXPECT_EQ(std::string(e.what()), Path("keep.png") + ": the encoder gave up");
  }
  EXPECT_EQ(Load(Path("keep.png")), before);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"keep.png"}));
}

TEST_F(ImageFileTest, AFailedWriteNamesTheFileAndKeepsThePreviousOne) {
  const Raster src = Fixture();
  WritePngFile(Path("keep.png"), src);
  const Bytes before = Load(Path("keep.png"));
  fs::create_directory(Path("folder.png"));
  struct Case {
    std::string path;
    Raster raster;
  };
  const Case cases[] = {
      {Path("no-such-folder/x.png"), src},  // folder missing
      {Path("folder.png"), src},            // the target is a folder
      {Path("keep.png"), Raster()},         // nothing to write
  };
  for (const Case& c : cases) {
    try {
      WritePngFile(c.path, c.raster);
      ADD_FAILURE() << c.path;
    } catch (const ImageFileError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.path + ": ", 0), 0u) << e.what();
    }
  }
  EXPECT_THROW(WriteJpegFile(Path("no-such-folder/x.jpg"), src, 90), ImageFileError);
  EXPECT_THROW(WriteBmpFile(Path("no-such-folder/x.bmp"), src), ImageFileError);
  EXPECT_EQ(Load(Path("keep.png")), before);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"folder.png", "keep.png"}));
}

TEST_F(ImageFileTest, AWriteProtectedFileIsNotReplaced) {
  const Raster src = Fixture();
  WritePngFile(Path("locked.png"), src);
  const Bytes before = Load(Path("locked.png"));
  ::chmod(Path("locked.png").c_str(), 0444);
  try {
    WritePngFile(Path("locked.png"), Fixture(9, 9));
    ADD_FAILURE() << "a write-protected file was replaced";
  } catch (const ImageFileError& e) {
    EXPECT_NE(std::string(e.what()).find("write-protected"), std::string::npos) << e.what();
  }
  EXPECT_EQ(Load(Path("locked.png")), before);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"locked.png"}));
}

// A symbolic link stays a link: the file it names gets the picture and keeps its permissions,
// a link to nothing yet creates that file, and a link to a device is refused.
TEST_F(ImageFileTest, WritingThroughASymbolicLinkWritesItsTarget) {
  const Raster src = Fixture();
  WritePngFile(Path("real.png"), Fixture(9, 9));
  ::chmod(Path("real.png").c_str(), 0640);
  fs::create_symlink("real.png", Path("link.png"));
  fs::create_symlink(Path("link.png"), Path("link-to-link.png"));
  fs::create_symlink("later.png", Path("dangling.png"));
  fs::create_symlink("/dev/null", Path("device.png"));
  WritePngFile(Path("link-to-link.png"), src);
  WritePngFile(Path("dangling.png"), src);
  EXPECT_TRUE(fs::is_symlink(Path("link.png")));
  EXPECT_TRUE(fs::is_symlink(Path("link-to-link.png")));
  EXPECT_TRUE(fs::is_symlink(Path("dangling.png")));
  EXPECT_EQ(ReadImageFile(Path("real.png")).raster, src);
  EXPECT_EQ(ReadImageFile(Path("later.png")).raster, src);
  EXPECT_EQ(fs::status(Path("real.png")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  try {
    WritePngFile(Path("device.png"), src);
    ADD_FAILURE() << "a link to a device was written";
  } catch (const ImageFileError& e) {
    EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_symlink(Path("device.png")));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"dangling.png", "device.png", "later.png",
                                                 "link-to-link.png", "link.png", "real.png"}));
}

// The kind is checked on the first bytes before the rest is read; a file larger than any picture
// could be is refused from its size. A sparse file makes the size without using the disk.
TEST_F(ImageFileTest, SignatureFirstAndASizeLimit) {
  for (const auto& [name, head] :
       {std::pair{"zeros.png", std::string(8, '\0')}, std::pair{"huge.bmp", std::string("BM")}}) {
    Save(Path(name), Text(head));
    ASSERT_EQ(::truncate(Path(name).c_str(), static_cast<off_t>(kMaxImageFileBytes) + 1), 0);
  }
  try {
    ReadImageFile(Path("zeros.png"));
    ADD_FAILURE();
  } catch (const ImageFileError& e) {
    EXPECT_EQ(std::string(e.what()), Path("zeros.png") + ": Unrecognized file format!");
  }
  try {
    ReadImageFile(Path("huge.bmp"));
    ADD_FAILURE();
  } catch (const ImageFileError& e) {
    EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
  }
}

// A pipe has no size to check first: an endless stream that starts like a bitmap is read up to
// the stream limit and refused there, not to the two gigabytes of a file.
TEST_F(ImageFileTest, AnEndlessStreamIsRefusedAtTheStreamLimit) {
  const std::string fifo = Path("endless");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The writer learns that the reader gave up from a failed write, not from a signal.
  const auto previous = std::signal(SIGPIPE, SIG_IGN);
  std::thread writer([&] {
    std::FILE* out = std::fopen(fifo.c_str(), "wb");
    if (!out) return;
    std::vector<char> chunk(1 << 20, 0);
    chunk[0] = 'B', chunk[1] = 'M';
    for (std::uint64_t sent = 0; sent <= kMaxStreamBytes + (1 << 20); sent += chunk.size()) {
      if (std::fwrite(chunk.data(), 1, chunk.size(), out) != chunk.size()) break;  // reader gone
      chunk[0] = chunk[1] = 0;
    }
    std::fclose(out);
  });
  try {
    ReadImageFile(fifo);
    ADD_FAILURE();
  } catch (const ImageFileError& e) {
    EXPECT_NE(std::string(e.what()).find("stream is too long"), std::string::npos) << e.what();
  }
  writer.join();
  std::signal(SIGPIPE, previous);
}

}  // namespace
}  // namespace qy
