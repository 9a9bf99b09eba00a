#pragma once
// Batch conversion without windows: the output name and format of each input, the share of a
// file list that one machine of several takes, and the conversion of one file with a prepared
// render job. The batch window and the `quillory batch` command both use it.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graphics/core/host.h"
#include "graphics/core/raster.h"
#include "pipeline/model/finishing_settings.h"
#include "pipeline/model/source_tools.h"
#include "pipeline/model/workspace.h"

namespace qy {

// The output of an input file: the output folder used as a plain prefix, then "Quillory - ",
// then the input's file name with its extension.
std::string BatchOutputName(const std::string& outputFolder, const std::string& inputPath);

enum class BatchFormat { Jpeg, Png, Bmp };
// By the output name's extension in lower case: ".jpg"/".jpeg" JPEG (quality 90), ".png" PNG,
// anything else a bitmap file under the name as it stands.
BatchFormat BatchFormatOf(const std::string& outputName);
// Writes the drawing in the batch's format for that name (to a temporary file renamed over the
// name, so a failed write leaves nothing half-written).
void WriteBatchOutput(const std::string& outputName, const Raster& drawing);

// For each input, the earlier input of the list whose output would have the same name (two
// photos "same.png" from two folders), or nullopt. The later one is not converted: its result
// would replace the earlier one's, whichever thread finished last.
std::vector<std::optional<std::size_t>> OutputNameClashes(const std::vector<std::string>& inputs);

// The files of shard k of n (k = 1..n): every n-th file starting with the k-th, so that n
// machines given k = 1..n together convert every file exactly once.
std::vector<std::string> ShardOf(const std::vector<std::string>& files, int k, int n);
// The positions in a list of `count` files that shard k of n takes.
std::vector<std::size_t> ShardIndices(std::size_t count, int k, int n);
// Parses "K/N" (1 <= K <= N); nullopt when it is not that.
std::optional<std::pair<int, int>> ParseShard(const std::string& text);

// Everything a render of one file needs besides the file: the style, its sliders, the options,
// the finishing settings, the paper texture and the generator's seed.
struct RenderJob {
  int style = 0;
  std::array<int, 5> params{};
  // The sliders whose read-out shows "MAX" (their styles then do more work).
  std::array<bool, 5> maxShown{};
  FinishingOptions options;
  FinishingSettings finishing;
  std::optional<int> textureNumber;
  std::uint32_t seed = 0;
  bool autoRotate = true;   // JPEG turned upright by its camera's orientation
  SourceEdits sourceEdits;  // resize and retouch of the picture before the style
};

// Renders `source` with the job into `drawing` through the render command, on the calling
// thread with its own host and generator state (so jobs may run on several threads at once).
// Returns an empty string, or why the render could not run.
std::string RenderWithJob(const RenderJob& job, Raster source, Raster& drawing);
// The parts of RenderWithJob: the host's sliders, options and texture; the source opened in
// the workspace with the job's edits, finishing settings and seed ("" or why it was refused).
// With `renderStyle`, a render of that style that could not run on the edited picture is
// refused before the drawing is made from it.
void PrepareJobHost(const RenderJob& job, PlainHost& host);
std::string OpenJobSource(const RenderJob& job, Raster source, Workspace& ws, PlainHost& host,
                          std::optional<int> renderStyle);

enum class BatchResult { Written, KeptExisting, Failed };
struct BatchFileOutcome {
  BatchResult result = BatchResult::Failed;
  std::string output;
  std::string message;  // why it failed, naming the file
};
// Reads the input, renders it and writes the output (an existing output is kept unless
// `overwrite`). Never throws: a file that cannot be read or written is a Failed outcome.
BatchFileOutcome ConvertFile(const RenderJob& job, const std::string& input,
                             const std::string& outputFolder, bool overwrite);
// The same with any render of the picture read (a script's, say): "" or why it failed.
using RenderFunction = std::function<std::string(Raster source, Raster& drawing)>;
BatchFileOutcome ConvertFileWith(const RenderFunction& render, bool autoRotate,
                                 const std::string& input, const std::string& outputFolder,
                                 bool overwrite);

}  // namespace qy
