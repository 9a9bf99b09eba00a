#include "graphics/core/edge_angle.h"

#include <cmath>
#include <vector>

#include "graphics/core/parallel.h"

namespace qy {
namespace {

std::vector<double> BuildTable() {
  std::vector<double> table(511 * 511);
  // A quarter of a million extended-precision arc tangents: on every core.
  ForEachRow(511, [&](int row) {
    const int a = row - 255;
    for (int b = -255; b <= 255; ++b) {
      // The quotient and the arc tangent are taken in extended precision, then stored.
      const long double angle =
          a != 0 ? std::atan(static_cast<long double>(b) / a) + 1.5707L : 3.14159L;
      table[static_cast<std::size_t>(row) * 511 + static_cast<std::size_t>(b + 255)] =
          static_cast<double>(angle);
    }
  });
  return table;
}

}  // namespace

double EdgeAngleTable(int a, int b) {
  static const std::vector<double> table = BuildTable();
  return table[(a + 255) * 511 + (b + 255)];
}

}  // namespace qy
