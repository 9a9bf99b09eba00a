#include "pipeline/parameters/parameter_file.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <limits>
#include <vector>

#include "graphics/io/imagefile.h"

namespace qy {
namespace {

constexpr int kLinesPerStyle = 1 + kParamsPerStyle;
// A file this program writes is about 600 bytes; nothing past this many bytes is looked at.
constexpr std::size_t kMaxFileBytes = 1 << 20;

// A decimal int32 with an optional sign, surrounded by optional blanks.
bool ParseInt32(std::string_view text, std::int32_t& value) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

}  // namespace

ParameterSet ParameterSetOf(const ParametersModel& model) {
  ParameterSet set;
  for (std::size_t s = 0; s < kUsedStyles; ++s)
    for (std::size_t k = 0; k < kParamsPerStyle; ++k) set.params[s][k] = model.currentParams[s][k];
  set.row = model.selectedRow;
  return set;
}

std::string FormatParameterFile(const ParameterSet& set) {
  std::string text;
  for (std::size_t s = 0; s < kUsedStyles; ++s) {
    text += '[';
    text += std::to_string(s);
    text += "]\r\n";
    for (std::int32_t v : set.params[s]) {
      text += std::to_string(v);
      text += "\r\n";
    }
  }
  text += std::to_string(set.row) + "\r\n";
  return text;
}

// A line quoted in a message: at most 80 characters, cut at a character boundary and marked
// with "..." when longer, so that a huge bad line does not make a huge message.
std::string Quote(std::string_view line) {
  constexpr std::size_t kMaxQuoted = 80;
  std::size_t cut = line.size();
  if (cut > kMaxQuoted) {
    cut = kMaxQuoted;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
  }
  std::string quoted(1, '"');
  quoted.append(line.data(), cut);
  if (cut < line.size()) quoted.append("...");
  quoted.push_back('"');
  return quoted;
}

ParameterSet ParseParameterFile(std::string_view text, const std::string& fileName) {
  // Split into lines; LF ends a line, a CR before it belongs to the line end.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (lf == std::string_view::npos) break;
    text.remove_prefix(lf + 1);
  }

  // Each read takes the next line while there is one; past the end the last line read is read
  // again ("0" before any line).
  std::size_t next = 0;
  std::string_view current = "0";
  std::size_t currentLine = 0;
  const auto read = [&] {
    if (next < lines.size()) {
      current = lines[next];
      currentLine = ++next;
    }
  };
  const auto number = [&]() -> std::int32_t {
    std::int32_t v = 0;
    if (!ParseInt32(current, v))
      throw ParameterFileError(fileName + ", line " + std::to_string(currentLine) + ": " +
                               Quote(current) + " is not a whole number");
    return v;
  };

  ParameterSet set;
  for (std::size_t s = 0; s < kUsedStyles; ++s) {
    read();  // the header; its text is not checked
    for (std::size_t k = 0; k < kParamsPerStyle; ++k) {
      read();
      set.params[s][k] = number();
    }
  }
  read();
  const std::int32_t row = number();
  if (row < 0 || row >= kListRows)
    throw ParameterFileError(fileName + ", line " + std::to_string(currentLine) +
                             ": the list row " + std::to_string(row) + " is outside 0..31");
  set.row = row;
  static_assert(kUsedStyles * kLinesPerStyle + 1 == 157);
  return set;
}

std::string WithParameterExtension(std::string name) {
  constexpr std::string_view ext = ".qly";
  if (name.size() < ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
    name += ext;
  return name;
}

std::string SaveParameterFile(const std::string& path, const ParametersModel& model) {
  const std::string target = WithParameterExtension(path);
  const std::string text = FormatParameterFile(ParameterSetOf(model));
  try {
    ReplaceFileContents(target,
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  } catch (const ImageFileError& e) {
    throw ParameterFileError(e.what());
  }
  return target;
}

ParameterSet ReadParameterFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (errno == ENOENT) throw ParameterFileError("File not found: " + path);
    throw ParameterFileError(path + ": " + std::strerror(errno));
  }
  std::string text(kMaxFileBytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (in.bad()) throw ParameterFileError(path + ": the file cannot be read");
  text.resize(static_cast<std::size_t>(in.gcount()));
  return ParseParameterFile(text, path);
}

void ApplyParameterSet(ParametersModel& model, const ParameterSet& set) {
  for (std::size_t s = 0; s < kUsedStyles; ++s)
    for (std::size_t k = 0; k < kParamsPerStyle; ++k) model.currentParams[s][k] = set.params[s][k];
  model.SelectRow(set.row);
  model.ApplySelectedStyle();
}

void LoadParameterFile(const std::string& path, ParametersModel& model) {
  ApplyParameterSet(model, ReadParameterFile(path));
}

}  // namespace qy
