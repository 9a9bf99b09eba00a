#pragma once
// The print window's texts that the UI text tables have no line for, in the nineteen
// languages.

#include <QString>

namespace qy {

enum class PrintText { PrintToPdf, NoPrinter };

// The text in the current language.
QString PrintTextOf(PrintText text);

}  // namespace qy
