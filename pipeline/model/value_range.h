#pragma once
// The range of a setting's value, declared once beside its model and read by the control that
// edits it, the clamps and the command line.

#include <algorithm>

namespace qy {

struct ValueRange {
  int min = 0;
  int max = 0;

  constexpr int Clamp(int value) const { return std::clamp(value, min, max); }
  constexpr bool Holds(int value) const { return value >= min && value <= max; }
};

}  // namespace qy
