#pragma once
// Showing a picture that a long style loop paints in place on the drawing panel. Converting a
// 12 MP picture for the screen costs tens of milliseconds, so the loops ask often and this
// shows it at most every 300 ms; what is shown never changes the result.

#include <chrono>

#include "graphics/core/host.h"
#include "graphics/core/raster.h"

namespace qy {

class PanelRefresh {
 public:
  // Shows `picture` on the drawing panel during a full render (not in a preview, not while
  // the manual brush is active), unless it was shown less than 300 ms ago.
  void operator()(Host& host, const Raster& picture) {
    if (host.InPreview() || host.flags.manualBrushMode || !host.flags.busy) return;
    const auto now = std::chrono::steady_clock::now();
    if (shown_ && now - last_ < std::chrono::milliseconds(300)) return;
    shown_ = true;
    last_ = now;
    host.PaintPartial(picture);
  }

 private:
  bool shown_ = false;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace qy
