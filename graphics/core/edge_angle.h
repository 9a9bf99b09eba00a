#pragma once
// Directions of strokes drawn along edges, by horizontal gradient a and vertical gradient b
// (both -255..255): atan(b / a) + 1.5707 for a != 0 and 3.14159 for a == 0. The constants are
// these decimal values, not pi / 2 and pi: the brushstroke styles depend on them exactly.

namespace qy {

// Built once, on first use.
double EdgeAngleTable(int a, int b);

}  // namespace qy
