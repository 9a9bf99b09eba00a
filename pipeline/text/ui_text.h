#pragma once
// The user-visible texts: every caption, menu item and message is line n of the current
// language's table. Only English exists so far; the other languages add tables of the same
// 229 lines and make one of them current.

#include <array>
#include <string>
#include <string_view>

namespace qy {

constexpr int kUiTextLines = 229;
using UiTextTable = std::array<std::string, kUiTextLines>;

const UiTextTable& EnglishUiTexts();

// Makes `table` the current language (nullptr: English). The table must outlive its use.
void SetCurrentUiTexts(const UiTextTable* table);

// Line `line` of the current language; an empty text outside 0..228.
const std::string& UiText(int line);

}  // namespace qy
