#pragma once
// Hosts with a style's sliders at the defaults the style registry gives them, so that no test
// retypes a default. A test program that includes this links the pipeline.

#include <array>
#include <cstddef>

#include "graphics/core/host.h"
#include "pipeline/styles/catalogue.h"

namespace qy::test {

inline std::array<int, kParamsPerStyle> DefaultsOf(int style) {
  return StyleCatalogue().at(static_cast<std::size_t>(style)).Defaults();
}

inline PlainHost HostWithDefaults(int style) {
  return PlainHost(DefaultsOf(style));
}

}  // namespace qy::test
