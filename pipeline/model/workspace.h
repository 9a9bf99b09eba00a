#pragma once
// The two pictures the program works on and the settings that finish a drawing. The desktop
// window, the batch, scripts and the command line all render through this model.

#include "graphics/core/raster.h"
#include "pipeline/model/finishing_settings.h"

namespace qy {

struct Workspace {
  Raster source;                  // the photograph (left panel)
  Raster drawing;                 // the result (right panel)
  FinishingSettings finishing{};  // frame and text of the finishing stage
};

}  // namespace qy
