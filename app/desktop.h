#pragma once
// The desktop program: splash, every window created once, the settings, the command line's
// picture, parameter file or web address, and the event loop.

#include <string>
#include <vector>

namespace qy {

// Whether a window system can be reached (a display, a Wayland socket or an explicit Qt
// platform such as "offscreen").
bool DisplayAvailable();

// Runs the desktop program until its main window closes; returns the exit status.
int RunDesktop(int argc, char** argv, const std::vector<std::string>& args);

}  // namespace qy
