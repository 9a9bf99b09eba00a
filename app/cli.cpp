#include "app/cli.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <thread>

#include "app/cli_arguments.h"
#include "app/cli_options.h"
#include "app/version.h"
#include "graphics/core/random.h"
#include "graphics/filters/filters.h"
#include "graphics/io/builtin.h"
#include "graphics/io/imagefile.h"
#include "pipeline/batch/batch.h"
#include "pipeline/batch/script.h"
#include "pipeline/model/history.h"
#include "pipeline/parameters/parameter_file.h"
#include "pipeline/render/render_command.h"
#include "pipeline/styles/catalogue.h"
#include "qt/text_painter_qt.h"

#include <QGuiApplication>
#include <memory>

namespace qy {
namespace {

// The headless host: the parameters are plain values; progress goes to stderr as one
// rewritten line when stderr is a terminal.
class CommandLineHost : public PlainHost {
 public:
  explicit CommandLineHost(bool showProgress) : showProgress_(showProgress) {}

  void OnProgress(ProgressEvent event, int percent) override {
    if (!showProgress_) return;
    if (event == ProgressEvent::Close) {
      std::fprintf(stderr, "\r            \r");
    } else if (percent != lastPercent_) {
      std::fprintf(stderr, "\rRendering %3d%%", percent);
    }
    lastPercent_ = event == ProgressEvent::Close ? -1 : percent;
    std::fflush(stderr);
  }

 private:
  bool showProgress_;
  int lastPercent_ = -1;
};

// A value as the slider of parameter n (1..5) would take it.
int ClampToSlider(const StyleEntry& style, int n, int value) {
  const ParamSpec& p = style.Param(n);
  return value < p.min ? p.min : (value > p.max ? p.max : value);
}

// The registered style of a number, or a message why it cannot be rendered.
const StyleEntry* RenderableStyle(int style, std::string& why) {
  const StyleEntry* entry = FindStyle(style);
  if (!entry) {
    why = "style " + std::to_string(style) + " does not exist (styles are 0.." +
          std::to_string(kUsedStyles - 1) + ")";
    return nullptr;
  }
  if (!entry->Built()) {
    why = "style " + std::to_string(style) + " (\"" + EnglishRowText(entry->row) +
          "\") is not available yet";
    return nullptr;
  }
  return entry;
}

// Chooses texture n (0..9) of the texture set as the paper relief.
void ChooseTexture(Host& host, int n) {
  const Raster& set = BuiltinPicture(builtin::kTextureSet);
  CopyImageCell(set, host.shared.paperTexture, 256, 256, n % 5, n / 5);
}

bool EndsWith(const std::string& s, std::string_view suffix) {
  return s.size() >= suffix.size() &&
         s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string LowerExtension(const std::string& path) {
  const auto dot = path.find_last_of('.');
  const auto slash = path.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

// Loads the source picture into the workspace as opening a file does, once a render of `style`
// is known to be able to run on it (the host's options and the workspace's finishing set): the
// drawing, a copy of the source for the styles that read it, is made only then, so that a
// picture too large for the style is never held twice. Returns the refusal, or an empty string.
std::string OpenSourceToRender(int style, Workspace& ws, Host& host, Raster picture) {
  ws.source = std::move(picture);
  if (std::string refusal = CheckRenderCanRun(style, ws, host); !refusal.empty()) return refusal;
  SetUpDrawingToRender(style, ws, host);
  // The mean colour that UnsharpMask and others read follows the source.
  host.shared.sourceMean = SourceMeanColour(ws.source);
  return {};
}

// Renders; an empty string when it ran, else the reason it could not.
std::string Render(int style, Workspace& ws, Host& host) {
  host.flags.stopRequested = false;
  // A failed render ends the command: the drawing is not needed afterwards.
  return RenderStyleOrExplain(style, ws, host, DrawingAfterFailure::Dropped);
}

// Text needs fonts, which come through QtGui: an application object on the offscreen platform
// (no display needed) for as long as the command runs. It must end before the program's
// static objects do, so it belongs to the command, not to a static.
class HeadlessFonts {
 public:
  HeadlessFonts() {
    if (!QGuiApplication::instance()) {
      // Always offscreen: a display platform inherited from a desktop session (xcb, wayland)
      // would abort the command where no display answers, and fonts need none.
      qputenv("QT_QPA_PLATFORM", "offscreen");
      app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    }
  }
  TextPainter& Painter() { return painter_; }

 private:
  int argc_ = 1;
  char name_[9] = "quillory";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
  QtTextPainter painter_;
};

int Fail(const std::string& message) {
  std::cerr << "quillory: " << message << "\n";
  return 1;
}

int UsageError(const std::string& message) {
  std::cerr << "quillory: " << message << "\nTry 'quillory --help'.\n";
  return 2;
}

// Writes the drawing in the format of the output's extension (PNG, BMP losslessly, JPEG at
// quality 92).
void WriteByExtension(const std::string& path, const Raster& drawing) {
  const std::string ext = LowerExtension(path);
  if (ext == ".png")
    WritePngFile(path, drawing);
  else if (ext == ".bmp")
    WriteBmpFile(path, drawing);
  else if (ext == ".jpg" || ext == ".jpeg")
    WriteJpegFile(path, drawing, 92);
  else
    throw ImageFileError(path + ": unknown picture format (use .png, .jpg, .jpeg or .bmp)");
}

// Turns the arguments into a render job: the parameter file's style and sliders, the sliders
// clamped to their ranges, the options and the frame and text settings. False (with `why`)
// when the style cannot be rendered or the parameter file cannot be read.
bool PrepareJob(RenderArguments& o, RenderJob& job, std::string& why) {
  if (!o.paramsFile.empty()) {
    // The style and its five parameters as the file's selected row gives them.
    try {
      ParametersModel model;
      LoadParameterFile(o.paramsFile, model);
      o.style = model.styleNumber;
      o.params = std::array<int, 5>{model.Param(1), model.Param(2), model.Param(3), model.Param(4),
                                    model.Param(5)};
    } catch (const std::exception& e) {
      why = e.what();
      return false;
    }
  }
  const StyleEntry* style = RenderableStyle(o.style, why);
  if (!style) return false;
  job.style = o.style;
  job.params = style->Defaults();
  if (o.params)
    for (int n = 1; n <= 5; ++n) job.params[n - 1] = ClampToSlider(*style, n, (*o.params)[n - 1]);
  job.options.softenEdges = o.soften;
  job.options.texture = o.texture.has_value();
  job.options.textureStrength = o.strength;
  job.textureNumber = o.texture;
  job.autoRotate = o.autoRotate;
  if (o.frameStyle) {
    job.options.addFrame = true;
    FrameSettings& frame = job.finishing.frame;
    frame.style = *o.frameStyle;
    if (o.margin) frame.margin = *o.margin;
    if (o.framePicture) frame.realisticNumber = frame.coloredNumber = *o.framePicture;
    if (o.panelDistance) frame.panelDistance = *o.panelDistance;
    if (o.fillColour) frame.fillColour = *o.fillColour;
    if (o.lineColour) frame.lineColour = *o.lineColour;
    if (o.tint) {
      frame.tintRed = (*o.tint)[0];
      frame.tintGreen = (*o.tint)[1];
      frame.tintBlue = (*o.tint)[2];
    }
    frame.Clamp();
  }
  if (o.text) {
    job.options.addText = true;
    TextSettings& text = job.finishing.text;
    text.text = *o.text;
    if (o.textPosition) text.position = *o.textPosition;
    if (o.textPlace) {
      text.horizontal = (*o.textPlace)[0];
      text.vertical = (*o.textPlace)[1];
    }
    if (o.font) text.font.family = *o.font;
    if (o.fontSize) text.font.size = *o.fontSize;
    text.font.bold = o.bold;
    text.font.italic = o.italic;
    if (o.textColour) text.colour = *o.textColour;
    text.shadow = !o.noShadow;
  }
  job.sourceEdits = o.sourceEdits;
  return true;
}

// --max: the slider that has a MAX setting goes to its maximum and its read-out shows "MAX",
// as a double-click on the read-out does in the window. A usage error for a style without one.
std::optional<std::string> ApplyMax(RenderJob& job) {
  const StyleEntry* style = FindStyle(job.style);
  for (int n = 1; style && n <= 5; ++n) {
    if (!style->Param(n).maxOnDoubleClick) continue;
    job.params[static_cast<std::size_t>(n - 1)] = style->Param(n).max;
    job.maxShown[static_cast<std::size_t>(n - 1)] = true;
    return std::nullopt;
  }
  std::string with;
  for (const StyleEntry& s : StyleCatalogue()) {
    bool has = false;
    for (int n = 1; n <= 5; ++n) has = has || s.Param(n).maxOnDoubleClick;
    if (has) with += (with.empty() ? "" : ", ") + std::to_string(s.style);
  }
  return "--max: style " + std::to_string(job.style) + " has no MAX setting (styles " + with +
         " have one)";
}

int RunRender(const std::vector<std::string>& args) {
  RenderArguments o;
  if (const auto usage = ParseCommandArguments(args, o, kRenderCommand)) return UsageError(*usage);

  // Writing the drawing over the photo it came from loses the photo: only when asked for.
  std::error_code ec;
  if (!o.sample && !o.overwrite && std::filesystem::equivalent(o.input, o.output, ec))
    return Fail(o.output +
                ": this is the input picture itself; it is kept (give --overwrite to "
                "replace it with the drawing)");

  CommandLineHost host(isatty(2) != 0);
  Workspace ws;
  std::optional<HeadlessFonts> fonts;
  Raster picture;
  try {
    picture = o.sample ? BuiltinPicture(builtin::kSampleSource)
                       : ReadImageFile(o.input, DecodeOptions{.autoRotate = o.autoRotate}).raster;
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  // The picture is resized and retouched as the source before the style.
  if (const std::string bad = ApplySourceEdits(picture, o.sourceEdits, host); !bad.empty())
    return UsageError(bad);
  RenderJob job;
  std::string why;
  if (!PrepareJob(o, job, why)) return Fail(why);
  if (o.max)
    if (const auto usage = ApplyMax(job)) return UsageError(*usage);
  host.params = job.params;
  host.maxShown = job.maxShown;
  host.options = job.options;
  if (job.textureNumber) ChooseTexture(host, *job.textureNumber);
  ws.finishing = job.finishing;
  if (o.text) {
    fonts.emplace();
    ws.finishing.textPainter = &fonts->Painter();
  }
  if (const std::string refusal = OpenSourceToRender(o.style, ws, host, std::move(picture));
      !refusal.empty())
    return Fail(refusal);
  if (o.seed) RandSeed = *o.seed;
  if (const std::string why = Render(o.style, ws, host); !why.empty()) return Fail(why);
  try {
    WriteByExtension(o.output, ws.drawing);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return 0;
}

// Converts every file of the batch (of its shard) with `convert` into the output folder, on
// `o.jobs` threads (one per core without it), with a progress line on a terminal, a message
// for each file that failed and a summary. Of two inputs with the same output name only the
// first is converted. Returns the exit status: 0 only when no file failed.
using FileConverter = std::function<BatchFileOutcome(const RenderJob& job, const std::string& input,
                                                     const std::string& folder)>;
int ConvertAll(const RenderArguments& o, const RenderJob& job, const FileConverter& convert) {
  std::error_code ec;
  std::filesystem::create_directories(o.output, ec);
  if (!std::filesystem::is_directory(o.output))
    return Fail(o.output + ": the output folder cannot be made");
  std::string folder = o.output;
  if (folder.back() != '/') folder += '/';
  // Names clash over the whole list, so that every shard skips the same files.
  const std::vector<std::optional<std::size_t>> clashes = OutputNameClashes(o.inputs);
  const std::vector<std::size_t> files =
      ShardIndices(o.inputs.size(), o.shard ? o.shard->first : 1, o.shard ? o.shard->second : 1);
  const int jobs = std::max(
      1, std::min(o.jobs > 0 ? o.jobs : static_cast<int>(std::thread::hardware_concurrency()),
                  static_cast<int>(files.size())));
  std::optional<HeadlessFonts> fonts;
  if (o.text) fonts.emplace();
  // Each of the renders that run at once plans with its share of the memory.
  SetConcurrentRenders(jobs);

  std::mutex report;
  std::atomic<std::size_t> next{0};
  int written = 0, kept = 0, failed = 0;
  const bool tty = isatty(2) != 0;
  const auto start = std::chrono::steady_clock::now();
  auto worker = [&] {
    // Each thread draws text with its own painter; the fonts are shared by the application.
    std::optional<QtTextPainter> painter;
    RenderJob own = job;
    if (o.text) {
      painter.emplace();
      own.finishing.textPainter = &*painter;
    }
    for (std::size_t i = next++; i < files.size(); i = next++) {
      const std::string& input = o.inputs[files[i]];
      BatchFileOutcome outcome;
      if (const auto earlier = clashes[files[i]]) {
        outcome.message = input + ": not converted: its output \"" + BatchOutputName("", input) +
                          "\" would replace that of " + o.inputs[*earlier] +
                          " (rename one of the two)";
      } else {
        outcome = convert(own, input, folder);
      }
      std::lock_guard lock(report);
      if (outcome.result == BatchResult::Written) ++written;
      if (outcome.result == BatchResult::KeptExisting) ++kept;
      if (outcome.result == BatchResult::Failed) {
        ++failed;
        std::fprintf(stderr, "%squillory: %s\n", tty ? "\r\033[K" : "", outcome.message.c_str());
      }
      if (tty) {
        const int done = written + kept + failed;
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const int left = static_cast<int>(seconds / done * (static_cast<int>(files.size()) - done));
        std::fprintf(stderr, "\r\033[K%d/%zu files, %d failed, about %d s left", done, files.size(),
                     failed, left);
      }
    }
  };
  std::vector<std::thread> threads;
  for (int t = 1; t < jobs; ++t) threads.emplace_back(worker);
  worker();
  for (std::thread& t : threads) t.join();
  if (tty) std::fprintf(stderr, "\r\033[K");
  std::fprintf(stderr, "%d written, %d kept (already there), %d failed\n", written, kept, failed);
  return failed == 0 ? 0 : 1;
}

// Every file starts the generator from the same seed, so that any number of jobs gives the
// same files (without --seed, one taken from the clock for this run).
void ChooseSeed(const RenderArguments& o, RenderJob& job) {
  if (o.seed) {
    job.seed = *o.seed;
  } else {
    RandomizeFromClock();
    job.seed = RandSeed;
  }
}

// `batch [render options] -o OUTDIR [--overwrite] [--jobs N] [--shard K/N] FILE...`: every file
// (of the shard) rendered as `render` would and written into OUTDIR under the batch window's
// name and format, on `jobs` threads. A file that cannot be read or written is reported and the
// batch goes on; the exit status is 0 only when no file failed.
int RunBatch(const std::vector<std::string>& args) {
  RenderArguments o;
  if (const auto usage = ParseCommandArguments(args, o, kBatchCommand)) return UsageError(*usage);
  RenderJob job;
  std::string why;
  if (!PrepareJob(o, job, why)) return Fail(why);
  if (o.max)
    if (const auto usage = ApplyMax(job)) return UsageError(*usage);
  ChooseSeed(o, job);
  return ConvertAll(
      o, job, [&o](const RenderJob& own, const std::string& input, const std::string& folder) {
        return ConvertFile(own, input, folder, o.overwrite);
      });
}

// `script SCRIPT.qls IN -o OUT [options]` runs the script on one picture;
// `script SCRIPT.qls [options] -o OUTDIR [batch options] FILE...` on many, as `batch` does.
// The options are the render options that finish the drawing (frame, text, texture, soften,
// seed, resize and retouch of the picture first); the script's lines choose the styles.
int RunScriptCommand(const std::vector<std::string>& args) {
  if (args.size() < 2 || args[1].empty() || args[1][0] == '-')
    return UsageError("script needs a script file (.qls) first");
  const bool onePicture = args.size() > 2 && !args[2].empty() && args[2][0] != '-';
  // The script's lines choose the styles: the option table gives scripts no style options.
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  RenderArguments o;
  if (const auto usage =
          ParseCommandArguments(rest, o, onePicture ? kScriptOnePicture : kScriptManyFiles))
    return UsageError(*usage);
  std::vector<ScriptStep> steps;
  try {
    steps = ScriptSteps(ReadScriptFile(args[1]), args[1]);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  RenderJob job;
  std::string why;
  if (!PrepareJob(o, job, why)) return Fail(why);
  ChooseSeed(o, job);
  const auto convert = [&steps](const RenderJob& own, const std::string& input,
                                const std::string& folder, bool overwrite) {
    return ConvertFileWith(
        [&](Raster source, Raster& drawing) {
          return RunScriptWithJob(steps, own, std::move(source), drawing);
        },
        own.autoRotate, input, folder, overwrite);
  };
  if (!onePicture)
    return ConvertAll(
        o, job, [&](const RenderJob& own, const std::string& input, const std::string& folder) {
          return convert(own, input, folder, o.overwrite);
        });

  // One picture: written under the name given, in the format of its extension.
  std::error_code ec;
  if (!o.overwrite && std::filesystem::equivalent(o.input, o.output, ec))
    return Fail(o.output +
                ": this is the input picture itself; it is kept (give --overwrite to "
                "replace it with the drawing)");
  std::optional<HeadlessFonts> fonts;
  if (o.text) {
    fonts.emplace();
    job.finishing.textPainter = &fonts->Painter();
  }
  try {
    Raster drawing;
    const std::string failed = RunScriptWithJob(
        steps, job, ReadImageFile(o.input, DecodeOptions{.autoRotate = o.autoRotate}).raster,
        drawing);
    if (!failed.empty()) return Fail(o.input + ": " + failed);
    WriteByExtension(o.output, drawing);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return 0;
}

// `-silent INPUT OUTPUT STYLE P1 P2 P3 P4 P5 SOFTEN FRAME TEXTURE TEXNUM`: INPUT and OUTPUT are
// required; an empty or missing later argument leaves its setting as it is; "y" ticks the three
// options ("n" or empty leaves them off). Anything else is a usage error, found before any work.
int RunSilent(const std::vector<std::string>& args) {
  auto arg = [&](std::size_t n) -> std::string {
    return n - 1 < args.size() ? args[n - 1] : std::string();
  };
  if (const auto usage = CheckSilentArguments(args)) return UsageError(*usage);
  CommandLineHost host(false);
  Workspace ws;
  Raster picture;
  try {
    picture =
        arg(2).empty() ? BuiltinPicture(builtin::kSampleSource) : ReadImageFile(arg(2)).raster;
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  int style = 0;
  if (auto n = ParseWholeNumber(arg(4))) style = *n - 1;
  std::string why;
  const StyleEntry* entry = RenderableStyle(style, why);
  if (!entry) return Fail(why);
  host.params = entry->Defaults();
  for (int n = 1; n <= 5; ++n)
    if (auto v = ParseWholeNumber(arg(4 + n))) host.params[n - 1] = ClampToSlider(*entry, n, *v);
  host.options.softenEdges = arg(10) == "y";
  host.options.addFrame = arg(11) == "y";
  host.options.texture = arg(12) == "y";
  int texture = 0;
  if (auto n = ParseWholeNumber(arg(13))) texture = *n - 1;
  ChooseTexture(host, texture);
  if (const std::string refusal = OpenSourceToRender(style, ws, host, std::move(picture));
      !refusal.empty())
    return Fail(refusal);
  if (const std::string why = Render(style, ws, host); !why.empty()) return Fail(why);
  std::string output = arg(3);
  if (!EndsWith(output, ".jpg")) output += ".jpg";
  try {
    WriteJpegFile(output, ws.drawing, 90);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return 0;
}

}  // namespace

std::string UsageText() {
  std::string styles = "\nstyles (--style N; -silent takes N + 1):\n";
  for (const StyleEntry& s : StyleCatalogue()) {
    char line[96];
    std::snprintf(line, sizeof line, "  %2d  %s%s\n", s.style, EnglishRowText(s.row).c_str(),
                  s.Built() ? "" : "  (not available yet)");
    styles += line;
  }
  return R"(Usage:
  quillory render INPUT -o OUTPUT [options]   turn a picture into a drawing
  quillory render --sample -o OUTPUT [options]   the same with the built-in sample picture
  quillory batch [options] -o OUTDIR [batch options] FILE...   convert many pictures
  quillory script SCRIPT.qls INPUT -o OUTPUT [options]   run a script on a picture
  quillory script SCRIPT.qls [options] -o OUTDIR [batch options] FILE...
                                              run a script on many pictures
  quillory -silent INPUT OUTPUT STYLE P1 P2 P3 P4 P5 SOFTEN FRAME TEXTURE TEXNUM
  quillory --help | --version

render options:
)" + OptionsHelp(OptionSection::Render) +
         R"(
batch: the render options, then
)" + OptionsHelp(OptionSection::Batch) +
         "\n" +
         WrapText("script: the script's lines choose the styles (" +
                      OptionsNotTaken(kScriptOnePicture) +
                      " are not taken); the other render options finish the final drawing "
                      "once, as in the script window. With INPUT right after the script the "
                      "drawing goes to OUTPUT as with render; otherwise the files go into "
                      "OUTDIR as with batch, and the batch options apply.",
                  95) +
         R"(
-silent: STYLE is the style number + 1, TEXNUM the texture number + 1; "y" ticks SOFTEN, FRAME
and TEXTURE; an empty argument keeps the setting. The result is written as JPEG (quality 90);
".jpg" is added to OUTPUT unless it ends in ".jpg".
)" + styles;
}

namespace {

int RunCommand(const std::vector<std::string>& args) {
  if (args.empty()) return -1;
  const std::string& first = args[0];
  if (first == "--help" || first == "-h") {
    std::cout << UsageText();
    return 0;
  }
  if (first == "--version") {
    std::cout << "quillory " << ProgramVersion() << "\n";
    return 0;
  }
  if (first == "render") return RunRender(args);
  if (first == "batch") return RunBatch(args);
  if (first == "script") return RunScriptCommand(args);
  if (first == "-silent") return RunSilent(args);
  return -1;
}

}  // namespace

int RunHeadlessCommand(const std::vector<std::string>& args) {
  // Nothing a command meets may end the program without a message.
  try {
    return RunCommand(args);
  } catch (const std::bad_alloc&) {
    return Fail("there is not enough memory for this command");
  } catch (const std::exception& e) {
    return Fail(e.what());
  } catch (...) {
    return Fail("the command failed");
  }
}

}  // namespace qy
