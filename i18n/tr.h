#pragma once
// The one way windows read a UI text line: line `line` of the current language as a QString.

#include <QString>

namespace qy {

QString Tr(int line);

}  // namespace qy
