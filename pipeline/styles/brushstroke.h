#pragma once
// The recipe of painting 8 (style 20, expressive brushstrokes).

#include "pipeline/styles/catalogue.h"

namespace qy {

void ProcessExpressivePainting(Workspace& ws, Host& host);  // style 20

}  // namespace qy
