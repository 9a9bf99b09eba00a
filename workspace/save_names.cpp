/*
 * Builds the file names the save commands propose, applies the per-format extension rules to a
 * chosen name and formats the status-bar text. Two private helpers do the work: one finds the
 * extension's dot in the last path component, the other compares a suffix ignoring case. The
 * proposed names drop the current file's extension and add a "Quillory - " prefix, unless the name
 * is empty or already the default name.
 */
#include "workspace/save_names.h"

#include <algorithm>
#include <cctype>

namespace qy {

namespace {

// Position of the extension's dot in the last path component, or npos.
std::size_t ExtensionDot(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  const std::size_t dot = name.find_last_of('.');
  // A dot before the last slash belongs to a folder, so "dir.v2/photo" counts as having no
  // extension and is kept whole.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
    return std::string::npos;
  }
  return dot;
}

std::string WithoutExtension(const std::string& name) {
  const std::size_t dot = ExtensionDot(name);
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool EndsWithNoCase(const std::string& s, const std::string& suffix) {
  if (s.size() < suffix.size()) return false;
  // Compares from both ends backward and lowercases each byte through unsigned char, so bytes
  // above 127 never reach tolower as negative values.
  return std::equal(suffix.rbegin(), suffix.rend(), s.rbegin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

bool HasOwnName(const std::string& currentFileName) {
  return !currentFileName.empty() && currentFileName != kDefaultPictureName;
}

}  // namespace

std::string ProposedSaveName(const std::string& currentFileName) {
  if (!HasOwnName(currentFileName)) return std::string(kDefaultPictureName) + ".jpg";
  return "Quillory - " + WithoutExtension(currentFileName) + ".jpg";
}

std::string ProposedProgressSaveName(const std::string& currentFileName, int percent) {
  const std::string base = HasOwnName(currentFileName)
                               ? "Quillory - " + WithoutExtension(currentFileName)
                               : std::string(kDefaultPictureName);
  return base + " " + std::to_string(percent) + ".jpg";
}

std::string NameForFormat(const std::string& chosen, SaveFormat format) {
  switch (format) {
    case SaveFormat::Jpeg:
      if (EndsWithNoCase(chosen, ".jpg") || EndsWithNoCase(chosen, ".jpeg")) return chosen;
      return chosen + ".jpg";
    case SaveFormat::Png:
      return EndsWithNoCase(chosen, ".png") ? chosen : chosen + ".png";
    case SaveFormat::Bmp:
      return chosen;
  }
  // Reached only for a value outside the three enumerators; the name is then kept as typed.
  return chosen;
}

SaveFormat FormatForName(const std::string& chosen, SaveFormat filter) {
  // The typed extension wins over the filter: "scan.JPEG" with the PNG filter gives Jpeg, while
  // "scan" with the PNG filter gives Png.
  if (EndsWithNoCase(chosen, ".jpg") || EndsWithNoCase(chosen, ".jpeg")) return SaveFormat::Jpeg;
  if (EndsWithNoCase(chosen, ".png")) return SaveFormat::Png;
  if (EndsWithNoCase(chosen, ".bmp")) return SaveFormat::Bmp;
  return filter;
}

std::string StatusText(const std::string& name, int width, int height, int dpi) {
  return name + " - " + std::to_string(width) + "x" + std::to_string(height) + " - " +
         std::to_string(dpi) + " dpi";
}

}  // namespace qy
