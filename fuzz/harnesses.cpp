#include "fuzz/harnesses.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/cli_arguments.h"
#include "graphics/filters/resample.h"
#include "graphics/io/exif_orientation.h"
#include "graphics/io/imagefile.h"
#include "graphics/io/imagefile_internal.h"
#include "pipeline/batch/script.h"
#include "pipeline/model/finishing_settings.h"
#include "pipeline/model/history.h"
#include "pipeline/parameters/parameter_file.h"
#include "pipeline/render/render_command.h"
#include "pipeline/styles/catalogue.h"
#include "qt/qt_image_plugins.h"
#include "workspace/settings_file.h"

namespace qy::fuzz {
namespace {

// Declared sizes above this are accepted by the decoders when the data can fill them (a GIF
// screen around a small picture, an RLE bitmap that skips rows); the harnesses leave them out
// so that the fuzzer spends its time on the parsers, not on filling gigabytes. The unit tests
// cover the size checks themselves.
constexpr long long kHarnessPixels = 1 << 18;

long long Le16(std::span<const std::uint8_t> d, std::size_t o) {
  return d.size() >= o + 2 ? d[o] | d[o + 1] << 8 : 0;
}
long long Le32(std::span<const std::uint8_t> d, std::size_t o) {
  if (d.size() < o + 4) return 0;
  const auto v = static_cast<std::int32_t>(d[o] | d[o + 1] << 8 | d[o + 2] << 16 |
                                           std::uint32_t{d[o + 3]} << 24);
  return v < 0 ? -static_cast<long long>(v) : v;
}

template <Raster (*Decode)(std::span<const std::uint8_t>)>
void RunDecoder(std::span<const std::uint8_t> data) {
  try {
    const Raster r = Decode(data);
    if (r.Empty()) __builtin_trap();  // a decoder returns a picture or refuses
  } catch (const ImageFileError&) {
  }
}

void Bmp(std::span<const std::uint8_t> data) {
  const bool core = Le32(data, 14) == 12;  // the OS/2 1.x header has 16-bit sizes
  const long long pixels = core ? Le16(data, 18) * Le16(data, 20) : Le32(data, 18) * Le32(data, 22);
  if (pixels > kHarnessPixels) return;
  RunDecoder<detail::DecodeBmp>(data);
}
long long Be16(std::span<const std::uint8_t> d, std::size_t o) {
  return d.size() >= o + 2 ? d[o] << 8 | d[o + 1] : 0;
}

// The size the first frame header declares: the segments are walked from the start of image to
// the first SOF marker (every SOFn but DHT, JPG and DAC), 0 when there is none.
long long JpegFramePixels(std::span<const std::uint8_t> d) {
  std::size_t at = 2;
  while (at + 4 <= d.size() && d[at] == 0xFF) {
    const int marker = d[at + 1];
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
      return Be16(d, at + 5) * Be16(d, at + 7);
    at += 2 + static_cast<std::size_t>(Be16(d, at + 2));
  }
  return 0;
}

void Jpeg(std::span<const std::uint8_t> data) {
  if (JpegFramePixels(data) > kHarnessPixels) return;
  RunDecoder<detail::DecodeJpeg>(data);
}
void Png(std::span<const std::uint8_t> data) {
  RunDecoder<detail::DecodePng>(data);
}
void Gif(std::span<const std::uint8_t> data) {
  if (Le16(data, 6) * Le16(data, 8) > kHarnessPixels) return;
  RunDecoder<detail::DecodeGif>(data);
}

// WebP and TIFF through Qt's image plugins, with the program's limits in front of them.
void QtFormats(std::span<const std::uint8_t> data) {
  static const bool installed = [] {
    InstallQtImageDecoders();
    return true;
  }();
  (void)installed;
  if (DetectImageKind(data) != ImageKind::WebP && DetectImageKind(data) != ImageKind::Tiff) return;
  try {
    const Raster r = DecodeImage(data).raster;
    if (r.Empty()) __builtin_trap();
  } catch (const ImageFileError&) {
  }
}

// The EXIF reader, on a whole JPEG and on a bare segment, and the turn it asks for.
void Exif(std::span<const std::uint8_t> data) {
  int orientation = ExifOrientation(FindExifSegment(data));
  if (orientation < 1 || orientation > 8) __builtin_trap();
  orientation = ExifOrientation(data);
  if (orientation < 1 || orientation > 8) __builtin_trap();
  Raster r(3, 2);
  ApplyOrientation(r, orientation);
  if (r.Width() * r.Height() != 6) __builtin_trap();
}

std::string_view Text(std::span<const std::uint8_t> data) {
  return {reinterpret_cast<const char*>(data.data()), data.size()};
}

void ParameterFile(std::span<const std::uint8_t> data) {
  try {
    const ParameterSet set = ParseParameterFile(Text(data), "fuzz.qly");
    ParametersModel model;
    ApplyParameterSet(model, set);
    (void)FormatParameterFile(set);
  } catch (const ParameterFileError&) {
  }
}

// A script file accepted must run: its steps are taken without a complaint, the line commands
// keep it a script, and it reads back the same after writing.
void ScriptFile(std::span<const std::uint8_t> data) {
  Script script;
  try {
    script = ParseScriptFile(Text(data), "fuzz.qls");
  } catch (const ScriptFileError&) {
    return;
  }
  (void)ScriptSteps(script, "fuzz.qls");
  if (ParseScriptFile(FormatScriptFile(script), "again.qls") != script) __builtin_trap();
  InsertScriptLine(script, 1);
  DeleteScriptLine(script, static_cast<int>(script.rows.size()) - 1);
  (void)ScriptSteps(script, "fuzz.qls");
}

// A decoded picture on its way through the render pipeline: a cheap style and the whole
// finishing stage. The first byte chooses the options (soften, texture, frame and its style and
// margin, the style); the rest is the picture file. Small pictures only, so that the fuzzer
// spends its time on the sizes and shapes, not on pixels.
// The built-in frame pictures at an eighth of their size: a small drawing is set into them by
// the same steps, without the time that scaling the full pictures takes on every input.
const Raster& SmallFramePicture(int style, int number) {
  static std::map<std::pair<int, int>, Raster> pictures;
  Raster& small = pictures[{style, number}];
  if (small.Empty()) {
    const Raster& full = BuiltinFramePicture(style, number);
    small = Raster(std::max(full.Width() / 8, 1), std::max(full.Height() / 8, 1));
    SmoothResize(full, small);
  }
  return small;
}

void Render(std::span<const std::uint8_t> data) {
  if (data.size() < 2) return;
  const std::uint8_t choice = data[0];
  data = data.subspan(1);
  if (DetectImageKind(data) == ImageKind::Bmp && Le32(data, 18) * Le32(data, 22) > 4096) return;
  if (DetectImageKind(data) == ImageKind::Gif && Le16(data, 6) * Le16(data, 8) > 4096) return;
  Raster picture;
  try {
    picture = DecodeImage(data).raster;
  } catch (const ImageFileError&) {
    return;
  }
  if (1LL * picture.Width() * picture.Height() > 4096) return;
  const int style = choice & 0x80 ? 12 : 14;  // vivify, or the finishing alone
  PlainHost host(StyleCatalogue()[static_cast<std::size_t>(style)].Defaults());
  host.options.softenEdges = (choice & 1) != 0;
  host.options.texture = (choice & 2) != 0;
  host.options.addFrame = (choice & 4) != 0;
  Workspace ws;
  ws.finishing.frame.style = (choice >> 3) % 5;
  ws.finishing.frame.margin = ((choice >> 5) & 3) * 7;
  ws.finishing.frame.panelDistance = (choice >> 5) & 3;
  ws.finishing.framePicture = SmallFramePicture;
  ws.source = picture;
  ws.drawing = std::move(picture);
  UpdateNaturalSizes(ws, host);
  host.shared.sourceMean = SourceMeanColour(ws.source);
  const std::string why = RenderStyleOrExplain(style, ws, host);
  if (host.flags.busy) __builtin_trap();  // every way out clears Busy
  if (why.empty() && ws.drawing.Empty()) __builtin_trap();
}

void Settings(std::span<const std::uint8_t> data) {
  SettingsValues values;
  ParseSettings(Text(data), values);
  SettingsValues again;
  if (ParseSettings(FormatSettings(values), again) != SettingsRead::Complete) __builtin_trap();
  ClampWindowToDesktop(values, 1920, 1080);
}

// The arguments are the input split at its NUL bytes; the first chooses the command.
void CommandLine(std::span<const std::uint8_t> data) {
  std::vector<std::string> args;
  std::string_view rest = Text(data);
  for (;;) {
    const std::size_t nul = rest.find('\0');
    args.emplace_back(rest.substr(0, nul));
    if (nul == std::string_view::npos) break;
    rest.remove_prefix(nul + 1);
  }
  for (CommandForm form : {kRenderCommand, kBatchCommand, kScriptOnePicture, kScriptManyFiles}) {
    RenderArguments parsed;
    (void)ParseCommandArguments(args, parsed, form);
  }
  (void)CheckSilentArguments(args);
}

constexpr std::array kHarnesses = {
    Harness{"bmp", Bmp},
    Harness{"jpeg", Jpeg},
    Harness{"png", Png},
    Harness{"gif", Gif},
    Harness{"qtformats", QtFormats},
    Harness{"exif", Exif},
    Harness{"params", ParameterFile},
    Harness{"settings", Settings},
    Harness{"cmdline", CommandLine},
    Harness{"script", ScriptFile},
    Harness{"render", Render},
};

}  // namespace

std::span<const Harness> Harnesses() {
  return kHarnesses;
}

const Harness* FindHarness(std::string_view name) {
  for (const Harness& h : kHarnesses)
    if (h.name == name) return &h;
  return nullptr;
}

}  // namespace qy::fuzz
