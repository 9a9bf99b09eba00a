#pragma once
// The pencil styles' memory need: pencil sketch 1 (style 0) works on turned pictures larger
// than the source.

#include "pipeline/styles/catalogue.h"

namespace qy {

RenderNeeds PencilSketchNeeds(int w, int h);  // style 0's working pictures

}  // namespace qy
