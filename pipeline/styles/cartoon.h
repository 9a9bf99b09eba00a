#pragma once
// The recipe of cartoon 2 (style 18), which brings the parameters window back at its end.

#include "pipeline/styles/catalogue.h"

namespace qy {

void ProcessColourInk(Workspace& ws, Host& host);  // style 18

}  // namespace qy
