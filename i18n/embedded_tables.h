#pragma once
// The UI text tables of i18n/tables/ linked into the program (generated, see
// cmake/EmbedTexts.cmake): one UTF-8 text per language code, one table line per text line.

#include <string_view>
#include <vector>

namespace qy {

struct EmbeddedTable {
  std::string_view code;  // file name without ".txt", e.g. "de"
  std::string_view text;
};

const std::vector<EmbeddedTable>& EmbeddedTables();

}  // namespace qy
