#pragma once
// Parameter files (".qly"): the five parameters of each of the 26 styles and the selected row of
// the style list, one decimal value per line, lines ended by CR LF, 157 lines:
//   for each style s = 0..25: a header line "[s]", then parameters 1..5;
//   line 157: the selected list row.
// Reading is lenient in the way the format always was: LF alone also ends a line, and a file
// that ends early repeats its last line into every value still to be read (an empty file reads
// as all zeros). It is strict where it matters: a value that is not a decimal int32, or a list
// row outside 0..31, rejects the whole file and the model keeps every value it had.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "pipeline/parameters/parameters_model.h"

namespace qy {

class ParameterFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a parameter file holds.
struct ParameterSet {
  std::array<std::array<std::int32_t, kParamsPerStyle>, kUsedStyles> params{};
  int row = 0;
};

// The values of a model as a parameter set.
ParameterSet ParameterSetOf(const ParametersModel& model);

// The file text of a parameter set (157 lines, each ended by CR LF).
std::string FormatParameterFile(const ParameterSet& set);

// Parses file text. `fileName` names the file in errors, which say which line is wrong:
// "<file>, line <n>: "<text>" is not a whole number".
ParameterSet ParseParameterFile(std::string_view text, const std::string& fileName);

// The name a parameter file is saved under: ".qly" is appended unless the name already ends in
// exactly ".qly" (case matters: "mine.QLY" becomes "mine.QLY.qly").
std::string WithParameterExtension(std::string name);

// Writes the model's parameters and selected row to `path` with the extension rule applied,
// through a temporary file renamed over the target. Returns the path written. Throws
// ParameterFileError naming the file when it cannot be written; an existing file then stays.
std::string SaveParameterFile(const std::string& path, const ParametersModel& model);

// Reads and parses a parameter file; "File not found" (with the name) when it does not exist.
ParameterSet ReadParameterFile(const std::string& path);

// Stores the set's values as CurrentParams, selects its list row and applies it (the sliders
// move to the loaded values of the selected style, clamped to their ranges).
void ApplyParameterSet(ParametersModel& model, const ParameterSet& set);

// ReadParameterFile, then ApplyParameterSet; on any error the model is unchanged.
void LoadParameterFile(const std::string& path, ParametersModel& model);

}  // namespace qy
