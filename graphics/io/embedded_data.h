#pragma once
// Files of the data/ folder linked into the program (generated table, see cmake/EmbedData.cmake).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qy {

struct EmbeddedFile {
  std::string_view name;  // file name within data/, e.g. "pencil-tone-strip.png"
  const std::uint8_t* data;
  std::size_t size;
};

const std::vector<EmbeddedFile>& EmbeddedFiles();

// The bytes of the embedded file with this name; empty when there is none.
inline std::span<const std::uint8_t> EmbeddedFileBytes(std::string_view name) {
  for (const EmbeddedFile& f : EmbeddedFiles())
    if (f.name == name) return {f.data, f.size};
  return {};
}

}  // namespace qy
