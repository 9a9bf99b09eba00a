// GIF through giflib: the first picture of the file on its logical screen. Pixels the picture
// does not cover and transparent pixels are white (the background colour index is ignored, as
// most viewers do).

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

#include "graphics/io/imagefile_internal.h"

namespace qy {
namespace {

struct Source {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
  auto* src = static_cast<Source*>(gif->UserData);
  const std::size_t n =
      std::min<std::size_t>(static_cast<std::size_t>(length), src->size - src->pos);
  std::memcpy(out, src->data + src->pos, n);
  src->pos += n;
  return static_cast<int>(n);
}

[[noreturn]] void Fail(int code) {
  const char* text = GifErrorString(code);
  throw ImageFileError(std::string("damaged GIF data: ") + (text ? text : "unknown error"));
}

// LZW codes are at least two bits wide (three in practice), and the n-th code after a clear
// stands for at most n pixels (and never more than 4096). Data too short to give every pixel of
// the picture ends before its last row: refused before the picture is allocated.
void CheckFrameDataCanFill(const Source& source, const GifImageDesc& frame) {
  if (frame.Width <= 0 || frame.Height <= 0) return;
  const std::uint64_t codes = std::uint64_t{source.size - source.pos} * 4;
  const std::uint64_t reachable = codes < 8192 ? codes * (codes + 1) / 2 : codes * 4096;
  const std::uint64_t pixels = std::uint64_t(frame.Width) * std::uint64_t(frame.Height);
  if (reachable < pixels)
    throw ImageFileError("the GIF data ends too early (" +
                         std::to_string(source.size - source.pos) + " bytes cannot hold " +
                         std::to_string(frame.Width) + " x " + std::to_string(frame.Height) +
                         " pixels)");
}

}  // namespace

namespace detail {

Raster DecodeGif(std::span<const std::uint8_t> bytes) {
  Source source{bytes.data(), bytes.size(), 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&source, ReadFromMemory, &error);
  if (!gif) Fail(error);
  struct Closer {
    GifFileType* gif;
    ~Closer() { DGifCloseFile(gif, nullptr); }
  } closer{gif};
  // A screen size of zero is allowed (the picture then gives the size); any other is checked now.
  if (gif->SWidth > 0 && gif->SHeight > 0) CheckImageSize(gif->SWidth, gif->SHeight);

  int transparent = -1;  // colour index of transparent pixels, from the graphics control block
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) Fail(gif->Error);
    if (type == TERMINATE_RECORD_TYPE) throw ImageFileError("the GIF file holds no picture");
    if (type == EXTENSION_RECORD_TYPE) {
      int code;
      GifByteType* block;
      if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) Fail(gif->Error);
      if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
          transparent = gcb.TransparentColor;
      }
      while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) Fail(gif->Error);
      }
      continue;
    }
    if (type == IMAGE_DESC_RECORD_TYPE) break;
  }
  if (DGifGetImageDesc(gif) == GIF_ERROR) Fail(gif->Error);

  // The picture lies on the logical screen at its offset; parts it moves off the screen are
  // cut, so a few bytes of offset cannot make a picture of gigabytes. Without a screen size
  // (either side zero), or when the picture is wider or taller than its screen, the picture
  // gives the size and its offset is ignored (growing one side of the screen to the picture's
  // could again make a huge picture of a thin one).
  // A screen far larger than its first picture (more than 16 times its pixels and more than
  // four megapixels: a 1 x 1 picture on a screen of 22000 x 22000) would be background made
  // of nothing in the file; the picture gives the size then too.
  const GifImageDesc& frame = gif->Image;
  const long long screenPixels = 1LL * gif->SWidth * gif->SHeight;
  const long long framePixels = 1LL * std::max(frame.Width, 0) * std::max(frame.Height, 0);
  const bool screenOfNothing = screenPixels > 4'000'000 && screenPixels > 16 * framePixels;
  const bool screen = gif->SWidth > 0 && gif->SHeight > 0 && frame.Width <= gif->SWidth &&
                      frame.Height <= gif->SHeight && !screenOfNothing;
  const long long canvasW = screen ? gif->SWidth : frame.Width;
  const long long canvasH = screen ? gif->SHeight : frame.Height;
  const int left = screen ? frame.Left : 0, top = screen ? frame.Top : 0;
  CheckImageSize(canvasW, canvasH);
  const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  if (!map) throw ImageFileError("damaged GIF data: the picture has no colour table");

  CheckFrameDataCanFill(source, frame);

  Raster raster(static_cast<int>(canvasW), static_cast<int>(canvasH));
  if (frame.Width <= 0 || frame.Height <= 0) return raster;
  std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
  const auto decodeRow = [&](int y) {
    if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) Fail(gif->Error);
    if (0LL + top + y >= canvasH) return;
    Bgr* out = raster.Row(top + y) + left;
    const int visible = static_cast<int>(std::min<long long>(frame.Width, canvasW - left));
    for (int x = 0; x < visible; ++x) {
      const int index = line[x];
      if (index == transparent) continue;
      if (index >= map->ColorCount) {
        out[x] = {0, 0, 0};
        continue;
      }
      const GifColorType& c = map->Colors[index];
      out[x] = {c.Blue, c.Green, c.Red};
    }
  };
  if (frame.Interlace) {
    static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = kStart[pass]; y < frame.Height; y += kStep[pass]) decodeRow(y);
  } else {
    for (int y = 0; y < frame.Height; ++y) decodeRow(y);
  }
  return raster;
}

}  // namespace detail
}  // namespace qy
