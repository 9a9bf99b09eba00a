/*
 * Turns step and pass counts into open, update and close progress events.
 */
#include "graphics/core/host.h"

#include <algorithm>

namespace qy {

void Host::ShowProgress(int step, int steps, int pass, int passes) {
  if (!flags.busy || passes == 0) return;
  if (step == 0 && pass == 1) OnProgress(ProgressEvent::Open, 0);
  if (step < steps || pass < passes) {
    // Step 5 of 10 in pass 2 of 4 gives (505 / 10 + 100) / 4 = 37 percent.
    const int position = ((step * 101) / std::max(steps, 1) + (pass - 1) * 100) / passes;
    OnProgress(ProgressEvent::Update, std::min(position, 100));
  } else {
    OnProgress(ProgressEvent::Close, 100);
  }
}

}  // namespace qy
