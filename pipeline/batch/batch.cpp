/*
 * Names the output of each batch input, picks its file format, splits a file list into shards and
 * converts one file. A conversion runs ConvertFile, then ConvertFileWith, which reads the picture,
 * hands it to a render function and writes the drawing that comes back. The usual render is
 * RenderWithJob: it fills a fresh PlainHost with PrepareJobHost, opens the source in a fresh
 * Workspace with OpenJobSource and then runs the style. OpenJobSource reads the host that
 * PrepareJobHost filled, so that order is kept. Each render builds its own host and workspace, so
 * these functions share no state.
 */
#include "pipeline/batch/batch.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <unordered_map>

#include "graphics/core/random.h"
#include "graphics/filters/filters.h"
#include "graphics/io/builtin.h"
#include "graphics/io/imagefile.h"
#include "pipeline/model/history.h"
#include "pipeline/render/render_command.h"

namespace qy {

namespace {

// The extension runs from the last dot, dot included, in lower case. A dot before the last '/'
// belongs to a folder, so "pics.old/cat" gives "".
std::string LowerExtension(const std::string& name) {
  const auto dot = name.find_last_of('.');
  const auto slash = name.find_last_of('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = name.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

// Only '/' counts as a separator, and the folder is prepended as it stands, so it must end in its
// own separator: "out/" and "pics/cat.jpg" give "out/Quillory - cat.jpg".
std::string BatchOutputName(const std::string& outputFolder, const std::string& inputPath) {
  const auto slash = inputPath.find_last_of('/');
  const std::string name = slash == std::string::npos ? inputPath : inputPath.substr(slash + 1);
  return outputFolder + "Quillory - " + name;
}

// "CAT.JPEG" gives Jpeg, while "cat.tif" gives Bmp and keeps its ".tif" name.
BatchFormat BatchFormatOf(const std::string& outputName) {
  const std::string ext = LowerExtension(outputName);
  if (ext == ".jpg" || ext == ".jpeg") return BatchFormat::Jpeg;
  if (ext == ".png") return BatchFormat::Png;
  return BatchFormat::Bmp;
}

void WriteBatchOutput(const std::string& outputName, const Raster& drawing) {
  switch (BatchFormatOf(outputName)) {
    case BatchFormat::Jpeg:
      WriteJpegFile(outputName, drawing, 90);
      break;
    case BatchFormat::Png:
      WritePngFile(outputName, drawing);
      break;
    case BatchFormat::Bmp:
      WriteBmpFile(outputName, drawing);
      break;
  }
}

// Names are compared with an empty folder, and emplace keeps the first index of each name. So
// "a/x.png", "b/x.png", "c/x.png" give nullopt, 0, 0: every clash points at the first holder of
// the name.
std::vector<std::optional<std::size_t>> OutputNameClashes(const std::vector<std::string>& inputs) {
  std::vector<std::optional<std::size_t>> clashes(inputs.size());
  std::unordered_map<std::string, std::size_t> first;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const auto [at, fresh] = first.emplace(BatchOutputName("", inputs[i]), i);
    if (!fresh) clashes[i] = at->second;
  }
  return clashes;
}

// A bad k or n gives an empty shard. With count 7, k 2 and n 3, the indices are 1 and 4.
std::vector<std::size_t> ShardIndices(std::size_t count, int k, int n) {
  std::vector<std::size_t> shard;
  if (n < 1 || k < 1 || k > n) return shard;
  for (auto i = static_cast<std::size_t>(k - 1); i < count; i += static_cast<std::size_t>(n))
    shard.push_back(i);
  return shard;
}

std::vector<std::string> ShardOf(const std::vector<std::string>& files, int k, int n) {
  std::vector<std::string> shard;
  for (std::size_t i : ShardIndices(files.size(), k, n)) shard.push_back(files[i]);
  return shard;
}

// Each half must be used up to its end by from_chars. "2/3" gives {2, 3}, while "2/3x", "1/2/3"
// and "+2/3" fail. "-1/3" parses but fails the range check.
std::optional<std::pair<int, int>> ParseShard(const std::string& text) {
  const auto slash = text.find('/');
  if (slash == std::string::npos) return std::nullopt;
  int k = 0, n = 0;
  const char* begin = text.data();
  const char* mid = begin + slash;
  const char* end = begin + text.size();
  const auto a = std::from_chars(begin, mid, k);
  const auto b = std::from_chars(mid + 1, end, n);
  if (a.ec != std::errc() || a.ptr != mid || b.ec != std::errc() || b.ptr != end || slash == 0)
    return std::nullopt;
  if (n < 1 || k < 1 || k > n) return std::nullopt;
  return std::pair{k, n};
}

// The texture number picks a 256×256 cell of the built-in set at column n % 5 and row n / 5, so 7
// takes column 2, row 1. Without a number, the host's paper texture is left as it is.
void PrepareJobHost(const RenderJob& job, PlainHost& host) {
  host.params = job.params;
  host.options = job.options;
  host.maxShown = job.maxShown;
  if (job.textureNumber) {
    const int n = *job.textureNumber;
    CopyImageCell(BuiltinPicture(builtin::kTextureSet), host.shared.paperTexture, 256, 256, n % 5,
                  n / 5);
  }
}

// The steps run in this order: source edits, then finishing settings and source, then the drawing.
// Any refusal returns early and leaves the workspace partly filled.
std::string OpenJobSource(const RenderJob& job, Raster source, Workspace& ws, PlainHost& host,
                          std::optional<int> renderStyle) {
  // A resize or retouch asked for applies to the picture before the style, as in `render`.
  if (std::string bad = ApplySourceEdits(source, job.sourceEdits, host); !bad.empty()) return bad;
  ws.finishing = job.finishing;
  ws.source = std::move(source);
  // Refused before the drawing's copy doubles a picture too large for the style. A script's
  // steps may read the drawing: it starts as a copy of the source there.
  if (renderStyle) {
    if (std::string refusal = CheckRenderCanRun(*renderStyle, ws, host); !refusal.empty())
      return refusal;
    SetUpDrawingToRender(*renderStyle, ws, host);
  } else {
    // With no style, the drawing starts as a plain copy of the source, and the natural sizes
    // follow both pictures.
    ws.drawing = ws.source;
    UpdateNaturalSizes(ws, host);
  }
  host.shared.sourceMean = SourceMeanColour(ws.source);
  // Each render starts the generator from the job's seed, on this thread's own state.
  RandSeed = job.seed;
  return {};
}

// `drawing` is set only on success. When the source is refused or the render fails, it keeps what
// it held.
std::string RenderWithJob(const RenderJob& job, Raster source, Raster& drawing) {
  PlainHost host;
  PrepareJobHost(job, host);
  Workspace ws;
  if (std::string bad = OpenJobSource(job, std::move(source), ws, host, job.style); !bad.empty())
    return bad;
  // The drawing of a failed render is not written, so no copy of it is kept for the failure.
  const std::string why = RenderStyleOrExplain(job.style, ws, host, DrawingAfterFailure::Dropped);
  if (why.empty()) drawing = std::move(ws.drawing);
  return why;
}

// The lambda holds `job` by reference. This is enough because ConvertFileWith calls it only before
// it returns.
BatchFileOutcome ConvertFile(const RenderJob& job, const std::string& input,
                             const std::string& outputFolder, bool overwrite) {
  return ConvertFileWith(
      [&job](Raster source, Raster& drawing) {
        return RenderWithJob(job, std::move(source), drawing);
      },
      job.autoRotate, input, outputFolder, overwrite);
}

// The outcome starts as Failed, so every early return without a result reports failure.
BatchFileOutcome ConvertFileWith(const RenderFunction& render, bool autoRotate,
                                 const std::string& input, const std::string& outputFolder,
                                 bool overwrite) {
  BatchFileOutcome outcome;
  outcome.output = BatchOutputName(outputFolder, input);
  std::error_code ec;
  // If the existence check itself errors, exists returns false through `ec`, and the file is
  // converted.
  if (!overwrite && std::filesystem::exists(outcome.output, ec)) {
    outcome.result = BatchResult::KeptExisting;
    return outcome;
  }
  try {
    Raster drawing;
    const std::string why =
        render(ReadImageFile(input, DecodeOptions{.autoRotate = autoRotate}).raster, drawing);
    if (!why.empty()) {
      outcome.message = input + ": " + why;
      return outcome;
    }
    WriteBatchOutput(outcome.output, drawing);
    outcome.result = BatchResult::Written;
  } catch (const std::bad_alloc&) {
    outcome.message = input + ": there is not enough memory for this picture";
  } catch (const std::exception& e) {
    // Here the message is the exception's text alone, with no input name added in front.
    outcome.message = e.what();
  }
  return outcome;
}

}  // namespace qy
