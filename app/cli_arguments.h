#pragma once
// The arguments of the headless command lines, parsed and checked before any work is done.
// Qt-free, so that the fuzzing harness can drive them alone.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/cli_options.h"
#include "graphics/core/host.h"
#include "graphics/core/raster.h"
#include "pipeline/model/source_tools.h"

namespace qy {

// `quillory render ...` as given.
struct RenderArguments {
  std::string input;
  bool sample = false;
  std::string output;
  int style = 0;
  std::optional<std::array<int, 5>> params;
  // The MAX setting of the style's slider that has one (a double-click on its read-out).
  bool max = false;
  bool soften = false;
  std::optional<int> texture;
  TextureStrength strength = TextureStrength::Light;
  std::optional<std::uint32_t> seed;
  std::string paramsFile;
  std::optional<int> frameStyle;
  std::optional<int> framePicture;
  std::optional<int> margin;
  std::optional<std::string> text;
  bool autoRotate = true;
  std::optional<int> panelDistance;
  std::optional<TColor> fillColour;
  std::optional<TColor> lineColour;
  std::optional<std::array<int, 3>> tint;
  std::optional<int> textPosition;              // an entry of the position list (TextPosition)
  std::optional<std::array<int, 2>> textPlace;  // the free position's scroll bar values
  std::optional<std::string> font;
  std::optional<int> fontSize;
  bool bold = false;
  bool italic = false;
  std::optional<TColor> textColour;
  bool noShadow = false;
  // Applied to the picture before the style: a resize, then the retouch chain.
  SourceEdits sourceEdits;
  // batch and scripts over many files
  std::vector<std::string> inputs;
  bool overwrite = false;
  int jobs = 0;  // 0: one per core
  std::optional<std::pair<int, int>> shard;
};

// A whole decimal int with nothing after it, else nothing.
std::optional<int> ParseWholeNumber(const std::string& s);

// Parses `args` (args[0] is the command, which the parser skips) of a command of `form` into
// `out` by the option table (cli_options.h): the options that form takes and its inputs.
// Returns the usage error, or nothing when the arguments are well-formed.
std::optional<std::string> ParseCommandArguments(const std::vector<std::string>& args,
                                                 RenderArguments& out, CommandForm form);

// Checks `-silent INPUT OUTPUT STYLE P1 P2 P3 P4 P5 SOFTEN FRAME TEXTURE TEXNUM` (args[0] is
// "-silent"): INPUT and OUTPUT required, later arguments empty, missing or valid. Returns the
// usage error, or nothing.
std::optional<std::string> CheckSilentArguments(const std::vector<std::string>& args);

}  // namespace qy
